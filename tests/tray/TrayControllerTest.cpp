/*
 * Drives TrayController through recording fakes and checks what reaches the icon view, the host
 * window and the popup. Each test calls TrayTick, weatherChanged, the click, hover and popup entry
 * points, or the icon refreshes, then reads the lists and fields the fakes filled in. The fixture
 * starts every test from one weather record (75 F, Sunny, last city Springfield). The expectations
 * cover when text and tooltips are sent again, how a delayed start updates once, which host action
 * a click brings, how condition and alert icons are picked from the data folder, and how missing
 * or old weather is shown.
 */
#include "tray/TrayController.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "QtPrinters.h"
#include "support/TestDataFolder.h"
#include "TrayFakes.h"
#include "weather/Staleness.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so host, source, view and popup exist before tray takes
// their addresses.
class TrayControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Options is global and tests change it, so it is reset here and again in TearDown;
        // otherwise one test's values would leak into the next.
        ResetOptions();
        source.record.Temperature = "75";
        source.record.TempUnit = "F";
        source.record.Conditions = "Sunny";
        source.lastCity = "Springfield";
        // Without the fake popup the hover and click tests would have no shown state to read.
        tray.setPopup(&popup);
        tray.setWaitScale(0.0);
    }
    void TearDown() override { ResetOptions(); }

    // The icon tests write files below this folder and build the expected paths from data.path().
    TestDataFolder data;
    FakeHost host;
    FakeSource source;
    FakeIconView view;
    FakePopup popup;
    TrayController tray{&host, &source, &view};
};

} // namespace

// Three ticks on an unchanged record send one text and one tooltip. The tooltip lines are
// separated by \r, and "Feels: F" is an empty feels-like value followed by the unit.
TEST_F(TrayControllerTest, UnchangedTextAndTooltipAreNotSentAgain)
{
    Options.EnhTrayToolTip = false;
    tray.TrayTick();
    tray.TrayTick();
    tray.TrayTick();
    EXPECT_EQ(view.texts, QStringList{"75"});
    EXPECT_EQ(view.toolTips, QStringList{"Springfield\rConditions: Sunny\rTemp: 75F\rFeels: F"});

    // Only the temperature changes, yet the tooltip contains it, so both lists grow by one: two
    // texts, two tooltips.
    source.record.Temperature = "76";
    tray.TrayTick();
    tray.TrayTick();
    EXPECT_EQ(view.texts, QStringList({"75", "76"}));
    EXPECT_EQ(view.toolTips.size(), 2);

    // The enhanced popup replaces the plain tooltip: the icon gets an empty one, once.
    Options.EnhTrayToolTip = true;
    tray.TrayTick();
    tray.TrayTick();
    EXPECT_EQ(view.toolTips.size(), 3);
    EXPECT_EQ(view.toolTips.last(), "");
    // The icon's tooltip is empty, but currentToolTip still holds the full text with the new 76.
    EXPECT_EQ(tray.currentToolTip(), "Springfield\rConditions: Sunny\rTemp: 76F\rFeels: F")
        << "kept for the desklet";
}

// The weather session's signals reach the icon at once, without waiting for a tick; a tray that
// has not started (no icons yet) or still waits for its delayed start is left alone.
TEST_F(TrayControllerTest, AnUpdateReachesTheIconAtOnceOnceTheTrayRuns)
{
    Options.EnhTrayToolTip = false;
    // Before start() weatherChanged sends nothing, not even the unchanged 75.
    tray.weatherChanged();
    EXPECT_TRUE(view.texts.isEmpty()) << "not started";

    tray.start();
    tray.weatherChanged();
    EXPECT_EQ(view.texts, QStringList{"75"});
    source.record.Temperature = "76";
    tray.weatherChanged();
    EXPECT_EQ(view.texts, QStringList({"75", "76"}));
    EXPECT_EQ(view.toolTips.last(), "Springfield\rConditions: Sunny\rTemp: 76F\rFeels: F");

    // Once the delayed start is set, weatherChanged leaves the icon at 76 although the record now
    // says 77.
    tray.setDelayedStart(true);
    source.record.Temperature = "77";
    tray.weatherChanged();
    EXPECT_EQ(view.texts.last(), "76") << "the delayed start shows its own text first";
    tray.stop();
}

