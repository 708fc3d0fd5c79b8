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
#include "weather/NOAAWeather.h"

#include <QApplication>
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

} // namespace

TTransFrm::TTransFrm(ITrayHost* host, ITrayWeatherSource* source, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint |
                          (Options.MainDeskletOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      m_host(host), m_source(source), m_background(LoadBackground())
{
    setObjectName(QStringLiteral("TransFrm"));
    setAttribute(Qt::WA_TranslucentBackground, false);
    setFixedSize(m_background.size());

    m_picture = new QLabel(this);
    m_picture->setGeometry(10, 12, 64, 64);
    m_picture->setAlignment(Qt::AlignCenter);
    m_temperature = new OutlinedLabel(this);
    m_temperature->setGeometry(68, 16, 66, 46);
    m_temperature->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_temperature->setFont(PixelFont(QStringLiteral("Trebuchet MS"), 37, true));
    m_condition = new OutlinedLabel(this);
    m_condition->setGeometry(24, 54, 111, 15);
    m_condition->setAlignment(Qt::AlignCenter);
    m_condition->setFont(PixelFont(QStringLiteral("Arial"), 12));
    m_city = new OutlinedLabel(this);
    m_city->move(16, 77);
    m_city->setAlignment(Qt::AlignCenter);
    m_city->setFont(PixelFont(QStringLiteral("Arial"), 11));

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
    m_temperature->setText(DeskletLogic::TemperatureText(w, ShowFeelsLike));
    if (m_city->text() != w.CityName) {
        m_city->setText(w.CityName);
        m_city->adjustSize();
    }
    m_condition->setText(DeskletLogic::ConditionText(w.Conditions));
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
