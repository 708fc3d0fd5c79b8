#pragma once

#include <QString>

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
