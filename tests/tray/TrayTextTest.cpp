/*
 * Checks the text functions in TrayText that feed the tray: the temperature string for the tray
 * icon, the multi-line tooltip, and the explanation given when there is no weather. Each test
 * builds TNOAAWeather records with the helpers below and sets option structs field by field. It
 * then compares exact strings, mostly from tables of named cases, so a failure names its case.
 * Tooltip lines are separated by carriage returns here; TrayIcons::ToolTipForHost turns them into
 * line breaks for the host.
 */
#include "tray/TrayText.h"
#include "QtPrinters.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>

using TrayText::HintOptions;
using TrayText::SettingsDialogState;
using TrayText::TemperatureOptions;

namespace {

// The degree sign that the temperature text appends when the symbol option is on.
const QString kDeg = QString(TrayText::DegreeSign);

// Only the two temperature fields are filled, so every other field keeps its default.
TNOAAWeather Weather(const QString& temperature, const QString& feelsLike = QString())
{
    TNOAAWeather w;
    w.Temperature = temperature;
    w.FeelsLike = feelsLike;
    return w;
}

// Every field a tooltip line reads is filled except the UV index, which is why the expected UV
// lines carry no value.
TNOAAWeather FullWeather()
{
    TNOAAWeather w;
    w.Conditions = "Light Rain";
    w.Temperature = "75";
    w.TempUnit = "F";
    w.FeelsLike = "77";
    w.WindDirection = "NNE";
    w.WindSpeed = "12";
    w.SpeedUnit = "Mph";
    w.DewPoint = "60";
    w.Pressure = "30.01";
    w.PressureUnit = "In";
    w.PressureTrend = "Rising";
    w.Humidity = "81";
    w.Visibility = "10";
    w.DistanceUnit = "Mi";
    w.Sunrise = "6:58 AM";
    w.Sunset = "4:40 PM";
    w.ObservedAt = "Dec 12, 3:51 pm EST";
    w.DownloadedAt = "12/12/2026 4:02 PM";
    return w;
}

// Switches on every optional line on top of the location, condition, temperature and feels-like
// lines that default HintOptions already give (see ToolTipDefaultsCalmWindAndFailure).
HintOptions AllLines()
{
    HintOptions o;
    o.wind = o.dewpoint = o.barometer = o.humidity = o.visibility = o.uvIndex = true;
    o.sunrise = o.sunset = o.lastObserved = o.lastDownloaded = true;
    return o;
}

} // namespace

TEST(TrayText, TemperatureTextRules)
{
    TemperatureOptions symbol;
    symbol.showSymbol = true;
    TemperatureOptions symbolOver100Off = symbol;
    // noSymbOver100 is on by default and drops the symbol from three-digit values, so this copy
    // turns it off to keep the symbol.
    symbolOver100Off.noSymbOver100 = false;
    TemperatureOptions noOver100;
    noOver100.over100 = false;
    TemperatureOptions feels;
    feels.showFeelsLike = true;

    const struct
    {
        const char* name;
        TNOAAWeather weather;
        TemperatureOptions options;
        QString expected;
    } cases[] = {
        {"102 shortened, no symbol over 100", Weather("102"), symbol, "02"},
        {"102 shortened, symbol kept", Weather("102"), symbolOver100Off, "02" + kDeg},
        {"102 left whole without Over100", Weather("102"), noOver100, "102"},
        {"-12 loses its sign (length rule)", Weather("-12"), {}, "12"},
        {"75 with the symbol", Weather("75"), symbol, "75" + kDeg},
        {"75 plain", Weather("75"), {}, "75"},
        {"empty record: two characters that fit the icon", Weather(""), symbol, "--"},
        {"feels-like chosen", Weather("75", "70"), feels, "70"},
        {"feels-like chosen but missing: no value", Weather("75", ""), feels, "--"},
        {"single digit", Weather("5"), symbol, "5" + kDeg},
        {"-5 has three characters? no, two", Weather("-5"), symbol, "-5" + kDeg},
    };
    // The icon holds two characters plus the symbol: 102 keeps its last two digits ("02") and -12
    // loses its sign, while -5 already fits. The default third argument is a closed dialog.
    for (const auto& c : cases)
        EXPECT_EQ(TrayText::TemperatureText(c.weather, c.options, {}), c.expected) << c.name;
}

