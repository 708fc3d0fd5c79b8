#pragma once

#include <QString>
#include <QStringList>

// Base addresses of the outside services, kept in section [Services] of settings.ini so that
// tests and the demo can point them at a local server. A value is "scheme://host[:port]" with no
// trailing slash; paths are added by the callers. A missing, empty or malformed value gives the
// public default. Read at the moment of use, so a changed file takes effect on the next request.
//
// A stored city's own forecast address keeps its own host; these only build new addresses.
namespace ServiceAddresses {

// Keys of section [Services].
inline constexpr const char* kSection = "Services";
inline constexpr const char* kForecast = "Forecast";
inline constexpr const char* kSunMoon = "SunMoon";
inline constexpr const char* kAreaImages = "AreaImages";
inline constexpr const char* kNationalMap = "NationalMap";
inline constexpr const char* kRadarImages = "RadarImages";
inline constexpr const char* kSatelliteImages = "SatelliteImages";
inline constexpr const char* kTropicalImages = "TropicalImages";
inline constexpr const char* kSatellite = "Satellite";
inline constexpr const char* kWebSite = "WebSite";
inline constexpr const char* kVideo = "Video";
inline constexpr const char* kUpdates = "Updates";
inline constexpr const char* kRadar = "Radar";
inline constexpr const char* kWeatherApi = "WeatherApi";

// The forecast service: DWML documents, the meteogram and graphical pages, the home page that
// the location search drives, the browser's start page and the Referer of every GET.
QString Forecast();
// The naval observatory's sunrise/sunset form service.
QString SunMoon();
// The area forecast image endpoint (/FXC/make_img.php).
QString AreaImages();
// The prediction centre's national map image (/noaa/noaa.gif), the default radar of a city.
QString NationalMap();
// Picture servers of the image catalogue and the default "My Images" list: the weather
// service's radar loops, the satellite service's image store and the hurricane centre.
QString RadarImages();
QString SatelliteImages();
QString TropicalImages();
// The satellite service's web site (the "NOAA Satellite Server" link).
QString Satellite();
// The product's web site (About box, mails, plug-in downloads, browser start page).
QString WebSite();
// The video-sharing site of the browser page's login button.
QString Video();
// The server holding the update information file.
QString Updates();
// The radar service whose national loop the Current Radar page shows.
QString Radar();

// The weather service's JSON API (points, gridpoint forecasts, observations, active alerts).
QString WeatherApi();

// The contact the JSON API asks every client to name in its User-Agent ([Services] ApiContact,
// default the support mail address), with line breaks and other control characters removed so
// that it cannot add header lines.
QString ApiContact();
// The User-Agent of requests to the JSON API: the product user agent and the contact in brackets.
QString ApiUserAgent();

// Where the forecast comes from ([Services] ForecastSource): "dwml" (default: the point forecast
// document, the JSON API only when that fails) or "api" (the JSON API first).
bool PreferForecastApi();

// Where sunrise and sunset come from ([Services] SunSource): the observatory's JSON service
// (default), its old form service ("form", for a server that still speaks it) or only the local
// computation ("computed").
enum class SunSource
{
    Service,
    Form,
    Computed,
};
SunSource SunTimesSource();

// The product's donation page (a full address) and support mail address, kept beside the hosts.
QString DonationPage();
QString SupportMail();
// The referer text the browser page navigates with: product name, a space, the web site's root.
QString BrowserReferer();

// The address stored under `key`, or `fallback` when it is missing or malformed.
QString Address(const QString& key, const QString& fallback);
// The public default of a key; empty for an unknown key.
QString DefaultAddress(const QString& key);
// Every key with its default, in the order above.
QStringList Keys();
// Stores an address (normalised) in settings.ini; false when it is malformed or not written.
bool SetAddress(const QString& key, const QString& address);
// "scheme://host[:port]" from a user-given text: trimmed, trailing slashes dropped. Empty when
// the text is not an absolute http or https address with a host and without query or fragment.
// A path prefix is kept (a test server may serve the service below a folder).
QString Normalise(const QString& address);
// The root URL of a base address: the address followed by "/".
QString Root(const QString& baseAddress);

} // namespace ServiceAddresses
