/*
 * Turns coordinate texts and forecast addresses into a GeoPoint and formats degrees for the API.
 * Every parse either gives a point within -90..90 and -180..180 or nothing.
 */
#include "weather/GeoPoint.h"

#include <cmath>
#include <QUrl>
#include <QUrlQuery>

std::optional<GeoPoint> GeoPoint::FromText(const QString& latitude, const QString& longitude)
{
    bool latOk = false, lonOk = false;
    const double lat = latitude.trimmed().toDouble(&latOk);
    const double lon = longitude.trimmed().toDouble(&lonOk);
    // The finite check must come first: for NaN, fabs(lat) > 90 is false, so the range test alone
    // would let it through.
    if (!latOk || !lonOk || !std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 ||
        std::fabs(lon) > 180)
        return std::nullopt;
    return GeoPoint{lat, lon};
}

std::optional<GeoPoint> GeoPoint::FromForecastUrl(const QString& url)
{
    const QUrlQuery query(QUrl(url).query());
    // The lat/lon pair wins. The textField pair is tried only when lat or lon is missing or empty.
    // Once both values of a pair are present, FromText's result is returned even when it is
    // nothing, and the other pair is not tried.
    for (const auto& [latKey, lonKey] : {std::pair{"lat", "lon"}, std::pair{"textField1", "textField2"}}) {
        const QString lat = query.queryItemValue(QLatin1String(latKey), QUrl::FullyDecoded);
        const QString lon = query.queryItemValue(QLatin1String(lonKey), QUrl::FullyDecoded);
        if (!lat.isEmpty() && !lon.isEmpty())
            return FromText(lat, lon);
    }
    return std::nullopt;
}

QString GeoPoint::DegreesText(double degrees)
{
    // Examples: -104.91 gives "-104.9100", then "-104.91". 35.0 gives "35.0000", then "35.", then
    // "35". -0.00001 gives "-0.0000", then "-0", which becomes "0".
    QString text = QString::number(degrees, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString GeoPoint::apiText() const
{
    return DegreesText(latitude) + u',' + DegreesText(longitude);
}
