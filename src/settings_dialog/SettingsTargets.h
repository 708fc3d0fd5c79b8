#pragma once

#include "config/ColorValue.h"
#include "tray/TrayIconRenderer.h"

#include <QString>
#include <QStringList>

struct TNOAAWeather;

// The live objects the settings dialog changes at once, before anything is saved: the
// temperature tray icon, the tray popup, the desklet, the main window. The main window's wiring
// implements it; every method has a harmless default, and tests record the calls.
class ISettingsTargets
{
public:
    virtual ~ISettingsTargets() = default;

    // --- the temperature tray icon ---
    virtual TrayIconStyle trayIconStyle() const { return TrayIconStyle::BuiltIn(); }
    virtual void setTrayIconStyle(const TrayIconStyle& /*style*/) {}
    // Loads the transparent base icon; false when the file cannot be read.
    virtual bool loadTrayIconBase(const QString& /*path*/) { return true; }
    virtual void clearTrayIconBase() {}
    virtual void setTrayIconText(const QString& /*text*/) {}
    // Applies the TrayIcon keys of settings.ini to the icon (the dialog's creation).
    virtual void loadTrayIconSettings() {}

    // --- the tray popup and the desklet: they redraw from Options ---
    virtual bool hasTrayPopup() const { return false; }
    virtual void refreshTrayPopup() {}
    virtual bool hasDesklet() const { return false; }
    virtual void refreshDesklet() {}

    // --- the main window ---
    virtual QString dateLabelText() const { return {}; }
    virtual QStringList userImageNames() const { return {}; }
    virtual void setAutoRefreshCheck(bool /*checked*/) {}
    // The boxes of the main window take the skin colours (Options.Skin*Color).
    virtual void applySkinColors() {}
    virtual const TNOAAWeather* weather() const { return nullptr; }
};

// The skin engine as the Skins page drives it; the skins part installs one with
// TSettingsFrm::setSkinEngine. Without one the page still stores its keys.
class ISkinEngine
{
public:
    virtual ~ISkinEngine() = default;
    // "Enable Skin Support" was clicked.
    virtual void setSkinsEnabled(bool /*enabled*/) {}
};

// The wallpaper options and the progress shown on the Wallpaper page, for the wallpaper logic.
class IWallpaperPageView
{
public:
    struct Choices
    {
        bool useWallpaper = false;
        bool stretch = true;
        bool tile = false;
        bool brandIt = true;
        bool brandItWhite = false;
        bool brandItBottom = true;
        QString imageName; // the entry of the image list
    };
    virtual ~IWallpaperPageView() = default;
    virtual Choices wallpaperChoices() const = 0;
    virtual void selectWallpaperImage(const QString& name) = 0;
    // "&Set as Wallpaper" ticks the wallpaper box, "Restore" clears it.
    virtual void setUseWallpaperChecked(bool checked) = 0;
    // Empty or unreadable files clear the preview (no error).
    virtual void showWallpaperPreview(const QString& file) = 0;
    virtual void setWallpaperProgress(int percent) = 0;
    virtual void setWallpaperStatus(const QString& text) = 0;
    // While a button's work runs (a download, the desktop's tool): the buttons wait and the
    // pointer shows that the program is busy.
    virtual void setWallpaperBusy(bool busy) = 0;
    // "Restore" without an earlier wallpaper to go back to: whether a plain colour may take the
    // place of the weather picture.
    virtual bool confirmPlainWallpaper(const QString& question) = 0;
};

// The wallpaper logic behind the Wallpaper page; the wallpaper part installs one with
// TSettingsFrm::setWallpaperActions. Without one the buttons say the feature is not installed.
class IWallpaperActions
{
public:
    virtual ~IWallpaperActions() = default;
    // Once when the dialog is created; errors are the implementation's to swallow.
    virtual void refreshWallpaper() {}
    // The desktop's current wallpaper file, written to WallPaper/Default at each show.
    virtual QString desktopWallpaperFile() const { return {}; }
    // Each show, after the page's controls were loaded (selection of the image, preview).
    virtual void pageShown(IWallpaperPageView& /*page*/) {}
    virtual void preview(IWallpaperPageView& /*page*/) {}
    virtual void setAsWallpaper(IWallpaperPageView& /*page*/) {}
    virtual void restore(IWallpaperPageView& /*page*/) {}
};
