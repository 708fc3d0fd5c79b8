#include "tray/TTransFrm.h"
#include "tray/QColorConversion.h"

#include "base/AppGlobals.h"
#include "base/PlainToolTip.h"
#include "config/ColorValue.h"
#include "config/IniFile.h"
#include "config/Options.h"
#include "tray/ConditionPictures.h"
#include "tray/DeskletLogic.h"
#include "tray/ITrayHost.h"
#include "tray/ITrayWeatherSource.h"
#include "tray/OutlinedLabel.h"
#include "tray/TrayText.h"
#include "weather/NOAAWeather.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

QFont PixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QImage LoadBackground()
{
    // A picture in the data folder may replace the built-in one; it fixes size and shape.
    QImage image;
    if (image.load(DataFolder() + QLatin1String("Html/images/desklet.png")) && !image.isNull())
        return image;
    return DeskletLogic::BuiltInBackground();
}

// Design sizes of the three texts; a text that does not fit its place is drawn smaller, down to
// kSmallestPixels, then shortened with an ellipsis.
constexpr int kTemperaturePixels = 37;
constexpr int kConditionPixels = 12;
constexpr int kCityPixels = 11;
constexpr int kSmallestPixels = 9;

// The red rim of an alert in force.
const QColor kAlertRim(0xC8, 0x10, 0x10);

// Shows `text` in `label` at the largest size up to `designPixels` that fits its place, with room
// for the outline; what still does not fit at the smallest size ends in an ellipsis.
void ShowFitted(OutlinedLabel* label, const QString& text, int designPixels)
{
    const QMargins margins = label->contentsMargins();
    const QSize room = label->size().shrunkBy(margins) - QSize(2, 0);
    QFont font = label->font();
    font.setPixelSize(designPixels);
    font = DeskletLogic::FittingFont(font, text, room, kSmallestPixels);
    // elidedText rounds differently from horizontalAdvance: a text that fits exactly would lose
    // its end, so only a text that does not fit at the smallest size is shortened.
    const QFontMetrics metrics(font);
    const QString shown = metrics.horizontalAdvance(text) <= room.width()
                              ? text
                              : metrics.elidedText(text, Qt::ElideRight, room.width());
    if (label->font() != font)
        label->setFont(font);
    if (label->text() != shown)
        label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

// Above the desktop and below other windows, unless the user keeps it on top: a normal window
// opened after the main window and under it at the first start.
Qt::WindowFlags DeskletFlags()
{
    return Qt::Tool | Qt::FramelessWindowHint |
           (Options.MainDeskletOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowStaysOnBottomHint);
}

} // namespace

TTransFrm::TTransFrm(ITrayHost* host, ITrayWeatherSource* source, QWidget* parent)
    : QWidget(parent, DeskletFlags()), m_host(host), m_source(source), m_background(LoadBackground())
{
    setObjectName(QStringLiteral("TransFrm"));
    setAttribute(Qt::WA_TranslucentBackground, false);
    setFixedSize(m_background.size());

    m_picture = new QLabel(this);
    m_picture->setGeometry(DeskletLogic::PicturePlace);
    m_picture->setAlignment(Qt::AlignCenter);
    m_temperature = new OutlinedLabel(this);
    m_temperature->setGeometry(DeskletLogic::TemperaturePlace);
    m_temperature->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_temperature->setFont(PixelFont(QStringLiteral("Trebuchet MS"), kTemperaturePixels, true));
    m_condition = new OutlinedLabel(this);
    m_condition->setGeometry(DeskletLogic::ConditionPlace);
    m_condition->setAlignment(Qt::AlignCenter);
    m_condition->setFont(PixelFont(QStringLiteral("Arial"), kConditionPixels));
    m_city = new OutlinedLabel(this);
    m_city->setGeometry(DeskletLogic::CityPlace);
    m_city->setAlignment(Qt::AlignCenter);
    m_city->setFont(PixelFont(QStringLiteral("Arial"), kCityPixels));

    const QColor textColor = Colors::ToQColor(Options.DeskletTextColor);
    for (QLabel* label : std::initializer_list<QLabel*>{m_picture, m_temperature, m_condition, m_city}) {
        label->setTextFormat(Qt::PlainText); // weather values are text, never markup
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, textColor);
        label->setPalette(pal);
        label->installEventFilter(this);
    }
    // The texts cross the gradient from white to black: an outline of the opposite lightness
    // keeps any chosen colour readable on all of it.
    for (OutlinedLabel* label : {m_temperature, m_condition, m_city}) {
        label->setOutlineColour(DeskletLogic::TextOutlineColour(textColor));
        label->setContentsMargins(1, 0, 1, 0); // room for the outline beside the text
    }
    if (host && host->trayMenu())
        setContextMenuPolicy(Qt::DefaultContextMenu);

    restorePlacement();
    setMask(DeskletLogic::ShapeFromPicture(m_background));

    m_timer.setSingleShot(false);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TTransFrm::RefreshDesklet);
    RefreshDesklet();
    m_timer.start(3000);
}

TTransFrm::~TTransFrm()
{
    if (!m_saved)
        SavePlacement();
}

QString TTransFrm::PlacementFile()
{
    return DataFolder() + QLatin1String("desklet1.ini");
}

