// The soak: COUNT weather updates (default 2000) of the real update code in one process, against
// the loopback service double answering with faults drawn at random: stalls, trickles, server
// errors, dropped connections, a web page instead of the document, cut documents, the hazard
// page on and off, the sun service down. Prints the resident memory and open descriptors after
// the first 100 updates and after the last, and the largest the error log and its old copy got.
// Exit code 1 when memory grew by 5 MB or more, descriptors grew or the log passed its bound.
//
//   build/bench/bench_soak [COUNT] [SEED]
#include "base/AppGlobals.h"
#include "base/ErrorLog.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "update/UpdateCycle.h"
#include "update/WeatherSession.h"
#include "weather/Http.h"
#include "weather/NOAAWeather.h"

#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <random>

namespace {

// Reads VmRSS, in kB, from /proc/self/status; -1 when the file cannot be opened or has no such
// line.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Counts the entries of /proc/self/fd; the handle used for the listing may be among them, the same
// at every call, so the before and after counts stay comparable.
int openDescriptors()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// An empty array when the file cannot be opened.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The forecast document's answers, by the weight they are drawn with.
struct Fault
{
    const char* name;
    int weight;
};
// Weights total 100, so each is a percentage; the index drawn is the case of the switch below, so
// the order must match it (index 7, stall, is its default).
const Fault kForecastFaults[] = {
    {"document", 50},    {"document with hazard", 20},
    {"server error", 5}, {"web page", 5},
    {"cut document", 6}, {"trickle", 6},
    {"dropped", 6},      {"stall", 2},
};
// Also 100 in all, and ordered like the sun switch below.
const Fault kSunFaults[] = {{"answer", 85}, {"server error", 6}, {"dropped", 7}, {"stall", 2}};

// Picks a number in 0 to total - 1 and subtracts weights in order until it goes negative; with the
// sun faults, 90 - 85 leaves 5, 5 - 6 is negative, so index 1, server error.
template <size_t N> int draw(const Fault (&faults)[N], std::mt19937& random)
{
    int total = 0;
    for (const Fault& f : faults)
        total += f.weight;
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (size_t i = 0; i < N; ++i) {
        if ((pick -= faults[i].weight) < 0)
            return int(i);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toUtf8());
    QApplication app(argc, argv);
    AppGlobals::Initialise();
    // At least 101 updates so the baseline taken after update 100 comes before the end; a
    // non-numeric count reads as 0 and becomes 101.
    const int count = argc > 1 ? std::max(101, atoi(argv[1])) : 2000;
    // A fixed default seed makes the same sequence of faults on every run; a given seed repeats a
    // run.
    const unsigned seed = argc > 2 ? unsigned(strtoul(argv[2], nullptr, 10)) : 20261213u;

    TestDataFolder data;
    LoopbackHttpServer server;
    const QString installed = QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/Html/");
    // The installed templates and error page are copied into the test data folder so updates have
    // pages to fill.
    for (const char* file : {"templates/conditions.html", "templates/noalerts.html", "error.html"})
        data.writeFile(QStringLiteral("Html/") + QLatin1String(file),
                       readFile(installed + QLatin1String(file)));
    // Every service on loopback; the weather service's API (the fallback) answers 404.
    data.writeFile(
        "settings.ini",
        QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%1\r\n"
                       "RadarImages=%1\r\nSatellite=%1\r\nWebSite=%1\r\n")
            .arg(server.baseUrl())
            .toUtf8());
    // One city whose code is the loopback MapClick URL, so every forecast request goes to the
    // double's /MapClick.php route.
    data.writeFile(
        "weatherdata.ini",
        QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa,OK\r\n"
                       "CityCode=%1\r\nSunCity=Tulsa, OK\r\nSite=TSA\r\n")
            .arg(server.url("/MapClick.php?lat=36.19&lon=-95.94"))
            .toUtf8());
    // Links in the fixtures to the forecast site, in both schemes, are pointed at the double, so
    // requests that follow from a document, such as the hazard page, stay on loopback.
    const auto onLoopback = [&server](QByteArray doc) {
        for (const char* host : {"https://forecast.weather.gov", "http://forecast.weather.gov"})
            doc.replace(host, server.baseUrl().toUtf8());
        return doc;
    };
    const QByteArray plain =
        onLoopback(readFile(QStringLiteral(NIMBORA_FIXTURES_DIR "/dwml/denver-co-2020-12-30.xml")));
    const QByteArray hazard = onLoopback(readFile(
        QStringLiteral(NIMBORA_FIXTURES_DIR "/dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml")));
    const QByteArray hazardPage =
        "<html><body><pre>...HEAT ADVISORY IN EFFECT UNTIL 8 PM CDT...\n$$\n</pre></body></html>";

    const QString log = data.path() + QStringLiteral("error.log");
    // The log is opened before any update so every fault is written to it and its size can be
    // followed.
    ErrorLog::Open(log);
    ResetOptions();
    LoadOptions();
    CityList::LoadCityList();
    Http::SetOnlineOverride(1);
    UpdateCycle& cycle = UpdateCycle::Instance();
    cycle.installDefaults();

    std::mt19937 random(seed);
    // Tallies of how often each answer was drawn, by index, printed at the end.
    std::vector<int> forecastDrawn(std::size(kForecastFaults)), sunDrawn(std::size(kSunFaults));
    qint64 rssStart = 0, logMax = 0, oldLogMax = 0;
    int fdStart = 0, failed = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= count; ++i) {
        const int f = draw(kForecastFaults, random);
        ++forecastDrawn[f];
        switch (f) {
        case 0:
            server.route("/MapClick.php", LoopbackResponse::text(plain, "text/xml"));
            break;
        case 1:
            server.route("/MapClick.php", LoopbackResponse::text(hazard, "text/xml"));
            break;
        case 2:
            server.route("/MapClick.php", LoopbackResponse::error(500, "Internal Server Error"));
            break;
        case 3:
            server.route("/MapClick.php",
                         LoopbackResponse::text("<html><body>Busy</body></html>", "text/html"));
            break;
        case 4:
            // A length from 0 to size - 1, so the document is always cut and may be empty.
            server.route("/MapClick.php",
                         LoopbackResponse::text(plain.left(int(random() % plain.size())), "text/xml"));
            break;
        case 5:
            server.route("/MapClick.php", LoopbackResponse::trickle(plain, 1024, 2));
            break;
        case 6:
            server.route("/MapClick.php", LoopbackResponse::drop());
            break;
        default:
            server.route("/MapClick.php", LoopbackResponse::stall());
            break;
        }
        // The hazard page itself comes and goes.
        if (random() % 2)
            server.route("/showsigwx.php", LoopbackResponse::text(hazardPage, "text/html"));
        else
            server.route("/showsigwx.php", LoopbackResponse::error(404));
        const int s = draw(kSunFaults, random);
        ++sunDrawn[s];
        switch (s) {
        case 0:
            server.route("/cgi-bin/aa_pap.pl",
                         LoopbackResponse::text("Sunrise 7:21 a.m.\r\nSunset 4:45 p.m.\r\n"));
            break;
        case 1:
            server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::error(503));
            break;
        case 2:
            server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::drop());
            break;
        default:
            server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::stall());
            break;
        }

        cycle.runWeatherUpdate();
        // The failure flag is read right after the update returns, once per update.
        failed += WeatherSession::Instance().lastUpdateFailed() ? 1 : 0;
        server.clearRequests(); // the double's own record would grow with every update
        // Largest sizes seen over the whole run, checked against ErrorLog::MaxBytes at the end.
        logMax = std::max(logMax, QFileInfo(log).size());
        oldLogMax = std::max(oldLogMax, QFileInfo(ErrorLog::OldFileName(log)).size());
        // The baseline is taken after 100 updates so start-up allocations and first-use caches do
        // not count as growth.
        if (i == 100) {
            rssStart = residentKb();
            fdStart = openDescriptors();
        }
        // A progress line every 250 updates.
        if (i % 250 == 0)
            std::printf("%5d updates, %lld s, RSS %lld kB, %d fds\n", i, clock.elapsed() / 1000,
                        static_cast<long long>(residentKb()), openDescriptors());
    }
    const qint64 rssEnd = residentKb();
    const int fdEnd = openDescriptors();
    std::printf("\nupdates: %d (%d failed) in %lld s, seed %u\n", count, failed, clock.elapsed() / 1000,
                seed);
    std::printf("forecast answers:");
    for (size_t i = 0; i < std::size(kForecastFaults); ++i)
        std::printf(" %s %d,", kForecastFaults[i].name, forecastDrawn[i]);
    std::printf("\nsun answers:");
    for (size_t i = 0; i < std::size(kSunFaults); ++i)
        std::printf(" %s %d,", kSunFaults[i].name, sunDrawn[i]);
    // kB to MB; for example 80000 kB after 100 and 84096 kB at the end is 4.00 MB, under the 5 MB
    // bound.
    const double grownMb = double(rssEnd - rssStart) / 1024.0;
    std::printf("\nRSS after 100: %lld kB, after %d: %lld kB, growth %.2f MB\n",
                static_cast<long long>(rssStart), count, static_cast<long long>(rssEnd), grownMb);
    std::printf("open descriptors after 100: %d, after %d: %d\n", fdStart, count, fdEnd);
    std::printf("largest error.log: %lld bytes, largest error.log.1: %lld bytes\n",
                static_cast<long long>(logMax), static_cast<long long>(oldLogMax));
    ErrorLog::Close();
    const bool bounded = logMax <= ErrorLog::MaxBytes && oldLogMax <= ErrorLog::MaxBytes;
    // 0 only when growth stays under 5.0 MB, descriptors are no more than after update 100, and
    // both logs stayed within ErrorLog::MaxBytes.
    return grownMb < 5.0 && fdEnd <= fdStart && bounded ? 0 : 1;
}
