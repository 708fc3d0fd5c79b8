/*
 * Maps a skin name to the colour set of the weather pages. SkinColoursFor upper-cases the name,
 * looks it up among the stored skins' names, then among their former names, and falls back to the
 * default set; with skins switched off it always gives the default. The active name lives in a
 * file-level string set by SetActiveSkinName. SkinColours combines that name with
 * Options.SkinsEnabled at call time, so a skin change shows on the next fill of a page.
 */
#include "pages/SkinColours.h"

#include "config/Options.h"

#include <array>

namespace {

// The name is written in upper case, because SkinColoursFor compares the upper-cased key to it
// exactly.
struct SkinRow
{
    const char* name;
    // Ten colour strings, filled by position in the order of PageColours' fields, from
    // LocationBack to LinkColour. A row in the wrong order swaps colours without any error.
    PageColours colours;
};

// One row per stored skin, under the name the skin carries (written with the skins by
// scripts/make-skins.py --page-colours): a header like the skin's top bar, a light body in
// light skins and a dark one in dark skins, every text at AA contrast on what it sits on.
const std::array<SkinRow, 25> kSkinTable = {{
    {"PER-PLEX",
     {"#694c9a", "#e0ccf2", "#d4b9eb", "#694b9a", "#ffffff", "#f4eafc", "#1b1721", "#5d5863", "#403749",
      "#5c4288"}},
    {"MAC-OSXP",
     {"#cecece", "#e2e3dc", "#d4d5ce", "#576674", "#141414", "#f7f7f4", "#191b1d", "#636464", "#3e4040",
      "#505d6a"}},
    {"HARBORVIEW",
     {"#4353a9", "#bcc8f0", "#a5b4e8", "#3e4aa9", "#ffffff", "#e2e8fb", "#161722", "#51535e", "#33364a",
      "#343e8e"}},
    {"STEELTECH",
     {"#2c3e51", "#2f4256", "#121921", "#8cb1d8", "#ffffff", "#1c2733", "#e2e8ef", "#a6adb4", "#b8bfc6",
      "#8cb1d8"}},
    {"XTERRA",
     {"#155e83", "#dfd6b0", "#cec69b", "#166289", "#ffffff", "#f5edd6", "#111a1f", "#5b5c57", "#373c38",
      "#14577a"}},
    {"ANTARES",
     {"#282828", "#2d2a1f", "#0c0c0c", "#e0a030", "#ffffff", "#121212", "#f2eadc", "#98948b", "#c4beb2",
      "#e0a030"}},
    {"NEOS",
     {"#4a4a4a", "#cbc0ba", "#c1afa2", "#734400", "#ffffff", "#e3e1e1", "#2d200e", "#554e47", "#4b3d2c",
      "#633a00"}},
    {"XP LUNA",
     {"#1854c8", "#f0e7c3", "#e3dbb2", "#2f65bb", "#ffffff", "#fef9e7", "#141b26", "#656766", "#3d4142",
      "#2b5dad"}},
    {"COLD STEEL",
     {"#4a5468", "#485161", "#1f2329", "#b2c6e0", "#ffffff", "#30363f", "#eef1f4", "#c2c4c8", "#c5c8cb",
      "#b2c6e0"}},
    {"MINI-OS",
     {"#eaa848", "#faefd5", "#f5e5c3", "#9c5e0e", "#141414", "#fffbee", "#221a10", "#716c62", "#4c4334",
      "#94590d"}},
    {"ITUNES",
     {"#b8c6d8", "#b1c4da", "#96b2d0", "#135475", "#141414", "#dde4ef", "#121f25", "#485056", "#2c3c47",
      "#104662"}},
    {"CORONA",
     {"#582518", "#5a291d", "#1b100a", "#e68873", "#ffffff", "#2a1810", "#f2e3e0", "#ac9e9a", "#c7b9b5",
      "#e68873"}},
    {"LE4",
     {"#122866", "#d0ccdb", "#b9b6cb", "#11276c", "#ffffff", "#f1eff3", "#10131b", "#56575c", "#32343e",
      "#11276c"}},
    {"PLEX",
     {"#3e74c4", "#dceaf8", "#caddf2", "#2158a6", "#ffffff", "#f6fafe", "#121922", "#62686e", "#37404c",
      "#2158a6"}},
    {"BLINK BLINK",
     {"#bb3c7d", "#f6d5e7", "#f1c4db", "#ac2f6d", "#ffffff", "#fef0f7", "#23141b", "#6b5e64", "#4c3741",
      "#9e2b64"}},
    {"SPUTNIK",
     {"#4e584e", "#d0e0c0", "#bfd2ac", "#4e5d4e", "#ffffff", "#ebf4e1", "#171917", "#5d6159", "#393e35",
      "#4b594b"}},
    {"ROGUE OLIVE",
     {"#506440", "#3a4727", "#161b0f", "#9dbb6a", "#ffffff", "#222a17", "#eaede3", "#adb1a6", "#c0c3b9",
      "#9dbb6a"}},
    {"PLEX-MX",
     {"#1a2f53", "#0d2248", "#050a15", "#4b87f6", "#ffffff", "#070f20", "#dee6f4", "#88909f", "#b3bac7",
      "#4b87f6"}},
    {"ROYALE1-BLUE",
     {"#2f63b8", "#cad4fc", "#b2c2f9", "#1c4ed6", "#ffffff", "#eef2fe", "#111828", "#575c69", "#313a52",
      "#1845bc"}},
    {"ATLANTEK2",
     {"#30786b", "#ade1d6", "#92d4c7", "#24665a", "#ffffff", "#dbf3ee", "#131d1c", "#525f5d", "#2c423e",
      "#205c51"}},
    {"LAYOUT",
     {"#484776", "#c8ead5", "#b5ddc7", "#4d4c7c", "#ffffff", "#e7f9ec", "#17171d", "#5e6564", "#373f3f",
      "#4d4c7c"}},
    {"IGLASS",
     {"#62bfc2", "#c9f6f0", "#b2ede7", "#0e7778", "#141414", "#ecfefb", "#101d1e", "#606d6d", "#304746",
      "#0d6f70"}},
    {"FIRE FLEXX",
     {"#6b190b", "#41170f", "#140604", "#ff6a3d", "#ffffff", "#1e0906", "#f5e3de", "#9f8c88", "#c8b7b2",
      "#ff6a3d"}},
    {"CLOUD 9",
     {"#9cc4eb", "#f4f9fe", "#eaf4fc", "#4275a8", "#141414", "#ffffff", "#19212a", "#6d7176", "#434b54",
      "#3f70a1"}},
    {"LUMINATI",
     {"#483a7e", "#3f2e69", "#18112a", "#a992ff", "#ffffff", "#251a40", "#eae8f5", "#a5a0b5", "#c0bdcc",
      "#a992ff"}},
}};

// The name is a former skin name in upper case. The skin is the kSkinTable name it now stands for.
struct AliasRow
{
    const char* name;
    const char* skin;
};

// The names the stored skins carried before they took their menu captions: skin files of
// users' own that copied them still pick their skin's colours.
constexpr AliasRow kFormerNames[] = {
    {"PLEX STYLE-PLEX", "PLEX"},
    {"CORONA-CORONA12", "CORONA"},
    {"STEEL TECH", "STEELTECH"},
    {"XPLUNA", "XP LUNA"},
    {"COLD-STEEL", "COLD STEEL"},
    {"MINI OS", "MINI-OS"},
    {"LE4-DEFAULT", "LE4"},
    {"BLINK-BLINK", "BLINK BLINK"},
    {"SPUTNIK_WB", "SPUTNIK"},
    {"ROUEOLIVE-SLIM", "ROGUE OLIVE"},
    {"PLEX STYLE-PLEXM6SVR", "PLEX-MX"},
    {"IGLASS 2", "IGLASS"},
    {"FIREFLEXX2", "FIRE FLEXX"},
    {"CLOUD9-CLOUD9", "CLOUD 9"},
    {"LUMINATI-LUMANATI2", "LUMINATI"},
};

// Skins off, and names of no stored skin: the default skin's light colours.
const PageColours kDefaultColours = kSkinTable[13].colours;

// Holds the name exactly as the skin engine reported it.
QString g_activeSkinName;

// A linear, case-sensitive search. The pointer it returns points into the static table, so it
// stays valid for the program's life. It is null when no row matches.
const PageColours* rowNamed(const QString& key)
{
    for (const SkinRow& row : kSkinTable) {
        if (key == QLatin1String(row.name))
            return &row.colours;
    }
    return nullptr;
}

} // namespace

PageColours SkinColoursFor(const QString& skinName, bool skinsEnabled)
{
    // kDefaultColours is a copy of the row at index 13 of kSkinTable, so inserting or removing a
    // row before it changes the default.
    if (!skinsEnabled)
        return kDefaultColours;
    // Upper-casing makes the lookup ignore case. "Cold-Steel" becomes "COLD-STEEL", which misses
    // the table, matches a former name and gives the "COLD STEEL" row.
    const QString key = skinName.toUpper();
    // A current table name wins over a former name of the same spelling.
    if (const PageColours* colours = rowNamed(key))
        return *colours;
    for (const AliasRow& alias : kFormerNames) {
        if (key == QLatin1String(alias.name))
            return *rowNamed(QLatin1String(alias.skin));
    }
    return kDefaultColours;
}

PageColours SkinColours()
{
    // Both inputs are read at call time, so a change to either shows on the next call.
    return SkinColoursFor(g_activeSkinName, Options.SkinsEnabled);
}

void SetActiveSkinName(const QString& name)
{
    // Any name is accepted. Unknown names simply give the default set on lookup.
    g_activeSkinName = name;
}

QString ActiveSkinName()
{
    // The name is returned as reported, not upper-cased.
    return g_activeSkinName;
}
