#pragma once

#include "wallpaper/IWallpaperPageView.h"

#include <QString>

// The wallpaper logic behind the settings dialog's Wallpaper page; the wallpaper part installs
// one with TSettingsFrm::setWallpaperActions. Without one the buttons say the feature is not
// installed. Every method is pure: WallpaperController implements them all.
class IWallpaperActions
{
public:
    virtual ~IWallpaperActions() = default;
    // Once when the dialog is created; errors are the implementation's to swallow.
    virtual void refreshWallpaper() = 0;
    // The desktop's current wallpaper file, written to WallPaper/Default at each show.
    virtual QString desktopWallpaperFile() const = 0;
    // Each show, after the page's controls were loaded (selection of the image, preview).
    virtual void pageShown(IWallpaperPageView& page) = 0;
    virtual void preview(IWallpaperPageView& page) = 0;
    virtual void setAsWallpaper(IWallpaperPageView& page) = 0;
    virtual void restore(IWallpaperPageView& page) = 0;
};
