#pragma once

#include "pages/SkinColours.h"
#include "weather/NOAAWeather.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the extended forecast page shows besides the periods.
struct ForecastPageInput
{
    QString cityName;
    QString observedAt;
    QString moreInfoUrl;
    QString weatherPack = QStringLiteral("noaa"); // icon folder under Html/images/conditions/
    QString weatherPackExt = QStringLiteral(".png");
    PageColours colours;
    // Domain name of the forecast service, named in the footer's link text.
    QString serviceDomain = QStringLiteral("forecast.weather.gov");
};

// The extended forecast page: one HTML 4.01 table with a header, one row per forecast period and
// a footer linking to the service's own page. Period texts and record values are escaped.
namespace ForecastPage {

// The page's lines, without line ends.
QStringList Lines(const ForecastPeriods& periods, const ForecastPageInput& input);
// The page as written: CR LF line ends, ISO-8859-1 as the page declares (other characters as
// numeric character references).
QByteArray Bytes(const ForecastPeriods& periods, const ForecastPageInput& input);
// Writes the page, replacing the file only when the whole page was written.
bool Write(const QString& path, const ForecastPeriods& periods, const ForecastPageInput& input);

} // namespace ForecastPage
