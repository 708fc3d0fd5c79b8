/*
 * Maps the dialog's controls to the keys of the settings table that are marked for the dialog.
 * Values are read into and written from a SettingsValues map, keyed by each setting's id. Read and
 * Write walk the same cached key list, so values go out in the order they came in. Write writes
 * whatever it is given, so callers run Problem first. The other helpers supply list entries, sound
 * keys and the enhanced-tray file.
 */
#include "settings_dialog/SettingsModel.h"

#include "base/AppGlobals.h"
#include "config/IniFile.h"
#include "pages/HtmlText.h"
#include "settings_dialog/WeatherPacks.h"
#include "tray/TrayActions.h"

#include <QFile>

namespace SettingsModel {

namespace {

QString Id(Setting key)
{
    return SettingsTable::Id(key);
}

} // namespace

const std::vector<Setting>& Keys()
{
    // The list is built once, on the first call, and keeps the order of SettingsTable::All().
    static const std::vector<Setting> keys = [] {
        std::vector<Setting> shown;
        for (const SettingDescriptor& d : SettingsTable::All()) {
            if (d.inDialog)
                shown.push_back(d.key);
        }
        return shown;
    }();
    return keys;
}

SettingsValues Read(const IniFile& ini)
{
    SettingsValues values;
    for (Setting key : Keys())
        values.set(Id(key), SettingsTable::Read(ini, key, true));
    return values;
}

void Write(IniFile& ini, const SettingsValues& values)
{
    for (Setting key : Keys()) {
        // The flag is read from the same values being written, so a ticked "Use Default" at save
        // time leaves the file's subject as it was.
        if (key == Setting::EmailSubject && values.flag(Id(Setting::EmailUseDefSubject)))
            continue; // the stored subject stays for when "Use Default" is turned off again
        SettingsTable::Write(ini, key, values.value(Id(key)));
        // The extension is derived from the pack name on every write, so it cannot disagree with
        // the pack stored just above.
        if (key == Setting::WeatherPack)
            SettingsTable::Write(ini, Setting::WeatherPackExt,
                                 WeatherPacks::IconExtension(values.text(Id(key))));
    }
}

QString Problem(const SettingsValues& values)
{
    const struct
    {
        Setting key;
        const char* caption;
    } checked[] = {{Setting::EmailHostName, "SMTP host:"},
                   {Setting::EmailUserId, "UserId"},
                   {Setting::EmailFromAddress, "From Address:"},
                   {Setting::EmailToAddress, "Recipients (semicolon separated):"}};
    // Stops at the first field with a line break, in the order listed: host, then user id, then
    // the addresses. Only that one caption is reported.
    for (const auto& c : checked) {
        const QString value = values.text(Id(c.key));
        if (value.contains(u'\n') || value.contains(u'\r'))
            return QStringLiteral("The value of \"%1\" holds a line break. Type it on one line; "
                                  "nothing was saved.")
                .arg(QLatin1String(c.caption));
    }
    return {};
}

QString DefaultSubject(const QString& city, const QString& dateText)
{
    return QStringLiteral("Weather Alert - ") + city + QStringLiteral(" - ") + dateText;
}

Setting SoundSetting(int sound)
{
    static const Setting keys[SoundCount] = {Setting::SoundSevereWeather, Setting::SoundNewWeather,
                                             Setting::SoundDownloadSuccess};
    // Out-of-range numbers are clamped, not refused: -1 maps to the severe-weather sound, and 7
    // maps to the download sound.
    return keys[qBound(0, sound, SoundCount - 1)];
}

QString SoundKey(int sound)
{
    return SettingsTable::Name(SoundSetting(sound));
}

QString DefaultSoundPath(int sound)
{
    return SettingsTable::Default(SoundSetting(sound)).toString();
}

bool WriteEnhancedTrayLines(const QStringList& lines, QString* error)
{
    const QString path = DataFolder() + QStringLiteral("EnhancedTray.ini");
    // The lines are joined with CR LF and get a trailing one, so {"a","b"} becomes "a\r\nb\r\n".
    // An empty list writes an empty file.
    QString text = lines.join(QStringLiteral("\r\n"));
    if (!lines.isEmpty())
        text += QStringLiteral("\r\n");
    if (HtmlText::ReplaceFile(path, text.toUtf8()))
        return true;
    if (error)
        *error = QStringLiteral("Could not write ") + path;
    return false;
}

int ClickActionIndex(const QString& text)
{
    return static_cast<int>(TrayActions::ActionNames().indexOf(text));
}

QStringList FrequencyNames()
{
    QStringList names;
    // Ten five-minute steps from 5 to 50, then the two hour entries: twelve names, so index 10 is
    // "Every Hour".
    for (int minutes = 5; minutes <= 50; minutes += 5)
        names << QStringLiteral("Every %1 Minutes").arg(minutes);
    names << QStringLiteral("Every Hour") << QStringLiteral("Every 2 Hours");
    return names;
}

QStringList PriorityNames()
{
    return {QStringLiteral("Highest"), QStringLiteral("High"), QStringLiteral("Normal"),
            QStringLiteral("Low"), QStringLiteral("Lowest")};
}

} // namespace SettingsModel
