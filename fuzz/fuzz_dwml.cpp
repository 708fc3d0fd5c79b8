// libFuzzer target: any bytes handed to the DWML reader end in "not loaded", a reading error
// or a reading, never in a crash, a hang or unbounded memory; no value read holds a control
// character.
#include "weather/DwmlReader.h"
#include "weather/PlaceCodes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

bool hasControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray document =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Both modes, with a kept pressure of the same city so that the trend compares numbers.
    for (const bool metric : {false, true}) {
        TNOAAWeather record;
        record.CityName = QStringLiteral("City");
        SetWeatherUnits(record, metric);
        const DwmlReadResult result = ReadWeatherXml(
            document, record,
            {metric, QStringLiteral("City"), {QStringLiteral("City"), QStringLiteral("30.01")}});
        if (result.succeeded() && result.periods.size() > MaxForecastPeriods)
            __builtin_trap();
        if (!result.loaded && (result.readingError || !record.Temperature.isEmpty()))
            __builtin_trap(); // a document that was not loaded must leave the record alone
        // Coordinates go into pages and addresses: numbers or nothing, whatever happened.
        if ((!record.Latitude.isEmpty() && !PlaceCodes::IsLatitude(record.Latitude)) ||
            (!record.Longitude.isEmpty() && !PlaceCodes::IsLongitude(record.Longitude)))
            __builtin_trap();
        for (int slot = 0; slot < TNOAAWeather::SlotCount; ++slot) {
            if (hasControl(record.slot(slot)))
                __builtin_trap();
        }
        for (const ForecastPeriod& p : result.periods) {
            if (hasControl(p.PeriodName + p.PeriodSummary + p.PeriodIcon + p.PeriodPrecipitation +
                           p.PeriodText + p.PeriodTemp))
                __builtin_trap();
        }
        if (hasControl(result.hazardLink))
            __builtin_trap();
    }
    return 0;
}
