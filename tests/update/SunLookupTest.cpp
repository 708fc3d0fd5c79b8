#include "weather/SunLookup.h"

#include <gtest/gtest.h>

using namespace SunLookup;

TEST(SunLookup, PlaceAndForm)
{
    const QDate date(2026, 3, 7);
    EXPECT_EQ(FormLine(PlaceName("Dallas,TX", "Home"), date).value(),
              "FFX=1&ID=AA&xxy=2026&xxm=3&xxd=7&st=TX&place=Dallas");
    EXPECT_EQ(FormLine("New York, NY, USA", QDate(2026, 12, 25)).value(),
              "FFX=1&ID=AA&xxy=2026&xxm=12&xxd=25&st=NY&place=New+York");
    EXPECT_EQ(FormLine("Salt Lake City, UT", date).value(),
              "FFX=1&ID=AA&xxy=2026&xxm=3&xxd=7&st=UT&place=Salt+Lake+City");
    // The place's text cannot add fields to the posted line (found by fuzz_text).
    EXPECT_EQ(FormLine("A&place=B\n, TX&x=1", date).value(),
              "FFX=1&ID=AA&xxy=2026&xxm=3&xxd=7&st=TX%26x%3D1&place=A%26place%3DB%0A");
    // No comma in the sun-lookup name: the display name is asked instead.
    EXPECT_EQ(PlaceName("", "Fresno, CA"), "Fresno, CA");
    EXPECT_EQ(PlaceName("Fresno", "Home"), "Home");
    // Neither has the "City,ST" shape: no request.
    EXPECT_FALSE(FormLine(PlaceName("", "Home"), date).has_value());
}

TEST(SunLookup, ReplyParsing)
{
    const Times t =
        ParseReply("<pre>\r\n  Begin civil twilight      6:54 a.m.\r\n  Sunrise                   7:21 a.m.\n"
                   "  Sun transit              12:48 p.m.\r  Sunset                    6:15 p.m.\r\n</pre>");
    EXPECT_EQ(t.sunrise, "7:21a.m.");
    EXPECT_EQ(t.sunset, "6:15p.m.");

    const Times later = ParseReply("Sunrise 7:00\nSunrise 7:01\nSunset 5:00 Sunrise 6:59");
    EXPECT_EQ(later.sunrise, "Sunset5:006:59"); // each copy loses only its own word
    EXPECT_EQ(later.sunset, "5:00Sunrise6:59");

    const Times none = ParseReply("No data for that place.");
    EXPECT_TRUE(none.sunrise.isEmpty());
    EXPECT_TRUE(none.sunset.isEmpty());
}
