#pragma once

#include "platform/WallpaperSetter.h"

#include <QString>

// Section [WallPaper] of settings.ini, read at the moment of use.
struct WallpaperSettings
{
    bool useWallpaper = false;
    QString url;
    bool stretch = true;
    bool tile = false;
    bool brandIt = true;
    bool brandItWhite = false;
    bool brandItBottom = true;
    QString defaultFile; // the desktop's own wallpaper before ours

    static WallpaperSettings Load();
    // What Set and Restore change: the address and whether the refresh runs.
    static bool StoreChoice(const QString& url, bool useWallpaper);
    static bool StorePlacement(bool stretch, bool tile);

    // Windows tiled whenever "Tile" was on; otherwise "Stretch" stretched and neither centred.
    static WallpaperPlacement PlacementFor(bool stretch, bool tile);
    WallpaperPlacement placement() const { return PlacementFor(stretch, tile); }
};
