#pragma once

#include <optional>
#include <QString>

// What the settings load and the session save need from the windows: the main window (and
// whatever owns the quick viewer, tray icons and timers) implements it. Every method has a
// do-nothing default, so a window overrides only what it has; tests record the calls.
class IOptionsView
{
public:
    virtual ~IOptionsView() = default;

    // --- applied by LoadOptions, in its order ---
    // The quick image viewer, when it exists, stays on top or not.
    virtual void setQuickViewOnTop(bool /*onTop*/) {}
    // The image page's "Scrollbars", "Stretch" and "Proportional Sizing" check boxes.
    virtual void setImageViewChecks(bool /*scroll*/, bool /*stretch*/, bool /*proportional*/) {}
    // The refresh timer's interval; its enabled state stays as it is.
    virtual void setRefreshInterval(int /*milliseconds*/) {}
    // The browser page's "Always Open Full Screen" check box.
    virtual void setBrowserFullScreenCheck(bool /*checked*/) {}
    // The image page's "Auto Refresh" check box.
    virtual void setAutoRefreshCheck(bool /*checked*/) {}
    // The conditions tray icon.
    virtual void setConditionsIconVisible(bool /*visible*/) {}
    // Selects an entry of the user image list.
    virtual void selectUserImage(int /*index*/) {}
    // The caption above the weather image.
    virtual void setMapCaption(const QString& /*caption*/) {}

    // --- read by SaveSessionSettings; nullopt leaves the stored value alone ---
    // Stops the refresh timer and the desklet's timer before the session is saved.
    virtual void stopRefreshTimers() {}
    virtual std::optional<bool> scrollChecked() const { return std::nullopt; }
    virtual std::optional<bool> stretchChecked() const { return std::nullopt; }
    virtual std::optional<bool> proportionalChecked() const { return std::nullopt; }
    virtual std::optional<bool> isMaximized() const { return std::nullopt; }
    // Selected region and map; without them the values in Options are written.
    virtual std::optional<int> selectedRegionIdx() const { return std::nullopt; }
    virtual std::optional<int> selectedMapIdx() const { return std::nullopt; }
    virtual std::optional<int> userImageIndex() const { return std::nullopt; }
    virtual std::optional<QString> imageCaption() const { return std::nullopt; }
};
