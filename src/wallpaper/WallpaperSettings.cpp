/*
 * Reads and writes the [WallPaper] keys through SettingsTable and opens settings.ini anew in each
 * call, so every value is the file's at that moment. Each store returns whether the file could be
 * updated, and callers show a settings.ini error when it could not.
 */
#include "wallpaper/WallpaperSettings.h"

#include "base/DataPaths.h"
#include "config/IniFile.h"
#include "config/SettingsTable.h"

WallpaperSettings WallpaperSettings::Load()
{
    IniFile ini(DataPaths::Settings());
    WallpaperSettings s;
    s.useWallpaper = SettingsTable::Flag(ini, Setting::UseWallPaper);
    s.url = SettingsTable::Text(ini, Setting::WallPaperUrl);
    s.stretch = SettingsTable::Flag(ini, Setting::WallPaperStretch);
    s.tile = SettingsTable::Flag(ini, Setting::WallPaperTile);
    s.brandIt = SettingsTable::Flag(ini, Setting::WallPaperBrandIt);
    s.brandItWhite = SettingsTable::Flag(ini, Setting::WallPaperBrandItWhite);
    s.brandItBottom = SettingsTable::Flag(ini, Setting::WallPaperBrandItBottom);
    s.defaultFile = SettingsTable::Text(ini, Setting::WallPaperDefault);
    return s;
}

bool WallpaperSettings::StoreChoice(const QString& url, bool useWallpaper)
{
    // Each store opens its own IniFile, so StoreChoice followed by StorePlacement updates the file
    // twice.
    IniFile ini(DataPaths::Settings());
    SettingsTable::Write(ini, Setting::WallPaperUrl, url);
    SettingsTable::Write(ini, Setting::UseWallPaper, useWallpaper);
    return ini.updateFile();
}

bool WallpaperSettings::StorePlacement(bool stretch, bool tile)
{
    IniFile ini(DataPaths::Settings());
    SettingsTable::Write(ini, Setting::WallPaperStretch, stretch);
    SettingsTable::Write(ini, Setting::WallPaperTile, tile);
    return ini.updateFile();
}

WallpaperPlacement WallpaperSettings::PlacementFor(bool stretch, bool tile)
{
    // Tile wins over Stretch: both on gives Tiled, Stretch alone gives Stretched, and both off
    // gives Centered.
    if (tile)
        return WallpaperPlacement::Tiled;
    return stretch ? WallpaperPlacement::Stretched : WallpaperPlacement::Centered;
}
