/*
 * Shows the tray popup, a small framed window with the condition picture beside the filled
 * template text. RefreshPopup runs four steps in order: colours, text, picture, then placement,
 * because placement reads the sizes the text and picture steps leave on the labels. The popup has
 * two modes. A hover popup takes no focus or mouse. A requested popup takes focus and closes on a
 * click, on Escape, on losing activation or after kRequestedShowMs. The refresh timer runs only
 * while the popup is visible and startTimer has been called more recently than stopTimer.
 */
#include "tray/TTrayWForm.h"
#include "tray/QColorConversion.h"

#include "base/AppGlobals.h"
#include "config/ColorValue.h"
#include "config/Options.h"
#include "tray/ConditionPictures.h"
#include "tray/ITrayWeatherSource.h"
#include "tray/PopupGeometry.h"
#include "tray/PopupText.h"
#include "tray/TrayText.h"
#include "weather/NOAAWeather.h"
#include "weather/Staleness.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace {

QString ProgramText()
{
    return QStringLiteral("Nimbora ") + VersionText();
}

} // namespace

// These flags and attributes are the hover mode, the same ones setRequested(false) sets.
TTrayWForm::TTrayWForm(ITrayWeatherSource* source, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint),
      m_source(source)
{
    setObjectName(QStringLiteral("TrayWForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A starting size only; placeWindow sets the real size from the picture and text.
    resize(176, 71);

    // The black window background shows as a one-pixel frame around the inner panel.
    setAutoFillBackground(true);
    QPalette frame = palette();
    frame.setColor(QPalette::Window, Qt::black);
    setPalette(frame);
    m_inner = new QFrame(this);
    m_inner->setAutoFillBackground(true);
    // The inner panel is one pixel inside the window on each side, 174 by 69 at the starting size.
    m_inner->setGeometry(1, 1, width() - 2, height() - 2);

    m_picture = new QLabel(m_inner);
    m_picture->move(3, 3); // (4, 4) of the window
    m_picture->resize(64, 64);
    m_label = new QLabel(m_inner);
    m_label->setTextFormat(Qt::RichText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->move(71, 3);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    m_label->setFont(font);

    // A repeating four-second refresh, started only by showEvent or startTimer.
    m_timer.setInterval(4000);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TTrayWForm::RefreshPopup);
    m_requestedClose.setSingleShot(true);
    m_requestedClose.setInterval(kRequestedShowMs);
    connect(&m_requestedClose, &QTimer::timeout, this, &TTrayWForm::HidePopup);
    // Fills text and size before the first show. The timer is not running yet, so RefreshPopup
    // leaves it stopped.
    RefreshPopup();
}

void TTrayWForm::stopTimer()
{
    // m_refreshWanted is what showEvent checks. Called while the popup is hidden, startTimer only
    // records the wish.
    m_refreshWanted = false;
    m_timer.stop();
}

void TTrayWForm::startTimer()
{
    m_refreshWanted = true;
    if (isVisible())
        m_timer.start();
}

void TTrayWForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_refreshWanted)
        m_timer.start();
}

void TTrayWForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden popup never refreshes; each show path calls RefreshPopup itself.
    m_timer.stop();
}

void TTrayWForm::ShowPopup()
{
    if (!Options.EnhTrayToolTip)
        return;
    // The mode is set before show() so the changed flags apply to this show.
    setRequested(false);
    RefreshPopup(); // the weather and the icon's place may have changed while it was hidden
    show();
    raise();
}

void TTrayWForm::ShowPopupOnRequest()
{
    if (!Options.EnhTrayToolTip)
        return;
    setRequested(true);
    RefreshPopup();
    show();
    raise();
    // Activation is needed so that losing it, in changeEvent, can close the popup.
    activateWindow();
    m_requestedClose.start();
}

void TTrayWForm::HidePopup()
{
    // Stopping the close timer keeps an old countdown from hiding a popup shown again later.
    m_requestedClose.stop();
    hide();
}

void TTrayWForm::setRequested(bool requested)
{
    // The same mode again returns early, so the window flags are not set again for nothing.
    if (requested == m_requested)
        return;
    m_requested = requested;
    // Changing the flags of a hidden window only takes effect on its next show.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !requested);
    setWindowFlag(Qt::X11BypassWindowManagerHint, !requested);
    setAttribute(Qt::WA_ShowWithoutActivating, !requested);
    setAttribute(Qt::WA_TransparentForMouseEvents, !requested);
}

void TTrayWForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        HidePopup();
    else
        QWidget::keyPressEvent(event);
}

void TTrayWForm::mousePressEvent(QMouseEvent* event)
{
    // A requested popup is a note to read: a click on it puts it away.
    HidePopup();
    // Only a requested popup gets here; in hover mode the window is transparent for mouse events.
    event->accept();
}

void TTrayWForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A click elsewhere takes the focus away.
    if (event->type() == QEvent::ActivationChange && m_requested && isVisible() && !isActiveWindow())
        HidePopup();
}

