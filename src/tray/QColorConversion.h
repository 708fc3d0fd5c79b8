#pragma once

#include "config/BoxColours.h"
#include "config/ColorValue.h"

#include <QColor>

class QWidget;

namespace Colors {

// The colour to paint with: system colours resolve through the application palette.
QColor ToQColor(TColor color);
// The stored value of a plain colour (alpha dropped).
TColor FromQColor(const QColor& color);

// Gives an edit or list box the user's own colours through its palette; a colour left to the
// skin is not set, so the box follows its window's palette for that role.
void ApplyToBox(QWidget* box, const BoxColours& colours);
// A readable name for a person: "White", "Window background" (a system colour), or "#1A2B3C".
QString DisplayName(TColor color);

} // namespace Colors
