#include "skins/DarkPreference.h"

#include "skins/StoredSkins.h"

namespace {

constexpr int kDarkSibling = 17; // "Plex-MX"

// Below the middle of the lightness scale a window colour reads as dark.
constexpr int kDarkBelow = 128;

} // namespace

DarkPreference DarkPreference::Decide(std::optional<unsigned> portalScheme,
                                      std::optional<int> paletteLightness)
{
    if (portalScheme == PrefersDark)
        return {true, Source::Portal};
    if (portalScheme == PrefersLight)
        return {false, Source::Portal};
    // No preference, an answer this program does not know, or no portal at all.
    if (paletteLightness)
        return {*paletteLightness < kDarkBelow, Source::Palette};
    return {false, Source::Default};
}

int DarkPreference::SkinFor(bool dark)
{
    return dark ? kDarkSibling : StoredSkins::DefaultNumber;
}

const char* DarkPreference::SourceName(Source source)
{
    switch (source) {
    case Source::Portal:
        return "portal";
    case Source::Palette:
        return "palette";
    case Source::Default:
        break;
    }
    return "default";
}
