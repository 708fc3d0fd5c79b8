// The forecast place's offset from UTC, read from the forecast document's first time stamp.
#include "support/TestDataFolder.h"
#include "weather/DwmlReader.h"

#include <gtest/gtest.h>

TEST(DocumentOffset, FirstTimeStampCarriesThePlacesOffset)
{
    struct Case
    {
        const char* name;
        QByteArray document;
        // A value is minutes east of UTC, so -06:00 gives -360 and +05:30 gives 5 * 60 + 30 = 330;
        // std::nullopt means the call must report no offset at all.
        std::optional<int> minutes;
    };
    // Wraps the given text, unchanged, as the only start-valid-time of a minimal dwml document.
    const auto stamp = [](const char* time) {
        return QByteArray("<?xml version=\"1.0\"?><dwml><data><time-layout><start-valid-time>") + time +
               "</start-valid-time></time-layout></data></dwml>";
    };
    // The -23:00 stamp is well formed yet gives no value, so the offset is bounded as well as
    // parsed; a stamp without an offset, text that is no time, non-XML input and an empty document
    // also give none.
    const Case cases[] = {
        {.name = "Tulsa",
         .document = ReadFixture("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml"),
         .minutes = -360},
        {.name = "Denver", .document = ReadFixture("dwml/denver-co-2020-12-30.xml"), .minutes = -420},
        {.name = "Ann Arbor, re-indented",
         .document = ReadFixture("dwml/ann-arbor-mi-2025-11-22-reformatted-dualimage.xml"),
         .minutes = -300},
        {.name = "half-hour zone", .document = stamp("2024-01-01T06:00:00+05:30"), .minutes = 330},
        {.name = "UTC", .document = stamp("2024-01-01T06:00:00Z"), .minutes = 0},
        {.name = "no offset", .document = stamp("2024-01-01T06:00:00"), .minutes = std::nullopt},
        {.name = "not a time", .document = stamp("soon"), .minutes = std::nullopt},
        {.name = "offset out of range",
         .document = stamp("2024-01-01T06:00:00-23:00"),
         .minutes = std::nullopt},
        {.name = "not XML", .document = "<html><body>Service Unavailable", .minutes = std::nullopt},
        {.name = "empty", .document = QByteArray(), .minutes = std::nullopt},
    };
    // Streaming the case name labels each failure, and EXPECT_EQ lets the remaining cases run
    // after one fails.
    for (const Case& c : cases)
        EXPECT_EQ(DocumentUtcOffsetMinutes(c.document), c.minutes) << c.name;
}
