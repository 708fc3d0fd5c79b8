/*
 * Checks PopupText::Fill, which replaces bracketed placeholders in each template line with escaped
 * values from a weather record and a small struct of extras. Fill drops the alert line when there
 * is no alert and may append an as-of line, while AlertWithBreaks and LabelText shape text for the
 * label.
 */
#include "tray/PopupText.h"
#include "config/Options.h"
#include "QtPrinters.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>

namespace {

TNOAAWeather Record()
{
    TNOAAWeather w;
    w.CityName = "Springfield, IL";
    w.DownloadedAt = "4:02 PM";
    w.Latitude = "39.8";
    w.Longitude = "-89.6";
    w.Sunrise = "6:58 AM";
    w.Sunset = "4:40 PM";
    w.Elevation = "597";
    w.TempUnit = "F";
    w.DistanceUnit = "Mi";
    w.SpeedUnit = "Mph";
    w.PressureUnit = "In";
    w.ObservedAt = "Dec 12";
    w.ObservationTime = "3:51 pm";
    w.Temperature = "75";
    w.FeelsLike = "77";
    w.Conditions = "Light Rain";
    w.Pressure = "30.01";
    w.PressureTrend = "Rising";
    w.WindSpeed = "12";
    w.WindGust = "20";
    w.WindDegrees = "30";
    w.WindDirection = "NNE";
    w.Humidity = "81";
    w.Visibility = "10";
    w.DewPoint = "60";
    return w;
}

const QString kDeg = QString(QChar(0x00B0));

} // namespace

TEST(PopupText, EveryPlaceholderIsFilledInOrder)
{
    const QStringList tpl = {
        "[dnam]|[tm]|[lat]|[lon]|[sunr]|[suns]|[staid]|[elev]",
        "[ut]|[ud]|[us]|[up]|[ur]|[lsup]|[obst]|[tmp]|[flik]|[sum]|[barr]|[bard]",
        "[winds]|[windgust-exp]|[windgust]|[windd]|[windt]|[hmid]|[vis]|[uvi]|[uvt]|[dewp]|[moont]|[deg]|["
        "prog]",
    };
    // The two extras fill [staid] and [prog].
    const QStringList out = PopupText::Fill(tpl, Record(), {"ILX", "Nimbora 0.1 Preview 1"});
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0], "Springfield, IL|4:02 PM|39.8|-89.6|6:58 AM|4:40 PM|ILX|597");
    EXPECT_EQ(out[1], "F|Mi|Mph||In|Dec 12|3:51 pm|75|77|Light Rain|30.01|Rising");
    // Placeholders without a value in the record, such as [up], [uvi], [uvt] and [moont], become
    // empty. [windgust-exp] is "Gusting to:", the gust, a space and the speed unit.
    EXPECT_EQ(out[2], "12|Gusting to:20 Mph|20|30|NNE|81|10|||60||" + kDeg + "|Nimbora 0.1 Preview 1");
}

TEST(PopupText, DefaultTemplateAndLabelText)
{
    const QStringList out = PopupText::Fill(DefaultEnhancedTrayLines(), Record(), {});
    EXPECT_EQ(out, QStringList({"Now in Springfield, IL Light Rain,", "75" + kDeg + "F Winds: NNE, 12Mph",
                                "Humidity is 81%", "Pressure 30.01 In. and Rising"}));
    EXPECT_EQ(PopupText::LabelText({"a", "b"}), "a<br>b<br>");
}

TEST(PopupText, CalmWindAndMissingGust)
{
    TNOAAWeather w = Record();
    for (const char* calm : {"Calm", "calm", "CALM"}) {
        w.WindSpeed = calm;
        // A calm wind, in any letter case, empties [winds].
        EXPECT_EQ(PopupText::Fill({"[winds][us]"}, w, {}), QStringList{"Mph"}) << calm;
    }
    w.WindGust = "NA";
    // A gust of NA empties [windgust-exp], but [windgust] still shows the raw NA.
    EXPECT_EQ(PopupText::Fill({"<[windgust-exp]>[windgust]"}, w, {}), QStringList{"<>NA"});
    w.WindGust = "n/a";
    EXPECT_EQ(PopupText::Fill({"[windgust-exp]"}, w, {}), QStringList{"Gusting to:n/a Mph"})
        << "only the letters na together count";
}

