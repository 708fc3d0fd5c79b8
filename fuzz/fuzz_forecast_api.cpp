// libFuzzer target: any bytes handed to the readers of the weather service's JSON API and of the
// observatory's sun reply end in a reading or a refusal with a reason, never in a crash, a hang
// or a half-filled record.
#include "weather/ForecastApiReader.h"
#include "weather/SunLookup.h"

#include <cstddef>
#include <cstdint>

using namespace ForecastApiReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const Read<Point> point = ReadPoint(reply); !point && point.error.isEmpty())
        __builtin_trap();
    if (const Read<QString> station = ReadFirstStation(reply); station && station.value->contains(u'/'))
        __builtin_trap(); // a station id becomes part of an address
    for (const bool metric : {false, true}) {
        if (const Read<ForecastPeriods> periods = ReadForecast(reply, metric);
            periods && (periods.value->isEmpty() || periods.value->size() > MaxForecastPeriods))
            __builtin_trap();

        TNOAAWeather before;
        before.CityName = QStringLiteral("City");
        SetWeatherUnits(before, metric);
        ObservationOptions options;
        options.dwml = {metric, QStringLiteral("City"), {QStringLiteral("City"), QStringLiteral("30.01")}};
        options.zone = QTimeZone(-5 * 3600);
        const Read<Observation> observation = ReadObservation(reply, before, options);
        if (observation) {
            const TNOAAWeather& w = observation.value->record;
            // Every measured field is filled: a value or the missing mark.
            if (w.Temperature.isEmpty() || w.Pressure.isEmpty() || w.ObservationTime.isEmpty() ||
                w.CityName != QLatin1String("City") || w.TempUnit != before.TempUnit)
                __builtin_trap();
        } else if (observation.error.isEmpty()) {
            __builtin_trap();
        }
    }
    if (const Read<Alerts> alerts = ReadAlerts(reply);
        alerts && (alerts.value->count > 0) == alerts.value->hazardPage.isEmpty())
        __builtin_trap();
    if (const auto sun = SunLookup::ParseServiceReply(reply);
        sun && (sun->noCrossing == (sun->sunrise || sun->sunset) ||
                (sun->sunrise && (*sun->sunrise < 0 || *sun->sunrise >= 1440))))
        __builtin_trap();
    return 0;
}
