#pragma once

#include <QString>

struct TNOAAWeather;

// The rules that turn the weather record into the temperature icon's text and its tooltip.
// Pure functions: the tray timer calls them once a second and only hands on what changed.
namespace TrayText {

// The degree sign as the icon and the popup show it.
inline constexpr QChar DegreeSign = QChar(0x00B0);

// Settings that shape the icon text (TrayIcon section).
struct TemperatureOptions
{
    bool showFeelsLike = false;
    bool showSymbol = false;
    bool over100 = true;
    bool noSymbOver100 = true;
};

// What the settings dialog contributes while it is open: its "Show Feels Like Temperature"
// box counts at once, and "Test 102° Temp." forces the value (that box counts even when closed).
struct SettingsDialogState
{
    bool open = false;
    bool feelsLikeTicked = false;
    bool test102Ticked = false;
};

// Which tooltip lines appear and how they are labelled (TrayHint section).
struct HintOptions
{
    bool location = true;
    bool condition = true;
    bool temperature = true;
    bool feelsLike = true;
    bool wind = false;
    bool dewpoint = false;
    bool barometer = false;
    bool humidity = false;
    bool visibility = false;
    bool uvIndex = false;
    bool sunrise = false;
    bool sunset = false;
    bool lastObserved = false;
    bool lastDownloaded = false;
    bool abbDescription = false; // short labels; wins over noDescription
    bool noDescription = false;  // no labels
};

// The value the icon shows ("n/a" when there is none), with the over-100 and degree-sign rules.
QString TemperatureText(const TNOAAWeather& weather, const TemperatureOptions& options,
                        const SettingsDialogState& dialog);

// Tooltip lines separated by a lone carriage return, trailing ones removed. lastCityName is the
// city of the last update that received a document; it survives the reset of the record.
QString ToolTipText(const TNOAAWeather& weather, const QString& lastCityName, const HintOptions& options);

// The tooltip shown while no update of this run has received weather.
QString NoWeatherToolTip();

} // namespace TrayText
