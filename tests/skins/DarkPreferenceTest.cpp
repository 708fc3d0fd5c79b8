// Which look a user who chose no skin gets from the desktop's preference.
#include "skins/DarkPreference.h"
#include "skins/StoredSkins.h"

#include <gtest/gtest.h>

namespace {

TEST(DarkPreference, ThePortalDecidesElseThePaletteElseLight)
{
    using Source = DarkPreference::Source;
    struct Case
    {
        const char* name;
        std::optional<unsigned> portal;
        std::optional<int> paletteLightness;
        bool dark;
        Source source;
    };
    // By the table: a portal answer of 1 or 2 decides on its own, and 0, an unknown answer such as
    // 7 or no portal at all falls back to the palette, where lightness below 128 counts as dark.
    // With no palette either, the result is light and comes from Default.
    const Case cases[] = {
        {.name = "portal dark on a light palette",
         .portal = 1u,
         .paletteLightness = 239,
         .dark = true,
         .source = Source::Portal},
        {.name = "portal light on a dark palette",
         .portal = 2u,
         .paletteLightness = 40,
         .dark = false,
         .source = Source::Portal},
        {.name = "no preference: a dark palette",
         .portal = 0u,
         .paletteLightness = 40,
         .dark = true,
         .source = Source::Palette},
        {.name = "no preference: a light palette",
         .portal = 0u,
         .paletteLightness = 239,
         .dark = false,
         .source = Source::Palette},
        {.name = "no portal: a dark palette",
         .portal = std::nullopt,
         .paletteLightness = 53,
         .dark = true,
         .source = Source::Palette},
        {.name = "no portal: just below the middle",
         .portal = std::nullopt,
         .paletteLightness = 127,
         .dark = true,
         .source = Source::Palette},
        {.name = "no portal: the middle is light",
         .portal = std::nullopt,
         .paletteLightness = 128,
         .dark = false,
         .source = Source::Palette},
        {.name = "an unknown answer: the palette",
         .portal = 7u,
         .paletteLightness = 30,
         .dark = true,
         .source = Source::Palette},
        {.name = "nothing at all",
         .portal = std::nullopt,
         .paletteLightness = std::nullopt,
         .dark = false,
         .source = Source::Default},
        {.name = "no preference and no palette",
         .portal = 0u,
         .paletteLightness = std::nullopt,
         .dark = false,
         .source = Source::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both inputs are optionals, so "no portal" differs from an answer of 0 and "no palette"
        // differs from a lightness of 0.
        const DarkPreference preference = DarkPreference::Decide(c.portal, c.paletteLightness);
        EXPECT_EQ(preference.dark, c.dark);
        EXPECT_EQ(preference.source, c.source);
    }
}

TEST(DarkPreference, TheDefaultSkinOnLightDesktopsItsDarkSiblingOnDarkOnes)
{
    // Light desktops get DefaultNumber; on dark ones, the returned number indexes All and must
    // land on the skin captioned Plex-MX.
    EXPECT_EQ(DarkPreference::SkinFor(false), StoredSkins::DefaultNumber);
    EXPECT_STREQ(StoredSkins::All()[DarkPreference::SkinFor(true)].caption, "Plex-MX");
}

} // namespace
