/*
 * Checks how ConditionPictures forms a pack's folder under Html/images/conditions and picks a
 * picture in it. The bare name is tried first, then the extensions, then Html/images/404.gif from
 * the data folder, and the result is an empty string when even that is missing.
 */
#include "tray/ConditionPictures.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

TEST(ConditionPictures, PictureLookupOrderAndFallbacks)
{
    TestDataFolder data;
    const QString folder = ConditionPictures::PackFolder(data.path(), "noaa");
    EXPECT_EQ(folder, data.path() + "Html/images/conditions/noaa/");

    EXPECT_EQ(ConditionPictures::FindPicture(folder, "ra", data.path()), "")
        << "nothing at all: old picture stays";
    data.writeFile("Html/images/404.gif", "g");
    EXPECT_EQ(ConditionPictures::FindPicture(folder, "ra", data.path()), data.path() + "Html/images/404.gif");
    // Each extension written here wins over all those written before it, so the lookup prefers
    // .png, then .gif, .jpg, .jpeg, .bmp and .ico.
    for (const char* ext : {".ico", ".bmp", ".jpeg", ".jpg", ".gif", ".png"}) {
        data.writeFile(QString("Html/images/conditions/noaa/ra") + ext, "x");
        EXPECT_EQ(ConditionPictures::FindPicture(folder, "ra", data.path()), folder + "ra" + ext);
    }
    data.writeFile("Html/images/conditions/noaa/ra", "x");
    EXPECT_EQ(ConditionPictures::FindPicture(folder, "ra", data.path()), folder + "ra")
        << "the name as is first";

    // Names that would leave the pack fall back to the not-found picture.
    for (const char* bad : {"../ra", "..", "a/b", "a\\b"})
        EXPECT_EQ(ConditionPictures::FindPicture(folder, bad, data.path()),
                  data.path() + "Html/images/404.gif")
            << bad;
}
