#pragma once

#include <QString>

// The last update produced no readable document (the pages then keep the error page).
extern bool UpdateFailed;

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
