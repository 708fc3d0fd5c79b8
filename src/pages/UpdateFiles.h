#pragma once

#include <QString>

// Files of one update, below the data folder.
namespace UpdateFiles {
QString WeatherDocument(); // Html/weather.xml.tmp
QString ForecastPage();    // Html/forecast.html
QString ConditionsTemplate();
QString ConditionsPage();
QString NoAlertsTemplate();
QString NoAlertsPage();
QString ErrorPage();
// Shown instead of the error page when the forecast service could not be reached at all.
QString OfflinePage();
} // namespace UpdateFiles
