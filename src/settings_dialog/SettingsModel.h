#pragma once

#include "config/ColorValue.h"
#include "config/SettingsTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class IniFile;

// The values of every dialog control, by key id.
class SettingsValues
{
public:
    bool flag(const QString& id) const { return m_values.value(id).toBool(); }
    int number(const QString& id) const { return m_values.value(id).toInt(); }
    QString text(const QString& id) const { return m_values.value(id).toString(); }
    QVariant value(const QString& id) const { return m_values.value(id); }
    TColor colour(const QString& id) const { return m_values.value(id).toUInt(); }
    void set(const QString& id, const QVariant& value) { m_values.insert(id, value); }
    bool contains(const QString& id) const { return m_values.contains(id); }

private:
    QHash<QString, QVariant> m_values;
};

// What the settings dialog reads and writes, without its widgets: the keys of its pages in the
// order Save writes them, their dialog defaults, and the rules of Save.
namespace SettingsModel {

// Every key of config/SettingsTable bound to a control, page by page (General, Sounds, Tray Icon,
// Tray Click Settings, Tray Tool-Tip, Enhanced Tray, Weather Alerts, Email Settings, On Update,
// Wallpaper, Desktop Desklet, Skins). The tray icon's font and colours come from the live icon
// and the SMTP password from the keychain, so they are not among them.
const std::vector<Setting>& Keys();

// Every key of the table from the file, with the dialog's defaults.
SettingsValues Read(const IniFile& settings);

// Writes every key of the table in its order, with the rules of Save: the pack's picture
// extension beside the pack name, Email/EmailSubject only when "Use Default" is off.
void Write(IniFile& settings, const SettingsValues& values);

// Why the values cannot be saved (a mail address or host with a line break), or empty.
QString Problem(const SettingsValues& values);

// The subject "Use Default" puts in the box: "Weather Alert - <city> - <date label>".
QString DefaultSubject(const QString& city, const QString& dateText);

// The three sounds of the Sounds page: 0 severe alert, 1 new weather, 2 new image.
constexpr int SoundCount = 3;
Setting SoundSetting(int sound);
QString SoundKey(int sound); // the key's name in [Sounds]
QString DefaultSoundPath(int sound);

// The Enhanced Tray page's text, one line per line of DataFolder()/EnhancedTray.ini.
bool WriteEnhancedTrayLines(const QStringList& lines, QString* error);

// The tray-click lists' entry for a typed text (TrayActions::ActionNames), -1 for none of them.
int ClickActionIndex(const QString& text);

// Entries of the refresh-frequency and mail-priority lists.
QStringList FrequencyNames();
QStringList PriorityNames();

} // namespace SettingsModel
