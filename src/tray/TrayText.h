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

// What the icon shows without a value: two narrow characters that fit the icon at every size and
// pixel ratio (the three of "n/a" were cut at both ends).
QString NoValueText();

// The value the icon shows (NoValueText when there is none), with the over-100 and degree-sign
// rules.
QString TemperatureText(const TNOAAWeather& weather, const TemperatureOptions& options,
                        const SettingsDialogState& dialog);

// Tooltip lines separated by a lone carriage return, trailing ones removed. lastCityName is the
// city of the last update that received a document; it survives the reset of the record.
QString ToolTipText(const TNOAAWeather& weather, const QString& lastCityName, const HintOptions& options);

// The tooltip shown while no update of this run has received weather.
QString NoWeatherToolTip();

// Why the record holds no weather, as far as the program can tell.
enum class NoWeatherReason
{
    NotYetUpdated,
    Updating,
    Offline,
    UpdateFailed,
};

// True when the record holds weather to show (a temperature or a condition).
bool HasWeather(const TNOAAWeather& weather);

// The reason from the program's state: a running update first, then a machine known to be
// offline, then the last update's failure.
NoWeatherReason ReasonFor(bool updating, bool offline, bool lastUpdateFailed);

// "Denver, CO: no weather yet (offline)": which city and why, for the tooltip, the popup and the
// desklet while the record holds no weather. Without a city: "No city chosen: ...".
QString NoWeatherText(const QString& city, NoWeatherReason reason);
// The reason alone: "offline", "update failed", "updating", "not yet updated".
QString ReasonText(NoWeatherReason reason);

} // namespace TrayText
