#pragma once

#include <QString>

// The main window as the update cycle sees it: the update controls, the two browsers, the
// connection panel, the map caption and the loading window. The main window implements it; the
// CLI prints what each call would do and tests record the calls. Every call comes on the GUI
// thread.
class IUpdateWindow
{
public:
    virtual ~IUpdateWindow() = default;

    // Caption of the "Update Weather" button ("Weather Downloading.." while an update runs).
    virtual void setUpdateButtonCaption(const QString& caption) = 0;
    virtual bool updateButtonEnabled() const = 0;
    // The button alone.
    virtual void setUpdateButtonEnabled(bool enabled) = 0;
    // Locks (true) or unlocks the "Update Weather" button and menu entries and the city list
    // together (the cycle stops and starts the session's refresh timer with them).
    virtual void lockUpdateControls(bool locked) = 0;

    // Connection panel: "Internet: Active" in the normal text colour, or "Internet: Connection
    // Not Detected" in red.
    virtual void setConnectionPanel(bool online) = 0;

    // Local page files (or "about:blank") shown in the conditions and the alert browser.
    virtual void showInMainBrowser(const QString& fileOrUrl) = 0;
    virtual void showInAlertBrowser(const QString& fileOrUrl) = 0;

    // The city's linked weather image: caption above the map and the image itself.
    virtual void setMapCaption(const QString& caption) = 0;
    virtual void showImage(const QString& url) = 0;

    // The loading window shown during a manual update (unless switched off in the settings).
    virtual void showLoadingWindow() = 0;
    // Progress of the loading window when it is open; ignored otherwise.
    virtual void setLoadingProgress(int percent, const QString& label) = 0;
    virtual void closeLoadingWindow() = 0;

    // Plays a sound file once, without waiting for it to end.
    virtual void playSound(const QString& file) = 0;

    // Hourglass cursor during a change of city.
    virtual void setBusyCursor(bool busy) = 0;

    // Index of the page shown in the main window (0 conditions .. 7 alerts), and a press on the
    // page button with a tag (posted, so the button's own handler runs after the current event).
    virtual int activePageIndex() const = 0;
    virtual void clickPageButton(int tag) = 0;
};
