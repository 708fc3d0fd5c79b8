#include "config/Settings.h"

#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "config/IniFile.h"

namespace Settings {

QString FilePath()
{
    return DataPaths::Settings();
}

} // namespace Settings

namespace {

template <typename Write> bool writeOnce(Write write)
{
    IniFile ini(Settings::FilePath());
    write(ini);
    return ini.updateFile();
}

} // namespace

bool ReadSettingBool(const QString& section, const QString& key, bool def)
{
    return IniFile(Settings::FilePath()).readBool(section, key, def);
}

bool WriteSettingBool(const QString& section, const QString& key, bool value)
{
    return writeOnce([&](IniFile& ini) { ini.writeBool(section, key, value); });
}

QString ReadSettingString(const QString& section, const QString& key, const QString& def)
{
    return IniFile(Settings::FilePath()).readString(section, key, def).left(Settings::OneShotTextLimit);
}

bool WriteSettingString(const QString& section, const QString& key, const QString& value)
{
    return writeOnce([&](IniFile& ini) { ini.writeString(section, key, value); });
}

int ReadSettingInt(const QString& section, const QString& key, int def)
{
    return IniFile(Settings::FilePath()).readInteger(section, key, def);
}

bool WriteSettingInt(const QString& section, const QString& key, int value)
{
    return writeOnce([&](IniFile& ini) { ini.writeInteger(section, key, value); });
}
