#pragma once

#include "tray/TrayActions.h"
#include "tray/TrayText.h"
#include "weather/Staleness.h"

#include <QObject>
#include <QString>
#include <QTimer>

class ITrayHost;
class ITrayIconView;
class ITrayPopup;
class ITrayWeatherSource;

// The tray's behaviour without the tray: the once-a-second tick that keeps the icon text and
// tooltip current, the click actions, hover over the temperature icon, the condition and alert
// icons. Options come from the global settings record at each use, so a reload counts at once.
class TrayController : public QObject
{
    Q_OBJECT

public:
    TrayController(ITrayHost* host, ITrayWeatherSource* source, ITrayIconView* view,
                   QObject* parent = nullptr);

    // The popup the "Show Enhanced Tray" action and hovering drive; may stay unset.
    void setPopup(ITrayPopup* popup) { m_popup = popup; }

    // Starts the 1000 ms tick (when the settings dialog has been created at start). The first tick
    // runs the delayed first update when DelayOnStart was set at that moment.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    void setDelayedStart(bool delayed) { m_delayedStart = delayed; }

    // One refresh: delayed start (once), icon text, tooltip, main-window status.
    void TrayTick();
    // An update started or ended: icon text and tooltip now, once the tray runs (not before its
    // delayed start).
    void weatherChanged();
    // Runs the action of a click; see TrayActions::Source.
    void TrayClick(int source);
    // The first click of `source`: when its single click opens the hidden main window, the host
    // gets it ready during the double-click time.
    void TrayClickStarted(int source);
    // A middle click on a tray item or the tray menu's entry: shows the popup, or hides it.
    void PopupRequested();
    // The pointer entered or left the temperature icon.
    void mouseEnter();
    void mouseLeave();
    // The temperature icon's balloon was clicked or timed out.
    void balloonClicked();
    void balloonTimedOut();

    // Reloads the condition icon for the current record (after each conditions page load).
    void refreshConditionIcon();
    // The alert icon while a new alert is unseen; false when it could not be loaded (icon hidden).
    bool showAlertIcon();
    // The condition icon's visibility from the settings (start and every settings reload): shown
    // once a condition is known or while the alert icon is up.
    void applyConditionIconVisibility();

    // Text and tooltip as last computed (the desklet shows the tooltip as its hint).
    QString temperatureText() const { return m_text; }
    QString currentToolTip() const { return m_toolTip; }

    // Options of the settings record in the form the rules take.
    static TrayText::TemperatureOptions TemperatureOptionsFromSettings();
    static TrayText::HintOptions HintOptionsFromSettings();
    static TrayActions::ClickCodes ClickCodesFromSettings();

    // Wait used by the delayed start and before hiding the popup; tests shorten it.
    void setWaitScale(double scale) { m_waitScale = scale; }

    // The main window's date, title and status hint; the tick skips them while it is hidden.
    void refreshMainWindow();

private:
    // Minutes between rewrites of the conditions page's age while the weather stays stale.
    static constexpr int kAgeRefreshMinutes = 10;

    void runDelayedStart();
    void updateStaleness();
    void updateText();
    void updateToolTip();
    void togglePopup();
    void showPopupAsOnHover();
    void wait(int milliseconds);

    ITrayHost* m_host;
    ITrayWeatherSource* m_source;
    ITrayIconView* m_view;
    ITrayPopup* m_popup = nullptr;
    QTimer m_timer;
    bool m_delayedStart = false;
    bool m_settingsWasActive = false;
    bool m_textSent = false;
    bool m_toolTipSent = false;
    QString m_text;
    QString m_toolTip;     // the plain tooltip, whether shown or not
    QString m_sentToolTip; // what the icon carries (empty while the popup replaces it)
    double m_waitScale = 1.0;
    Staleness::State m_stale;
    bool m_dimmed = false;
    bool m_conditionKnown = false; // the record named a condition picture at the last refresh
    QDateTime m_ageShownAt;        // when the conditions page was last written for stale weather
};
