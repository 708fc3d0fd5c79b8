// Template filling: the placeholder rows and their order, the alert banner, escaping and the
// files a fill writes or leaves alone.
#include "pages/TemplateFiller.h"
#include "base/AppGlobals.h"

#include "support/TestDataFolder.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// A fixed observation that every case starts from. The expected texts below rest on these values;
// for example "8", "Mph" and "SSW" fill "{[winds]} {[us]} {[windt]}" as "8 Mph SSW".
TNOAAWeather sampleWeather()
{
    TNOAAWeather w;
    w.Temperature = "72";
    w.FeelsLike = "70";
    w.TempUnit = "F";
    w.DistanceUnit = "Mi";
    w.SpeedUnit = "Mph";
    w.PressureUnit = "In";
    w.Pressure = "30.08";
    w.PressureTrend = "Rising";
    w.WindSpeed = "8";
    w.WindDirection = "SSW";
    w.WindGust = "NA";
    w.Visibility = "10.00";
    w.Humidity = "31";
    w.DewPoint = "4";
    w.Conditions = "Fair";
    w.CityName = "Denver,CO";
    w.Sunrise = "7:21a.m.";
    w.Sunset = "4:45p.m.";
    return w;
}

// Skins are off here, so the colours are the default skin's row. The struct holds a pointer to
// `w`, so `w` must outlive every fill that uses these values.
TemplateValues valuesFor(const TNOAAWeather& w)
{
    TemplateValues v;
    v.weather = &w;
    v.colours = SkinColoursFor(QString(), false);
    v.iconPath = DataFolder() + "Html/images/conditions/noaa/sct.png";
    v.site = "BOU";
    return v;
}

QString fillOne(const QString& line, const TNOAAWeather& w)
{
    // value(0) gives an empty string if no line came back, so that failure shows up as a mismatch
    // rather than an out-of-range access.
    return TemplateFiller::FillLines({line}, valuesFor(w)).value(0);
}

// One table row: a name for the failure message, the template line, an optional change to the
// sample weather (null means none) and the expected filled line.
struct RowCase
{
    const char* name;
    const char* line;
    std::function<void(TNOAAWeather&)> change;
    const char* expected;
};

} // namespace

