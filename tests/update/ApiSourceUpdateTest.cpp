// The update with the weather service's JSON API as its forecast source, against a loopback
// service that serves the API's real replies: when the forecast document is gone, when the
// setting asks for the API, the cached point, and when both sources fail.
#include "UpdateTestState.h"

#include "base/AppGlobals.h"
#include "base/ErrorLog.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "support/LoopbackHttpServer.h"
#include "support/StatusLineRecorder.h"
#include "support/TestDataFolder.h"
#include "update/WeatherSession.h"
#include "weather/Http.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

// Runs the weather update end to end against a loopback HTTP server where the forecast document
// answers 404 and only the weather service's JSON API works. It then checks the status line, the
// requests made, the weather record, the written pages, the alert hook and the error log. SetUp
// gives each test settings that point every service at the loopback base URL, a one-city forecast
// list, and routes that answer the API paths from recorded replies. TearDown resets the shared
// update cycle singleton. The PrintTo overload makes gtest show QString values as quoted text in
// failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The API paths a first update with no cached point should request, in this order; the tests
// compare request lists against them.
const char* kPoint = "/points/36.091,-78.902";
const char* kStations = "/gridpoints/RAH/63,70/stations";
const char* kForecast = "/gridpoints/RAH/63,70/forecast";
const char* kObservation = "/stations/KCMH/observations/latest";
const char* kAlerts = "/alerts/active";

class ApiSourceUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before any file or route is set up if the server could not bind.
        ASSERT_TRUE(server.isListening());
        CopyInstalledPageTemplates(data);
        writeSettings();
        // The single city's CityCode is the loopback document URL, so the update asks for that
        // document first and turns to the API only when it fails.
        data.writeFile("weatherdata.ini",
                       QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\n"
                                      "City=Durham, NC\r\nCityCode=%1\r\nSite=RAH\r\nSunCity=Durham, NC\r\n")
                           .arg(server.url("/MapClick.php?lat=36.091&lon=-78.902"))
                           .toUtf8());
        // The forecast document is gone; the API answers with its real replies.
        server.route("/MapClick.php", LoopbackResponse::error(404, "Not Found"));
        const auto json = [](const char* file) {
            return LoopbackResponse::file(FixturePath(QStringLiteral("nws-api/") + QLatin1String(file)),
                                          "application/geo+json");
        };
        server.route(kPoint, json("durham-nc-36.091,-78.902-points-2026-09-24.json"));
        server.route(kStations, json("columbus-oh-area-gridpoints-stations-2023.json"));
        server.route(kForecast, json("anaheim-ca-sgx-38,66-forecast-us-2026-07-02.json"));
        server.route(kObservation, json("roxboro-nc-ktdf-observations-latest-2026-09-24.json"));
        server.route(kAlerts, json("phoenix-az-alerts-active-point-33.25,-112.30-2024-07-18.json"));
        // Every unrouted path gets a 404, including the sun service, so the sun times must come
        // from computation.
        server.setFallback(LoopbackResponse::error(404));

        PrepareUpdateState(data, cycle);
        // Replaces alert processing with a recorder; each entry is the alert text, then " @" and
        // the city, which the tests match with endsWith.
        cycle.hooks().processAlert = [this](const QByteArray& text, TNOAAWeather&, const QString& city) {
            hazardTexts << QString::fromUtf8(text) + " @" + city;
        };
    }

    void TearDown() override { ResetUpdateState(cycle); }

    void writeSettings(const QString& extra = QString())
    {
        // The multi-argument arg puts the base URL into every %1 and appends extra raw after the
        // [Services] keys, so extra can add keys to that section or open new sections.
        data.writeFile("settings.ini",
                       QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nWeatherApi=%1\r\n"
                                      "ApiContact=weather@example.org\r\n%2")
                           .arg(server.baseUrl(), extra)
                           .toUtf8());
    }

    void update()
    {
        // Reloads the city list from disk on every call, so files rewritten between two updates
        // take effect.
        CityList::LoadCityList();
        cycle.runWeatherUpdate();
    }

    QString log() const { return QString::fromUtf8(data.readFile("error.log")); }

    // Keeps requests in arrival order but drops the document and the sun service, so only API
    // traffic remains; a first update yields the five paths above.
    QStringList apiPaths() const
    {
        QStringList paths;
        for (const LoopbackRequest& r : server.requests())
            if (!r.path.startsWith("/MapClick") && !r.path.startsWith("/api/rstt"))
                paths << r.path;
        return paths;
    }

    TestDataFolder data;
    LoopbackHttpServer server;
    StatusLineRecorder status;
    // A reference to the process-wide singleton, so state left by one test reaches the next unless
    // TearDown resets it.
    UpdateCycle& cycle = UpdateCycle::Instance();
    QStringList hazardTexts;
};

} // namespace

