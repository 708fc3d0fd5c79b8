#include "tray/TrayIcons.h"

#include "tray/BalloonGeometry.h"
#include "tray/PopupGeometry.h"
#include "tray/TemperatureIconEngine.h"
#include "tray/TrayActions.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTextDocument>
#include <QWidget>

namespace {

// Quick enough to feel like hover; only where the icon is not a window of ours (a D-Bus tray).
constexpr int kHoverPollMs = 200;

// The tray host reports the icon's place about a second after show(); a slow one gets a few more.
constexpr int kPanelSampleDelayMs = 1500;
constexpr int kPanelSampleTries = 5;

// The window Qt docks into an X11 tray host for each icon.
bool IsDockedIconWindow(const QObject* object)
{
    return object->isWidgetType() && object->inherits("QSystemTrayIconSys");
}

// The panel's colour in a picture of the icon's place: the most common colour of the ring one
// pixel inside its edge. An average mixed the panel with whatever the place reported by the tray
// host overlapped (the desktop below a panel, a neighbour), and a centred text rarely reaches the
// ring; the most common colour ignores both.
QColor MostCommonRingColour(const QImage& shot)
{
    QHash<QRgb, int> counts;
    const int right = shot.width() - 2;
    const int bottom = shot.height() - 2;
    for (int x = 1; x <= right; ++x) {
        ++counts[shot.pixel(x, 1) & RGB_MASK];
        ++counts[shot.pixel(x, bottom) & RGB_MASK];
    }
    for (int y = 2; y < bottom; ++y) {
        ++counts[shot.pixel(1, y) & RGB_MASK];
        ++counts[shot.pixel(right, y) & RGB_MASK];
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}

QRect GlobalPlace(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Whether Qt shows the icons as StatusNotifierItems: it does when a watcher with a registered host
// runs on the session bus (KDE Plasma, GNOME with the AppIndicator extension, waybar, Cinnamon).
bool StatusNotifierHostRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    // A watcher that hangs must not hold up the start.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

} // namespace

TrayIcons::TrayIcons(QObject* parent) : QObject(parent)
{
    for (QTimer* t : {&m_tempSingle, &m_condSingle}) {
        t->setSingleShot(true);
        t->setInterval(QApplication::doubleClickInterval());
    }
    connect(&m_tempSingle, &QTimer::timeout, this, [this] { Q_EMIT clicked(TrayActions::TempSingle); });
    connect(&m_condSingle, &QTimer::timeout, this, [this] { Q_EMIT clicked(TrayActions::CondSingle); });
    connect(&m_temp, &QSystemTrayIcon::activated, this, &TrayIcons::onTempActivated);
    connect(&m_cond, &QSystemTrayIcon::activated, this, &TrayIcons::onCondActivated);

    m_balloonTimer.setSingleShot(true);
    connect(&m_balloonTimer, &QTimer::timeout, this, [this] {
        if (m_balloon)
            m_balloon->hide();
        m_balloonPlace.stop();
        Q_EMIT balloonTimedOut();
    });
    // An X11 host docks the icon a moment after it is shown: a balloon of the first update waits
    // beside the panel until then, and moves to the icon once the host tells where it is.
    m_balloonPlace.setInterval(250);
    connect(&m_balloonPlace, &QTimer::timeout, this, [this] {
        const QRect icon = m_temp.geometry();
        const QScreen* screen = QGuiApplication::screenAt(icon.center());
        if (!m_balloon || !m_balloon->isVisible()) {
            m_balloonPlace.stop();
        } else if (screen && PopupGeometry::IconPlaceKnown(icon, screen->geometry())) {
            m_balloon->placeNear(icon, screen->geometry());
            m_balloonPlace.stop();
        }
    });

    m_hoverPoll.setInterval(kHoverPollMs);
    m_hoverPoll.setTimerType(Qt::CoarseTimer);
    connect(&m_hoverPoll, &QTimer::timeout, this, &TrayIcons::pollHover);
    // Enter and leave events of the docked icon windows; the icons make them when a tray host
    // appears, so the filter sits on the application.
    qApp->installEventFilter(this);

    redraw();
}

TrayIcons::~TrayIcons() = default;

void TrayIcons::show()
{
    m_statusNotifierTray = StatusNotifierHostRegistered();
    m_temp.show();
    m_hoverPoll.start();
    // The automatic colour follows the panel (dark text on a light panel), and old weather is
    // muted against it; the automatic colour may be chosen later in the settings dialog.
    QTimer::singleShot(kPanelSampleDelayMs, this, [this] { samplePanelOncePlaced(kPanelSampleTries); });
}

void TrayIcons::samplePanelOncePlaced(int triesLeft)
{
    // A StatusNotifierItem tray draws the icon itself, out of the program's sight: its panel
    // stays unknown, and the text gets a halo instead.
    if (m_panel.isValid() || m_statusNotifierTray)
        return; // known already (tests set it), or never to be known
    // Until the tray host has placed the icon, its place is a stand-in at the screen's origin,
    // and the screen there is not the panel.
    const QRect place = m_temp.geometry();
    const bool placed = place.isValid() && place.topLeft() != QPoint(0, 0);
    if (!placed && triesLeft > 1) {
        QTimer::singleShot(kPanelSampleDelayMs, this,
                           [this, triesLeft] { samplePanelOncePlaced(triesLeft - 1); });
        return;
    }
    setPanelColor(samplePanelColor());
}

void TrayIcons::setMenu(QMenu* menu)
{
    m_temp.setContextMenu(menu);
}

void TrayIcons::setStyle(const TrayIconStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    redraw();
}

bool TrayIcons::loadBaseIcon(const QString& path)
{
    QImage base;
    const bool loaded = !path.isEmpty() && base.load(path);
    m_base = loaded ? base : QImage();
    redraw();
    return loaded;
}

void TrayIcons::setTemperatureText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    redraw();
}

void TrayIcons::setTemperatureDimmed(bool dimmed)
{
    if (dimmed == m_style.dimmed)
        return;
    m_style.dimmed = dimmed;
    redraw();
}

void TrayIcons::setPanelColor(const QColor& panel)
{
    if (panel == m_panel)
        return;
    m_panel = panel;
    redraw();
}

QColor TrayIcons::samplePanelColor() const
{
    const QRect place = m_temp.geometry();
    QScreen* screen = place.isValid() ? QGuiApplication::screenAt(place.center()) : nullptr;
    const QImage shot =
        screen ? screen->grabWindow(0, place.x(), place.y(), place.width(), place.height()).toImage()
               : QImage();
    if (shot.width() >= 4 && shot.height() >= 4)
        return MostCommonRingColour(shot);
    return QGuiApplication::palette().color(QPalette::Window);
}

QImage TrayIcons::temperatureImage() const
{
    return TrayIconRenderer::Render(m_text, TrayIconRenderer::Resolved(m_style, m_panel), 1.0, m_base);
}

void TrayIcons::redraw()
{
    m_temp.setIcon(
        QIcon(new TemperatureIconEngine(m_text, TrayIconRenderer::Resolved(m_style, m_panel), m_base)));
    ++m_redraws;
}

QString TrayIcons::ToolTipForHost(const QString& text)
{
    QString plain = text;
    plain.replace(u'\r', u'\n');
    // Tooltips that look like markup are rendered as rich text; weather values must stay text.
    if (!Qt::mightBeRichText(plain))
        return plain;
    QString html = plain.toHtmlEscaped();
    html.replace(u'\n', QLatin1String("<br>"));
    return QLatin1String("<qt>") + html + QLatin1String("</qt>");
}

void TrayIcons::setTemperatureToolTip(const QString& text)
{
    m_temp.setToolTip(ToolTipForHost(text));
}

bool TrayIcons::setConditionIconFile(const QString& path)
{
    QPixmap pixmap;
    if (path.isEmpty() || !pixmap.load(path))
        return false;
    m_cond.setIcon(QIcon(pixmap));
    return true;
}

void TrayIcons::setConditionHint(const QString& hint)
{
    if (hint == m_conditionHint)
        return;
    m_conditionHint = hint;
    m_cond.setToolTip(ToolTipForHost(hint));
}

void TrayIcons::setConditionIconVisible(bool visible)
{
    // An icon without a picture would show as an empty slot in the tray.
    if (visible && m_cond.icon().isNull())
        m_cond.setIcon(m_temp.icon());
    m_cond.setVisible(visible);
}

// Qt's own balloon stands at the top-left corner, over the menu bar, whenever the tray host does
// not report the icon's place (StatusNotifierItem hosts never do): ours goes beside the tray.
void TrayIcons::showBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                            int msecs)
{
    if (!m_balloon) {
        m_balloon = std::make_unique<TrayBalloon>();
        connect(m_balloon.get(), &TrayBalloon::clicked, this, [this] {
            m_balloonTimer.stop();
            Q_EMIT balloonClicked();
        });
    }
    const QRect iconPlace = m_temp.geometry();
    const QScreen* screen = QGuiApplication::screenAt(iconPlace.center());
    if (!screen || !PopupGeometry::IconPlaceKnown(iconPlace, screen->geometry()))
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect host = m_trayHostPlace ? m_trayHostPlace() : QRect();
    const QRect anchor =
        BalloonGeometry::Anchor(iconPlace, host, screen->geometry(), screen->availableGeometry());
    m_balloon->showNear(title, text, icon, anchor, screen->geometry());
    m_balloonTimer.start(msecs);
    if (anchor != iconPlace)
        m_balloonPlace.start();
}

