#pragma once

#include <QString>

// The settings the alert check reads: the loaded options (Options and the globals beside it) and
// the keys read from settings.ini at the moment of use.
struct AlertSettings
{
    bool AlertPower = true;         // Alerts / AlertPower
    bool ShowBalloon = true;        // Alerts / ShowBalloon
    bool AlertMail = false;         // Alerts / AlertMail
    bool PlaySounds = false;        // Sounds / Play
    bool SevereOverride = false;    // Sounds / SevereOverride
    bool RepeatSevere = false;      // Sounds / RepeatSevere
    QString SevereWeatherSound;     // Sounds / SevereWeather
    bool ShowConditionsIcon = true; // General / ShowConditionsIcon
    QString WeatherPack;            // General / WeatherPack

    static AlertSettings Read();
};
