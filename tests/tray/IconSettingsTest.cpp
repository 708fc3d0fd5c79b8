#include "tray/IconSettings.h"
#include "config/FontValue.h"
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
    EXPECT_EQ(s.font.pointSizeF(), 9.0);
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

TEST(FontValue, RoundTripAndBadColour)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(12);
    f.setBold(true);
    const QString text = FontValue::ToText(f, Colors::White);
    EXPECT_EQ(text.section(u',', 0, 0), "\"DejaVu Sans\"");
    const auto back = FontValue::Parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->font.family(), "DejaVu Sans");
    EXPECT_EQ(back->font.pointSize(), 12);
    EXPECT_TRUE(back->font.bold());
    EXPECT_EQ(back->color, Colors::White);

    const auto odd = FontValue::Parse("Arial,8,0,0,0,0,notacolour,0,0");
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->color, 0u);
    EXPECT_FALSE(FontValue::Parse("").has_value());
    EXPECT_FALSE(FontValue::Parse("Arial,-3,0,0,0,0").has_value());
}
