/*
 * Turns the stored box colours and the AutoBoxColors flag into what the boxes use. Automatic
 * colours give an empty pair, and the boxes then follow the skin. Otherwise each colour is kept,
 * unless its top byte carries the system flag.
 */
#include "config/BoxColours.h"

#include "config/IniFile.h"
#include "config/IniValues.h"

namespace {

const QString kSection = QStringLiteral("Skins");
const QString kAutomatic = QStringLiteral("AutoBoxColors");

std::optional<TColor> ownColour(TColor colour)
{
    // A system colour such as window text comes back empty, so that one colour follows the skin
    // while the other stays the user's.
    if ((colour & 0xFF000000u) == Colors::SystemFlag)
        return std::nullopt;
    return colour;
}

} // namespace

BoxColours BoxColours::Resolve(TColor background, TColor text, bool automatic)
{
    if (automatic)
        return {};
    return {ownColour(background), ownColour(text)};
}

BoxColours BoxColours::Resolve(TColor background, TColor text)
{
    return Resolve(background, text, LegacyAutomatic(background, text));
}

bool BoxColours::LegacyAutomatic(TColor background, TColor text)
{
    return background == Colors::Black && text == Colors::White;
}

bool BoxColours::StoredAutomatic(const IniFile& ini)
{
    // A value that is no number (a hand edit) tells nothing: the colours decide, as without it.
    const int stored = ini.readInteger(kSection, kAutomatic, -1);
    // Any non-negative stored value decides: 0 means the user's colours, and 1 or any larger value
    // means automatic.
    if (stored >= 0)
        return stored != 0;
    return LegacyAutomatic(ReadColor(ini, kSection, QStringLiteral("BackgroundColor"), Colors::Black),
                           ReadColor(ini, kSection, QStringLiteral("TextColor"), Colors::White));
}

void BoxColours::WriteAutomatic(IniFile& ini, bool automatic)
{
    ini.writeBool(kSection, kAutomatic, automatic);
}
