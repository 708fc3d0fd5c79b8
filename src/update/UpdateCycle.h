#pragma once

#include <functional>
#include <optional>
#include <QObject>
#include <QString>

class IUpdateWindow;
class RefreshTriggers;
struct GeoPoint;
struct TNOAAWeather;

#include "pages/UpdateFiles.h"

// What the last update left for the rest of the program (UpdateFailed: see pages/UpdateFiles.h).
extern QString ForecastUrl;  // address of the last forecast request
extern QString LastCityName; // display name of the city last updated (kept across the reset)

// Steps of an update that other parts of the program carry out. Each is optional: an unset hook
// is skipped. Installed once at start by the part that owns the work.
struct UpdateHooks
{
    // Hands a downloaded hazard text to the alert check (sets AlertActive and the alert state).
    std::function<void(const QByteArray& hazardText, TNOAAWeather& weather, const QString& cityName)>
        processAlert;
    // Sends "WEATHER-IS-HERE" with the record to the loaded plug-ins (none loaded: do nothing).
    std::function<void(TNOAAWeather& weather)> notifyPlugins;
    // Fetches the hourly forecast graph from the graphical forecast page at this address.
    std::function<void(const QString& forecastPageUrl)> fetchMeteogram;
    // Timed refresh of the weather image (status "Refreshing", shown again, "Last Update: ...").
    std::function<void()> refreshImage;
    // Timed refresh of the desktop wallpaper.
    std::function<void()> refreshWallpaper;
    // Before a change of city while an alert is in force: stop a looping alert sound, clear
    // the alert state and the record's headline.
    std::function<void(TNOAAWeather& weather)> clearAlertForCityChange;
};

// One weather update and everything that starts one: the update button, the refresh timer and a
// change of city. Runs on the GUI thread; downloads keep the event loop running, so the update
// controls are locked while an update runs.
class UpdateCycle : public QObject
{
    Q_OBJECT
public:
    static UpdateCycle& Instance();

    // Not owned; nullptr removes it (the cycle then runs headless).
    void setWindow(IUpdateWindow* window) { m_window = window; }
    IUpdateWindow* window() const { return m_window; }
    UpdateHooks& hooks() { return m_hooks; }

    // The whole update for the current city (CurrentCity) into the weather record. Does nothing
    // while an update runs (a request that arrives during its downloads).
    void runWeatherUpdate();
    bool updateRunning() const { return m_running; }
    // How the last update ended, from its own steps (the status line's wording varies by source).
    enum class Outcome
    {
        NoneYet,
        Succeeded,
        Failed,
    };
    Outcome lastOutcome() const { return m_outcome; }
    // The update button's work: skipped while the button is disabled (an update or a change of
    // city runs); shows the connection state, locks the controls, reloads the city list,
    // updates and shows the city's linked image.
    void manualUpdate();
    // The update button and the "Update Weather" menu entry: loading window, manualUpdate,
    // then the active page is reloaded.
    void updateButtonClick();
    // A change of city to the entry `cityName` at `boxPosition` of the main window's city box.
    void changeCity(const QString& cityName, int boxPosition);
    // Presses the page button of the page shown, so that it is built again.
    void clickActivePageButton();
    // Disables (true) or enables the refresh timer, the update button, its menu entry and the
    // city list.
    void lockUpdateControls(bool locked);

    // The refresh timer's interval for a [AutoUpdate] Frequency index (5 minutes for unknown ones).
    static int RefreshIntervalMs(int frequency);
    // One tick of the window's refresh timer: weather and image refresh as the settings allow,
    // then the wallpaper, with the update controls locked.
    void refreshTimerTick();

    // Updates soon after a resume (RefreshTriggers::resumed, wired by the program) and after the
    // network returns, and keeps the refresh tick quiet while offline. Off until first called
    // (the command line's one-shot update needs none of it).
    RefreshTriggers& watchFreshness();
    // Installs the pieces of other parts that exist in this program (alert check) and lets the
    // city list start updates through this cycle.
    void installDefaults();

Q_SIGNALS:
    // Every update that ran, whether it succeeded or failed, once its pages are written.
    void updateFinished();

private:
    UpdateCycle();
    void runWeatherUpdateSteps();
    void showLinkedImage();
    void logFailure(const QString& city);
    bool saveWeatherDocument(const QString& text);
    bool readAndWritePages(const QString& city, bool metric, const struct KeptWeather& kept);
    void writePages(const QString& city, const QList<struct ForecastPeriod>& periods,
                    const std::function<QByteArray()>& hazardText);
    void prepareRecord(const QString& city, bool metric);
    void lookUpSunTimes(const std::optional<GeoPoint>& place, std::optional<int> documentOffset);
    bool updateFromApi(const struct GeoPoint& place, const QString& city, bool metric,
                       const KeptWeather& kept, const QString& reason);

    IUpdateWindow* m_window = nullptr;
    UpdateHooks m_hooks;
    bool m_running = false;
    Outcome m_outcome = Outcome::NoneYet;
    bool m_sunPending = false; // this update has not asked for the sun times yet
    RefreshTriggers* m_triggers = nullptr;
};

// The update cycle's operations by their program-wide names.
void RunWeatherUpdate();
void ManualUpdate();
void ClickActivePageButton();
void LockUpdateControls(bool locked);
void ChangeCity(const QString& cityName, int boxPosition);
