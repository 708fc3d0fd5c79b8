/*
 * Each function returns the full path of one file an update reads or writes, built by appending a
 * fixed relative path straight onto DataFolder(), so that folder must end with a separator;
 * NoAlertsPage alone returns DataPaths::NoAlertsPage() instead.
 */
#include "pages/UpdateFiles.h"

#include "base/AppGlobals.h"
#include "base/DataPaths.h"

namespace UpdateFiles {

QString WeatherDocument()
{
    return DataFolder() + QStringLiteral("Html/weather.xml.tmp");
}
QString ForecastPage()
{
    return DataFolder() + QStringLiteral("Html/forecast.html");
}
QString ConditionsTemplate()
{
    return DataFolder() + QStringLiteral("Html/templates/conditions.html");
}
QString ConditionsPage()
{
    return DataFolder() + QStringLiteral("Html/conditions.html");
}
QString NoAlertsTemplate()
{
    return DataFolder() + QStringLiteral("Html/templates/noalerts.html");
}
QString NoAlertsPage()
{
    // The no-alerts page path comes from DataPaths, unlike its template above, which is built
    // here.
    return DataPaths::NoAlertsPage();
}
QString ErrorPage()
{
    return DataFolder() + QStringLiteral("Html/error.html");
}
QString OfflinePage()
{
    return DataFolder() + QStringLiteral("Html/offline.html");
}

} // namespace UpdateFiles
