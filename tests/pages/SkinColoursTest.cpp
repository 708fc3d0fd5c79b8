#include "pages/SkinColours.h"

#include "config/Options.h"

#include <gtest/gtest.h>

TEST(SkinColours, TableRows)
{
    const PageColours defaults{"#4D85D4", "#ebeff4", "#dbe2ed", "Navy"};
    EXPECT_EQ(SkinColoursFor("FireFlexx2", true), (PageColours{"#2C2C2C", "#DBDBDB", "#C7C7C7", "#0032DA"}));
    EXPECT_EQ(SkinColoursFor("neos", true), (PageColours{"#FF9600", "#D2D2D2", "#BEBEBE", "#545454"}));
    EXPECT_EQ(SkinColoursFor("Corona-Corona12", true), defaults);
    EXPECT_EQ(SkinColoursFor("IGLASS 2", true), (PageColours{"#69C4C7", "#E1F0E1", "#D0DED0", "#4D4C7C"}));
    EXPECT_EQ(SkinColoursFor("Cloud9-Cloud9", true), defaults);
    EXPECT_EQ(SkinColoursFor("some other skin", true), defaults);
    EXPECT_EQ(SkinColoursFor("FIREFLEXX2", false), defaults);
    // The comparison is exact after upper-casing: no trimming, no partial match.
    EXPECT_EQ(SkinColoursFor("NEOS ", true), defaults);
}

TEST(SkinColours, FollowsActiveSkinAndSetting)
{
    SetActiveSkinName("Harborview");
    Options.SkinsEnabled = true;
    EXPECT_EQ(SkinColours().LocationBack, "#6071BF");
    Options.SkinsEnabled = false;
    EXPECT_EQ(SkinColours().LocationBack, "#4D85D4");
    Options.SkinsEnabled = true;
    SetActiveSkinName(QString());
}
