/*
 * Tests the string helpers of TextUtils with tables of inputs and expected results. It also covers
 * the image lookup that falls back through extensions to a 404 picture, and the day-of-year and
 * date reformatting helpers. Finally it checks PumpWait, which must keep delivering events while
 * it waits.
 */
#include "base/TextUtils.h"
#include "base/ImageFileWithFallback.h"
#include "base/PumpWait.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>

TEST(TextUtils, ReplaceAll)
{
    // An empty needle leaves the text as it is, and an empty replacement deletes every match.
    // Searching goes on after each inserted replacement, so "a" to "aa" in "aa" gives exactly four
    // letters.
    const struct
    {
        const char *needle, *replacement, *text, *expected;
    } cases[] = {
        {" ", "+", "New York", "New+York"},
        {"a", "aa", "aa", "aaaa"}, // continues after the inserted text, ends
        {"A", "x", "aAa", "axa"},  // case-sensitive
        {"", "x", "abc", "abc"},
        {"ab", "", "abab c", " c"},
        {"zz", "y", "abc", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAll(c.needle, c.replacement, c.text), QString(c.expected))
            << c.needle << " in " << c.text;
}

TEST(TextUtils, TextBetween)
{
    // Only the first start marker and the first end marker after it count. Two bold runs give the
    // first one's text, and an end marker found only before the start gives an empty result.
    const struct
    {
        const char *start, *end, *text, *expected;
    } cases[] = {
        {"<pre>", "</pre>", "x<pre>body</pre>y", "body"},
        {"...", "--", "a...middle--b", "middle"},
        {"...", "--", "a--b...c", ""}, // end before start
        {"...", "--", "a...c", ""},    // no end marker
        {"[", "]", "[]", ""},          // nothing between
        {"<b>", "</b>", "<b>one</b><b>two</b>", "one"},
        // The start marker missing counts as position 0: the text from its length on, up to the end marker.
        {"abc", "!", "0123456!", "23456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextBetween(c.start, c.end, c.text), QString(c.expected)) << c.text;
}

TEST(TextUtils, TextAfterMarker)
{
    const struct
    {
        // TextAfterMarker takes the text first and the markers after it. The end marker is
        // searched for only after the start marker, and an empty start marker gives an empty
        // result.
        const char *text, *start, *end, *expected;
    } cases[] = {
        {"lat=40.1&lon=-75", "lat=", "&", "40.1"},
        {"lon=-75&lat=40.1&x", "lat=", "&", "40.1"}, // end searched after the start marker
        {"lat=40.1", "lat=", "&", ""},               // no end marker
        {"x=1&y", "lat=", "&", ""},                  // no start marker
        {"lat=&", "lat=", "&", ""},                  // nothing between
        {"abc", "", "c", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextAfterMarker(c.text, c.start, c.end), QString(c.expected)) << c.text;
}

TEST(TextUtils, SmallHelpers)
{
    // LastUrlSegment returns what follows the last slash, empty when the text ends in one.
    // TrimCharRight drops every trailing copy of the character. LineBreaksToBr turns CR LF into
    // one <br> but a lone CR or LF into one each, so LF CR gives two.
    EXPECT_EQ(LastUrlSegment("a/b/ovc.png"), "ovc.png");
    EXPECT_EQ(LastUrlSegment("ovc.png"), "ovc.png");
    EXPECT_EQ(LastUrlSegment("a/b/"), "");
    EXPECT_EQ(TrimCharRight("12.500", u'0'), "12.5");
    EXPECT_EQ(TrimCharRight("000", u'0'), "");
    EXPECT_EQ(TrimCharRight("a/b//", u'/'), "a/b");
    EXPECT_EQ(LineBreaksToBr("a\r\nb\rc\nd\n\re"), "a<br>b<br>c<br>d<br><br>e");
    EXPECT_EQ(LineBreaksToBr("plain"), "plain");
}

TEST(TextUtils, IsDigitsOnly)
{
    // The empty string counts as digits only. The table accepts 2147483647, the largest 32-bit
    // signed int, but rejects an eleven-digit number.
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"", true},     {"12", true},    {"0", true},          {"007", true},
                 {"-5", false},  {"+5", false},   {"1 2", false},       {" 12", false},
                 {"12a", false}, {"0x10", false}, {"2147483647", true}, {"99999999999", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDigitsOnly(c.text), c.expected) << c.text;
}

TEST(TextUtils, ReplaceInLinesIsOnePassAndInPlace)
{
    // Each line is scanned once, so "$$$$" gets exactly two replacements even though each inserted
    // "[$$]" contains the needle again. The list is changed in place and returned by reference.
    QStringList lines{"a$$b", "$$$$", "none"};
    QStringList& same = ReplaceInLines(lines, "$$", "[$$]");
    EXPECT_EQ(&same, &lines);
    EXPECT_EQ(lines, QStringList({"a[$$]b", "[$$][$$]", "none"}));
    ReplaceInLines(lines, "</pre><pre>", "");
    EXPECT_EQ(lines.size(), 3);
}

TEST(TextUtils, ImageFileWithFallbackPrefersPngThenGifJpgIco)
{
    TestDataFolder data;
    const QString base = data.path() + "Html/images/conditions/noaa/ovc";
    // With no picture at all, the 404.gif under Html/images is returned. Each file written
    // afterwards wins over those before it, giving the order png, gif, jpg, ico.
    EXPECT_EQ(ImageFileWithFallback(base), data.path() + "Html/images/404.gif");
    data.writeFile("Html/images/conditions/noaa/ovc.ico", "i");
    EXPECT_EQ(ImageFileWithFallback(base), base + ".ico");
    data.writeFile("Html/images/conditions/noaa/ovc.jpg", "j");
    EXPECT_EQ(ImageFileWithFallback(base), base + ".jpg");
    data.writeFile("Html/images/conditions/noaa/ovc.gif", "g");
    EXPECT_EQ(ImageFileWithFallback(base), base + ".gif");
    data.writeFile("Html/images/conditions/noaa/ovc.png", "p");
    EXPECT_EQ(ImageFileWithFallback(base), base + ".png");
}

TEST(TextUtils, DayOfYear)
{
    const QDate today = QDate::currentDate();
    const int year = today.year();
    // Without a second argument the day is counted within the current year. January has 31 days,
    // so the next month's first day is 32, and the last day of a leap year is 366.
    EXPECT_EQ(DayOfYear(QDate(year, 1, 1)), 1);
    EXPECT_EQ(DayOfYear(QDate(year, 2, 1)), 32);
    EXPECT_EQ(DayOfYear(QDate(2024, 12, 31), QDate(2024, 6, 1)), 366);
    EXPECT_EQ(DayOfYear(QDate(2023, 12, 31), QDate(2024, 6, 1)), 0); // last year: outside the range
}

TEST(TextUtils, ReformatDateTime)
{
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 5));
    // A date and time are read back as year-month-day, then two blanks, then the time. A date
    // alone keeps the same first ten characters, text that is no date gives an empty string, and
    // ISO text is accepted too.
    EXPECT_EQ(ReformatDateTime(QLocale::system().toString(when, QLocale::ShortFormat)), "2026-03-07  14:05");
    EXPECT_EQ(ReformatDateTime(QLocale::system().toString(when.date(), QLocale::ShortFormat)).left(10),
              "2026-03-07");
    EXPECT_EQ(ReformatDateTime("not a date"), "");
    EXPECT_EQ(ReformatDateTime("2026-03-07T14:05:00"), "2026-03-07  14:05");

    // A United States user's short format has a two-digit year: it means this century.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString us = QLocale().toString(when, QLocale::ShortFormat);
    EXPECT_EQ(ReformatDateTime(us), "2026-03-07  14:05") << us.toStdString();
    // A two-digit year of 99 becomes 1999 and one of 30 becomes 2030, and PM hours move to 24-hour
    // time.
    EXPECT_EQ(ReformatDateTime("12/31/99 11:59 PM"), "1999-12-31  23:59");
    EXPECT_EQ(ReformatDateTime("1/1/30 1:00 AM"), "2030-01-01  01:00");
    // Restores the default locale so the US setting does not reach later tests.
    QLocale::setDefault(previous);
    EXPECT_EQ(ReformatDateTime(""), "");
}

TEST(TextUtils, PumpWaitKeepsTheEventLoopRunning)
{
    bool fired = false;
    // The 20 ms timer can fire only if PumpWait runs the event loop during its 150 ms. The elapsed
    // check allows 10 ms of timer slack.
    QTimer::singleShot(20, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    PumpWait(150);
    EXPECT_TRUE(fired);
    EXPECT_GE(clock.elapsed(), 140);
    // Zero and negative waits are accepted; the test only requires that they return.
    PumpWait(0);
    PumpWait(-5);
}
