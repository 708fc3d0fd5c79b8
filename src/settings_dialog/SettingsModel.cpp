#include "settings_dialog/SettingsModel.h"

#include "alerts/EmailAlert.h"
#include "base/AppGlobals.h"
#include "config/IniFile.h"
#include "config/IniValues.h"
#include "pages/HtmlText.h"
#include "settings_dialog/WeatherPacks.h"
#include "tray/TrayActions.h"

#include <QFile>

namespace SettingsModel {

namespace {

SettingKey flag(const char* section, const char* key, bool def)
{
    return {QLatin1String(section), QLatin1String(key), SettingKey::Bool, def};
}
SettingKey number(const char* section, const char* key, int def)
{
    return {QLatin1String(section), QLatin1String(key), SettingKey::Int, def};
}
SettingKey text(const char* section, const char* key, const QString& def)
{
    return {QLatin1String(section), QLatin1String(key), SettingKey::Text, def};
}
SettingKey colour(const char* section, const char* key, TColor def)
{
    return {QLatin1String(section), QLatin1String(key), SettingKey::Color, QVariant::fromValue(def)};
}

std::vector<SettingKey> BuildKeys()
{
    std::vector<SettingKey> k = {
        // General
        flag("General", "UseMetric", false), flag("WindowState", "StartHidden", false),
        flag("General", "WindowsStart", false), flag("General", "AutoUpdates", true),
        flag("General", "DelayOnStart", false), flag("General", "DisableLoadScreen", false),
        flag("General", "NoAnimation", false), flag("General", "QuickViewOnTop", false),
        text("General", "WeatherPack", QStringLiteral("noaa")),
        // Sounds (Play is shown from memory; the paths' defaults are in the data folder)
        flag("Sounds", "Play", false), flag("Sounds", "RepeatSevere", false)};
    for (int i = 0; i < SoundCount; ++i)
        k.push_back({QStringLiteral("Sounds"), SoundKey(i), SettingKey::Text, DefaultSoundPath(i)});
    const std::vector<SettingKey> rest = {
        // Tray Icon
        flag("TrayIcon", "Transparent", true), flag("TrayIcon", "ShowBorder", false),
        flag("TrayIcon", "ShowSymbol", false), flag("TrayIcon", "ShowFeelsLike", false),
        flag("TrayIcon", "Over100", true), flag("TrayIcon", "NoSymbOver100", true),
        flag("General", "ShowConditionsIcon", true), number("TrayIcon", "OffsetX", 0),
        number("TrayIcon", "OffsetY", 0),
        // Tray Click Settings
        number("TrayIcon", "TTLeftSingleClick", 0), number("TrayIcon", "TTLeftDblClick", 3),
        number("TrayIcon", "CTLeftSingleClick", 5), number("TrayIcon", "CTLeftDblClick", 2),
        // Tray Tool-Tip
        flag("TrayHint", "Barometer", false), flag("TrayHint", "Condition", true),
        flag("TrayHint", "Dewpoint", false), flag("TrayHint", "FeelsLike", true),
        flag("TrayHint", "Humidity", false), flag("TrayHint", "LastDownloaded", false),
        flag("TrayHint", "LastObserved", false), flag("TrayHint", "Location", true),
        flag("TrayHint", "Sunrise", false), flag("TrayHint", "Sunset", false),
        flag("TrayHint", "Temperature", true), flag("TrayHint", "UVIndex", false),
        flag("TrayHint", "Visibility", false), flag("TrayHint", "Wind", false),
        flag("TrayHint", "AbbDescription", false), flag("TrayHint", "NoDescription", false),
        flag("TrayHint", "NoUnits", false),
        // Enhanced Tray
        flag("TrayHint", "EnhTrayToolTip", true), colour("TrayHint", "BackgroundColor", Colors::Window),
        colour("TrayHint", "TextColor", Colors::WindowText), flag("TrayHint", "UseAlpha", false),
        number("TrayHint", "AlphaValue", 96),
        // Weather Alerts
        flag("Alerts", "AlertPower", true), flag("Alerts", "ShowBalloon", true),
        flag("Sounds", "SevereOverride", true), flag("Alerts", "AlertMail", false),
        text("Alerts", "AlertCity", QString()),
        // Email Settings
        number("Email", "Priority", 0), text("Email", "HostName", EmailSettings::DefaultHostName()),
        text("Email", "Port", QStringLiteral("587")),
        text("Email", "UserId", EmailSettings::DefaultAddress()),
        text("Email", "FromAddress", EmailSettings::DefaultAddress()),
        text("Email", "FromName", QStringLiteral("Nimbora Alerts")),
        text("Email", "ToAddress", EmailSettings::DefaultAddress()), text("Email", "EmailSubject", QString()),
        flag("Email", "UseDefSubject", true), flag("Email", "UseHtml", false),
        flag("Email", "Authenticate", true),
        // On Update
        number("AutoUpdate", "Frequency", 0), flag("AutoUpdate", "AutoWeather", true),
        flag("AutoUpdate", "AutoImages", true), flag("OnDownload", "ForceSat", true),
        flag("OnDownload", "NoSmart", true),
        // Wallpaper
        flag("WallPaper", "UseWallPaper", false), flag("WallPaper", "Stretch", true),
        flag("WallPaper", "Tile", false), flag("WallPaper", "BrandIt", true),
        flag("WallPaper", "BrandItWhite", false), flag("WallPaper", "BranditBottom", true),
        // Desktop Desklet
        number("Desklets", "MainDeskletAlphaValue", 139), flag("Desklets", "MainUseAlpha", true),
        flag("Desklets", "UseMainDesklet", false), flag("Desklets", "MainDeskletOnTop", false),
        colour("Desklets", "BackgroundColor", Colors::InactiveCaption),
        colour("Desklets", "TextColor", Colors::Black),
        // Skins
        flag("Skins", "Enabled", true), colour("Skins", "BackgroundColor", Colors::Black),
        colour("Skins", "TextColor", Colors::White)};
    k.insert(k.end(), rest.begin(), rest.end());
    return k;
}

const QString kSubject = QStringLiteral("Email/EmailSubject");
const QString kUseDefault = QStringLiteral("Email/UseDefSubject");
const QString kPack = QStringLiteral("General/WeatherPack");

} // namespace

const std::vector<SettingKey>& Keys()
{
    // The sound defaults depend on the data folder, which tests change between runs.
    thread_local std::vector<SettingKey> keys;
    thread_local QString builtFor;
    if (keys.empty() || builtFor != DataFolder()) {
        keys = BuildKeys();
        builtFor = DataFolder();
    }
    return keys;
}

SettingsValues Read(const IniFile& ini)
{
    SettingsValues values;
    for (const SettingKey& k : Keys()) {
        switch (k.kind) {
        case SettingKey::Bool:
            values.set(k.id(), ini.readBool(k.section, k.key, k.def.toBool()));
            break;
        case SettingKey::Int:
            values.set(k.id(), ini.readInteger(k.section, k.key, k.def.toInt()));
            break;
        case SettingKey::Text:
            values.set(k.id(), ini.readString(k.section, k.key, k.def.toString()));
            break;
        case SettingKey::Color:
            values.set(k.id(), QVariant::fromValue(ReadColor(ini, k.section, k.key, k.def.toUInt())));
            break;
        }
    }
    return values;
}

void Write(IniFile& ini, const SettingsValues& values)
{
    for (const SettingKey& k : Keys()) {
        const QString id = k.id();
        if (id == kSubject && values.flag(kUseDefault))
            continue; // the stored subject stays for when "Use Default" is turned off again
        switch (k.kind) {
        case SettingKey::Bool:
            ini.writeBool(k.section, k.key, values.flag(id));
            break;
        case SettingKey::Int:
            ini.writeInteger(k.section, k.key, values.number(id));
            break;
        case SettingKey::Text:
            ini.writeString(k.section, k.key, values.text(id));
            break;
        case SettingKey::Color:
            WriteColor(ini, k.section, k.key, values.colour(id));
            break;
        }
        if (id == kPack)
            ini.writeString(QStringLiteral("General"), QStringLiteral("WeatherPackExt"),
                            WeatherPacks::IconExtension(values.text(id)));
    }
}

QString Problem(const SettingsValues& values)
{
    const struct
    {
        const char* id;
        const char* caption;
    } checked[] = {{"Email/HostName", "SMTP host:"},
                   {"Email/UserId", "UserId"},
                   {"Email/FromAddress", "From Address:"},
                   {"Email/ToAddress", "Recipients (semicolon separated):"}};
    for (const auto& c : checked) {
        const QString value = values.text(QLatin1String(c.id));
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

QString SoundKey(int sound)
{
    static const char* const keys[SoundCount] = {"SevereWeather", "NewWeather", "DownloadSuccess"};
    return QLatin1String(keys[qBound(0, sound, SoundCount - 1)]);
}

QString DefaultSoundPath(int sound)
{
    static const char* const files[SoundCount] = {"Sounds/RedAlert.wav", "Sounds/Dzing.wav",
                                                  "Sounds/Camera.wav"};
    return DataFolder() + QLatin1String(files[qBound(0, sound, SoundCount - 1)]);
}

bool WriteEnhancedTrayLines(const QStringList& lines, QString* error)
{
    const QString path = DataFolder() + QStringLiteral("EnhancedTray.ini");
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
