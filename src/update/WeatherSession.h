#pragma once

#include <QObject>
#include <QTimer>

struct TNOAAWeather;

// The weather the program shows and what keeps it fresh: the refresh timer, the current record
// and whether the last update failed. Parts that follow the weather (tray, condition icon, plug-ins,
// images, wallpaper) connect to its signals; the update cycle runs the steps and reports here.
// One per process, on the GUI thread; it links without Qt Gui.
class WeatherSession : public QObject
{
    Q_OBJECT
public:
    static WeatherSession& Instance();

    // The refresh timer (five minutes until the settings say otherwise). Each timeout stops it,
    // emits refreshDue and starts it again, so a long update never stacks ticks.
    QTimer* refreshTimer() { return &m_refreshTimer; }
    void setRefreshInterval(int milliseconds) { m_refreshTimer.setInterval(milliseconds); }
    void startRefreshTimer() { m_refreshTimer.start(); }
    void stopRefreshTimer() { m_refreshTimer.stop(); }
    // One refresh now, as if the timer had run out (a resident started anew whose refresh was due).
    void refreshNow();

    // The record the last update filled. It is stored in weather/, where the readers fill it.
    const TNOAAWeather& record() const;

    // The last update produced no readable weather (the pages then keep the error page).
    bool lastUpdateFailed() const { return m_failed; }
    void setLastUpdateFailed(bool failed) { m_failed = failed; }
    bool updating() const { return m_updating; }
    // Writes the conditions page again unless the last update failed (so the alert banner follows
    // the alert state after the user has looked at the alert, and the age line the weather's age).
    void refreshConditionsPage();

    // Called by the update cycle around one update: emits updateStarted, then weatherUpdated or
    // updateFailed.
    void beginUpdate();
    void finishUpdate(bool succeeded);
    // Called by the update cycle when an update downloaded a hazard text.
    void reportHazardText(TNOAAWeather& weather) { Q_EMIT hazardTextArrived(weather); }
    // Called by the refresh tick for its image and wallpaper parts.
    void reportImageRefreshDue() { Q_EMIT imageRefreshDue(); }
    void reportWallpaperRefreshDue() { Q_EMIT wallpaperRefreshDue(); }

public Q_SLOTS:
    // Another city became current: its weather is updated.
    void cityChosen();

Q_SIGNALS:
    void updateStarted();
    // The update filled the record and wrote the pages.
    void weatherUpdated();
    // The update ended without new weather (its pages say why).
    void updateFailed();
    // The refresh timer ran out; the update cycle answers with its refresh tick.
    void refreshDue();
    // An update downloaded a hazard text ("WEATHER-IS-HERE" for the plug-ins).
    void hazardTextArrived(TNOAAWeather& weather);
    // Parts of a refresh tick that other parts carry out, as the settings allow.
    void imageRefreshDue();
    void wallpaperRefreshDue();

private:
    WeatherSession();

    QTimer m_refreshTimer;
    bool m_failed = false;
    bool m_updating = false;
};
