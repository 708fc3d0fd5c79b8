#pragma once

#include <QString>

// The two tray icons as the tray logic drives them; TrayIcons implements it on the real tray.
class ITrayIconView
{
public:
    virtual ~ITrayIconView() = default;
    // Redraws the temperature icon with a new text.
    virtual void setTemperatureText(const QString& text) = 0;
    // Draws the temperature text faded (stale weather) or normally.
    virtual void setTemperatureDimmed(bool /*dimmed*/) {}
    // The temperature icon's plain tooltip (lines separated by carriage returns; empty: none).
    virtual void setTemperatureToolTip(const QString& text) = 0;
    // Whether the program sees the pointer over the temperature icon: an X11 tray docks the icon
    // as a window of ours; a StatusNotifierItem tray draws it itself and reports clicks only.
    virtual bool hoverSeen() const = 0;

    // Loads the condition icon from a file; false (and the old icon stays) when it cannot be read.
    virtual bool setConditionIconFile(const QString& path) = 0;
    virtual void setConditionHint(const QString& hint) = 0;
    virtual QString conditionHint() const = 0;
    virtual void setConditionIconVisible(bool visible) = 0;
};

// The tray popup as the tray logic drives it; TTrayWForm implements it.
class ITrayPopup
{
public:
    virtual ~ITrayPopup() = default;
    virtual void ShowPopup() = 0;
    // Shown on the user's request (a middle click, the tray menu) where hover cannot show it: a
    // window the user closes, or that closes itself after a while.
    virtual void ShowPopupOnRequest() = 0;
    virtual void HidePopup() = 0;
    virtual bool isPopupVisible() const = 0;
};
