#pragma once

#include "config/ColorValue.h"

#include <optional>
#include <QFont>
#include <QString>

// Fonts as the settings files store them: one comma-separated line of nine items: face name
// (quoted when it holds blanks), size in points, bold, italic, underline, strike-out ("1"/"0"),
// colour (a name such as "clWindowText" or "$" and eight hexadecimal digits), character set,
// pitch (0 default, 1 variable, 2 fixed).
namespace FontValue {

struct Value
{
    QFont font;
    TColor color = Colors::WindowText;
};

// Applies the stored line to `base` (so a missing style keeps the base's). nullopt when the line
// is not a font (too few items, no face, no positive size): callers keep their current font.
// A colour item that is neither hexadecimal nor a known name reads as 0.
std::optional<Value> Parse(const QString& text, const QFont& base = QFont());

QString ToText(const QFont& font, TColor color);

} // namespace FontValue
