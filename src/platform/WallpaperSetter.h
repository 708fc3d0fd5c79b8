#pragma once

#include <QString>

// How a picture covers the screen. Windows knew "stretch" and "tile" only; every desktop here
// names the same placements in its own words (each setter maps them), and Zoomed fills the
// screen without distorting, the usual way to show the user's own photo again.
enum class WallpaperPlacement
{
    Stretched, // scaled to the screen, proportions ignored
    Tiled,     // repeated from the top left at its own size
    Centered,  // its own size in the middle
    Zoomed,    // scaled in proportion until it covers the screen, the overflow cut
};

// A desktop's own word (or number) for each placement.
template <typename T> T ForPlacement(WallpaperPlacement placement, T stretched, T tiled, T centered, T zoomed)
{
    switch (placement) {
    case WallpaperPlacement::Stretched:
        return stretched;
    case WallpaperPlacement::Tiled:
        return tiled;
    case WallpaperPlacement::Centered:
        return centered;
    case WallpaperPlacement::Zoomed:
        break;
    }
    return zoomed;
}

// Sets and reads the desktop wallpaper of one kind of desktop. DesktopWallpaper chooses one.
class IWallpaperSetter
{
public:
    virtual ~IWallpaperSetter() = default;
    // A short name for messages and the command line ("GNOME (gsettings)").
    virtual QString name() const = 0;
    // Makes `file` (an absolute path) the wallpaper. False with `error` set when the desktop
    // refused or the tool failed.
    virtual bool set(const QString& file, WallpaperPlacement placement, QString* error) = 0;
    // The wallpaper file the desktop shows now; empty when it cannot be told.
    virtual QString current() = 0;
};
