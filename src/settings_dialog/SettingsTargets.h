#pragma once

#include "config/ColorValue.h"
#include "tray/TrayIconRenderer.h"

#include <QString>
#include <QStringList>

struct TNOAAWeather;

// The live objects the settings dialog changes at once, before anything is saved: the
// temperature tray icon, the tray popup, the desklet, the main window. The main window's wiring
// implements it and tests record the calls; every method is pure, so an implementation that
// leaves one out does not build (NoSettingsTargets stands in when there is no window).
class ISettingsTargets
{
public:
    virtual ~ISettingsTargets() = default;

    // --- the temperature tray icon ---
    virtual TrayIconStyle trayIconStyle() const = 0;
    virtual void setTrayIconStyle(const TrayIconStyle& style) = 0;
    // Loads the transparent base icon; false when the file cannot be read.
    virtual bool loadTrayIconBase(const QString& path) = 0;
    virtual void clearTrayIconBase() = 0;
    virtual void setTrayIconText(const QString& text) = 0;
    // Applies the TrayIcon keys of settings.ini to the icon (the dialog's creation).
    virtual void loadTrayIconSettings() = 0;

    // --- the tray popup and the desklet: they redraw from Options ---
    virtual bool hasTrayPopup() const = 0;
    virtual void refreshTrayPopup() = 0;
    virtual bool hasDesklet() const = 0;
    virtual void refreshDesklet() = 0;

    // --- the main window ---
    virtual QString dateLabelText() const = 0;
    virtual QStringList userImageNames() const = 0;
    virtual void setAutoRefreshCheck(bool checked) = 0;
    // The boxes of the main window take the skin colours (Options.Skin*Color).
    virtual void applySkinColors() = 0;
    virtual const TNOAAWeather* weather() const = 0;
};
