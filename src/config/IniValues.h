#pragma once

#include "config/ColorValue.h"

#include <QString>

class IniFile;

// Colour values of an INI file: eight hexadecimal digits, read as "$" + text. A value that is
// not hexadecimal gives the default.
TColor ReadColor(const IniFile& ini, const QString& section, const QString& key, TColor def);
void WriteColor(IniFile& ini, const QString& section, const QString& key, TColor value);
