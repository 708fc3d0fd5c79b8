/*
 * Resolves the base addresses of the outside services from section [Services] of settings.ini,
 * with a built-in table of public defaults as the fallback. Every getter goes through Lookup, then
 * Address, then ReadSettingString, so each call reads the file anew. Normalise is the one gate for
 * both reading and storing, so a stored value that fails it counts as missing. The same section
 * also holds the API contact, the forecast and sun-time source choices, the donation page and the
 * support mail, each read with its own default.
 */
#include "config/ServiceAddresses.h"

#include "base/AppGlobals.h"
#include "config/Settings.h"

#include <QUrl>

namespace ServiceAddresses {

namespace {

struct Service
{
    const char* key;
    const char* address;
};

// The public hosts, all over https. The forecast service answers plain http only with a
// redirect, which a GET does not follow, so http defaults would fail.
constexpr Service kDefaults[] = {
    {kForecast, "https://forecast.weather.gov"},
    {kSunMoon, "https://aa.usno.navy.mil"},
    {kAreaImages, "https://www.weather.gov"},
    {kNationalMap, "https://www.wpc.ncep.noaa.gov"},
    {kRadarImages, "https://radar.weather.gov"},
    {kSatelliteImages, "https://cdn.star.nesdis.noaa.gov"},
    {kTropicalImages, "https://www.nhc.noaa.gov"},
    {kSatellite, "https://www.star.nesdis.noaa.gov"},
    {kWebSite, "https://nimbora.app"},
    {kVideo, "https://video.nimbora.app"},
    {kUpdates, "https://nimbora.app"},
    {kRadar, "https://radar.weather.gov"},
    {kWeatherApi, "https://api.weather.gov"},
};

} // namespace

QString Normalise(const QString& address)
{
    QString text = address.trimmed();
    while (text.endsWith(u'/'))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return QString();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QString();
    return text;
}

QString Root(const QString& baseAddress)
{
    return baseAddress + u'/';
}

QString DefaultAddress(const QString& key)
{
    // A linear, case-insensitive search, so "forecast" finds kForecast. DonationPage is not in the
    // table and gives empty.
    for (const Service& s : kDefaults)
        if (key.compare(QLatin1String(s.key), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.address);
    return QString();
}

QStringList Keys()
{
    QStringList keys;
    for (const Service& s : kDefaults)
        keys.append(QLatin1String(s.key));
    return keys;
}

QString Address(const QString& key, const QString& fallback)
{
    // The stored value is normalised on every read, so a hand-edited value that Normalise rejects
    // counts as missing. The fallback itself is returned unchecked.
    const QString stored = Normalise(ReadSettingString(QLatin1String(kSection), key, QString()));
    return stored.isEmpty() ? fallback : stored;
}

bool SetAddress(const QString& key, const QString& address)
{
    const QString normalised = Normalise(address);
    if (normalised.isEmpty())
        return false;
    return WriteSettingString(QLatin1String(kSection), key, normalised);
}

static QString Lookup(const char* key)
{
    return Address(QLatin1String(key), DefaultAddress(QLatin1String(key)));
}

QString Forecast()
{
    return Lookup(kForecast);
}
QString SunMoon()
{
    return Lookup(kSunMoon);
}
QString AreaImages()
{
    return Lookup(kAreaImages);
}
QString NationalMap()
{
    return Lookup(kNationalMap);
}
QString RadarImages()
{
    return Lookup(kRadarImages);
}
QString SatelliteImages()
{
    return Lookup(kSatelliteImages);
}
QString TropicalImages()
{
    return Lookup(kTropicalImages);
}
QString Satellite()
{
    return Lookup(kSatellite);
}
QString Radar()
{
    return Lookup(kRadar);
}
QString WebSite()
{
    return Lookup(kWebSite);
}
QString Video()
{
    return Lookup(kVideo);
}
QString Updates()
{
    return Lookup(kUpdates);
}

QString WeatherApi()
{
    return Lookup(kWeatherApi);
}

QString ApiContact()
{
    QString contact = ReadSettingString(QLatin1String(kSection), QStringLiteral("ApiContact"), QString());
    // Control characters such as CR and LF go first, then simplified() collapses and trims
    // whitespace, so "a\r\nb" ends as "ab" and "  a   b " as "a b".
    contact.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    contact = contact.simplified();
    return contact.isEmpty() ? SupportMail().simplified() : contact;
}

QString ApiUserAgent()
{
    return QStringLiteral("Nimbora Web Service Client %1 (%2)").arg(VersionText(), ApiContact());
}

bool PreferForecastApi()
{
    // Only "api" after trimming, in any case, selects the API. The default "dwml", an empty value
    // and any other text give false.
    return ReadSettingString(QLatin1String(kSection), QStringLiteral("ForecastSource"),
                             QStringLiteral("dwml"))
               .trimmed()
               .compare(QLatin1String("api"), Qt::CaseInsensitive) == 0;
}

SunSource SunTimesSource()
{
    // Trimmed and lower-cased, so " Form " picks Form; any unknown text, like the missing default,
    // gives Service.
    const QString value = ReadSettingString(QLatin1String(kSection), QStringLiteral("SunSource"), QString())
                              .trimmed()
                              .toLower();
    if (value == QLatin1String("form"))
        return SunSource::Form;
    if (value == QLatin1String("computed"))
        return SunSource::Computed;
    return SunSource::Service;
}

QString DonationPage()
{
    // Goes through Address, so the stored page must pass Normalise: a path is kept, but a query or
    // fragment makes it fall back to the default.
    return Address(QStringLiteral("DonationPage"), QStringLiteral("https://nimbora.app/donate"));
}

QString SupportMail()
{
    return ReadSettingString(QLatin1String(kSection), QStringLiteral("SupportMail"),
                             QStringLiteral("support@nimbora.app"));
}

QString BrowserReferer()
{
    return QStringLiteral("Nimbora ") + Root(WebSite());
}

} // namespace ServiceAddresses