void TrayIcons::hideBalloon()
{
    m_balloonTimer.stop();
    m_balloonPlace.stop();
    if (m_balloon)
        m_balloon->hide();
}

void TrayIcons::onTempActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger) {
        m_tempSingle.start();
        Q_EMIT clickStarted(TrayActions::TempSingle);
    } else if (reason == QSystemTrayIcon::DoubleClick) {
        m_tempSingle.stop();
        Q_EMIT clicked(TrayActions::TempDouble);
    } else if (reason == QSystemTrayIcon::MiddleClick) {
        Q_EMIT popupRequested();
    }
}

void TrayIcons::onCondActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger) {
        m_condSingle.start();
        Q_EMIT clickStarted(TrayActions::CondSingle);
    } else if (reason == QSystemTrayIcon::DoubleClick) {
        m_condSingle.stop();
        Q_EMIT clicked(TrayActions::CondDouble);
    } else if (reason == QSystemTrayIcon::MiddleClick) {
        Q_EMIT popupRequested();
    }
}

void TrayIcons::pollHover()
{
    // Once the temperature icon is docked as a window of ours, its events say all.
    const QRect docked = m_temp.geometry();
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (IsDockedIconWindow(w) && w->isVisible() && docked.isValid() && GlobalPlace(w) == docked) {
            stopPolling();
            setHovering(w->underMouse());
            return;
        }
    }
    const QRect place = m_temp.geometry();
    // Right after show() the tray reports a placeholder at the origin; wait for the real place.
    const bool known = m_temp.isVisible() && place.isValid() && place.topLeft() != QPoint(0, 0);
    setHovering(known && place.contains(QCursor::pos()));
}

bool TrayIcons::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Enter || type == QEvent::Leave) && IsDockedIconWindow(watched) &&
        GlobalPlace(static_cast<QWidget*>(watched)) == m_temp.geometry()) {
        stopPolling();
        setHovering(type == QEvent::Enter);
    }
    return false;
}

void TrayIcons::stopPolling()
{
    m_hoverByEvents = true;
    m_hoverPoll.stop();
}

void TrayIcons::setHovering(bool inside)
{
    if (inside == m_hovering)
        return;
    m_hovering = inside;
    if (inside)
        Q_EMIT mouseEntered();
    else
        Q_EMIT mouseLeft();
}
