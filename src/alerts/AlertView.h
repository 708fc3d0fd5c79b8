#pragma once

#include <QString>

// A new alert as the user is told of it: the tray balloon's texts, and the summary and body of a
// desktop notice where the desktop has a notification service.
struct AlertNotice
{
    QString balloonTitle;
    QString balloonText;
    QString summary;
    QString body;
    int timeoutMs = 0;
};

// The window side of the alert check, implemented by the main window (tray icons, Alerts tab,
// alert browser) and by tests. Every call comes on the GUI thread.
class IAlertView
{
public:
    virtual ~IAlertView() = default;

    // Balloon from the main tray icon with the warning icon; it closes itself after timeoutMs.
    // A click on it calls AlertProcessor::balloonClicked(), its time-out balloonTimedOut().
    virtual void showAlertBalloon(const QString& title, const QString& text, int timeoutMs) = 0;
    virtual void hideAlertBalloon() = 0;
    // A new alert: the balloon above unless the view has a better place for it (the main
    // window sends it to the desktop's notification service when one runs).
    virtual void showAlertNotice(const AlertNotice& notice)
    {
        showAlertBalloon(notice.balloonTitle, notice.balloonText, notice.timeoutMs);
    }
    // Highlight of the "Alerts" tab of the main page control.
    virtual void setAlertsTabHighlighted(bool highlighted) = 0;

    // The second tray icon: makes it visible with the icon file and hint. An empty iconFile keeps
    // the icon it shows. Returns false when the icon file could not be loaded.
    virtual bool showConditionsIcon(const QString& iconFile, const QString& hint) = 0;
    virtual void hideConditionsIcon() = 0;

    // Switches the main window to the Alerts page (without acknowledging anything).
    virtual void switchToAlertsPage() = 0;
    // Shows a local file (or "about:blank") in the alert browser.
    virtual void showInAlertBrowser(const QString& fileOrUrl) = 0;
    // Shows, restores and raises the main window.
    virtual void bringMainWindowToFront() = 0;
    // Fills the conditions page again from its template (unless the last update could not read
    // its document) so that its alert banner follows AlertUnseen.
    virtual void refreshConditionsPage() = 0;
};
