/*
 * Tests the lookup of service base addresses. Each known key has an https default. A value stored
 * in the services section of settings.ini replaces the default only when it is an http or https
 * address with a host and no query or fragment; surrounding spaces and trailing slashes are
 * removed first. SetAddress applies the same check before writing and reports whether it took the
 * value. ApiContact strips control characters from the stored contact, so the user agent built
 * from it stays on one line.
 */
#include "config/ServiceAddresses.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace ServiceAddresses;

// A fresh data folder holds no settings, so every address is its default.
TEST(ServiceAddresses, DefaultsAreThePublicHostsOverHttps)
{
    TestDataFolder data;
    EXPECT_EQ(Forecast(), QStringLiteral("https://forecast.weather.gov"));
    EXPECT_EQ(SunMoon(), QStringLiteral("https://aa.usno.navy.mil"));
    // Root adds a single trailing slash to a base address.
    EXPECT_EQ(Root(Forecast()), QStringLiteral("https://forecast.weather.gov/"));
    for (const QString& key : Keys()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(DefaultAddress(key).startsWith(QLatin1String("https://")));
        // The defaults are already in normalised form.
        EXPECT_EQ(Normalise(DefaultAddress(key)), DefaultAddress(key));
        // With nothing stored, Address returns the caller's fallback, not the key's default.
        EXPECT_EQ(Address(key, QStringLiteral("fallback")), QStringLiteral("fallback"));
    }
    EXPECT_EQ(Keys().size(), 13);
    EXPECT_EQ(WeatherApi(), QStringLiteral("https://api.weather.gov"));
}

TEST(ServiceAddresses, StoredValuesAreNormalisedOrIgnored)
{
    struct Case
    {
        QString stored;
        QString read; // empty: the default
    };
    // Accepted values are http or https with a host, plus an optional port or path, and the
    // scheme's case is kept. Empty text, a missing scheme, other schemes, a query, a fragment, or
    // a missing host all fall back to the default.
    const QList<Case> cases = {
        {QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("http://127.0.0.1:8080")},
        {QStringLiteral("  http://127.0.0.1:8080//  "), QStringLiteral("http://127.0.0.1:8080")},
        {QStringLiteral("https://mirror.example.org/nws/"), QStringLiteral("https://mirror.example.org/nws")},
        {QStringLiteral("HTTP://Example.org"), QStringLiteral("HTTP://Example.org")},
        {QString(), QString()},
        {QStringLiteral("forecast.weather.gov"), QString()},
        {QStringLiteral("ftp://forecast.weather.gov"), QString()},
        {QStringLiteral("file:///etc"), QString()},
        {QStringLiteral("http://host/?q=1"), QString()},
        {QStringLiteral("http://host/#frag"), QString()},
        {QStringLiteral("http://"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // A new folder for each case, so one stored value never carries into the next case.
        TestDataFolder data;
        data.writeFile(QStringLiteral("settings.ini"),
                       ("[services]\r\nforecast=" + c.stored + "\r\n").toUtf8());
        EXPECT_EQ(Forecast(), c.read.isEmpty() ? DefaultAddress(QLatin1String(kForecast)) : c.read);
        // Only forecast is stored, so the other key keeps its default.
        EXPECT_EQ(SunMoon(), DefaultAddress(QLatin1String(kSunMoon)));
    }
}

TEST(ServiceAddresses, SetAddressWritesTheServicesSection)
{
    TestDataFolder data;
    data.writeFile(QStringLiteral("settings.ini"), "[General]\r\nCity=Austin\r\n");
    // The trailing slash is removed before saving. The invalid value is refused and leaves
    // forecast at its default.
    EXPECT_TRUE(SetAddress(QLatin1String(kSunMoon), QStringLiteral("http://127.0.0.1:5000/")));
    EXPECT_FALSE(SetAddress(QLatin1String(kForecast), QStringLiteral("not an address")));
    EXPECT_EQ(SunMoon(), QStringLiteral("http://127.0.0.1:5000"));
    EXPECT_EQ(Forecast(), QStringLiteral("https://forecast.weather.gov"));
    const QString text = QString::fromUtf8(data.readFile(QStringLiteral("settings.ini")));
    EXPECT_TRUE(text.contains(QStringLiteral("City=Austin")));
    // The section is written with its own spelling, Services, and the existing General section is
    // kept.
    EXPECT_TRUE(text.contains(QStringLiteral("[Services]")));
    EXPECT_TRUE(text.contains(QStringLiteral("SunMoon=http://127.0.0.1:5000")));
}

TEST(ServiceAddresses, ApiContactCannotAddHeaderLines)
{
    TestDataFolder data;
    // With nothing stored, the user agent ends with the default contact in parentheses.
    EXPECT_TRUE(ApiUserAgent().endsWith(QStringLiteral("(support@nimbora.app)")));
    const struct
    {
        const char* stored;
        const char* contact;
    } cases[] = {
        {"me@example.org", "me@example.org"},
        {"me@\x01"
         "example.org\x7f",
         "me@example.org"},
        {"  https://example.org/contact  ", "https://example.org/contact"},
        {"\t\x02", "support@nimbora.app"},
    };
    for (const auto& c : cases) {
        // Written raw, as an edited file would hold it.
        data.writeFile(QStringLiteral("settings.ini"),
                       QByteArray("[Services]\r\nApiContact=") + c.stored + "\r\n");
        EXPECT_EQ(ApiContact(), QLatin1String(c.contact)) << c.stored;
        // Whatever is stored, no line break reaches the header text.
        EXPECT_FALSE(ApiUserAgent().contains(u'\n'));
    }
}