TEST(TrayText, SettingsDialogBoxesCountAtOnce)
{
    TemperatureOptions feels;
    feels.showFeelsLike = true;
    // Fields in order: dialog open, feels-like box ticked, Test 102 pressed, as the cases below
    // show.
    SettingsDialogState ticked{true, true, false};
    SettingsDialogState cleared{true, false, false};
    SettingsDialogState test102{false, false, true};

    // The dialog's ticked box picks FeelsLike even when the setting is off.
    EXPECT_EQ(TrayText::TemperatureText(Weather("75", "70"), {}, ticked), "70");
    // Cleared box while open: the temperature, even with the stored setting on and no FeelsLike.
    EXPECT_EQ(TrayText::TemperatureText(Weather("75", ""), feels, cleared), "75");
    // "Test 102" draws 102 by the over-100 rules, also after the dialog closed.
    EXPECT_EQ(TrayText::TemperatureText(Weather("75"), {}, test102), "02");
    TemperatureOptions whole;
    whole.over100 = false;
    whole.showSymbol = true;
    // Test 102 draws even with an empty temperature. With over100 off the value stays whole, and
    // the default noSymbOver100 leaves off the symbol although showSymbol is set.
    EXPECT_EQ(TrayText::TemperatureText(Weather(""), whole, test102), "102");
}

TEST(TrayText, ToolTipLongShortAndBareForms)
{
    const TNOAAWeather w = FullWeather();
    HintOptions longForm = AllLines();
    HintOptions shortForm = AllLines();
    shortForm.abbDescription = true;
    HintOptions bare = AllLines();
    bare.noDescription = true;
    // Both switches are set here; abbDescription takes precedence, as the last check shows.
    HintOptions both = shortForm;
    both.noDescription = true;

    const QString expectedLong =
        "Springfield\rConditions: Light Rain\rTemp: 75F\rFeels: 77F\rWind: NNE 12Mph\r"
        "Dew: 60F\rBarometer: 30.01In Rising\rHumidity: 81%\rVisibility: 10Mi\rUV:  \r"
        "Sunrise: 6:58 AM\rSunset: 4:40 PM\rObserved: Dec 12, 3:51 pm EST\r"
        "Downloaded: 12/12/2026 4:02 PM";
    // In the short form the labels become initials, the wind direction keeps only its first letter
    // (NNE becomes N), and the humidity label has no space after its colon.
    const QString expectedShort = "Springfield\rC: Light Rain\rT: 75F\rF: 77F\rW: N 12Mph\rDew: 60F\r"
                                  "B: 30.01In Rising\rH:81%\rV: 10Mi\rUV:  \rSR: 6:58 AM\rSS: 4:40 PM\r"
                                  "O: Dec 12, 3:51 pm EST\rD: 12/12/2026 4:02 PM";
    // The bare form drops the labels but keeps units, and the empty UV value leaves a lone space.
    const QString expectedBare =
        "Springfield\rLight Rain\r75F\r77F\rN 12Mph\r60F\r30.01In Rising\r81%\r10Mi\r \r"
        "6:58 AM\r4:40 PM\rDec 12, 3:51 pm EST\r12/12/2026 4:02 PM";
    EXPECT_EQ(TrayText::ToolTipText(w, "Springfield", longForm), expectedLong);
    EXPECT_EQ(TrayText::ToolTipText(w, "Springfield", shortForm), expectedShort);
    EXPECT_EQ(TrayText::ToolTipText(w, "Springfield", bare), expectedBare);
    EXPECT_EQ(TrayText::ToolTipText(w, "Springfield", both), expectedShort) << "short forms win";
}

// A polar day or night: the record's times are empty, the tooltip says why.
TEST(TrayText, ToolTipSaysWhenTheSunDoesNotRiseOrSet)
{
    struct Case
    {
        const char* name;
        TNOAAWeather::SunAllDay stays;
        const char* longForm;
    };
    const Case cases[] = {
        {.name = "polar day",
         .stays = TNOAAWeather::SunAllDay::Up,
         .longForm = "None today (sun up all day)"},
        {.name = "polar night",
         .stays = TNOAAWeather::SunAllDay::Down,
         .longForm = "None today (sun down all day)"},
    };
    for (const Case& c : cases) {
        TNOAAWeather w = FullWeather();
        // Empty sunrise and sunset times plus SunStays make the long form explain why, while the
        // short form says just none.
        w.Sunrise.clear();
        w.Sunset.clear();
        w.SunStays = c.stays;
        HintOptions longForm;
        longForm.sunrise = longForm.sunset = true;
        HintOptions shortForm = longForm;
        shortForm.abbDescription = true;
        EXPECT_EQ(
            TrayText::ToolTipText(w, "Barrow", longForm),
            QStringLiteral("Barrow\rConditions: Light Rain\rTemp: 75F\rFeels: 77F\rSunrise: %1\rSunset: %1")
                .arg(QLatin1String(c.longForm)))
            << c.name;
        EXPECT_TRUE(TrayText::ToolTipText(w, "Barrow", shortForm).endsWith("\rSR: none\rSS: none")) << c.name;
    }
}

