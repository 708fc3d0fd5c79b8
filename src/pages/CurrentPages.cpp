/*
 * Gathers the running program's weather record, skin colours, icon pack, office site and age texts
 * into one set of template values, and refills the conditions and no-alerts pages from a single
 * such snapshot.
 */
#include "pages/CurrentPages.h"

#include "config/AppSettings.h"
#include "config/CityList.h"
#include "config/Settings.h"
#include "pages/UpdateFiles.h"
#include "weather/NOAAWeather.h"
#include "weather/Staleness.h"

TemplateValues CurrentTemplateValues(const AlertBanner& alert)
{
    TemplateValues values;
    values.weather = &WeatherRecord();
    values.colours = SkinColours();
    const QString pack = AppSettings::WeatherPack();
    values.iconPath = TemplateFiller::ConditionIconPath(pack, WeatherRecord().IconName);
    values.site = CurrentCity.Site;
    // One clock reading serves both age texts, so they agree with each other.
    const QDateTime now = QDateTime::currentDateTime();
    values.age = Staleness::PageAgeLine(Staleness::Current(WeatherRecord()), now);
    values.observed = Staleness::ObservedText(WeatherRecord().ObservationTime, now);
    values.alert = alert;
    return values;
}

void RefillTemplatePages(const AlertBanner& alert)
{
    // Built once, so both pages are filled from the same values.
    const TemplateValues values = CurrentTemplateValues(alert);
    FillTemplate(UpdateFiles::ConditionsTemplate(), UpdateFiles::ConditionsPage(), values);
    FillTemplate(UpdateFiles::NoAlertsTemplate(), UpdateFiles::NoAlertsPage(), values);
}
