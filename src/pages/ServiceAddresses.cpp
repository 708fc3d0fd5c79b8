#include "pages/ServiceAddresses.h"

#include "app/AppGlobals.h"
#include "config/IniFile.h"

namespace {

QString serviceSetting(const QString& key, const QString& def)
{
    IniFile ini(DataFolder() + QStringLiteral("settings.ini"));
    QString value = ini.readString(QStringLiteral("Services"), key, def).trimmed();
    if (value.isEmpty())
        value = def;
    while (value.endsWith(u'/'))
        value.chop(1);
    return value;
}

} // namespace

namespace ServiceAddresses {

QString ForecastServer()
{
    return serviceSetting(QStringLiteral("ForecastServer"), QStringLiteral("https://forecast.weather.gov"));
}

QString AreaImageServer()
{
    return serviceSetting(QStringLiteral("AreaImageServer"), QStringLiteral("https://www.weather.gov"));
}

QString ProductHome()
{
    return serviceSetting(QStringLiteral("ProductHome"), QStringLiteral("https://nimbora.app"));
}

QString DonationPage()
{
    return serviceSetting(QStringLiteral("DonationPage"), QStringLiteral("https://nimbora.app/donate"));
}

QString SupportMail()
{
    IniFile ini(DataFolder() + QStringLiteral("settings.ini"));
    return ini.readString(QStringLiteral("Services"), QStringLiteral("SupportMail"),
                          QStringLiteral("support@nimbora.app"));
}

QString VideoSite()
{
    return serviceSetting(QStringLiteral("VideoSite"), QStringLiteral("https://video.nimbora.app"));
}

QString BrowserReferer()
{
    return QStringLiteral("Nimbora ") + ProductHome() + u'/';
}

} // namespace ServiceAddresses
