// libFuzzer target: any bytes handed to the DWML reader end in "not loaded", a reading error
// or a reading, never in a crash, a hang or unbounded memory.
#include "weather/DwmlReader.h"
#include "weather/PlaceCodes.h"

#include <cstddef>
#include <cstdint>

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
    }
    return 0;
}
