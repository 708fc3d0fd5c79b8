#include "tray/IconSettings.h"
#include "config/IniFile.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

TEST(IconSettings, KeysOverrideTheCurrentLook)
{
    TestDataFolder data;
    data.writeFile("settings.ini", "[TrayIcon]\nFont=\"Liberation Sans\",9,0,1,0,0,$000000FF,1,0\n"
                                   "Transparent=0\nBackGroundColor=00FF0000\nBorderColor=0000FF00\n"
                                   "ShowBorder=1\nOffsetX=-2\nOffsetY=3\n");
    const TrayIconStyle s =
        IconSettings::Read(IniFile(data.path() + "settings.ini"), TrayIconStyle::BuiltIn());
    EXPECT_EQ(s.font.family(), "Liberation Sans");
    EXPECT_EQ(s.font.pointSize(), 9);
    EXPECT_FALSE(s.font.bold());
    EXPECT_TRUE(s.font.italic());
    EXPECT_EQ(s.textColor, QColor(255, 0, 0)); // 0x00BBGGRR
    EXPECT_FALSE(s.transparent);
    EXPECT_EQ(s.background, QColor(0, 0, 255));
    EXPECT_EQ(s.border, QColor(0, 255, 0));
    EXPECT_TRUE(s.showBorder);
    EXPECT_EQ(s.offsetX, -2);
    EXPECT_EQ(s.offsetY, 3);
}

TEST(IconSettings, MissingOrBrokenKeysKeepTheCurrentLook)
{
    TestDataFolder data;
    const TrayIconStyle builtIn = TrayIconStyle::BuiltIn();
    EXPECT_EQ(IconSettings::Read(IniFile(data.path() + "none.ini"), builtIn), builtIn);

    data.writeFile("bad.ini", "[TrayIcon]\nFont=garbage\nBackGroundColor=xyz\nOffsetX=a\n");
    const TrayIconStyle s = IconSettings::Read(IniFile(data.path() + "bad.ini"), builtIn);
    EXPECT_EQ(s, builtIn);

    data.writeFile("none.ini", "[TrayIcon]\nBackGroundColor=1FFFFFFF\n");
    EXPECT_FALSE(IconSettings::Read(IniFile(data.path() + "none.ini"), builtIn).background.isValid())
        << "clNone";
}
