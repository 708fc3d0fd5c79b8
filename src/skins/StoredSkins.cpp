/*
 * Holds the table of stored skins and maps a number to its menu caption or file path. All builds
 * the table once as a function-local static. Caption and FilePath check the number against Count
 * before indexing. FilePath prefers the installed data folder's copy and falls back to the user's
 * skins folder.
 */
#include "skins/StoredSkins.h"

#include "base/DataPaths.h"
#include "platform/DataSeeder.h"

#include <QFileInfo>

namespace StoredSkins {

const std::array<StoredSkin, Count>& All()
{
    // Entries are in number order, so All()[n].number equals n. Caption and FilePath index by
    // position, not by the number field.
    static const std::array<StoredSkin, Count> skins{{
        {0, "Per-plex", "per-plex.skn"},
        {1, "Mac-OSXP", "mac-osxp.skn"},
        {2, "Harborview", "harborview.skn"},
        {3, "SteelTech", "steeltech.skn"},
        {4, "XTerra", "xterra.skn"},
        {5, "Antares", "antares.skn"},
        {6, "Neos", "neos.skn"},
        {7, "XP Luna", "xp-luna.skn"},
        {8, "Cold Steel", "cold-steel.skn"},
        {9, "Mini-OS", "mini-os.skn"},
        {10, "iTunes", "itunes.skn"},
        {11, "Corona", "corona.skn"},
        {12, "LE4", "le4.skn"},
        {13, "Plex", "plex.skn"},
        {14, "Blink Blink", "blink-blink.skn"},
        {15, "Sputnik", "sputnik.skn"},
        {16, "Rogue Olive", "rogue-olive.skn"},
        {17, "Plex-MX", "plex-mx.skn"},
        {18, "Royale1-Blue", "royale1-blue.skn"},
        {19, "Atlantek2", "atlantek2.skn"},
        {20, "Layout", "layout.skn"},
        {21, "iGlass", "iglass.skn"},
        {22, "Fire Flexx", "fire-flexx.skn"},
        {23, "Cloud 9", "cloud-9.skn"},
        {24, "Luminati", "luminati.skn"},
    }};
    return skins;
}

QString Caption(int number)
{
    if (number < 0 || number >= Count)
        return {};
    return QString::fromLatin1(All()[number].caption);
}

QString FilePath(int number)
{
    if (number < 0 || number >= Count)
        return {};
    const QString name = QString::fromLatin1(All()[number].fileName);
    const QString installed = DataSeeder::InstalledDataFolder();
    // The fallback path is returned without checking that the file exists there, so a missing file
    // surfaces only when the skin is read.
    if (!installed.isEmpty() && QFileInfo::exists(installed + QStringLiteral("skins/") + name))
        return installed + QStringLiteral("skins/") + name;
    return UserFolder() + name;
}

QString UserFolder()
{
    return DataPaths::SkinsFolder();
}

} // namespace StoredSkins
