#pragma once

#include <optional>
#include <QString>

// What the settings load and the session save need from the windows: the main window (and
// whatever owns the quick viewer, tray icons and timers) implements it. Every method is pure, so
// a window that leaves one out does not build; tests record the calls.
class IOptionsView
{
public:
    virtual ~IOptionsView() = default;

    // --- applied by LoadOptions, in its order ---
    // The quick image viewer, when it exists, stays on top or not.
    virtual void setQuickViewOnTop(bool onTop) = 0;
    // The image page's "Scrollbars", "Stretch" and "Proportional Sizing" check boxes.
    virtual void setImageViewChecks(bool scroll, bool stretch, bool proportional) = 0;
    // The refresh timer's interval; its enabled state stays as it is.
    virtual void setRefreshInterval(int milliseconds) = 0;
    // The browser page's "Always Open Full Screen" check box.
    virtual void setBrowserFullScreenCheck(bool checked) = 0;
    // The image page's "Auto Refresh" check box.
    virtual void setAutoRefreshCheck(bool checked) = 0;
    // The conditions tray icon.
    virtual void setConditionsIconVisible(bool visible) = 0;
    // Selects an entry of the user image list.
    virtual void selectUserImage(int index) = 0;
    // The caption above the weather image.
    virtual void setMapCaption(const QString& caption) = 0;

    // --- read by SaveSessionSettings; nullopt leaves the stored value alone ---
    // Stops the refresh timer and the desklet's timer before the session is saved.
    virtual void stopRefreshTimers() = 0;
    virtual std::optional<bool> scrollChecked() const = 0;
    virtual std::optional<bool> stretchChecked() const = 0;
    virtual std::optional<bool> proportionalChecked() const = 0;
    virtual std::optional<bool> isMaximized() const = 0;
    // Selected region and map; without them the values in Options are written.
    virtual std::optional<int> selectedRegionIdx() const = 0;
    virtual std::optional<int> selectedMapIdx() const = 0;
    virtual std::optional<int> userImageIndex() const = 0;
    virtual std::optional<QString> imageCaption() const = 0;
};
