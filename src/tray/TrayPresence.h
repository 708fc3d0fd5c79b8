#pragma once

#include "tray/ITrayWeatherSource.h"

#include <memory>
#include <QObject>

class ITrayHost;
class QAction;
class TrayController;
class TrayIcons;
class TTrayWForm;
class TTransFrm;
struct TNOAAWeather;

// Everything the program shows outside its main window, made and wired in one place: the two
// tray icons and their logic, the tray popup and (when enabled) the desklet. The main window
// creates one after itself, hands in what it implements, and calls start() once the settings
// dialog exists:
//
//     m_trayPresence = std::make_unique<TrayPresence>(this, &m_traySource);
//     m_trayPresence->createDesklet();   // only does something with UseMainDesklet on
//     m_trayPresence->start();
//     // after each finished update: m_trayPresence->controller().refreshConditionIcon();
class TrayPresence : public QObject
{
    Q_OBJECT

public:
    TrayPresence(ITrayHost* host, ITrayWeatherSource* source, QObject* parent = nullptr);
    ~TrayPresence() override;

    // The desklet, when Desklets/UseMainDesklet is on; run once at start after the other windows.
    void createDesklet();
    // Applies the icon settings, shows the icons and starts the once-a-second tick. `delayedStart`
    // makes the first tick run the delayed first update (General/DelayOnStart).
    void start(bool delayedStart = false);
    // After the settings were loaded again (SettingsStore::reloaded): icon look, condition icon,
    // desklet picture.
    void settingsReloaded();
    // Stops every timer (the main window closes).
    void stopTimers();

    TrayIcons& icons() { return *m_icons; }
    TrayController& controller() { return *m_controller; }
    TTrayWForm& popup() { return *m_popup; }
    TTransFrm* desklet() { return m_desklet.get(); }

private:
    // The tray menu's way to the popup on a tray without hover.
    void addPopupMenuEntry();

    ITrayHost* m_host;
    ITrayWeatherSource* m_source;
    std::unique_ptr<TrayIcons> m_icons;
    std::unique_ptr<TrayController> m_controller;
    std::unique_ptr<TTrayWForm> m_popup;
    std::unique_ptr<TTransFrm> m_desklet;
    QAction* m_popupEntry = nullptr; // owned by the tray menu
};

// The weather side as the program keeps it: a record owned by the main window, the update
// cycle's LastCityName and ManualUpdate, the current city's Site.
class ProgramWeatherSource : public ITrayWeatherSource
{
public:
    // The program's one record (WeatherRecord()).
    ProgramWeatherSource();
    explicit ProgramWeatherSource(const TNOAAWeather& record) : m_record(record) {}
    const TNOAAWeather& weather() const override { return m_record; }
    QString lastCityName() const override;
    QString citySite() const override;
    QString currentCityName() const override;
    // From the update cycle (running, last result), the network state and the status line, where
    // the refresh tick and the update report "Offline".
    TrayText::NoWeatherReason noWeatherReason() const override;
    void manualUpdate() override;

private:
    const TNOAAWeather& m_record;
};
