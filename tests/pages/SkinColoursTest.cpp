#include "pages/SkinColours.h"

#include "config/Options.h"

#include <gtest/gtest.h>

namespace {

// The row a name picks, by the skin whose colours it should be.
TEST(SkinColours, TableRows)
{
    const PageColours plex = SkinColoursFor("Plex", true);
    EXPECT_EQ(plex.LocationBack, "#3e74c4");
    EXPECT_EQ(SkinColoursFor("Neos", true).LocationBack, "#4a4a4a");
    struct Row
    {
        const char* name;
        bool skinsOn;
        const char* sameAs; // the stored skin whose row it is
    };
    const Row rows[] = {
        {.name = "neos", .skinsOn = true, .sameAs = "Neos"},
        {.name = "FIRE FLEXX", .skinsOn = true, .sameAs = "Fire Flexx"},
        // Names the stored skins carried before: skin files of one's own copied them.
        {.name = "FireFlexx2", .skinsOn = true, .sameAs = "Fire Flexx"},
        {.name = "Corona-Corona12", .skinsOn = true, .sameAs = "Corona"},
        {.name = "IGLASS 2", .skinsOn = true, .sameAs = "iGlass"},
        {.name = "Plex Style-Plex", .skinsOn = true, .sameAs = "Plex"},
        {.name = "Luminati-Lumanati2", .skinsOn = true, .sameAs = "Luminati"},
        // Unknown names, and skins off, give the default skin's row.
        {.name = "some other skin", .skinsOn = true, .sameAs = "Plex"},
        {.name = "Fire Flexx", .skinsOn = false, .sameAs = "Plex"},
        // The comparison is exact after upper-casing: no trimming, no partial match.
        {.name = "NEOS ", .skinsOn = true, .sameAs = "Plex"},
        {.name = "Plex-M", .skinsOn = true, .sameAs = "Plex"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SkinColoursFor(row.name, row.skinsOn), SkinColoursFor(row.sameAs, true));
    }
    EXPECT_NE(SkinColoursFor("Fire Flexx", true), plex);
}

TEST(SkinColours, FollowsActiveSkinAndSetting)
{
    SetActiveSkinName("Harborview");
    Options.SkinsEnabled = true;
    EXPECT_EQ(SkinColours().LocationBack, "#4353a9");
    Options.SkinsEnabled = false;
    EXPECT_EQ(SkinColours().LocationBack, "#3e74c4");
    Options.SkinsEnabled = true;
    SetActiveSkinName(QString());
}

} // namespace
