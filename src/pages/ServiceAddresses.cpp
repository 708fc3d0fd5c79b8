/*
 * Resolves the outside-service addresses the pages use. Some functions forward to the shared
 * accessors of config/ServiceAddresses.h. The others read the [Services] section of settings.ini
 * on every call.
 */
#include "pages/ServiceAddresses.h"

#include "app/AppGlobals.h"
#include "config/IniFile.h"
#include "config/ServiceAddresses.h"

namespace {

// Reads the key afresh on each call and trims it. A blank value falls back to def, and every
// trailing slash is dropped, so " host// " becomes "host".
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

// The hosts shared with the rest of the program come from config/ServiceAddresses.h (one key each).
QString ForecastServer()
{
    return Forecast();
}

QString AreaImageServer()
{
    return AreaImages();
}

QString ProductHome()
{
    return WebSite();
}

QString DonationPage()
{
    return serviceSetting(QStringLiteral("DonationPage"), QStringLiteral("https://nimbora.app/donate"));
}

QString SupportMail()
{
    // The support address is returned as stored, without the trimming and slash handling of
    // serviceSetting.
    IniFile ini(DataFolder() + QStringLiteral("settings.ini"));
    return ini.readString(QStringLiteral("Services"), QStringLiteral("SupportMail"),
                          QStringLiteral("support@nimbora.app"));
}

QString VideoSite()
{
    return Video();
}

QString BrowserReferer()
{
    // The result is the product name, a space, ProductHome() and one "/".
    return QStringLiteral("Nimbora ") + ProductHome() + u'/';
}

} // namespace ServiceAddresses
