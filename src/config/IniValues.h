#pragma once

#include "config/ColorValue.h"

#include <QString>

class IniFile;

// Colour values of an INI file: eight hexadecimal digits, read as "$" + text. A value that is
// not hexadecimal gives the default.
TColor ReadColor(const IniFile& ini, const QString& section, const QString& key, TColor def);
void WriteColor(IniFile& ini, const QString& section, const QString& key, TColor value);

// A font as the settings store it: one line of nine comma-separated items, in this order:
// face name (quoted when it holds blanks), size in points, bold, italic, underline, strike-out
// ("1"/"0"), colour (a name such as "clWindowText" or "$" and eight hex digits), character set
// number, pitch (0 default, 1 variable, 2 fixed).
struct TFontValue
{
    QString Name = QStringLiteral("Tahoma");
    int Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = Colors::WindowText;
    int Charset = 1;
    int Pitch = 0;

    bool operator==(const TFontValue&) const = default;
};

QString FontToText(const TFontValue& font);
// Applies the stored items to `target`. A line with fewer than nine items leaves the target as
// it is; an unreadable size keeps the target's size; an unknown colour reads as 0 (black).
TFontValue FontFromText(const QString& text, const TFontValue& target);
TFontValue ReadFont(const IniFile& ini, const QString& section, const QString& key, const TFontValue& target);
void WriteFont(IniFile& ini, const QString& section, const QString& key, const TFontValue& font);
