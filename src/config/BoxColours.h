#pragma once

#include "config/ColorValue.h"

#include <optional>

// The colours of the selection, edit and list boxes while skins are on ([Skins] BackgroundColor
// and TextColor). Boxes follow the active skin's palette (its Base and Text) unless the user
// chose colours of their own:
// - the untouched pair, black background with white text, is what every settings file holds
//   whether or not anyone chose it (the settings dialog writes all its keys on "Save"), so it
//   follows the skin: black boxes in a light skin were nobody's choice;
// - a system colour ("window background", "window text", what "Reset to Default" stores)
//   follows the skin too;
// - any other colour is the user's and is kept in every skin.
struct BoxColours
{
    std::optional<TColor> background; // empty: the skin's Base
    std::optional<TColor> text;       // empty: the skin's Text

    static BoxColours Resolve(TColor background, TColor text);
    // Both follow the skin.
    bool followsSkin() const { return !background && !text; }
};