TEST(TemplateFiller, PlaceholderRows)
{
    // Two cases together show the case rule: {[TMP]} alone stays as written, but once the
    // lower-case {[tmp]} is on the line, {[TMP]} and {[Tmp]} are filled too.
    const RowCase cases[] = {
        {"calm wind leaves two blanks", "{[winds]} {[us]} {[windt]}",
         [](TNOAAWeather& w) { w.WindSpeed = "0"; }, "Calm  "},
        {"wind with unit and direction", "{[winds]} {[us]} {[windt]}", nullptr, "8 Mph SSW"},
        {"gust NA is one blank", "[{[windgust]}]", nullptr, "[ ]"},
        {"gust with speed unit", "{[windgust]}", [](TNOAAWeather& w) { w.WindGust = "25"; },
         "Gusting to 25 Mph"},
        {"no pressure drops 'and {[bard]}'", "Pressure {[barr]} {[ur]} and {[bard]}.",
         [](TNOAAWeather& w) { w.Pressure = "NA"; }, "Pressure NA  ."},
        {"no pressure keeps a bare {[bard]}", "Trend: {[bard]}", [](TNOAAWeather& w) { w.Pressure = "NA"; },
         "Trend: {[bard]}"},
        {"pressure trend", "and {[bard]}", nullptr, "and Rising"},
        {"upper-case only is left alone", "{[TMP]} degrees", nullptr, "{[TMP]} degrees"},
        {"exact form unlocks any case", "{[tmp]} / {[TMP]} / {[Tmp]}", nullptr, "72 / 72 / 72"},
        {"unit after the pressure is dropped", "{[barr]} mm Hg", nullptr, "30.08  Hg"},
        {"visibility NA drops its unit", "{[vis]} {[ud]}", [](TNOAAWeather& w) { w.Visibility = "NA"; },
         "NA "},
        {"unknown placeholder stays", "{[nothing]} {[hmid]}%", nullptr, "{[nothing]} 31%"},
        {"page time is never filled", "[{[tm]}]", nullptr, "[]"},
        {"colours", "{[clrloc_back]} {[clrtd_back]} {[clrfoot_back]} {[clrbigtemp]}", nullptr,
         "#3e74c4 #dceaf8 #caddf2 #2158a6"},
        {"text colours",
         "{[clrloc_text]} {[clrbody_back]} {[clrtext]} {[clrmuted]} {[clrfoot_text]} {[clrlink]}", nullptr,
         "#ffffff #f6fafe #121922 #62686e #37404c #2158a6"},
        {"site, icon, sun", "{[staid]} {[icon]} {[sunr]} {[suns]}", nullptr,
         "BOU nimbora://data/Html/images/conditions/noaa/sct.png 7:21a.m. 4:45p.m."},
        {"no banner without an alert", "a{[ALERT1]}b{[ALERT2]}c", nullptr, "abc"},
    };
    for (const RowCase& c : cases) {
        // Each case gets a fresh copy of the sample, so a change made by one case never leaks into
        // the next.
        TNOAAWeather w = sampleWeather();
        if (c.change)
            c.change(w);
        // The case name is streamed into the failure message, because inside the loop the two
        // strings alone would not say which row failed.
        EXPECT_EQ(fillOne(QString::fromUtf8(c.line), w), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(TemplateFiller, EmptyLinesAreKeptAndOrderIsPreserved)
{
    const TNOAAWeather w = sampleWeather();
    const QStringList out =
        TemplateFiller::FillLines({"<p>{[dnam]}</p>", "", "<p>{[sum]}</p>"}, valuesFor(w));
    // Three lines in, three lines out: the blank line stays at index 1 and the other two keep
    // their places.
    EXPECT_EQ(out, QStringList({"<p>Denver,CO</p>", "", "<p>Fair</p>"}));
}

TEST(TemplateFiller, AgeOfStaleWeather)
{
    const TNOAAWeather w = sampleWeather();
    TemplateValues v = valuesFor(w);
    // valuesFor leaves age empty, so {[age]} is filled with nothing.
    EXPECT_EQ(TemplateFiller::FillLines({"<div class=\"age\">{[age]}</div>"}, v),
              QStringList{"<div class=\"age\"></div>"})
        << "fresh weather: no age line";
    // A set age is escaped like downloaded text, so its angle brackets become &lt; and &gt;.
    v.age = "Weather 3 hours <old>";
    EXPECT_EQ(TemplateFiller::FillLines({"<div>{[age]}</div>"}, v),
              QStringList{"<div>Weather 3 hours &lt;old&gt;</div>"});
}

// {[sup]} shows the time the page chose (the city's clock); without one, the record's text.
TEST(TemplateFiller, ObservedTimeAsChosen)
{
    TNOAAWeather w = sampleWeather();
    w.ObservedAt = "2020-11-09 15:53:00-06:00";
    TemplateValues v = valuesFor(w);
    // With no page-chosen time, {[sup]} shows ObservedAt exactly as the record holds it.
    EXPECT_EQ(TemplateFiller::FillLines({"Observed: {[sup]}"}, v),
              QStringList{"Observed: 2020-11-09 15:53:00-06:00"});
    // Once observed is set, it is used instead of the record's time, and it is escaped as well.
    v.observed = "Nov 9, 3:53 <PM>";
    EXPECT_EQ(TemplateFiller::FillLines({"Observed: {[sup]}"}, v),
              QStringList{"Observed: Nov 9, 3:53 &lt;PM&gt;"});
}

TEST(TemplateFiller, DownloadedValuesAreEscaped)
{
    TNOAAWeather w = sampleWeather();
    w.Conditions = "<script>alert(1)</script>";
    w.CityName = "Say \"hi\" & 'bye'";
    w.MoreInfoUrl = "javascript:alert(1)";
    const QStringList out = TemplateFiller::FillLines(
        {"<td>{[sum]}</td>", "<td title=\"{[dnam]}\">", "<a href=\"{[morewx]}\">"}, valuesFor(w));
    EXPECT_EQ(out.at(0), "<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>");
    // Quotes, the ampersand and the apostrophe become entities, so a value cannot close the title
    // attribute it sits in.
    EXPECT_EQ(out.at(1), "<td title=\"Say &quot;hi&quot; &amp; &#39;bye&#39;\">");
    // A javascript: link is not written into the href; "#" takes its place.
    EXPECT_EQ(out.at(2), "<a href=\"#\">");
}

// A value that holds placeholders is shown as written: filled by the later rows, four fields of a
// downloaded document with a hundred placeholders each made a page of 10^8 copies (found by
// fuzz_text).
TEST(TemplateFiller, PlaceholdersInValuesAreNotFilled)
{
    TNOAAWeather w = sampleWeather();
    w.CityName = "{[sum]}";
    TemplateValues v = valuesFor(w);
    // The same three alert fields as in the banner test: the alert file's path, the alert text and
    // whether the alert is still unseen.
    v.alert = {"/data/Temp/alert.txt", "...WIND {[tmp]} ADVISORY--", true};
    const QStringList out = TemplateFiller::FillLines({"<b>{[dnam]}</b> {[ALERT2]} {[tmp]}"}, v);
    // Inside a value, the opening brace of a placeholder is written as &#123;, so no later row
    // finds "{[" to fill. The real {[tmp]} at the end of the line is still filled with 72.
    EXPECT_TRUE(out.at(0).startsWith("<b>&#123;[sum]}</b>")) << out.at(0).toStdString();
    EXPECT_TRUE(out.at(0).contains("WIND &#123;[tmp]} ADVISORY")) << out.at(0).toStdString();
    EXPECT_TRUE(out.at(0).endsWith(" 72"));

    const QString many = QString("{[report_loc]}").repeated(100);
    w.Latitude = many;
    w.AreaDescription = QString("{[dnam]}").repeated(100);
    w.CityName = QString("{[sum]}").repeated(100);
    w.Conditions = QString("{[tmp]}").repeated(100);
    const QStringList big = TemplateFiller::FillLines({"{[lat]}"}, valuesFor(w));
    // The output is only Latitude's text with its braces escaped, so its size grows with the input
    // instead of multiplying across fields.
    EXPECT_EQ(big.at(0), QString(many).replace("{", "&#123;"));
}

TEST(TemplateFiller, AlertMarqueeText)
{
    // The text between the "..." and the "--" that follows it is what the marquee shows.
    EXPECT_EQ(TemplateFiller::AlertMarqueeText("WWUS ... FLOOD WATCH IN EFFECT -- until noon"),
              " FLOOD WATCH IN EFFECT ");
    // "--" before the "..." gives nothing between them: the whole text is used.
    EXPECT_EQ(TemplateFiller::AlertMarqueeText("a -- b ... c"), "a -- b ... c");
    // A text with neither marker gets a lead-in sentence placed before the whole text.
    EXPECT_EQ(TemplateFiller::AlertMarqueeText("SHORT TERM FORECAST FOR THE AREA"),
              "Short Term Forecast is in effect...  SHORT TERM FORECAST FOR THE AREA");
    EXPECT_EQ(TemplateFiller::AlertMarqueeText(""), "");
}

TEST(TemplateFiller, AlertBannerOnlyWhileUnseen)
{
    TNOAAWeather w = sampleWeather();
    TemplateValues v = valuesFor(w);
    v.alert.alertFilePath = DataFolder() + "Temp/alert.txt";
    v.alert.previousAlertText = "SHORT TERM FORECAST <b>storms</b>";
    v.alert.alertUnseen = true;
    const QStringList lines = {"{[ALERT1]}", "{[ALERT2]}", "x {[ALERT2]}"};
    const QStringList out = TemplateFiller::FillLines(lines, v);
    // {[ALERT1]} becomes the image link, and {[ALERT2]} becomes the scrolling banner wherever it
    // stands on the line, as the "x " prefix on the third line shows.
    EXPECT_EQ(out.at(0), "<br/><br/><a href=\"nimbora://data/Temp/alert.txt\"><img src=\"images/alert.gif\" "
                         "srcset=\"images/alert@2x.png 2x\" width=\"145\" height=\"23\" border=\"0\" "
                         "alt=\"Weather alert in effect: read the alert\"></img></a><br/>");
    const QString banner =
        "<span class=\"tdalert\" role=\"alert\"><marquee behavior=\"scroll\" SCROLLDELAY=\"50\" "
        "SCROLLAMOUNT=\"6\" "
        "direction=\"left\"><a alt=\"More Details\" href=\"nimbora://data/Temp/alert.txt\"><font "
        "class=\"alerttitle\">Weather "
        "Alert: </font><font class=\"alerttxt\">Short Term Forecast is in effect...  SHORT TERM FORECAST "
        "&lt;b&gt;storms&lt;/b&gt;</a>&nbsp;<a href=\"nimbora://data/Temp/alert.txt\">MORE "
        "DETAILS</a></font></marquee></span>";
    EXPECT_EQ(out.at(1), banner);
    EXPECT_EQ(out.at(2), "x " + banner);

    v.alert.alertUnseen = false;
    // Once the alert has been seen, both placeholders are filled with nothing, and the text around
    // them stays.
    EXPECT_EQ(TemplateFiller::FillLines(lines, v), QStringList({"", "", "x "}));
}

TEST(TemplateFiller, FillWritesPageOrLeavesOldOne)
{
    TestDataFolder data;
    const QString tpl = data.writeFile("Html/templates/conditions.html",
                                       "<meta charset=\"utf-8\">\n<b>{[tmp]}&deg;{[ut]}</b>\n\n{[dnam]}\n");
    const QString out = data.path() + "Html/conditions.html";
    TNOAAWeather w = sampleWeather();
    w.CityName = QString::fromUtf8("Cañon City,CO ☀");

    // The template is read with \n line breaks and written with \r\n. A charset of utf-8 writes
    // the city's ñ and ☀ as UTF-8 bytes, and the empty line is kept.
    ASSERT_TRUE(FillTemplate(tpl, out, valuesFor(w)));
    EXPECT_EQ(
        data.readFile("Html/conditions.html"),
        QString::fromUtf8("<meta charset=\"utf-8\">\r\n<b>72&deg;F</b>\r\n\r\nCañon City,CO ☀\r\n").toUtf8());

    // No temperature (nothing downloaded) and a missing template leave the last page in place.
    TNOAAWeather empty;
    // A default record has no temperature, so the fill fails and the existing page is not
    // replaced.
    EXPECT_FALSE(FillTemplate(tpl, out, valuesFor(empty)));
    EXPECT_FALSE(FillTemplate(data.path() + "Html/templates/missing.html", out, valuesFor(w)));
    // After both failed fills, the page from the first fill is still there.
    EXPECT_TRUE(data.readFile("Html/conditions.html").contains("72&deg;F"));
    // An output folder that does not exist is no error the caller sees.
    EXPECT_FALSE(FillTemplate(tpl, data.path() + "nowhere/x.html", valuesFor(w)));
}

TEST(TemplateFiller, LatinPageKeepsItsCharset)
{
    TestDataFolder data;
    const QString tpl =
        data.writeFile("t.html", "<meta content=\"text/html; charset=ISO-8859-1\">\n{[dnam]}\n");
    TNOAAWeather w = sampleWeather();
    w.CityName = QString::fromUtf8("Cañon ☀");
    ASSERT_TRUE(FillTemplate(tpl, data.path() + "o.html", valuesFor(w)));
    // A Latin-1 page writes ñ as its single byte and ☀, which has no Latin-1 byte, as a numeric
    // character reference.
    EXPECT_EQ(data.readFile("o.html"),
              QByteArray("<meta content=\"text/html; charset=ISO-8859-1\">\r\nCa\xf1on &#9728;\r\n"));
}

TEST(TemplateFiller, MissingIconFallsBackTo404)
{
    TestDataFolder data;
    data.writeFile("Html/images/conditions/noaa/sct.gif", "GIF89a");
    data.writeFile("Html/images/conditions/noaa/sct.png", "png");
    // With both files present, the .png is chosen over the .gif.
    EXPECT_EQ(TemplateFiller::ConditionIconPath("noaa", "sct"),
              data.path() + "Html/images/conditions/noaa/sct.png");
    // With no icon for the code, the path falls back to Html/images/404.gif in the same data
    // folder.
    EXPECT_EQ(TemplateFiller::ConditionIconPath("noaa", "ovc"), data.path() + "Html/images/404.gif");
}
