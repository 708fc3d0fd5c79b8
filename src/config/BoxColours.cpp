#include "config/BoxColours.h"

namespace {

std::optional<TColor> ownColour(TColor colour)
{
    if ((colour & 0xFF000000u) == Colors::SystemFlag)
        return std::nullopt;
    return colour;
}

} // namespace

BoxColours BoxColours::Resolve(TColor background, TColor text)
{
    if (background == Colors::Black && text == Colors::White)
        return {};
    return {ownColour(background), ownColour(text)};
}