TEST_F(ApiSourceUpdateTest, DocumentGoneTheApiFillsRecordPagesAndAlerts)
{
    update();

    EXPECT_FALSE(WeatherSession::Instance().lastUpdateFailed());
    EXPECT_EQ(status.last(), "Weather update successful (weather service API)..");
    // The point comes first because it names the forecast grid and the observation station that
    // the later requests use.
    EXPECT_EQ(apiPaths(), QStringList({kPoint, kStations, kForecast, kObservation, kAlerts}));
    for (const LoopbackRequest& r : server.requests()) {
        if (r.path.startsWith("/MapClick") || r.path.startsWith("/api/rstt"))
            continue;
        EXPECT_EQ(r.header("Accept"), "application/geo+json") << r.path.toStdString();
        EXPECT_TRUE(r.header("User-Agent").startsWith("Nimbora Web Service Client "));
        EXPECT_TRUE(r.header("User-Agent").endsWith("(weather@example.org)"));
    }
    // Alerts are asked for by the city's coordinates, not by zone.
    EXPECT_EQ(server.requestsTo(kAlerts).first().query, "point=36.091,-78.902");
    // The sun times wait for the point, which names the city's zone (the machine's may differ).
    const QTimeZone newYork("America/New_York");
    // The offset is taken at noon of the city's current day, which avoids the hour of a
    // daylight-saving switch. For example, an offset of -14400 seconds gives -4.0 hours, which
    // QString::number prints as "-4".
    const QDate cityToday = QDateTime::currentDateTimeUtc().toTimeZone(newYork).date();
    const QString tz =
        QString::number(newYork.offsetFromUtc(QDateTime(cityToday, QTime(12, 0), newYork)) / 3600.0);
    // Exactly one sun request, made after the point supplied the city's zone.
    ASSERT_EQ(server.requestsTo("/api/rstt/oneday").size(), 1);
    EXPECT_TRUE(server.requestsTo("/api/rstt/oneday").first().query.endsWith("&tz=" + tz))
        << server.requestsTo("/api/rstt/oneday").first().query.toStdString();

    const TNOAAWeather& w = WeatherRecord();
    EXPECT_EQ(w.CityName, "Durham, NC");
    EXPECT_EQ(w.Temperature, "54");
    EXPECT_EQ(w.Conditions, "Cloudy");
    EXPECT_EQ(w.TempUnit, "F");
    EXPECT_EQ(w.Latitude, "36.091");
    EXPECT_EQ(w.Longitude, "-78.902");
    EXPECT_EQ(w.ObservedAt, "2026-09-24 09:55:00-04:00");
    EXPECT_EQ(w.MoreInfoUrl, server.baseUrl() + "/MapClick.php?lat=36.091&lon=-78.902");
    EXPECT_TRUE(w.AlertHeadline.startsWith("Excessive Heat Warning issued July 18"));
    // The sun service gave nothing usable: computed times (in the machine's zone until the
    // city's zone is known from its point).
    const QRegularExpression timeText(QStringLiteral("^1?\\d:\\d\\d[ap]\\.m\\.$"));
    EXPECT_TRUE(timeText.match(w.Sunrise).hasMatch()) << w.Sunrise.toStdString();
    EXPECT_TRUE(timeText.match(w.Sunset).hasMatch()) << w.Sunset.toStdString();

    const QString forecast = QString::fromUtf8(data.readFile("Html/forecast.html"));
    EXPECT_TRUE(forecast.contains("Mostly sunny, with a high near 78."));
    EXPECT_TRUE(QString::fromUtf8(data.readFile("Html/conditions.html")).contains("Durham, NC"));
    ASSERT_EQ(hazardTexts.size(), 1);
    EXPECT_TRUE(hazardTexts.first().contains("* WHAT...Dangerously hot conditions."));
    EXPECT_TRUE(hazardTexts.first().endsWith(" @Durham, NC"));
    EXPECT_TRUE(log().contains(
        "FORECAST SOURCE: weather service API (the forecast document could not be downloaded)"));
}

TEST_F(ApiSourceUpdateTest, CachedPointMakesTheNextUpdateThreeRequests)
{
    update();
    // Clears the log of requests so apiPaths sees only the second update.
    server.clearRequests();
    update();
    EXPECT_FALSE(WeatherSession::Instance().lastUpdateFailed());
    // The point and stations come from apipoints.ini, so they are skipped.
    EXPECT_EQ(apiPaths(), QStringList({kForecast, kObservation, kAlerts}));
    EXPECT_TRUE(QString::fromUtf8(data.readFile("apipoints.ini")).contains("Station=KCMH"));
    // Now the city's zone is known: Durham's sun rises in its morning and sets in its evening.
    EXPECT_TRUE(WeatherRecord().Sunrise.endsWith("a.m.")) << WeatherRecord().Sunrise.toStdString();
    EXPECT_TRUE(WeatherRecord().Sunset.endsWith("p.m.")) << WeatherRecord().Sunset.toStdString();

    // A day later the point is asked again.
    QByteArray cache = data.readFile("apipoints.ini");
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-25 * 3600);
    // Overwrites the 20 characters after the 10-character "FetchedAt=" with a UTC ISO timestamp
    // from 25 hours ago. That timestamp, like "yyyy-MM-ddTHH:mm:ssZ", is also 20 characters, so
    // the rest of the file stays intact.
    cache.replace(cache.mid(cache.indexOf("FetchedAt=") + 10, 20), old.toString(Qt::ISODate).toUtf8());
    data.writeFile("apipoints.ini", cache);
    server.clearRequests();
    update();
    // Only the first request is checked: an entry more than a day old sends the update back to the
    // point.
    EXPECT_EQ(apiPaths().first(), kPoint);
}