void TTrayWForm::RefreshPopup()
{
    // The timer may be the caller; it is restarted only if it was running, so a refresh from the
    // constructor or a show path never starts it on a hidden popup.
    const bool wasRunning = m_timer.isActive();
    m_timer.stop();
    applyColours();
    fillText();
    loadPicture();
    placeWindow();
    if (wasRunning)
        m_timer.start();
}

void TTrayWForm::applyColours()
{
    const QColor background = Colors::ToQColor(Options.TrayHintBackgroundColor);
    const QColor text = Colors::ToQColor(Options.TrayHintTextColor);
    QPalette pal = m_inner->palette();
    // The palette is set only on a real change, so a refresh with unchanged options does not
    // repaint.
    if (pal.color(QPalette::Window) != background || pal.color(QPalette::WindowText) != text) {
        pal.setColor(QPalette::Window, background);
        pal.setColor(QPalette::WindowText, text);
        m_inner->setPalette(pal);
        m_label->setPalette(pal);
    }
    // An alpha of 128 gives about 0.50 opacity; 300 is clamped to 255, giving 1.0.
    const qreal opacity =
        Options.TrayHintUseAlpha ? std::clamp(Options.TrayHintAlphaValue, 0, 255) / 255.0 : 1.0;
    if (!qFuzzyCompare(windowOpacity(), opacity))
        setWindowOpacity(opacity);
}

void TTrayWForm::fillText()
{
    const Staleness::State stale = Staleness::Current(m_source->weather());
    const QString asOf =
        stale.stale ? Staleness::AsOfText(stale.asOf, QDateTime::currentDateTime()) : QString();
    // The template's fields would read "Now in , / ° Winds: ," without weather: say why instead.
    if (TrayText::HasWeather(m_source->weather()))
        m_lines = PopupText::Fill(Options.EnhancedTrayLines, m_source->weather(),
                                  {m_source->citySite(), ProgramText(), asOf});
    else
        m_lines = QStringList{PopupText::Escape(m_source->noWeatherText())};
    const QString text = PopupText::LabelText(m_lines);
    if (text == m_labelText)
        return; // unchanged: no relayout
    m_labelText = text;
    m_label->setText(text);
    // The label takes its text's size, which placeWindow reads.
    m_label->adjustSize();
}

void TTrayWForm::loadPicture()
{
    const QString iconName = m_source->weather().IconName;
    const QString folder = Options.PopupIconFolder;
    // Clears only once, while a picture is still set. The zero size makes placeWindow lay out as
    // without a picture.
    if (!TrayText::HasWeather(m_source->weather()) && !m_pictureFile.isEmpty()) {
        // The last weather's picture beside "no weather" would contradict the text.
        m_iconName.clear();
        m_pictureFile.clear();
        m_picture->clear();
        m_picture->resize(0, 0);
        return;
    }
    // A reload happens when the icon name or the icon folder changes; an empty name keeps the
    // current picture.
    if (iconName.isEmpty() || (iconName == m_iconName && folder == m_iconFolder))
        return;
    m_iconName = iconName;
    m_iconFolder = folder;
    const QString file = ConditionPictures::FindPicture(folder, iconName, DataFolder());
    QPixmap pixmap;
    // m_iconName is already updated, so a file that fails to load is tried again only after the
    // name or folder changes.
    if (file.isEmpty() || !pixmap.load(file))
        return; // the old picture stays
    m_pictureFile = file;
    m_picture->setPixmap(pixmap);
    m_picture->resize(pixmap.size());
}

void TTrayWForm::placeWindow()
{
    // Without template lines the window keeps its last place and size.
    if (Options.EnhancedTrayLines.isEmpty())
        return;
    const QSize picture = m_picture->size();
    const QSize label = m_label->size();
    // Minus one because the label lives in the inner panel, which sits one pixel in from the
    // window's edge.
    m_label->move(PopupGeometry::LabelLeft(picture) - 1, 3);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect place = PopupGeometry::Place(picture, label, screen->geometry(), screen->availableGeometry());
    const QRect icon = m_iconPlace ? m_iconPlace() : QRect();
    // With the tray icon's place known on this screen, the popup goes beside the icon instead of
    // the default place.
    if (PopupGeometry::IconPlaceKnown(icon, screen->geometry()))
        place = PopupGeometry::PlaceNearIcon(place.size(), icon, screen->geometry());
    if (geometry() != place) {
        // A fixed size also tells a tiling compositor to float the popup.
        setFixedSize(place.size());
        setGeometry(place);
    }
    // The inner panel follows the new size and keeps the one-pixel black frame.
    m_inner->setGeometry(1, 1, place.width() - 2, place.height() - 2);
}

QString TTrayWForm::labelText() const
{
    // The rich text last given to the label, with "<br>" after each line.
    return m_labelText;
}

QSize TTrayWForm::labelSize() const
{
    return m_label->size();
}

QSize TTrayWForm::pictureSize() const
{
    return m_picture->size();
}