TEST(TrayText, ToolTipDefaultsCalmWindAndFailure)
{
    TNOAAWeather w = FullWeather();
    // Default HintOptions give only the location, conditions, temperature and feels-like lines.
    EXPECT_EQ(TrayText::ToolTipText(w, "Springfield", {}),
              "Springfield\rConditions: Light Rain\rTemp: 75F\rFeels: 77F");

    HintOptions windOnly;
    windOnly.location = windOnly.condition = windOnly.temperature = windOnly.feelsLike = false;
    windOnly.wind = true;
    // Only the exact text Calm drops the speed unit; lowercase calm still gets Mph appended.
    w.WindSpeed = "Calm";
    EXPECT_EQ(TrayText::ToolTipText(w, "x", windOnly), "Wind: NNE Calm") << "no unit after Calm";
    w.WindSpeed = "calm";
    EXPECT_EQ(TrayText::ToolTipText(w, "x", windOnly), "Wind: NNE calmMph") << "only the exact text Calm";

    // No weather in this run yet.
    EXPECT_EQ(TrayText::ToolTipText(TNOAAWeather(), "", {}), "Last Update Failed: Check Internet Connection");
    // After one good update the record may be empty again, but the lines stay (empty values).
    EXPECT_EQ(TrayText::ToolTipText(TNOAAWeather(), "Springfield", {}),
              "Springfield\rConditions: \rTemp: \rFeels: ");
    // Only trailing carriage returns go; an empty line inside stays.
    HintOptions lastOff;
    // With temperature and feels-like off, the trailing empty separators are trimmed. The empty
    // location line at the start stays, so the text begins with a carriage return.
    lastOff.feelsLike = lastOff.temperature = false;
    EXPECT_EQ(TrayText::ToolTipText(FullWeather(), "", lastOff), "\rConditions: Light Rain");
}

TEST(TrayText, NoWeatherReasonFollowsTheProgramsState)
{
    using Reason = TrayText::NoWeatherReason;
    const struct
    {
        const char* name;
        bool updating;
        bool offline;
        bool failed;
        Reason reason;
        const char* text;
    } cases[] = {
        {.name = "nothing ran yet",
         .updating = false,
         .offline = false,
         .failed = false,
         .reason = Reason::NotYetUpdated,
         .text = "not yet updated"},
        {.name = "the last update failed",
         .updating = false,
         .offline = false,
         .failed = true,
         .reason = Reason::UpdateFailed,
         .text = "update failed"},
        {.name = "offline explains a failure",
         .updating = false,
         .offline = true,
         .failed = true,
         .reason = Reason::Offline,
         .text = "offline"},
        {.name = "a running update comes first",
         .updating = true,
         .offline = true,
         .failed = true,
         .reason = Reason::Updating,
         .text = "updating"},
    };
    for (const auto& c : cases) {
        // ReasonFor ranks the flags: updating wins over offline, offline over failed, and failed
        // over no flag at all.
        const Reason reason = TrayText::ReasonFor(c.updating, c.offline, c.failed);
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_EQ(TrayText::ReasonText(reason), QString::fromLatin1(c.text)) << c.name;
    }
    // NoWeatherText trims the padded city name before adding the reason in parentheses.
    EXPECT_EQ(TrayText::NoWeatherText(" Denver, CO ", Reason::Offline),
              "Denver, CO: no weather yet (offline)");

    TNOAAWeather w;
    // A record with only Conditions counts as weather, while an all-default record does not.
    EXPECT_FALSE(TrayText::HasWeather(w));
    w.Conditions = "Fair";
    EXPECT_TRUE(TrayText::HasWeather(w));
}
