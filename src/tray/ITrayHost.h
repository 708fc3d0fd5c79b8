#pragma once

#include "tray/TrayText.h"

#include <QRect>
#include <QString>

class QMenu;

// The main window as the tray icons, the popup and the desklet see it. The main window
// implements it; every method has a harmless default so it overrides what it has, and tests
// record the calls.
class ITrayHost
{
public:
    virtual ~ITrayHost() = default;

    // --- click actions ---
    // Restore from the tray or from minimised, make visible and give the foreground.
    virtual void bringUpMainWindow() {}
    // Re-press the active page's button so that the page reloads.
    virtual void reloadActivePage() {}
    // A click that will open the main window has begun (the single click still waits out the
    // double-click time): the window may get ready meanwhile.
    virtual void prepareMainWindow() {}
    // The weather turned stale, or its age moved on: write the conditions page again (it shows
    // the age) and show it anew where it is shown.
    virtual void showWeatherAge() {}
    // Show the quick image viewer in front, loading the named image file (errors ignored).
    virtual void showQuickImageViewer(const QString& /*imageFileName*/) {}
    virtual void openSettingsDialog() {}
    // The product's home page in the default browser.
    virtual void openHomePage() {}
    // A click on the alert balloon, and any tray click while the alert icon is up.
    virtual void alertBalloonClicked() {}
    // The temperature icon's balloon timed out: stop the alert sound.
    virtual void stopAlertSound() {}

    // --- the settings dialog ---
    virtual TrayText::SettingsDialogState settingsDialogState() const { return {}; }
    virtual bool settingsDialogIsActiveWindow() const { return false; }
    virtual void raiseSettingsDialog() {}

    // Moves the main window to the top of the normal (not topmost) window order.
    virtual void raiseMainWindow() {}
    // Where the main window is (or will show) on the screen; null when unknown. The desklet's
    // first place keeps clear of it.
    virtual QRect mainWindowGeometry() const { return {}; }

    // --- the once-a-second refresh of the main window ---
    // Only a window on screen is refreshed; the host calls TrayController::refreshMainWindow
    // when it shows the window again.
    virtual bool mainWindowShown() const { return true; }
    // The status line's hint repeats its text, so a status that does not fit shows on hover.
    virtual void syncStatusHint() {}
    virtual QString titlePanelText() const { return {}; }
    virtual void setTitlePanelText(const QString& /*text*/) {}
    // True while the Browser or the Weather Images page is active.
    virtual bool imagePageOrBrowserActive() const { return false; }
    // The name of the city selected in the city box.
    virtual QString selectedCityName() const { return {}; }
    virtual void setDateLabelText(const QString& /*text*/) {}

    // --- the delayed first update ---
    virtual void showLoadingWindow() {}
    virtual void closeLoadingWindow() {}

    // The tray menu, shared by the temperature icon and the desklet; may be null.
    virtual QMenu* trayMenu() { return nullptr; }
};
