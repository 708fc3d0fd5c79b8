#include "tray/TrayController.h"

#include "base/AppGlobals.h"
#include "base/PumpWait.h"
#include "base/TextUtils.h"
#include "config/AppSettings.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "tray/ConditionPictures.h"
#include "tray/ITrayHost.h"
#include "tray/ITrayIconView.h"
#include "tray/ITrayWeatherSource.h"
#include "weather/NOAAWeather.h"
#include "weather/Staleness.h"

#include <QDateTime>
#include <QLocale>

TrayController::TrayController(ITrayHost* host, ITrayWeatherSource* source, ITrayIconView* view,
                               QObject* parent)
    : QObject(parent), m_host(host), m_source(source), m_view(view)
{
    m_timer.setInterval(1000);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TrayController::TrayTick);
}

void TrayController::start()
{
    m_timer.start();
}

void TrayController::stop()
{
    m_timer.stop();
}

TrayText::TemperatureOptions TrayController::TemperatureOptionsFromSettings()
{
    TrayText::TemperatureOptions o;
    o.showFeelsLike = ShowFeelsLike;
    o.showSymbol = ShowSymbol;
    o.over100 = Over100;
    o.noSymbOver100 = NoSymbOver100;
    return o;
}

TrayText::HintOptions TrayController::HintOptionsFromSettings()
{
    TrayText::HintOptions o;
    o.location = Options.HintLocation;
    o.condition = Options.HintCondition;
    o.temperature = Options.HintTemperature;
    o.feelsLike = Options.HintFeelsLike;
    o.wind = Options.HintWind;
    o.dewpoint = Options.HintDewpoint;
    o.barometer = Options.HintBarometer;
    o.humidity = Options.HintHumidity;
    o.visibility = Options.HintVisibility;
    o.uvIndex = Options.HintUVIndex;
    o.sunrise = Options.HintSunrise;
    o.sunset = Options.HintSunset;
    o.lastObserved = Options.HintLastObserved;
    o.lastDownloaded = Options.HintLastDownloaded;
    o.abbDescription = Options.HintAbbDescription;
    o.noDescription = Options.HintNoDescription;
    return o;
}

TrayActions::ClickCodes TrayController::ClickCodesFromSettings()
{
    return {Options.TTLeftSingleClick, Options.TTLeftDblClick, Options.CTLeftSingleClick,
            Options.CTLeftDblClick};
}

void TrayController::wait(int milliseconds)
{
    PumpWait(int(milliseconds * m_waitScale));
}

void TrayController::TrayTick()
{
    // Stopped while running, so a long delayed update never lets ticks pile up.
    const bool wasRunning = m_timer.isActive();
    m_timer.stop();
    if (m_delayedStart)
        runDelayedStart();
    updateStaleness();
    updateText();
    updateToolTip();
    if (m_host->mainWindowShown())
        refreshMainWindow();
    if (wasRunning)
        m_timer.start();
}

void TrayController::weatherChanged()
{
    // Only a running tray: before start() the icons and their settings are not there yet.
    if (m_delayedStart || !m_timer.isActive())
        return;
    updateText();
    updateToolTip();
}

// The conditions page is written again when the weather turns stale, when it is fresh again, and
// every kAgeRefreshMinutes while it stays stale, so its age line stays near the truth.
void TrayController::updateStaleness()
{
    const Staleness::State now = Staleness::Current(m_source->weather());
    const QDateTime clock = QDateTime::currentDateTime();
    const bool changed = now.stale != m_stale.stale;
    const bool ageMoved =
        now.stale && m_ageShownAt.isValid() && m_ageShownAt.secsTo(clock) >= kAgeRefreshMinutes * 60;
    m_stale = now;
    if (!changed && !ageMoved)
        return;
    m_ageShownAt = now.stale ? clock : QDateTime();
    // A fresh update writes its own page; only the turn to stale and the ageing need a new one.
    if (now.stale)
        m_host->showWeatherAge();
}

void TrayController::runDelayedStart()
{
    m_delayedStart = false;
    DelayOnStart = false;
    m_text = TrayText::NoValueText();
    m_textSent = true;
    m_view->setTemperatureText(m_text);
    wait(10000);
    if (!DisableLoadScreen)
        m_host->showLoadingWindow();
    m_source->manualUpdate();
    m_host->closeLoadingWindow();
}

void TrayController::updateText()
{
    const QString text = TrayText::TemperatureText(m_source->weather(), TemperatureOptionsFromSettings(),
                                                   m_host->settingsDialogState());
    // Old weather is drawn faded until an update brings new.
    const bool dimmed = m_stale.stale;
    if (!m_textSent || dimmed != m_dimmed) {
        m_dimmed = dimmed;
        m_view->setTemperatureDimmed(dimmed);
    }
    // Drawing an icon and handing it to the tray host costs; an unchanged text costs nothing.
    if (m_textSent && text == m_text)
        return;
    m_text = text;
    m_textSent = true;
    m_view->setTemperatureText(text);
}

