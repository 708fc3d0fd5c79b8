#pragma once

#include <functional>
#include <optional>
#include <QObject>
#include <QString>

class IUpdateWindow;
class RefreshTriggers;
struct GeoPoint;
struct TNOAAWeather;

// What the last update left for the rest of the program (its failure: WeatherSession).
extern QString ForecastUrl;  // address of the last forecast request
extern QString LastCityName; // display name of the city last updated (kept across the reset)

// Steps inside an update that other parts carry out and whose order the update needs. Each is
// optional: an unset hook is skipped. installDefaults sets them; tests replace them. What follows
// an update (plug-ins, images, wallpaper, tray) connects to WeatherSession's signals instead.
struct UpdateHooks
{
    // Hands a downloaded hazard text to the alert check (sets AlertActive and the alert state).
    std::function<void(const QByteArray& hazardText, TNOAAWeather& weather, const QString& cityName)>
        processAlert;
    // Fetches the hourly forecast graph from the graphical forecast page at this address.
    std::function<void(const QString& forecastPageUrl)> fetchMeteogram;
    // Before a change of city while an alert is in force: stop a looping alert sound, clear
    // the alert state and the record's headline.
    std::function<void(TNOAAWeather& weather)> clearAlertForCityChange;
};

// The steps of one weather update and everything that starts one: the update button, the
// session's refresh timer and a change of city. Runs on the GUI thread; downloads keep the event
// loop running, so the update controls are locked while an update runs. Reports its start, end
// and failure to WeatherSession.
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
    // Disables (true) or enables the session's refresh timer, the update button, its menu entry
    // and the city list (the timer only while a window is attached: the command line has none).
    void lockUpdateControls(bool locked);

    // The refresh timer's interval for a [AutoUpdate] Frequency index (5 minutes for unknown ones).
    static int RefreshIntervalMs(int frequency);
    // One tick of the session's refresh timer: weather and image refresh as the settings allow,
    // then the wallpaper, with the update controls locked.
    void refreshTimerTick();

    // Updates soon after a resume (RefreshTriggers::resumed, wired by the program) and after the
    // network returns, and keeps the refresh tick quiet while offline. Off until first called
    // (the command line's one-shot update needs none of it).
    RefreshTriggers& watchFreshness();
    // Installs the pieces of other parts that exist in this program (alert check), lets the
    // session's refresh timer run the refresh tick and the session answer a change of city.
    void installDefaults();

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
