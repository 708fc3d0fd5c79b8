/*
 * Checks BoxColours, which decides whether the box colours follow the skin or are the user's own.
 * Resolve maps a background and text colour to optional own colours, an empty one meaning that
 * colour follows the skin. followsSkin() holds when both are empty. StoredAutomatic reads the
 * [Skins] section: an AutoBoxColors key that reads as a boolean decides, and when it is missing or
 * unreadable the stored colours decide. Resolve's third argument settles the same question
 * directly.
 */
#include "config/BoxColours.h"
#include "config/IniFile.h"

#include <gtest/gtest.h>

namespace {

// Which box colours follow the skin and which are the user's own.
TEST(BoxColours, UntouchedAndSystemColoursFollowTheSkinChosenOnesStay)
{
    struct Case
    {
        const char* name;
        TColor background, text;
        // An empty optional means that colour follows the skin.
        std::optional<TColor> ownBackground, ownText;
    };
    // Black counts as untouched only together with white text. A system background is dropped on
    // its own, even beside a chosen text.
    const Case cases[] = {
        {.name = "the untouched pair: white text on black",
         .background = Colors::Black,
         .text = Colors::White,
         .ownBackground = std::nullopt,
         .ownText = std::nullopt},
        {.name = "reset to the system colours",
         .background = Colors::Window,
         .text = Colors::WindowText,
         .ownBackground = std::nullopt,
         .ownText = std::nullopt},
        {.name = "a chosen pair",
         .background = 0x00FFFFu,
         .text = 0x800000u,
         .ownBackground = 0x00FFFFu,
         .ownText = 0x800000u},
        {.name = "black chosen with another text colour",
         .background = Colors::Black,
         .text = 0x00FFFFu,
         .ownBackground = Colors::Black,
         .ownText = 0x00FFFFu},
        {.name = "a chosen text on the system background",
         .background = Colors::Window,
         .text = 0x0000FFu,
         .ownBackground = std::nullopt,
         .ownText = 0x0000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoxColours colours = BoxColours::Resolve(c.background, c.text);
        EXPECT_EQ(colours.background, c.ownBackground);
        EXPECT_EQ(colours.text, c.ownText);
        // followsSkin() must agree with both colours being empty.
        EXPECT_EQ(colours.followsSkin(), !c.ownBackground && !c.ownText);
    }
}

// Whether a settings file holds automatic box colours: the explicit key wins, so a user who
// really chose black on white keeps it; files of earlier versions are read by their colours.
TEST(BoxColours, AutomaticStateSurvivesAndOldFilesReadSensibly)
{
    struct Case
    {
        const char* name;
        const char* skins; // the [Skins] section's lines
        bool automatic;
    };
    const Case cases[] = {
        {.name = "no file content: automatic", .skins = "", .automatic = true},
        {.name = "black on white chosen for real",
         .skins = "AutoBoxColors=0\nBackgroundColor=00000000\nTextColor=00FFFFFF\n",
         .automatic = false},
        {.name = "automatic after Save of the untouched pair",
         .skins = "AutoBoxColors=1\nBackgroundColor=00000000\nTextColor=00FFFFFF\n",
         .automatic = true},
        {.name = "automatic wins over colours left from an earlier choice",
         .skins = "AutoBoxColors=1\nBackgroundColor=0000FFFF\nTextColor=00000080\n",
         .automatic = true},
        {.name = "an earlier version's untouched pair",
         .skins = "BackgroundColor=00000000\nTextColor=00FFFFFF\n",
         .automatic = true},
        {.name = "an earlier version's own pair",
         .skins = "BackgroundColor=0000FFFF\nTextColor=00000080\n",
         .automatic = false},
        {.name = "an earlier version's damaged key: the colours decide",
         .skins = "AutoBoxColors=maybe\nBackgroundColor=0000FFFF\nTextColor=00000080\n",
         .automatic = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty c.skins leaves a bare [Skins] header, which reads as automatic.
        const IniFile ini = IniFile::FromText(QStringLiteral("[Skins]\n") + QString::fromLatin1(c.skins));
        EXPECT_EQ(BoxColours::StoredAutomatic(ini), c.automatic);
    }
    // A pair chosen for real is kept even when it is the untouched one.
    const BoxColours chosen = BoxColours::Resolve(Colors::Black, Colors::White, false);
    EXPECT_EQ(chosen.background, Colors::Black);
    EXPECT_EQ(chosen.text, Colors::White);
    // With the third argument true, even a chosen pair follows the skin.
    EXPECT_TRUE(BoxColours::Resolve(0x00FFFFu, 0x800000u, true).followsSkin());
}

} // namespace
