#include "pages/SkinColours.h"

#include "config/Options.h"

#include <array>

namespace {

struct SkinRow
{
    const char* name;
    PageColours colours;
};

// Skins whose own colours would clash with the default page colours.
const std::array<SkinRow, 23> kSkinTable = {{
    {"PLEX STYLE-PLEX", {"#4D85D4", "#ebeff4", "#dbe2ed", "Navy"}},
    {"CORONA-CORONA12", {"#4D85D4", "#ebeff4", "#dbe2ed", "Navy"}},
    {"MAC-OSXP", {"#8CB5DF", "#ebeff4", "#dbe2ed", "#8CB5DF"}},
    {"HARBORVIEW", {"#6071BF", "#D5DEF2", "#B6BEED", "#6071BF"}},
    {"STEEL TECH", {"#374B5F", "#EEE9D5", "#DFDAC6", "#374B5F"}},
    {"ANTARES", {"#282828", "#C8C8C8", "#AFAFAF", "#282828"}},
    {"XTERRA", {"#166289", "#C8C8C8", "#B5B5B5", "#166289"}},
    {"NEOS", {"#FF9600", "#D2D2D2", "#BEBEBE", "#545454"}},
    {"XPLUNA", {"#0055EA", "#ebeff4", "#dbe2ed", "Navy"}},
    {"COLD-STEEL", {"#3F4B62", "#E6E6EC", "#DBDBE1", "#3F4B62"}},
    {"MINI OS", {"#EFAD4F", "#E7E7E7", "#CACACA", "Navy"}},
    {"ITUNES", {"#A9CFF2", "#ebeff4", "#dbe2ed", "Navy"}},
    {"LE4-DEFAULT", {"#11276C", "#ebeff4", "#dbe2ed", "#11276C"}},
    {"BLINK-BLINK", {"#BAD4EA", "#ebeff4", "#dbe2ed", "Navy"}},
    {"SPUTNIK_WB", {"#5B675B", "#F5FCEA", "#ECF3E2", "#5B675B"}},
    {"ROUEOLIVE-SLIM", {"#667F51", "#F5FCEA", "#E1EDCE", "#667F51"}},
    {"PLEX STYLE-PLEXM6SVR", {"#AFC8EB", "#ebeff4", "#dbe2ed", "Navy"}},
    {"ROYALE1-BLUE", {"#3369C1", "#ebeff4", "#dbe2ed", "Navy"}},
    {"ATLANTEK2", {"#4D84A7", "#E6F0F0", "#E1F0F0", "#4D84A7"}},
    {"LAYOUT", {"#4D4C7C", "#E1F0E1", "#D0DED0", "#4D4C7C"}},
    {"IGLASS 2", {"#69C4C7", "#E1F0E1", "#D0DED0", "#4D4C7C"}},
    {"FIREFLEXX2", {"#2C2C2C", "#DBDBDB", "#C7C7C7", "#0032DA"}},
    {"LUMINATI-LUMANATI2", {"#4C5C8E", "#ebeff4", "#dbe2ed", "Navy"}},
}};

const PageColours kDefaultColours{"#4D85D4", "#ebeff4", "#dbe2ed", "Navy"};

QString g_activeSkinName;

} // namespace

PageColours SkinColoursFor(const QString& skinName, bool skinsEnabled)
{
    if (!skinsEnabled)
        return kDefaultColours;
    const QString key = skinName.toUpper();
    for (const SkinRow& row : kSkinTable) {
        if (key == QLatin1String(row.name))
            return row.colours;
    }
    return kDefaultColours;
}

PageColours SkinColours()
{
    return SkinColoursFor(g_activeSkinName, Options.SkinsEnabled);
}

void SetActiveSkinName(const QString& name)
{
    g_activeSkinName = name;
}

QString ActiveSkinName()
{
    return g_activeSkinName;
}
