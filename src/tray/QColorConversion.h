#pragma once

#include "config/ColorValue.h"

#include <QColor>

namespace Colors {

// The colour to paint with: system colours resolve through the application palette.
QColor ToQColor(TColor color);
// The stored value of a plain colour (alpha dropped).
TColor FromQColor(const QColor& color);

} // namespace Colors
