/*
 * Seeding copies the installed data into the test's data folder, more than 1000 files on a first
 * run. It adds only the files that are missing, so the user's own page and sound stay as they
 * were, and a second run copies nothing.
 */
#include "app/InstalledData.h"

#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QFile>

TEST(InstalledData, SeedingAddsMissingFilesAndKeepsTheUsers)
{
    TestDataFolder data;
    data.writeFile("Html/templates/conditions.html", "my own page");
    data.writeFile("Sounds/Dzing.wav", "my own sound");
    const int copied = InstalledData::SeedDataFolder();
    ASSERT_GT(copied, 1000);
    EXPECT_EQ(data.readFile("Html/templates/conditions.html"), "my own page");
    EXPECT_EQ(data.readFile("Sounds/Dzing.wav"), "my own sound");
    EXPECT_TRUE(data.readFile("Html/templates/noalerts.html").contains("{[dnam]}"));
    EXPECT_TRUE(QFile::exists(data.path() + "Html/images/conditions/noaa/icons/nra40.ico"));
    // A second start copies nothing.
    EXPECT_EQ(InstalledData::SeedDataFolder(), 0);
}
