/*
 * Builds the tray icons, their controller and the popup, and wires them together. Icon mouse and
 * balloon events go to the controller, settings reloads come back here, and the weather session's
 * signals go to the controller's refresh. The main window then calls createDesklet if it wants
 * one, then start, then stopTimers on close; the destructor stops the timers again.
 * ProgramWeatherSource answers the tray's questions from the program's globals and singletons,
 * including why no weather is shown yet.
 */
#include "tray/TrayPresence.h"

#include "base/StatusLine.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "config/SettingsStore.h"
#include "tray/IconSettings.h"
#include "tray/ITrayHost.h"
#include "tray/TrayController.h"
#include "tray/TrayIcons.h"
#include "tray/TTransFrm.h"
#include "tray/TTrayWForm.h"
#include "update/UpdateCycle.h"
#include "update/WeatherSession.h"
#include "weather/NetworkState.h"
#include "weather/NOAAWeather.h"

#include <QAction>
#include <QMenu>

// m_icons is declared before m_controller, so it already exists when the controller receives
// m_icons.get(); the controller gets the popup only in the body below.
TrayPresence::TrayPresence(ITrayHost* host, ITrayWeatherSource* source, QObject* parent)
    : QObject(parent), m_host(host), m_source(source), m_icons(std::make_unique<TrayIcons>()),
      m_controller(std::make_unique<TrayController>(host, source, m_icons.get())),
      m_popup(std::make_unique<TTrayWForm>(source))
{
    m_controller->setPopup(m_popup.get());
    TrayIcons* icons = m_icons.get();
    // The popup asks for the temperature icon's geometry whenever it needs it. The captured
    // pointer outlives the popup because members are destroyed in reverse order, so the popup goes
    // before the icons.
    m_popup->setIconPlaceSource([icons] { return icons->temperatureIcon().geometry(); });
    TrayController* tray = m_controller.get();
    connect(icons, &TrayIcons::clicked, tray, &TrayController::TrayClick);
    connect(icons, &TrayIcons::clickStarted, tray, &TrayController::TrayClickStarted);
    connect(icons, &TrayIcons::popupRequested, tray, &TrayController::PopupRequested);
    connect(icons, &TrayIcons::mouseEntered, tray, &TrayController::mouseEnter);
    connect(icons, &TrayIcons::mouseLeft, tray, &TrayController::mouseLeave);
    connect(icons, &TrayIcons::balloonClicked, tray, &TrayController::balloonClicked);
    connect(icons, &TrayIcons::balloonTimedOut, tray, &TrayController::balloonTimedOut);
    if (host)
        icons->setMenu(host->trayMenu());
    // The dialog shows the icon's style and the desklet's colours at once; after it closes, saved
    // or not, they are drawn from the settings again.
    connect(&SettingsStore::Instance(), &SettingsStore::reloaded, this, &TrayPresence::settingsReloaded);
    // The tray text and tooltip follow an update at once instead of at the next tick.
    WeatherSession& session = WeatherSession::Instance();
    // Start, success and failure all reach the same slot, so the controller looks again however an
    // update ends.
    connect(&session, &WeatherSession::updateStarted, tray, &TrayController::weatherChanged);
    connect(&session, &WeatherSession::weatherUpdated, tray, &TrayController::weatherChanged);
    connect(&session, &WeatherSession::updateFailed, tray, &TrayController::weatherChanged);
}

TrayPresence::~TrayPresence()
{
    // Runs before the members are destroyed, so none of their timers is still running while they
    // are torn down.
    stopTimers();
}

void TrayPresence::createDesklet()
{
    // A second call, or one with the option off, does nothing, so there is never more than one
    // desklet.
    if (!Options.UseMainDesklet || m_desklet)
        return;
    m_desklet = std::make_unique<TTransFrm>(m_host, m_source);
    TrayController* tray = m_controller.get();
    // The desklet's tooltip is the controller's current one. m_desklet is destroyed before
    // m_controller, so the captured pointer outlives it.
    m_desklet->setToolTipSource([tray] { return tray->currentToolTip(); });
    m_desklet->show();
}

void TrayPresence::start(bool delayedStart)
{
    // The settings are applied before show, so the icons appear in their saved look. The
    // delayed-start flag is set before start(), so the first tick sees it.
    LoadIconSettings(*m_icons);
    m_icons->show();
    addPopupMenuEntry();
    m_controller->refreshConditionIcon(); // a picture ("na") before the first page load
    m_controller->applyConditionIconVisibility();
    m_controller->setDelayedStart(delayedStart);
    m_controller->start();
}

void TrayPresence::addPopupMenuEntry()
{
    // A tray without hover needs another way to the popup than the pointer.
    QMenu* menu = m_host ? m_host->trayMenu() : nullptr;
    // Added once, and only when there is a menu and the icons sit on a StatusNotifier tray.
    if (!menu || !m_icons->onStatusNotifierTray() || m_popupEntry)
        return;
    m_popupEntry = new QAction(QStringLiteral("Weather at a &Glance"), menu);
    connect(m_popupEntry, &QAction::triggered, m_controller.get(), &TrayController::PopupRequested);
    const QList<QAction*> entries = menu->actions();
    // Goes above the first existing entry, making it the top item; an empty menu gets it appended
    // (nullptr).
    menu->insertAction(entries.isEmpty() ? nullptr : entries.first(), m_popupEntry);
}

void TrayPresence::settingsReloaded()
{
    LoadIconSettings(*m_icons);
    m_controller->applyConditionIconVisibility();
    // The timer is stopped while the cached icons are dropped, then restarted so the desklet draws
    // with the reloaded settings.
    if (m_desklet) {
        m_desklet->stopTimer();
        m_desklet->clearIconCache();
        m_desklet->startTimer();
    }
}

void TrayPresence::stopTimers()
{
    m_controller->stop();
    m_popup->stopTimer();
    if (m_desklet)
        m_desklet->stopTimer();
}

ProgramWeatherSource::ProgramWeatherSource() : m_record(WeatherRecord()) {}

QString ProgramWeatherSource::lastCityName() const
{
    return LastCityName;
}

QString ProgramWeatherSource::citySite() const
{
    return CurrentCity.Site;
}

QString ProgramWeatherSource::currentCityName() const
{
    return CurrentCity.City;
}

TrayText::NoWeatherReason ProgramWeatherSource::noWeatherReason() const
{
    const UpdateCycle& cycle = UpdateCycle::Instance();
    // The status-line check catches offline spells the network state cannot see: RefreshTriggers
    // shows "Offline" there when a tick or a scheduled update finds no network.
    const bool offline =
        !NetworkState::Instance().isOnline() || StatusLine::Last().startsWith(QLatin1String("Offline"));
    return TrayText::ReasonFor(cycle.updateRunning(), offline,
                               cycle.lastOutcome() == UpdateCycle::Outcome::Failed ||
                                   WeatherSession::Instance().lastUpdateFailed());
}

void ProgramWeatherSource::manualUpdate()
{
    ManualUpdate();
}