TEST(PopupText, PlaceholdersAreCaseSensitive)
{
    EXPECT_EQ(PopupText::Fill({"[TMP] [Tmp] [tmp]"}, Record(), {}), QStringList{"[TMP] [Tmp] 75"});
}

TEST(PopupText, AlertLineGoesWithoutAnAlert)
{
    const QStringList tpl = {"one [tmp]", "<b>[alert]</b>", "two", "again [alert]"};
    TNOAAWeather w = Record();
    // Only the first line holding the placeholder goes; later ones keep it.
    EXPECT_EQ(PopupText::Fill(tpl, w, {}), QStringList({"one 75", "two", "again [alert]"}));

    w.AlertHeadline = "Flood Watch";
    EXPECT_EQ(PopupText::Fill(tpl, w, {}),
              QStringList({"one 75", "<b>Flood Watch</b>", "two", "again Flood Watch"}));
    // No placeholder at all: nothing removed.
    w.AlertHeadline.clear();
    EXPECT_EQ(PopupText::Fill({"x"}, w, {}), QStringList{"x"});
}

TEST(PopupText, AlertBreaksAt27And60And90)
{
    QString headline;
    for (int i = 0; i < 100; ++i)
        headline += QChar(u'A' + i % 26);
    const QString out = PopupText::AlertWithBreaks(headline);
    // The breaks begin at characters 27, 60 and 90 of the growing text.
    EXPECT_EQ(out.indexOf("<BR>") + 1, 27);
    EXPECT_EQ(out.indexOf("<BR>", 27) + 1, 60);
    EXPECT_EQ(out.indexOf("<BR>", 60) + 1, 90);
    QString expected = headline;
    expected.insert(81, "<BR>").insert(55, "<BR>").insert(26, "<BR>");
    EXPECT_EQ(out, expected) << "before headline characters 27, 56 and 82";

    // A break is added only once the text is longer than 27, so 28 characters break after the
    // 26th. Sixty-one characters get only two breaks because the third point, 90, is never
    // reached.
    EXPECT_EQ(PopupText::AlertWithBreaks(headline.left(27)), headline.left(27)) << "27 is not longer than 27";
    EXPECT_EQ(PopupText::AlertWithBreaks(headline.left(28)),
              headline.left(26) + "<BR>" + headline.mid(26, 2));
    EXPECT_EQ(PopupText::AlertWithBreaks(headline.left(61)).count("<BR>"), 2);
}

TEST(PopupText, WeatherValuesAreTextNotMarkup)
{
    TNOAAWeather w = Record();
    w.CityName = "<img src=x onerror=alert(1)>&";
    w.Conditions = "[tmp]"; // a value never becomes a placeholder
    w.AlertHeadline = "<script>";
    const QStringList out = PopupText::Fill({"<b>[dnam]</b> [sum]", "[alert]"}, w, {});
    // Values are HTML-escaped, brackets included as &#91; and &#93;, so a value never becomes
    // markup or a placeholder, while the template's own <b> stays.
    EXPECT_EQ(out[0], "<b>&lt;img src=x onerror=alert(1)&gt;&amp;</b> &#91;tmp&#93;");
    EXPECT_EQ(out[1], "&lt;script&gt;");

    // Breaks are counted on the text as read, and never split an entity.
    const QString headline = QString(25, u'a') + "&&&&" + QString(10, u'b');
    // Breaks are placed on the unescaped headline: the 26th character is the first &, so the break
    // follows its whole &amp;.
    EXPECT_EQ(PopupText::AlertWithBreaks(headline),
              QString(25, u'a') + "&amp;<BR>&amp;&amp;&amp;" + QString(10, u'b'));
}

TEST(PopupText, StaleWeatherEndsWithAsOf)
{
    const QStringList tpl = {"[tmp][deg]", "[alert]"};
    // A non-empty asOf adds an escaped italic line at the end, after the dropped alert line; an
    // empty one adds nothing.
    EXPECT_EQ(PopupText::Fill(tpl, Record(), {.asOf = "as of 2:53 PM"}),
              QStringList({"75" + kDeg, "<i>as of 2:53 PM</i>"}));
    EXPECT_EQ(PopupText::Fill({"x"}, Record(), {.asOf = "<b>"}), QStringList({"x", "<i>&lt;b&gt;</i>"}));
    EXPECT_EQ(PopupText::Fill({"x"}, Record(), {}), QStringList{"x"});
}