void TTransFrm::restorePlacement()
{
    const IniFile ini(PlacementFile());
    const DeskletLogic::Placement saved = DeskletLogic::ReadPlacement(ini);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    if (!DeskletLogic::HasSavedPlacement(ini)) {
        // The design place lay under the main window, and a desklet below other windows stays
        // hidden there: the first start takes a corner the main window leaves free.
        const QRect work = screen ? screen->availableGeometry() : desktop;
        move(DeskletLogic::FirstPlace(size(), work, m_host ? m_host->mainWindowGeometry() : QRect())
                 .topLeft());
        return;
    }
    // The picture fixes the size; only the saved place is taken over.
    const QRect rect = DeskletLogic::ClampToDesktop(QRect(saved.rect.topLeft(), size()), desktop);
    move(rect.topLeft());
    if (saved.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TTransFrm::SavePlacement()
{
    IniFile ini(PlacementFile());
    DeskletLogic::Placement p;
    p.maximized = isMaximized();
    p.rect = p.maximized ? normalGeometry() : frameGeometry();
    if (!p.rect.isValid())
        p.rect = QRect(pos(), size());
    DeskletLogic::WritePlacement(ini, p);
    m_saved = ini.updateFile();
}

void TTransFrm::startTimer()
{
    m_timer.start(5000);
}

void TTransFrm::RefreshDesklet()
{
    m_timer.stop();
    const qreal opacity =
        Options.MainUseAlpha ? std::clamp(Options.MainDeskletAlphaValue, 0, 255) / 255.0 : 1.0;
    if (!qFuzzyCompare(windowOpacity(), opacity))
        setWindowOpacity(opacity);

    const TNOAAWeather& w = m_source->weather();
    const DeskletLogic::Texts texts = DeskletLogic::TextsFor(
        w, ShowFeelsLike, TrayText::ReasonText(m_source->noWeatherReason()), m_source->currentCityName());
    ShowFitted(m_temperature, texts.temperature, kTemperaturePixels);
    ShowFitted(m_condition, texts.condition, kConditionPixels);
    ShowFitted(m_city, texts.city, kCityPixels);
    if (texts.alert != m_alert) {
        m_alert = texts.alert;
        update();
    }
    if (!TrayText::HasWeather(w) && !m_pictureFile.isEmpty()) {
        // No weather: the last weather's picture would contradict the texts.
        m_iconName.clear();
        m_pictureFile.clear();
        m_picture->clear();
    }
    if (m_toolTipSource)
        setToolTip(PlainToolTip::Text(m_toolTipSource()));
    loadPicture();
    m_timer.start(5000);
}

void TTransFrm::loadPicture()
{
    const QString iconName = m_source->weather().IconName;
    if (iconName.isEmpty() || iconName == m_iconName)
        return;
    m_iconName = iconName;
    const QString file = ConditionPictures::FindPicture(Options.DeskletIconFolder, iconName, DataFolder());
    if (file.isEmpty() || QPixmap(file).isNull())
        return; // the old picture stays
    m_pictureFile = file;
    showPicture();
    update();
}

QPixmap TTransFrm::PictureForScreen(const QString& file, qreal pixelRatio)
{
    // The place comes from the picture's own size; the pixels from the sharpest file there is,
    // so a 2x screen gets a picture scaled down from twice the size instead of a blurry enlargement.
    const QPixmap picture(file);
    if (picture.isNull())
        return picture;
    const QRect place = DeskletLogic::PictureRect(picture.size());
    const QString sourceFile = ConditionPictures::FileForPixelRatio(file, pixelRatio);
    QPixmap shown = sourceFile == file ? picture : QPixmap(sourceFile);
    if (shown.isNull())
        shown = picture;
    const QSize pixels = place.size() * pixelRatio;
    if (shown.size() != pixels)
        shown = shown.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(pixelRatio);
    return shown;
}

void TTransFrm::showPicture()
{
    const QPixmap shown = PictureForScreen(m_pictureFile, devicePixelRatioF());
    m_picture->setPixmap(shown);
    m_picture->setGeometry(DeskletLogic::PictureRect(shown.deviceIndependentSize().toSize()));
}

QRect TTransFrm::pictureGeometry() const
{
    return m_picture->geometry();
}

QRect TTransFrm::temperatureGeometry() const
{
    return m_temperature->geometry();
}

QRect TTransFrm::conditionGeometry() const
{
    return m_condition->geometry();
}

QRect TTransFrm::cityGeometry() const
{
    return m_city->geometry();
}

QString TTransFrm::temperatureText() const
{
    return m_temperature->text();
}

QString TTransFrm::conditionText() const
{
    return m_condition->text();
}

QString TTransFrm::cityText() const
{
    return m_city->text();
}

void TTransFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_background);
    if (!m_alert)
        return;
    // An alert in force: a red rim inside the window's shape, clear of every text.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kAlertRim, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 12, 12);
}

void TTransFrm::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_host && m_host->trayMenu())
        m_host->trayMenu()->popup(event->globalPos());
}

bool TTransFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Only the picture and the texts react; the background does not.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            break;
        // The move starts only once the mouse moves: a window manager's move loop started on the
        // press would swallow the release and the second click of a double click.
        m_pressed = true;
        m_dragging = false;
        m_pressGlobal = me->globalPosition().toPoint();
        m_dragOffset = m_pressGlobal - pos();
        return true;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (!m_pressed || !(me->buttons() & Qt::LeftButton))
            break;
        const QPoint now = me->globalPosition().toPoint();
        if (!m_dragging) {
            if ((now - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
                return true;
            // The window manager's own move loop, as when a caption is dragged; without one, by hand.
            if (windowHandle() && windowHandle()->startSystemMove()) {
                m_pressed = false;
                return true;
            }
            m_dragging = true;
        }
        move(now - m_dragOffset);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        m_dragging = false;
        break;
    case QEvent::MouseButtonDblClick:
        m_pressed = false;
        m_dragging = false;
        if (m_host)
            m_host->bringUpMainWindow();
        return true;
    case QEvent::ContextMenu:
        if (m_host && m_host->trayMenu()) {
            m_host->trayMenu()->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
