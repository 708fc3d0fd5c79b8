// The computed sunrise and sunset against the naval observatory's published times: a table of
// places and dates across the year, then every day of the observatory's replies and year tables
// in tests/fixtures/usno. One minute is the observatory's own rounding.
#include "weather/SolarCalculator.h"

#include "support/TestDataFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QFile>
#include <QTime>

using SolarCalculator::Compute;
using SolarCalculator::SolarDay;

namespace {

int clockMinutes(const QString& hhmm)
{
    const QTime time =
        QTime::fromString(hhmm.size() == 4 ? hhmm.left(2) + u':' + hhmm.mid(2) : hhmm, "HH:mm");
    EXPECT_TRUE(time.isValid()) << hhmm.toStdString();
    return time.hour() * 60 + time.minute();
}

// Minutes between two clock times, across midnight both ways.
double clockDistance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 1440.0);
    return std::min(d, 1440.0 - d);
}

// The crossing that falls within the UT day `date`, as the observatory's UT tables list it: the
// western places' sunset of one local day falls on the next UT day.
std::optional<double> utCrossingOn(const QDate& date, double lat, double lon, bool rising)
{
    for (int shift = -1; shift <= 1; ++shift) {
        const SolarDay day = Compute(date.addDays(shift), lat, lon, 0);
        const std::optional<double> t = rising ? day.sunrise : day.sunset;
        if (t && *t + shift * 1440.0 >= 0 && *t + shift * 1440.0 < 1440.0)
            return *t + shift * 1440.0;
    }
    return std::nullopt;
}

struct SunCase
{
    const char* name;
    const char* date;
    double latitude;
    double longitude;
    int utcOffsetHours;
    const char* sunrise; // local clock time as the observatory gives it
    const char* sunset;
};

// Washington DC from the observatory's JSON replies (UTC-5 all year); Atlanta from its 2007 year
// table (Eastern Standard Time); Anchorage, Brasilia, Singapore and Auckland from its 2020 UT
// tables, turned into local clock times (Anchorage in AKDT from March to November).
const SunCase kCases[] = {
    {"WashingtonWinterSolstice", "2023-12-21", 38.889444, -77.035278, -5, "07:23", "16:49"},
    {"WashingtonSpringEquinox", "2024-03-20", 38.889444, -77.035278, -5, "06:11", "18:21"},
    {"WashingtonSummerSolstice", "2024-06-20", 38.889444, -77.035278, -5, "04:43", "19:37"},
    {"WashingtonAutumnEquinox", "2024-09-22", 38.889444, -77.035278, -5, "05:56", "18:04"},
    {"WashingtonDaylightSavingEnd", "2024-11-03", 38.889444, -77.035278, -5, "06:38", "17:05"},
    {"AtlantaNewYear", "2007-01-01", 33.766667, -84.416667, -5, "07:43", "17:40"},
    {"AtlantaApril", "2007-04-01", 33.766667, -84.416667, -5, "06:26", "18:58"},
    {"AtlantaJuly", "2007-07-01", 33.766667, -84.416667, -5, "05:31", "19:52"},
    {"AtlantaOctober", "2007-10-01", 33.766667, -84.416667, -5, "06:32", "18:22"},
    {"AnchorageJanuary", "2020-01-05", 61.216667, -149.866667, -9, "10:11", "15:59"},
    {"AnchorageEquinox", "2020-03-20", 61.216667, -149.866667, -8, "07:58", "20:16"},
    {"AnchorageMidsummerSunsetNearMidnight", "2020-06-25", 61.216667, -149.866667, -8, "04:22", "23:42"},
    {"AnchorageSeptember", "2020-09-15", 61.216667, -149.866667, -8, "07:28", "20:19"},
    {"BrasiliaJune", "2020-06-15", -15.8, -47.85, -3, "06:36", "17:48"},
    {"SingaporeJune", "2020-06-15", 1.283333, 103.833333, 8, "07:00", "19:11"},
    {"AucklandJune", "2020-06-25", -36.833333, 174.8, 12, "07:34", "17:13"},
};

void PrintTo(const SunCase& c, std::ostream* os)
{
    *os << c.name;
}