TEST_F(TrayControllerTest, SettingsReachTheTextAtTheNextTick)
{
    // Ticks give "75", then "75" with the degree sign once ShowSymbol is set, then "--" for an
    // empty record.
    tray.TrayTick();
    ShowSymbol = true;
    tray.TrayTick();
    source.record = TNOAAWeather();
    tray.TrayTick();
    EXPECT_EQ(view.texts, QStringList({"75", "75" + QString(QChar(0x00B0)), "--"}));
    // The host's settings dialog state is read on each tick, so changing it alters the text at the
    // next tick with no other call.
    host.dialog.test102Ticked = true;
    tray.TrayTick();
    EXPECT_EQ(view.texts.last(), "02");
}

// A tick copies the last city into the title panel and fills the date label. It does not do so
// while the title reads "Weather Data Unavailable" or while an image page or browser is active.
TEST_F(TrayControllerTest, MainWindowRefresh)
{
    host.titlePanel = "Old";
    tray.TrayTick();
    EXPECT_EQ(host.titlePanel, "Springfield");
    EXPECT_FALSE(host.dateLabel.isEmpty());

    host.titlePanel = "Weather Data Unavailable";
    tray.TrayTick();
    EXPECT_EQ(host.titlePanel, "Weather Data Unavailable");
    host.titlePanel = "Radar caption";
    host.imagePage = true;
    tray.TrayTick();
    EXPECT_EQ(host.titlePanel, "Radar caption");

    // A window in the tray is left alone (nothing to draw); the tray icon still follows.
    host.windowShown = false;
    host.imagePage = false;
    host.titlePanel = "Old";
    host.dateLabel.clear();
    source.record.Temperature = "80";
    tray.TrayTick();
    EXPECT_EQ(host.titlePanel, "Old");
    EXPECT_TRUE(host.dateLabel.isEmpty());
    EXPECT_EQ(view.texts.last(), "80");
}

// The first tick after a delayed start shows "--" and the loading window, runs one manual update
// with the tray stopped, shows the result "80", closes the loading window and clears DelayOnStart.
TEST_F(TrayControllerTest, DelayedStartShowsNaThenUpdatesOnce)
{
    DelayOnStart = true;
    tray.setDelayedStart(true);
    tray.start();
    bool timerRanDuringUpdate = true;
    // The hook runs inside manualUpdate, so it sees whether the tray was running during the update
    // and then supplies the new value.
    source.onUpdate = [&] {
        timerRanDuringUpdate = tray.isRunning();
        source.record.Temperature = "80";
    };
    tray.TrayTick();
    EXPECT_EQ(source.updates, 1);
    EXPECT_FALSE(timerRanDuringUpdate) << "ticks never overlap";
    EXPECT_TRUE(tray.isRunning());
    EXPECT_FALSE(DelayOnStart);
    EXPECT_EQ(view.texts, QStringList({"--", "80"}));
    EXPECT_EQ(host.calls, QStringList({"loading", "closeLoading"}));
    tray.TrayTick();
    EXPECT_EQ(source.updates, 1) << "only the first tick";

    // A second controller on the same fakes, with the load screen disabled, asks only to close the
    // loading window, never to show it.
    TrayController quiet(&host, &source, &view);
    quiet.setWaitScale(0.0);
    DisableLoadScreen = true;
    quiet.setDelayedStart(true);
    host.calls.clear();
    quiet.TrayTick();
    EXPECT_EQ(host.calls, QStringList{"closeLoading"});
}

TEST_F(TrayControllerTest, ClickActions)
{
    Options.TTLeftSingleClick = 0;
    Options.TTLeftDblClick = 3;
    Options.CTLeftSingleClick = 4;
    Options.CTLeftDblClick = 2;
    // The viewer is handed only the last path part of the stored LastImage setting, "latest.gif",
    // not the whole URL.
    WriteSettingString("Image", "LastImage", "https://example.org/maps/radar/latest.gif");
    tray.TrayClick(1);
    tray.TrayClick(2);
    tray.TrayClick(3);
    tray.TrayClick(4);
    // Four click codes with four configured actions yield five host calls in this order.
    EXPECT_EQ(host.calls, QStringList({"bringUp", "reloadPage", "settings", "homePage", "quickViewer"}));
    EXPECT_EQ(host.viewerImage, "latest.gif");

    host.calls.clear();
    // Action 5 maps to nothing, so click code 3 makes no host call.
    Options.CTLeftSingleClick = 5;
    tray.TrayClick(3);
    EXPECT_TRUE(host.calls.isEmpty());

    // While the condition hint reads "Alert Active", clicks 3 and 1 both open the alert in place
    // of their configured actions.
    view.hint = "Alert Active";
    tray.TrayClick(3);
    tray.TrayClick(1);
    EXPECT_EQ(host.calls, QStringList({"alert", "alert"}));
}

