#pragma once

#include <QString>

enum class Setting;

// Typed one-shot access to settings.ini in the data folder. Each call opens the file, does one
// read or write and lets go of it; a write is on disk (atomically replaced) before it returns,
// so a later reader sees it. For keys read at the moment of use and single writes outside the
// settings dialog; sequences of keys use one IniFile (see Settings::FilePath()).
namespace Settings {

// DataFolder() + "settings.ini".
QString FilePath();
// Longest text a one-shot read returns. Bulk loads (LoadOptions, the settings dialog) keep the
// whole value: they write what they read back on the next save, so a cut there loses the rest.
constexpr int OneShotTextLimit = 2047;

// One-shot reads and writes of a key of config/SettingsTable, with the table's default.
bool Flag(Setting key);
int Number(Setting key);
QString Text(Setting key); // up to OneShotTextLimit characters
// False when the file could not be written (the old file stays whole).
bool SetFlag(Setting key, bool value);
bool SetNumber(Setting key, int value);
bool SetText(Setting key, const QString& value);

} // namespace Settings

// Non-zero integer is true; text that is not an integer gives the default.
bool ReadSettingBool(const QString& section, const QString& key, bool def);
// Written as "1" or "0". False when the file could not be written (the old file stays whole).
bool WriteSettingBool(const QString& section, const QString& key, bool value);
// Up to 2047 characters of the stored text.
QString ReadSettingString(const QString& section, const QString& key, const QString& def);
bool WriteSettingString(const QString& section, const QString& key, const QString& value);
// Decimal or "0x" hexadecimal; anything else gives the default.
int ReadSettingInt(const QString& section, const QString& key, int def);
bool WriteSettingInt(const QString& section, const QString& key, int value);
