#include "config/BoxColours.h"

#include <gtest/gtest.h>

namespace {

// Which box colours follow the skin and which are the user's own.
TEST(BoxColours, UntouchedAndSystemColoursFollowTheSkinChosenOnesStay)
{
    struct Case
    {
        const char* name;
        TColor background, text;
        std::optional<TColor> ownBackground, ownText;
    };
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
        EXPECT_EQ(colours.followsSkin(), !c.ownBackground && !c.ownText);
    }
}

} // namespace
