// Messages to plug-ins: the order over plug-ins and handlers, the Handled rules, the weather
// record as plug-ins see it, and a plug-in whose code throws.
#include "TestPlugins.h"

#include "base/ErrorLog.h"
#include "plugins/PluginWeather.h"
#include "plugins/TmxPluginLoader.h"
#include "support/TestDataFolder.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>

namespace {

// Drives one recorder plug-in. handles has one character per handler in the order noted: H makes
// that handler report handled, and x in the first place means no plug-in-wide handler. enabled has
// 1 or 0 per handler in the same order.
struct RecorderSetup
{
    int active = 1;
    const char* handles = "-----"; // plug-in-wide, first0, first1, second0, second1
    const char* enabled = "11111";
};

TEST(PluginBroadcast, OrderAndHandledRules)
{
    struct Case
    {
        const char* name;
        RecorderSetup a, b, s;
        QStringList calls;
        bool result;
    };
    // B and S keep their defaults in most cases, so every one of their handlers is heard.
    const QStringList allOfB{"B: wide", "B: first0", "B: first1", "B: second0", "B: second1"};
    const QStringList allOfS{"S: wide", "S: first0", "S: first1", "S: second0", "S: second1"};
    const Case cases[] = {
        {.name = "nobody handles: every enabled handler, normal plug-ins before small ones",
         .calls =
             QStringList{"A: wide", "A: first0", "A: first1", "A: second0", "A: second1"} + allOfB + allOfS,
         .result = false},
        {.name = "the plug-in-wide handler handles: the collections are skipped",
         .a = {.handles = "H----"},
         .calls = QStringList{"A: wide"} + allOfB + allOfS,
         .result = false},
        {.name = "a first handler handles: later handlers of both collections are skipped",
         .a = {.handles = "-H---"},
         .calls = QStringList{"A: wide", "A: first0"} + allOfB + allOfS,
         .result = false},
        {.name = "a disabled handler is passed over even when it would handle",
         .a = {.handles = "-H---", .enabled = "10111"},
         .calls = QStringList{"A: wide", "A: first1", "A: second0", "A: second1"} + allOfB + allOfS,
         .result = false},
        {.name = "the second collection comes after the whole first",
         .a = {.handles = "---H-", .enabled = "11011"},
         .calls = QStringList{"A: wide", "A: first0", "A: second0"} + allOfB + allOfS,
         .result = false},
        {.name = "no plug-in-wide handler",
         .a = {.handles = "x-H--"},
         .calls = QStringList{"A: first0", "A: first1"} + allOfB + allOfS,
         .result = false},
        {.name = "an inactive plug-in hears nothing",
         .a = {.active = 0, .handles = "HHHHH"},
         .calls = allOfB + allOfS,
         .result = false},
        {.name = "the last plug-in's answer is the result",
         .s = {.handles = "---H-"},
         .calls = QStringList{"A: wide", "A: first0", "A: first1", "A: second0", "A: second1"} + allOfB +
                  QStringList{"S: wide", "S: first0", "S: first1", "S: second0"},
         .result = true},
        {.name = "an inactive last plug-in answers false",
         .a = {.handles = "H----"},
         .b = {.handles = "H----"},
         .s = {.active = 0},
         .calls = {"A: wide", "B: wide"},
         .result = false},
    };

    // One loader serves all cases. Before each broadcast every recorder is configured again and
    // the log is cleared.
    RecordingEvents events;
    TmxPluginLoader loader(&events);
    // Loaded small first: the order of the lists, not of loading, decides.
    for (const char* file : {"c_small", "a_recorder", "b_recorder"})
        ASSERT_EQ(loader.loadFile(TestPlugin(file)).result, lrSuccess) << file;
    RecorderControl a("a_recorder"), b("b_recorder"), s("c_small");

    TNOAAWeather weather;
    weather.CityName = "Tulsa, OK";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.configure(c.a.active, c.a.handles, c.a.enabled);
        b.configure(c.b.active, c.b.handles, c.b.enabled);
        s.configure(c.s.active, c.s.handles, c.s.enabled);
        events.logged.clear();
        EXPECT_EQ(loader.BroadcastMessage("WEATHER-IS-HERE", &weather), c.result);
        QStringList expected;
        for (const QString& call : c.calls)
            expected << QStringLiteral("Recorder %1 WEATHER-IS-HERE Tulsa, OK").arg(call);
        EXPECT_EQ(events.logged, expected);
    }
}

