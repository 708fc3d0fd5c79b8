#include "alerts/AlertSettings.h"

#include "app/AppGlobals.h"
#include "config/IniFile.h"

QString AlertSettings::SettingsPath()
{
    return DataFolder() + QStringLiteral("settings.ini");
}

AlertSettings AlertSettings::Read()
{
    const IniFile ini(SettingsPath());
    AlertSettings s;
    s.AlertPower = ini.readBool(QStringLiteral("Alerts"), QStringLiteral("AlertPower"), true);
    s.ShowBalloon = ini.readBool(QStringLiteral("Alerts"), QStringLiteral("ShowBalloon"), true);
    s.AlertMail = ini.readBool(QStringLiteral("Alerts"), QStringLiteral("AlertMail"), false);
    s.PlaySounds = ini.readBool(QStringLiteral("Sounds"), QStringLiteral("Play"), false);
    s.SevereOverride = ini.readBool(QStringLiteral("Sounds"), QStringLiteral("SevereOverride"), false);
    s.RepeatSevere = ini.readBool(QStringLiteral("Sounds"), QStringLiteral("RepeatSevere"), false);
    s.SevereWeatherSound = ini.readString(QStringLiteral("Sounds"), QStringLiteral("SevereWeather"),
                                          DataFolder() + QStringLiteral("Sounds/RedAlert.wav"));
    s.ShowConditionsIcon =
        ini.readBool(QStringLiteral("General"), QStringLiteral("ShowConditionsIcon"), true);
    s.WeatherPack =
        ini.readString(QStringLiteral("General"), QStringLiteral("WeatherPack"), QStringLiteral("noaa"));
    return s;
}
