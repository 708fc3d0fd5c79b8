#pragma once

#include <optional>

// Whether the desktop prefers a dark look, and the stored skin that follows that preference
// while the user has chosen no skin. The settings portal's answer wins; a portal that does not
// answer, or answers "no preference", leaves it to the desktop's palette (a dark Qt or GTK theme
// without the portal setting), and with no palette either the look is light.
struct DarkPreference
{
    enum class Source
    {
        Portal,  // org.freedesktop.appearance color-scheme said dark or light
        Palette, // the lightness of the desktop palette's window colour
        Default, // nothing to go by: light
    };

    bool dark = false;
    Source source = Source::Default;

    // The portal's color-scheme: 0 no preference, 1 dark, 2 light; empty when it did not answer.
    static constexpr unsigned NoPreference = 0;
    static constexpr unsigned PrefersDark = 1;
    static constexpr unsigned PrefersLight = 2;

    // `portalScheme` as read from the portal; `paletteLightness` the HSL lightness (0-255) of the
    // window colour of the palette the desktop gave the program, before any skin.
    static DarkPreference Decide(std::optional<unsigned> portalScheme, std::optional<int> paletteLightness);

    // The stored skin a user who chose none gets: the default skin on a light desktop, its dark
    // sibling ("Plex-MX", the same blue family) on a dark one.
    static int SkinFor(bool dark);

    static const char* SourceName(Source source);
};
