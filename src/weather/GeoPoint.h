#pragma once

#include <optional>
#include <QString>

// A place on the globe in degrees, north and east positive.
struct GeoPoint
{
    double latitude = 0;
    double longitude = 0;

    // The place a city's forecast address names ("...MapClick.php?lat=39.53&lon=-104.91", or the
    // search form's textField1/textField2). Nothing when it names none or the values are not
    // numbers within -90..90 and -180..180.
    static std::optional<GeoPoint> FromForecastUrl(const QString& url);
    // The place in a "LAT,LON" text; nothing when malformed or out of range.
    static std::optional<GeoPoint> FromText(const QString& latitude, const QString& longitude);

    // The coordinates as the weather service's API wants them: at most four decimals (it
    // redirects more precise requests), no trailing zeros, "LAT,LON".
    QString apiText() const;
    static QString DegreesText(double degrees);
};
