#pragma once

#include <QString>

// The settings the alert check reads, taken from settings.ini at the moment of each processing
// so that a change in the settings dialog applies to the next update.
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
    // settings.ini in the data folder.
    static QString SettingsPath();
};