TEST(PluginBroadcast, NoticeOnlyWithPluginsAndWithoutWeatherPassesNull)
{
    RecordingEvents events;
    TmxPluginLoader loader(&events);
    // With no plug-ins loaded, the broadcast returns false and NotifyWeather logs nothing.
    EXPECT_FALSE(loader.BroadcastMessage("WEATHER-IS-HERE", nullptr));
    loader.NotifyWeather(TNOAAWeather());
    EXPECT_TRUE(events.logged.isEmpty());

    ASSERT_EQ(loader.loadFile(TestPlugin("a_recorder")).result, lrSuccess);
    RecorderControl a("a_recorder");
    a.configure(1, "H----", "11111");
    events.logged.clear();
    loader.BroadcastMessage("HELLO", nullptr);
    TNOAAWeather weather;
    weather.CityName = "Fresno, CA";
    loader.NotifyWeather(weather);
    // Without a record the recorder writes "(no weather)"; NotifyWeather sends WEATHER-IS-HERE
    // with the given record.
    EXPECT_EQ(events.logged, (QStringList{"Recorder A: wide HELLO (no weather)",
                                          "Recorder A: wide WEATHER-IS-HERE Fresno, CA"}));
}

TEST(PluginWeatherRecord, SlotsInTheRecordsOrderAsUtf8)
{
    TNOAAWeather weather;
    // Each slot gets its own non-ASCII text, so a slot out of place or a wrong encoding shows up.
    // Temperature is then emptied to check that an empty slot comes out as an empty C string.
    for (int i = 0; i < TNOAAWeather::SlotCount; ++i)
        weather.slot(i) = QStringLiteral("v%1 °").arg(i);
    weather.Temperature.clear();
    weather.AlertActive = true;
    const PluginWeather view(weather);
    const nimbora_weather* c = view.get();
    for (int i = 0; i < NIMBORA_WEATHER_SLOT_COUNT; ++i) {
        SCOPED_TRACE(i);
        if (i != NIMBORA_SLOT_TEMPERATURE) {
            EXPECT_EQ(QByteArray(c->text[i]), QStringLiteral("v%1 °").arg(i).toUtf8());
        }
    }
    EXPECT_STREQ(c->text[NIMBORA_SLOT_TEMPERATURE], "");
    EXPECT_EQ(c->alert_active, 1);
    // One past the last slot has no name.
    EXPECT_EQ(nimbora_weather_slot_name(NIMBORA_WEATHER_SLOT_COUNT), nullptr);
}

// A plug-in's exception stays in the plug-in's frame of the host: logged, and everything else
// goes on.
TEST(PluginBroadcast, ThrowingPluginIsContained)
{
    TestDataFolder data;
    // The error log goes to a temporary data folder so the plug-in failures can be read back at
    // the end.
    ErrorLog::Open(data.path() + "error.log");
    RecordingEvents events;
    {
        TmxPluginLoader loader(&events);
        ASSERT_EQ(loader.loadFile(TestPlugin("thrower")).result, lrSuccess);
        ASSERT_EQ(loader.loadFile(TestPlugin("b_recorder")).result, lrSuccess);
        RecorderControl b("b_recorder");
        b.configure(1, "H----", "11111");
        events.logged.clear();

        // The thrower's handler fails, but the broadcast still reaches B, whose handled answer
        // becomes the result.
        EXPECT_TRUE(loader.BroadcastMessage("WEATHER-IS-HERE", nullptr));
        EXPECT_EQ(events.logged, QStringList{"Recorder B: wide WEATHER-IS-HERE (no weather)"});
        ASSERT_FALSE(events.actions.isEmpty());
        EXPECT_EQ(events.actions.first().caption, "Throwing Action");
        // Triggering the thrower's menu action must be contained as well, and both plug-ins stay
        // loaded.
        events.actions.first().trigger();
        EXPECT_EQ(loader.PluginCount(), 2);
    }
    ErrorLog::Close();
    const QString log = QString::fromUtf8(data.readFile("error.log"));
    EXPECT_TRUE(log.contains("Plug-in Thrower failed in its message handler: handler exploded"))
        << log.toStdString();
    // The menu failure line ends right after its words with CRLF, while the handler failure line
    // carries the exception's text.
    EXPECT_TRUE(log.contains("Plug-in Thrower failed in its menu action\r\n")) << log.toStdString();
}

} // namespace
