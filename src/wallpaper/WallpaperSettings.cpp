#include "wallpaper/WallpaperSettings.h"

#include "base/DataPaths.h"
#include "config/IniFile.h"

namespace {

const QString kSection = QStringLiteral("WallPaper");

} // namespace

WallpaperSettings WallpaperSettings::Load()
{
    IniFile ini(DataPaths::Settings());
    WallpaperSettings s;
    s.useWallpaper = ini.readBool(kSection, QStringLiteral("UseWallPaper"), false);
    s.url = ini.readString(kSection, QStringLiteral("Url"), QString());
    s.stretch = ini.readBool(kSection, QStringLiteral("Stretch"), true);
    s.tile = ini.readBool(kSection, QStringLiteral("Tile"), false);
    s.brandIt = ini.readBool(kSection, QStringLiteral("BrandIt"), true);
    s.brandItWhite = ini.readBool(kSection, QStringLiteral("BrandItWhite"), false);
    s.brandItBottom = ini.readBool(kSection, QStringLiteral("BranditBottom"), true);
    s.defaultFile = ini.readString(kSection, QStringLiteral("Default"), QString());
    return s;
}

bool WallpaperSettings::StoreChoice(const QString& url, bool useWallpaper)
{
    IniFile ini(DataPaths::Settings());
    ini.writeString(kSection, QStringLiteral("Url"), url);
    ini.writeBool(kSection, QStringLiteral("UseWallPaper"), useWallpaper);
    return ini.updateFile();
}

bool WallpaperSettings::StorePlacement(bool stretch, bool tile)
{
    IniFile ini(DataPaths::Settings());
    ini.writeBool(kSection, QStringLiteral("Stretch"), stretch);
    ini.writeBool(kSection, QStringLiteral("Tile"), tile);
    return ini.updateFile();
}

WallpaperPlacement WallpaperSettings::PlacementFor(bool stretch, bool tile)
{
    if (tile)
        return WallpaperPlacement::Tiled;
    return stretch ? WallpaperPlacement::Stretched : WallpaperPlacement::Centered;
}