void TrayController::updateToolTip()
{
    const TNOAAWeather& weather = m_source->weather();
    // Lines of empty values ("Temp: F") told nothing; without weather the tooltip says why.
    if (!TrayText::HasWeather(weather))
        m_toolTip = m_source->noWeatherText();
    else
        m_toolTip = TrayText::ToolTipText(weather, m_source->lastCityName(), HintOptionsFromSettings());
    if (m_stale.stale && TrayText::HasWeather(weather))
        m_toolTip += u'\r' + Staleness::AsOfText(m_stale.asOf, QDateTime::currentDateTime());
    // With the enhanced popup on, the plain tooltip must not show over it; a tray that shows no
    // popup on hover shows the tooltip instead.
    const QString shown = Options.EnhTrayToolTip && m_view->hoverSeen() ? QString() : m_toolTip;
    if (m_toolTipSent && shown == m_sentToolTip)
        return;
    m_sentToolTip = shown;
    m_toolTipSent = true;
    m_view->setTemperatureToolTip(shown);
}

void TrayController::refreshMainWindow()
{
    m_host->syncStatusHint();
    if (!m_host->titlePanelText().contains(QLatin1String("Data Unavailable")) &&
        !m_host->imagePageOrBrowserActive())
        m_host->setTitlePanelText(m_host->selectedCityName());
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    m_host->setDateLabelText(locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                             locale.toString(now.time(), QLocale::LongFormat));
}

void TrayController::TrayClickStarted(int source)
{
    if (!m_host->mainWindowShown() &&
        TrayActions::ForClick(source, ClickCodesFromSettings(), m_view->conditionHint()) ==
            TrayActions::OpenMainWindow)
        m_host->prepareMainWindow();
}

void TrayController::TrayClick(int source)
{
    switch (TrayActions::ForClick(source, ClickCodesFromSettings(), m_view->conditionHint())) {
    case TrayActions::AlertBalloonClick:
        m_host->alertBalloonClicked();
        break;
    case TrayActions::OpenMainWindow:
        m_host->bringUpMainWindow();
        m_host->reloadActivePage();
        break;
    case TrayActions::ToggleEnhancedTray:
        togglePopup();
        break;
    case TrayActions::ShowQuickImageViewer:
        m_host->showQuickImageViewer(LastUrlSegment(AppSettings::LastImage()));
        break;
    case TrayActions::OpenSettings:
        m_host->openSettingsDialog();
        break;
    case TrayActions::VisitHomePage:
        m_host->openHomePage();
        break;
    case TrayActions::None:
        break;
    }
}

void TrayController::togglePopup()
{
    if (!m_popup)
        return;
    if (m_popup->isPopupVisible()) {
        m_popup->HidePopup();
        if (m_settingsWasActive)
            m_host->raiseSettingsDialog();
        m_settingsWasActive = false;
        return;
    }
    if (Options.EnhTrayToolTip)
        showPopupAsOnHover();
}

void TrayController::PopupRequested()
{
    if (!m_popup)
        return;
    if (m_popup->isPopupVisible())
        m_popup->HidePopup();
    else
        m_popup->ShowPopupOnRequest();
}

void TrayController::showPopupAsOnHover()
{
    m_settingsWasActive = m_host->settingsDialogIsActiveWindow();
    m_popup->ShowPopup();
    m_host->raiseMainWindow();
}

void TrayController::mouseEnter()
{
    if (m_popup && TrayActions::HoverShowsPopup(ClickCodesFromSettings(), Options.EnhTrayToolTip))
        showPopupAsOnHover();
}

void TrayController::mouseLeave()
{
    if (!TrayActions::LeaveHidesPopup(ClickCodesFromSettings()))
        return; // clicks own the popup
    wait(250);
    if (m_popup)
        m_popup->HidePopup();
    if (m_settingsWasActive)
        m_host->raiseSettingsDialog();
    m_settingsWasActive = false;
}

void TrayController::balloonClicked()
{
    m_host->alertBalloonClicked();
}

void TrayController::balloonTimedOut()
{
    m_host->stopAlertSound();
}

void TrayController::refreshConditionIcon()
{
    const TNOAAWeather& w = m_source->weather();
    // Without weather the pack's grey "N/A" picture stood beside the temperature icon's own
    // no-value text; the icon waits for a condition instead, and the tooltip says why.
    m_conditionKnown = !w.IconName.isEmpty();
    if (Options.ShowConditionsIcon && m_conditionKnown) {
        const QString pack = AppSettings::WeatherPack();
        const QString path = ConditionPictures::FindConditionIcon(DataFolder(), pack, w.IconName);
        if (!path.isEmpty())
            m_view->setConditionIconFile(path);
    }
    m_view->setConditionHint(w.Conditions);
    applyConditionIconVisibility();
}

bool TrayController::showAlertIcon()
{
    if (!Options.ShowConditionsIcon ||
        !m_view->setConditionIconFile(ConditionPictures::AlertIconPath(DataFolder()))) {
        m_view->setConditionIconVisible(false);
        return false;
    }
    m_view->setConditionHint(TrayActions::AlertActiveHint());
    m_view->setConditionIconVisible(true);
    return true;
}

void TrayController::applyConditionIconVisibility()
{
    const bool alertUp = m_view->conditionHint() == TrayActions::AlertActiveHint();
    m_view->setConditionIconVisible(Options.ShowConditionsIcon && (m_conditionKnown || alertUp));
}
