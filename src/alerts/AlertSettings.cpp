#include "alerts/AlertSettings.h"

#include "config/AppSettings.h"
#include "config/Options.h"
#include "config/Settings.h"

AlertSettings AlertSettings::Read()
{
    AlertSettings s;
    // Loaded with the options at start and after the settings dialog.
    s.AlertPower = Options.AlertPower;
    s.ShowBalloon = ::ShowBalloon;
    s.PlaySounds = ::PlaySounds;
    s.SevereWeatherSound = ::SevereWeatherSound;
    s.ShowConditionsIcon = Options.ShowConditionsIcon;
    // Read at the moment of use.
    s.AlertMail = ReadSettingBool(QStringLiteral("Alerts"), QStringLiteral("AlertMail"), false);
    s.SevereOverride = ReadSettingBool(QStringLiteral("Sounds"), QStringLiteral("SevereOverride"), false);
    s.RepeatSevere = ReadSettingBool(QStringLiteral("Sounds"), QStringLiteral("RepeatSevere"), false);
    s.WeatherPack = AppSettings::WeatherPack();
    return s;
}
