/*
 * Tests BuildStamp: Parse reads the compiler's date and time strings, and Text formats them as
 * "weekday, month day, year / time". Unreadable strings and strings naming no real day or hour
 * give an empty text. It also checks that BuildDate gives the same text as
 * BuildStamp::OfThisBuild, in a plausible range.
 */
#include "base/BuildStamp.h"
#include "base/AppGlobals.h"

#include <gtest/gtest.h>
#include <QLocale>

TEST(BuildStamp, CompilerDateAndTimeReadAsTheAboutBoxShowsThem)
{
    // The compiler pads a day below ten with a blank; the shown text pads it with a zero instead.
    const struct
    {
        const char* name;
        const char* date;
        const char* time;
        const char* shown;
    } cases[] = {
        {.name = "one-digit day padded with a blank",
         .date = "Dec  6 2014",
         .time = "04:55:05",
         .shown = "Saturday, Dec 06, 2014 / 04:55:05"},
        {.name = "two-digit day",
         .date = "Jan 31 2027",
         .time = "23:59:59",
         .shown = "Sunday, Jan 31, 2027 / 23:59:59"},
        {.name = "leap day",
         .date = "Feb 29 2028",
         .time = "00:00:00",
         .shown = "Tuesday, Feb 29, 2028 / 00:00:00"},
        // What the compiler writes when it cannot tell the date.
        {.name = "unknown date", .date = "??? ?? ????", .time = "??:??:??", .shown = ""},
        {.name = "no such day", .date = "Feb 30 2027", .time = "12:00:00", .shown = ""},
        {.name = "no such hour", .date = "Mar  1 2027", .time = "25:00:00", .shown = ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildStamp::Text(BuildStamp::Parse(c.date, c.time)), QString::fromLatin1(c.shown))
            << c.name;
}

TEST(BuildStamp, BuildDateIsThisBuilds)
{
    const QString shown = BuildDate();
    EXPECT_EQ(shown, BuildStamp::OfThisBuild());
    EXPECT_NE(shown, "Saturday, Dec 06, 2014 / 04:55:05") << "a date written into the source";
    // A real date of a build (SOURCE_DATE_EPOCH may set it to the sources' date), not in the future.
    const QDateTime built = QLocale::c().toDateTime(shown, "dddd, MMM dd, yyyy / HH:mm:ss");
    ASSERT_TRUE(built.isValid()) << shown.toStdString();
    EXPECT_GE(built.date(), QDate(2020, 1, 1));
    EXPECT_LE(built.date(), QDate::currentDate().addDays(1));
}
