#include "pages/CurrentPages.h"

#include "alerts/AlertProcessor.h"
#include "config/CityList.h"
#include "config/Settings.h"
#include "weather/NOAAWeather.h"
#include "weather/UpdateCycle.h"

AlertBanner CurrentAlertBanner()
{
    const AlertProcessor& alerts = AlertProcessor::Instance();
    return {alerts.AlertFilePath, alerts.PreviousAlertText, alerts.AlertUnseen};
}

TemplateValues CurrentTemplateValues()
{
    TemplateValues values;
    values.weather = &WeatherRecord();
    values.colours = SkinColours();
    const QString pack =
        ReadSettingString(QStringLiteral("General"), QStringLiteral("WeatherPack"), QStringLiteral("noaa"));
    values.iconPath = TemplateFiller::ConditionIconPath(pack, WeatherRecord().IconName);
    values.site = CurrentCity.Site;
    values.alert = CurrentAlertBanner();
    return values;
}

bool FillTemplate(const QString& templatePath, const QString& outputPath)
{
    return FillTemplate(templatePath, outputPath, CurrentTemplateValues());
}

void RefreshConditionsPage()
{
    if (!UpdateFailed)
        FillTemplate(UpdateFiles::ConditionsTemplate(), UpdateFiles::ConditionsPage());
}

void RefillTemplatePages()
{
    const TemplateValues values = CurrentTemplateValues();
    FillTemplate(UpdateFiles::ConditionsTemplate(), UpdateFiles::ConditionsPage(), values);
    FillTemplate(UpdateFiles::NoAlertsTemplate(), UpdateFiles::NoAlertsPage(), values);
}