TEST_F(ApiSourceUpdateTest, SettingAsksTheApiFirstAndMetricModeConverts)
{
    // Extra text adds ForecastSource to [Services] and opens a [General] section with UseMetric.
    writeSettings("ForecastSource=api\r\n[General]\r\nUseMetric=1\r\n");
    // Reloads the options so the rewritten settings are in force for this update.
    LoadOptions();
    update();
    EXPECT_FALSE(WeatherSession::Instance().lastUpdateFailed());
    // With the API chosen, the forecast document is never requested.
    EXPECT_TRUE(server.requestsTo("/MapClick.php").isEmpty());
    EXPECT_EQ(WeatherRecord().Temperature, "12");
    EXPECT_EQ(WeatherRecord().Pressure, "1025.7");
    EXPECT_EQ(WeatherRecord().TempUnit, "C");
    EXPECT_TRUE(log().contains("FORECAST SOURCE: weather service API ([Services] ForecastSource=api)"));
}

TEST_F(ApiSourceUpdateTest, BothSourcesFailingEndsInTheFailurePath)
{
    const struct
    {
        const char* name;
        const char* path;
        LoopbackResponse response;
        const char* logged;
    } failures[] = {
        {"point refused", kPoint, LoopbackResponse::error(403, "Forbidden"), "point:"},
        {"point redirected", kPoint, LoopbackResponse::redirect("/points/36.0910,-78.9020", 301), "point:"},
        {"forecast html", kForecast, LoopbackResponse::text("<html>Service Unavailable</html>", "text/html"),
         "API forecast: the reply is not JSON"},
        {"forecast 500", kForecast, LoopbackResponse::error(500), "API forecast: the reply is empty"},
        {"observation 503", kObservation, LoopbackResponse::error(503),
         "API observation: the reply is empty"},
        {"observation truncated", kObservation,
         LoopbackResponse::text(
             ReadFixture("nws-api/roxboro-nc-ktdf-observations-latest-2026-09-24.json").left(900),
             "application/geo+json"),
         "API observation: the reply is not JSON"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        // Removing the cache makes every case start from the point request, so the point cases can
        // fail and later cases are not helped by a point cached earlier.
        QFile::remove(data.path() + "apipoints.ini");
        // The working reply to restore after the case, chosen by comparing the path's bytes:
        // point, forecast, or otherwise the observation.
        const LoopbackResponse kept = LoopbackResponse::file(
            FixturePath(QStringLiteral("nws-api/%1")
                            .arg(QLatin1String(QByteArray(f.path) == kPoint
                                                   ? "durham-nc-36.091,-78.902-points-2026-09-24.json"
                                               : QByteArray(f.path) == kForecast
                                                   ? "anaheim-ca-sgx-38,66-forecast-us-2026-07-02.json"
                                                   : "roxboro-nc-ktdf-observations-latest-2026-09-24.json"))),
            "application/geo+json");
        server.route(f.path, f.response);
        hazardTexts.clear();
        update();
        // Restored right after the update so the next case has only its own path broken.
        server.route(f.path, kept);

        EXPECT_TRUE(WeatherSession::Instance().lastUpdateFailed());
        // An API failure ends on the same status line as a bad forecast document.
        EXPECT_EQ(status.last(), "Error: Not Weather XML data!");
        const TNOAAWeather& w = WeatherRecord();
        EXPECT_TRUE(w.Temperature.isEmpty()); // nothing half-filled
        EXPECT_TRUE(w.Conditions.isEmpty());
        EXPECT_TRUE(hazardTexts.isEmpty());
        EXPECT_TRUE(log().contains("FORECAST SOURCE: weather service API failed")) << log().toStdString();
        EXPECT_TRUE(log().contains(QLatin1String(f.logged))) << log().toStdString();
        EXPECT_TRUE(log().contains("DOWNLOAD ERROR"));
        // Empties the log so the next case's contains checks see only its own lines.
        data.writeFile("error.log", "");
    }
}

TEST_F(ApiSourceUpdateTest, FailedAlertsStillUpdateAndSayWhy)
{
    server.route(kAlerts, LoopbackResponse::error(503));
    update();
    // A failed alert request does not fail the update; the alert hook simply never runs.
    EXPECT_FALSE(WeatherSession::Instance().lastUpdateFailed());
    EXPECT_TRUE(hazardTexts.isEmpty());
    EXPECT_TRUE(log().contains("API alerts: the reply is empty"));
}
