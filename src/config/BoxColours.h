#pragma once

#include "config/ColorValue.h"

#include <optional>

class IniFile;

// The colours of the selection, edit and list boxes while skins are on ([Skins] BackgroundColor
// and TextColor). Boxes follow the active skin's palette (its Base and Text) while the colours
// are automatic ([Skins] AutoBoxColors=1, what a file gets until the user picks a colour and
// what "Reset to Default" goes back to); colours the user picked are kept in every skin, black
// on white too. A system colour ("window background", "window text") follows the skin always.
struct BoxColours
{
    std::optional<TColor> background; // empty: the skin's Base
    std::optional<TColor> text;       // empty: the skin's Text

    static BoxColours Resolve(TColor background, TColor text, bool automatic);
    // The same for a pair of a file without AutoBoxColors (see StoredAutomatic).
    static BoxColours Resolve(TColor background, TColor text);
    // Whether settings.ini holds automatic box colours. Files of earlier versions have no
    // AutoBoxColors key: there the untouched pair, black background with white text, counts as
    // automatic (the settings dialog wrote it on every "Save" whether or not anyone chose it),
    // and any other pair as the user's.
    static bool StoredAutomatic(const IniFile& ini);
    static bool LegacyAutomatic(TColor background, TColor text);
    static void WriteAutomatic(IniFile& ini, bool automatic);
    // Both follow the skin.
    bool followsSkin() const { return !background && !text; }
};
