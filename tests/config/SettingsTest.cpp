/*
 * Tests the one-shot helpers that open settings.ini for a single key on each call, the integer and
 * boolean parsing they share, the cut of long text, and RefreshMinutes, which maps a stored
 * Frequency index to minutes.
 */
#include "config/Settings.h"
#include "config/Options.h"
#include "config/OptionsView.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QFile>

TEST(Settings, OneShotOperationsWriteThroughAndReadBack)
{
    TestDataFolder data;
    // The file does not exist until the first write.
    EXPECT_FALSE(QFile::exists(Settings::FilePath()));
    EXPECT_EQ(ReadSettingInt("AutoUpdate", "Frequency", 4), 4);
    EXPECT_FALSE(QFile::exists(Settings::FilePath())); // reading creates nothing
    EXPECT_TRUE(WriteSettingInt("AutoUpdate", "Frequency", 11));
    EXPECT_TRUE(WriteSettingBool("Sounds", "Play", true));
    EXPECT_TRUE(WriteSettingString("Image", "LastImage", "https://example.test/a.gif"));
    // Section and key names match without regard to case.
    EXPECT_EQ(ReadSettingInt("autoupdate", "FREQUENCY", 0), 11);
    EXPECT_TRUE(ReadSettingBool("sounds", "play", false));
    EXPECT_EQ(ReadSettingString("Image", "LastImage", ""), "https://example.test/a.gif");
    // Written with CRLF, each new section appended in the order it was first written.
    EXPECT_EQ(data.readFile("settings.ini"), "[AutoUpdate]\r\nFrequency=11\r\n[Sounds]\r\nPlay=1\r\n[Image]"
                                             "\r\nLastImage=https://example.test/a.gif\r\n");
}

TEST(Settings, IntegerAndBoolEncodings)
{
    TestDataFolder data;
    data.writeFile("settings.ini",
                   "[TrayHint]\nAlphaValue=0x40\nUseAlpha=abc\n[Sounds]\nPlay=2\n[X]\nN=abc\nE=\nNeg=-3\n");
    EXPECT_EQ(ReadSettingInt("TrayHint", "AlphaValue", 96), 64);
    // An unreadable boolean returns whatever default is passed, so these two calls disagree.
    EXPECT_TRUE(ReadSettingBool("TrayHint", "UseAlpha", true));
    EXPECT_FALSE(ReadSettingBool("TrayHint", "UseAlpha", false));
    EXPECT_TRUE(ReadSettingBool("Sounds", "Play", false)); // any non-zero integer
    EXPECT_EQ(ReadSettingInt("X", "N", 7), 7);
    // An empty value counts as unreadable and keeps the default 7.
    EXPECT_EQ(ReadSettingInt("X", "E", 7), 7);
    EXPECT_EQ(ReadSettingInt("X", "Neg", 7), -3);
}

TEST(Settings, OneShotTextIsCutAt2047Characters)
{
    TestDataFolder data;
    WriteSettingString("A", "Long", QString(3000, u'x'));
    EXPECT_EQ(ReadSettingString("A", "Long", "").size(), 2047);
}

TEST(Settings, RefreshMinutes)
{
    const int expected[] = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 120};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(RefreshMinutes(i), expected[i]) << i;
    // Indexes outside 0 to 11 fall back to the first entry, 5 minutes.
    EXPECT_EQ(RefreshMinutes(12), 5);
    EXPECT_EQ(RefreshMinutes(-1), 5);
}
