#include "tray/TrayIcons.h"

#include "tray/TrayActions.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTextDocument>

namespace {

// Cheap enough to stay on all day (one pointer query), quick enough to feel like hover.
constexpr int kHoverPollMs = 200;

qreal HighestDevicePixelRatio()
{
    qreal dpr = 1.0;
    for (const QScreen* screen : QGuiApplication::screens())
        dpr = std::max(dpr, screen->devicePixelRatio());
    return dpr;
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
    connect(&m_balloonTimer, &QTimer::timeout, this, &TrayIcons::balloonTimedOut);
    connect(&m_temp, &QSystemTrayIcon::messageClicked, this, [this] {
        m_balloonTimer.stop();
        Q_EMIT balloonClicked();
    });

    m_hoverPoll.setInterval(kHoverPollMs);
    m_hoverPoll.setTimerType(Qt::CoarseTimer);
    connect(&m_hoverPoll, &QTimer::timeout, this, &TrayIcons::pollHover);

    redraw();
}

TrayIcons::~TrayIcons() = default;

void TrayIcons::show()
{
    m_temp.show();
    m_hoverPoll.start();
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

QImage TrayIcons::temperatureImage() const
{
    return TrayIconRenderer::Render(m_text, m_style, 1.0, m_base);
}

void TrayIcons::redraw()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(TrayIconRenderer::Render(m_text, m_style, 1.0, m_base)));
    const qreal dpr = HighestDevicePixelRatio();
    if (dpr > 1.0)
        icon.addPixmap(QPixmap::fromImage(TrayIconRenderer::Render(m_text, m_style, dpr, m_base)));
    m_temp.setIcon(icon);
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

void TrayIcons::showBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                            int msecs)
{
    m_temp.showMessage(title, text, icon, msecs);
    m_balloonTimer.start(msecs);
}

void TrayIcons::hideBalloon()
{
    m_balloonTimer.stop();
    m_temp.showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 1);
}

void TrayIcons::onTempActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger) {
        m_tempSingle.start();
    } else if (reason == QSystemTrayIcon::DoubleClick) {
        m_tempSingle.stop();
        Q_EMIT clicked(TrayActions::TempDouble);
    }
}

void TrayIcons::onCondActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger) {
        m_condSingle.start();
    } else if (reason == QSystemTrayIcon::DoubleClick) {
        m_condSingle.stop();
        Q_EMIT clicked(TrayActions::CondDouble);
    }
}

void TrayIcons::pollHover()
{
    const QRect place = m_temp.geometry();
    // Right after show() the tray reports a placeholder at the origin; wait for the real place.
    const bool known = m_temp.isVisible() && place.isValid() && place.topLeft() != QPoint(0, 0);
    const bool inside = known && place.contains(QCursor::pos());
    if (inside == m_hovering)
        return;
    m_hovering = inside;
    if (inside)
        Q_EMIT mouseEntered();
    else
        Q_EMIT mouseLeft();
}
