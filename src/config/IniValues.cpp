#include "config/IniValues.h"

#include "config/IniFile.h"

TColor ReadColor(const IniFile& ini, const QString& section, const QString& key, TColor def)
{
    return Colors::FromText(ini.readString(section, key, QString()), def);
}

void WriteColor(IniFile& ini, const QString& section, const QString& key, TColor value)
{
    ini.writeString(section, key, Colors::ToText(value));
}