// The first click of one that will open the hidden window lets the window get ready during the
// double-click time; any other click, or a window on screen, asks nothing.
TEST_F(TrayControllerTest, AFirstClickThatWillOpenTheHiddenWindowPreparesIt)
{
    Options.TTLeftSingleClick = 0; // open the window
    Options.CTLeftSingleClick = 3; // settings
    host.windowShown = false;
    // Only click code 1 prepares: its action opens the window and the window is hidden. Code 3
    // opens settings and asks nothing.
    tray.TrayClickStarted(1);
    tray.TrayClickStarted(3);
    EXPECT_EQ(host.calls, QStringList({"prepare"}));

    host.calls.clear();
    host.windowShown = true;
    tray.TrayClickStarted(1);
    host.windowShown = false;
    view.hint = "Alert Active"; // the click opens the alert instead
    tray.TrayClickStarted(1);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(TrayControllerTest, ATrayWithoutHoverCarriesTheTooltipAndShowsThePopupOnRequest)
{
    // A StatusNotifierItem tray: the popup cannot come on hover, so the tooltip must stay.
    view.hover = false;
    Options.EnhTrayToolTip = true;
    tray.TrayTick();
    ASSERT_EQ(view.toolTips.size(), 1);
    EXPECT_EQ(view.toolTips.last(), "Springfield\rConditions: Sunny\rTemp: 75F\rFeels: F");

    // A middle click or the tray menu's entry shows the popup; the next one puts it away.
    tray.PopupRequested();
    EXPECT_TRUE(popup.shown);
    EXPECT_EQ(popup.requested, 1);
    EXPECT_EQ(popup.shows, 0) << "not the hover popup, which never takes the focus";
    tray.PopupRequested();
    EXPECT_FALSE(popup.shown);
    EXPECT_EQ(popup.requested, 1);
}

TEST_F(TrayControllerTest, ToggleEnhancedTrayByClick)
{
    // Action 1 on click code 1 toggles the popup. Showing it raises the main window, and hiding it
    // raises the settings dialog only if that dialog was active when the popup was shown.
    Options.TTLeftSingleClick = 1;
    host.settingsActive = true;
    tray.TrayClick(1);
    EXPECT_TRUE(popup.shown);
    EXPECT_EQ(host.calls, QStringList{"raiseMain"});
    host.settingsActive = false;
    tray.TrayClick(1);
    EXPECT_FALSE(popup.shown);
    EXPECT_EQ(host.calls, QStringList({"raiseMain", "raiseSettings"})) << "settings was active at show time";

    // Hover does nothing while a click owns the popup.
    tray.mouseEnter();
    EXPECT_FALSE(popup.shown);
    popup.shown = true;
    tray.mouseLeave();
    EXPECT_TRUE(popup.shown);

    popup.shown = false;
    Options.EnhTrayToolTip = false;
    // With the enhanced tooltip off, the click does not call ShowPopup, so shows stays at the 1
    // from the first click.
    tray.TrayClick(1);
    EXPECT_EQ(popup.shows, 1) << "nothing to show with the enhanced tooltip off";
}

TEST_F(TrayControllerTest, HoverShowsAndHidesThePopup)
{
    // The settings dialog's active state is noted at show time and acted on at leave time. The
    // second round shows the note is not carried over.
    host.settingsActive = true;
    tray.mouseEnter();
    EXPECT_TRUE(popup.shown);
    tray.mouseLeave();
    EXPECT_FALSE(popup.shown);
    EXPECT_EQ(host.calls, QStringList({"raiseMain", "raiseSettings"}));
    host.calls.clear();
    host.settingsActive = false;
    tray.mouseEnter();
    tray.mouseLeave();
    EXPECT_EQ(host.calls, QStringList{"raiseMain"}) << "the remembered state was forgotten";

    Options.EnhTrayToolTip = false;
    tray.mouseEnter();
    EXPECT_FALSE(popup.shown);
}

TEST_F(TrayControllerTest, ConditionAndAlertIcons)
{
    // The controller only uses icon files that exist, so each one a case needs is written into the
    // data folder first.
    data.writeFile("Html/images/conditions/noaa/icons/ra50.ico", "x");
    data.writeFile("Html/images/icons/na.ico", "x");
    data.writeFile("Html/images/WEATHERALERT.ICO", "x");
    source.record.IconName = "ra50";
    source.record.Conditions = "Rain";
    // The condition icon path is data path + Html/images/conditions/<pack>/icons/<IconName>.ico,
    // with pack "noaa" before any WeatherPack setting. Names without a file fall back to
    // Html/images/icons/na.ico.
    tray.refreshConditionIcon();
    EXPECT_EQ(view.iconFiles, QStringList{data.path() + "Html/images/conditions/noaa/icons/ra50.ico"});
    EXPECT_EQ(view.hint, "Rain");

    source.record.IconName = "unknown";
    tray.refreshConditionIcon();
    EXPECT_EQ(view.iconFiles.last(), data.path() + "Html/images/icons/na.ico");
    source.record.IconName = "../../../etc/passwd";
    tray.refreshConditionIcon();
    EXPECT_EQ(view.iconFiles.last(), data.path() + "Html/images/icons/na.ico")
        << "names never leave the pack";

    // The pack is read from the General/WeatherPack setting, so "other" changes the folder for the
    // same ra50 name.
    WriteSettingString("General", "WeatherPack", "other");
    data.writeFile("Html/images/conditions/other/icons/ra50.ico", "x");
    source.record.IconName = "ra50";
    tray.refreshConditionIcon();
    EXPECT_EQ(view.iconFiles.last(), data.path() + "Html/images/conditions/other/icons/ra50.ico");

    // With the icon hidden, no file is loaded: the count of loads stays the same while the hint
    // still changes.
    const int loads = view.iconFiles.size();
    Options.ShowConditionsIcon = false;
    source.record.Conditions = "Fog";
    tray.refreshConditionIcon();
    EXPECT_EQ(view.iconFiles.size(), loads);
    EXPECT_EQ(view.hint, "Fog") << "the hint follows even while hidden";
    tray.applyConditionIconVisibility();
    EXPECT_FALSE(view.visible);

    Options.ShowConditionsIcon = true;
    // showAlertIcon loads WEATHERALERT.ICO, sets the hint to "Alert Active" and shows the icon.
    // When the load fails it returns false and hides the icon.
    EXPECT_TRUE(tray.showAlertIcon());
    EXPECT_EQ(view.iconFiles.last(), data.path() + "Html/images/WEATHERALERT.ICO");
    EXPECT_EQ(view.hint, "Alert Active");
    EXPECT_TRUE(view.visible);
    view.loadSucceeds = false;
    EXPECT_FALSE(tray.showAlertIcon());
    EXPECT_FALSE(view.visible) << "an alert icon that cannot load hides the icon";
}

// Without weather the tooltip names the city and the reason instead of lines of empty values,
// the icon shows a text that fits, and no grey "N/A" condition icon stands beside it.
TEST_F(TrayControllerTest, NoWeatherSaysWhichCityAndWhy)
{
    using Reason = TrayText::NoWeatherReason;
    Options.EnhTrayToolTip = false;
    source.record = TNOAAWeather();
    data.writeFile("Html/images/icons/na.ico", "x");
    // In every case the tooltip is "<current city>: no weather yet (<reason>)". lastCity never
    // appears in it, and an empty current city reads "No city chosen".
    const struct
    {
        const char* name;
        QString currentCity;
        QString lastCity;
        Reason reason;
        QString toolTip;
    } cases[] = {
        {.name = "first start",
         .currentCity = "Denver, CO",
         .lastCity = "",
         .reason = Reason::NotYetUpdated,
         .toolTip = "Denver, CO: no weather yet (not yet updated)"},
        {.name = "offline",
         .currentCity = "Denver, CO",
         .lastCity = "",
         .reason = Reason::Offline,
         .toolTip = "Denver, CO: no weather yet (offline)"},
        {.name = "failed after an earlier good update",
         .currentCity = "Denver, CO",
         .lastCity = "Denver, CO",
         .reason = Reason::UpdateFailed,
         .toolTip = "Denver, CO: no weather yet (update failed)"},
        {.name = "an update runs",
         .currentCity = "Tulsa, OK",
         .lastCity = "Denver, CO",
         .reason = Reason::Updating,
         .toolTip = "Tulsa, OK: no weather yet (updating)"},
        {.name = "no city chosen",
         .currentCity = "",
         .lastCity = "",
         .reason = Reason::NotYetUpdated,
         .toolTip = "No city chosen: no weather yet (not yet updated)"},
    };
    for (const auto& c : cases) {
        source.currentCity = c.currentCity;
        source.lastCity = c.lastCity;
        source.reason = c.reason;
        tray.TrayTick();
        EXPECT_EQ(view.toolTips.last(), c.toolTip) << c.name;
        EXPECT_EQ(tray.currentToolTip(), c.toolTip) << c.name;
        EXPECT_EQ(view.texts.last(), "--") << c.name;
    }

    // With no condition in the empty record, no icon file is loaded at all (not even na.ico) and
    // the icon is hidden.
    tray.refreshConditionIcon();
    tray.applyConditionIconVisibility();
    EXPECT_TRUE(view.iconFiles.isEmpty()) << "no na.ico beside the no-value text";
    EXPECT_FALSE(view.visible);

    data.writeFile("Html/images/conditions/noaa/icons/skc.ico", "x");
    source.record.Temperature = "31";
    source.record.Conditions = "Fair";
    source.record.IconName = "skc";
    source.lastCity = "Tulsa, OK";
    tray.refreshConditionIcon();
    EXPECT_TRUE(view.visible) << "a condition is known";
    tray.TrayTick();
    // The reset record has no TempUnit, so the temperature line reads "Temp: 31" and the feels
    // line ends after "Feels: ".
    EXPECT_EQ(view.toolTips.last(), "Tulsa, OK\rConditions: Fair\rTemp: 31\rFeels: ") << "lines again";
}

TEST_F(TrayControllerTest, BalloonEvents)
{
    // A timed-out balloon stops the alert sound; a clicked balloon opens the alert.
    tray.balloonTimedOut();
    tray.balloonClicked();
    EXPECT_EQ(host.calls, QStringList({"stopSound", "alert"}));
}

// Old weather: the text faded, "as of" in the tooltip, the conditions page written with its age;
// the next good update clears all of it.
TEST_F(TrayControllerTest, StaleWeatherIsDimmedAndSaysAsOf)
{
    Options.EnhTrayToolTip = false;
    // The observation is five hours old, while the record was noted as filled just now with a
    // 600000 ms (ten minute) interval.
    const QDateTime observed = QDateTime::currentDateTime().addSecs(-5 * 3600);
    source.record.ObservationTime = observed.toOffsetFromUtc(observed.offsetFromUtc()).toString(Qt::ISODate);
    Staleness::NoteRecordFilled(QDateTime::currentDateTime(), 10 * 60 * 1000);
    // Two ticks on stale data send dimmed=true once and ask the host for the weather age once. The
    // tooltip gains an "as of" line after the feels line.
    tray.TrayTick();
    tray.TrayTick();
    EXPECT_EQ(view.dimmed, QList<bool>{true});
    const QString asOf = Staleness::AsOfText(observed, QDateTime::currentDateTime());
    EXPECT_TRUE(asOf.startsWith("as of "));
    EXPECT_EQ(view.toolTips.last(), "Springfield\rConditions: Sunny\rTemp: 75F\rFeels: F\r" + asOf);
    EXPECT_EQ(host.calls.count("weatherAge"), 1) << "once when it turns stale, not every tick";

    // A fresh observation time makes the next tick send dimmed=false and drop the "as of" line,
    // without a second age request.
    source.record.ObservationTime = QDateTime::currentDateTime().toOffsetFromUtc(0).toString(Qt::ISODate);
    Staleness::NoteRecordFilled(QDateTime::currentDateTime(), 10 * 60 * 1000);
    tray.TrayTick();
    EXPECT_EQ(view.dimmed, (QList<bool>{true, false}));
    EXPECT_EQ(view.toolTips.last(), "Springfield\rConditions: Sunny\rTemp: 75F\rFeels: F");
    EXPECT_EQ(host.calls.count("weatherAge"), 1);
    // Staleness is called statically here, so its noted state is dropped to keep it from reaching
    // later tests.
    Staleness::Forget();
}
