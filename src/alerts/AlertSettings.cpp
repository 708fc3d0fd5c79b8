#include "alerts/AlertSettings.h"

#include "config/AppSettings.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"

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
    s.AlertMail = Settings::Flag(Setting::AlertMail);
    s.SevereOverride = Settings::Flag(Setting::SevereOverride);
    s.RepeatSevere = Settings::Flag(Setting::RepeatSevere);
    s.WeatherPack = AppSettings::WeatherPack();
    return s;
}