class SolarTable : public ::testing::TestWithParam<SunCase>
{
};

} // namespace

TEST_P(SolarTable, WithinOneMinuteOfTheObservatory)
{
    const SunCase& c = GetParam();
    const SolarDay day =
        Compute(QDate::fromString(c.date, Qt::ISODate), c.latitude, c.longitude, c.utcOffsetHours * 60);
    ASSERT_EQ(day.kind, SolarDay::Kind::RisesAndSets);
    ASSERT_TRUE(day.sunrise && day.sunset);
    EXPECT_LE(std::fabs(*day.sunrise - clockMinutes(c.sunrise)), 1.0) << *day.sunrise;
    EXPECT_LE(std::fabs(*day.sunset - clockMinutes(c.sunset)), 1.0) << *day.sunset;
}

INSTANTIATE_TEST_SUITE_P(Observatory, SolarTable, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Every day of the 415 replies for Washington DC, December 2023 to January 2025.
TEST(SolarCalculator, EveryDayOfTheWashingtonReplies)
{
    const QList<QByteArray> lines =
        ReadFixture(
            "usno/"
            "washington-dc-38.889444,-77.035278-usno-oneday-sun-2023-12-12_2025-01-29-tz-5-EXTRACTED.csv")
            .split('\n');
    int checked = 0;
    double worst = 0;
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> f = line.trimmed().split(',');
        if (f.size() < 10)
            continue;
        const QDate date = QDate::fromString(QString::fromLatin1(f[0]), Qt::ISODate);
        const SolarDay day = Compute(date, f[1].toDouble(), f[2].toDouble(), -300);
        ASSERT_TRUE(day.sunrise && day.sunset) << f[0].constData();
        worst = std::max({worst, std::fabs(*day.sunrise - clockMinutes(QString::fromLatin1(f[6]))),
                          std::fabs(*day.sunset - clockMinutes(QString::fromLatin1(f[8])))});
        ++checked;
    }
    EXPECT_EQ(checked, 415);
    EXPECT_LE(worst, 1.0);
}

// The four cities of the 2020 UT tables (Anchorage among them) and the polar days and nights of
// Longyearbyen and McMurdo.
TEST(SolarCalculator, ObservatoryYearTablesIncludingPolarDays)
{
    int normal = 0, polar = 0;
    for (const char* file : {"usno/usno-reference-sunrise-sunset-2020-four-cities-ut.csv",
                             "usno/usno-reference-sunrise-sunset-2020-polar-ut.csv"}) {
        for (const QByteArray& line : ReadFixture(file).split('\n')) {
            const QList<QByteArray> f = line.trimmed().split(',');
            if (line.startsWith('#') || f.size() < 6)
                continue;
            const QDate date = QDate::fromString(QString::fromLatin1(f[0].left(10)), Qt::ISODate);
            const double lat = f[1].toDouble(), lon = f[2].toDouble();
            const QByteArray type = f[3];
            SCOPED_TRACE(line.toStdString());
            if (type == "NORMAL") {
                const std::optional<double> rise = utCrossingOn(date, lat, lon, true);
                const std::optional<double> set = utCrossingOn(date, lat, lon, false);
                if (!f[4].isEmpty()) {
                    ASSERT_TRUE(rise);
                    EXPECT_LE(clockDistance(*rise, clockMinutes(QString::fromLatin1(f[4]))), 1.0);
                }
                if (!f[5].isEmpty()) {
                    ASSERT_TRUE(set);
                    EXPECT_LE(clockDistance(*set, clockMinutes(QString::fromLatin1(f[5]))), 1.0);
                }
                ++normal;
            } else {
                const SolarDay day = Compute(date, lat, lon, 0);
                EXPECT_EQ(day.kind,
                          type == "ALL_DAY" ? SolarDay::Kind::AlwaysUp : SolarDay::Kind::AlwaysDown);
                EXPECT_FALSE(day.sunrise || day.sunset);
                ++polar;
            }
        }
    }
    EXPECT_EQ(normal, 144 + 25);
    EXPECT_EQ(polar, 47);
}
