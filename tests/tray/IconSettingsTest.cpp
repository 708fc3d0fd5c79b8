/*
 * Checks that IconSettings::Read lays the [TrayIcon] keys of a file over a given style, keeping
 * the given value wherever a key is missing or unreadable. It also checks that Write stores a
 * style so that Read gives back its automatic-text-colour state.
 */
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
    // BackGroundColor and BorderColor use the same byte order as the font colour, so 00FF0000
    // reads as blue and 0000FF00 as green.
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
    // A missing file changes nothing: the given style comes back equal.
    EXPECT_EQ(IconSettings::Read(IniFile(data.path() + "none.ini"), builtIn), builtIn);

    data.writeFile("bad.ini", "[TrayIcon]\nFont=garbage\nBackGroundColor=xyz\nOffsetX=a\n");
    // Each broken value is skipped alone, so Font=garbage leaves the given font as it was.
    const TrayIconStyle s = IconSettings::Read(IniFile(data.path() + "bad.ini"), builtIn);
    EXPECT_EQ(s, builtIn);

    data.writeFile("none.ini", "[TrayIcon]\nBackGroundColor=1FFFFFFF\n");
    // 1FFFFFFF is read as no colour at all, giving an invalid QColor rather than a near-white one.
    EXPECT_FALSE(IconSettings::Read(IniFile(data.path() + "none.ini"), builtIn).background.isValid())
        << "clNone";
}

// The text colour is the user's only when the user chose one. Files of earlier versions have no
// AutoTextColor key, and their Save stored the built-in white with every font.
TEST(IconSettings, TextColourIsTheUsersOnlyWhenChosen)
{
    // %1 is the font's colour field, filled with a named colour in each case.
    const QString font = "Font=Arial,12,1,0,0,0,%1,1,0\n";
    // Without an AutoTextColor key, clWhite counts as automatic because earlier files stored it
    // with every font, while any other colour is the user's. Once the key is present it alone
    // decides, even over clRed.
    const struct
    {
        const char* name;
        QString keys;
        bool automatic;
        QColor colour; // when not automatic
    } cases[] = {
        {.name = "nothing stored", .keys = "", .automatic = true, .colour = {}},
        {.name = "earlier Save: the built-in white",
         .keys = font.arg("clWhite"),
         .automatic = true,
         .colour = {}},
        {.name = "earlier file with a colour of the user's",
         .keys = font.arg("clRed"),
         .automatic = false,
         .colour = QColor(255, 0, 0)},
        {.name = "automatic stored",
         .keys = font.arg("clDefault") + "AutoTextColor=1\n",
         .automatic = true,
         .colour = {}},
        {.name = "white chosen by the user",
         .keys = font.arg("clWhite") + "AutoTextColor=0\n",
         .automatic = false,
         .colour = QColor(255, 255, 255)},
        {.name = "the key rules over a stored colour",
         .keys = font.arg("clRed") + "AutoTextColor=1\n",
         .automatic = true,
         .colour = {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder data;
        data.writeFile("settings.ini", ("[TrayIcon]\n" + c.keys).toUtf8());
        const TrayIconStyle s =
            IconSettings::Read(IniFile(data.path() + "settings.ini"), TrayIconStyle::BuiltIn());
        EXPECT_EQ(s.autoTextColor, c.automatic);
        EXPECT_EQ(s.font.family(), "Arial");
        if (!c.automatic) {
            EXPECT_EQ(s.textColor, c.colour);
        }
        // Written back and read again, the state stays.
        IniFile ini(data.path() + "settings.ini");
        // In every case here Write stores AutoTextColor as 1 or 0, so after the round trip the key
        // decides and the clWhite rule no longer applies.
        IconSettings::Write(ini, s);
        EXPECT_EQ(IconSettings::Read(ini, TrayIconStyle::BuiltIn()).autoTextColor, c.automatic);
        EXPECT_EQ(ini.readString("TrayIcon", "AutoTextColor", ""), c.automatic ? "1" : "0");
    }
}
