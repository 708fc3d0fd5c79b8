/*
 * Carries out the one-shot access to settings.ini. Every function builds its own IniFile over
 * FilePath(), so each read sees the file as it is at that moment and no call keeps state for the
 * next. The typed Setting functions take section, name, type and default from SettingsTable; the
 * free functions take section and key directly. All writes share writeOnce, and text reads are cut
 * to OneShotTextLimit.
 */
#include "config/Settings.h"

#include "base/AppGlobals.h"
#include "base/DataPaths.h"
#include "config/IniFile.h"
#include "config/SettingsTable.h"

namespace Settings {

QString FilePath()
{
    return DataPaths::Settings();
}

} // namespace Settings

namespace {

// Loads the file into a fresh IniFile, applies the single change made by `write` and returns
// updateFile's result, false when the file was not written.
template <typename Write> bool writeOnce(Write write)
{
    IniFile ini(Settings::FilePath());
    write(ini);
    return ini.updateFile();
}

} // namespace

namespace Settings {

bool Flag(Setting key)
{
    return SettingsTable::Flag(IniFile(FilePath()), key);
}

int Number(Setting key)
{
    return SettingsTable::Number(IniFile(FilePath()), key);
}

QString Text(Setting key)
{
    // Only text is cut: a stored value of 3000 characters comes back as its first 2047. Flags and
    // numbers need no limit.
    return SettingsTable::Text(IniFile(FilePath()), key).left(OneShotTextLimit);
}

bool SetFlag(Setting key, bool value)
{
    return writeOnce([&](IniFile& ini) { SettingsTable::Write(ini, key, value); });
}

bool SetNumber(Setting key, int value)
{
    return writeOnce([&](IniFile& ini) { SettingsTable::Write(ini, key, value); });
}

bool SetText(Setting key, const QString& value)
{
    return writeOnce([&](IniFile& ini) { SettingsTable::Write(ini, key, value); });
}

} // namespace Settings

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
