/*
 * Drives AlertProcessor through hazard pages and user acknowledgements, then checks its state, the
 * files it writes in the test data folder, and the calls it makes on the recording view, sound and
 * mailer that SetUp installs. AlertSequenceTest turns each case into a table of steps and checks
 * the expected flags after each update. The other tests cover text cleaning, balloon wording,
 * sound settings, acknowledgements, city changes, failed saves, the second tray icon and the
 * suppression list. The processor keeps PreviousAlertText and AlertUnseen from one process call to
 * the next, and every sequence depends on that. Settings are written with WriteSettings, which
 * reloads options, before the page that should see them is processed.
 */
#include "AlertTestSupport.h"

#include "alerts/AlertProcessor.h"
#include "alerts/AlertSuppression.h"
#include "alerts/AlertText.h"
#include "base/StatusLine.h"
#include "config/Options.h"
#include "support/TestDataFolder.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Passed to every processAlertText call. The balloon text and the mailer's city are both expected
// to carry it.
const QString City = QStringLiteral("Tulsa, OK");

class AlertProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Turns on sound playback and alert mail, so a new alert can trigger both. Tests that need
        // other values overwrite these keys before processing.
        WriteSettings({QStringLiteral("Sounds/Play=1"), QStringLiteral("Alerts/AlertMail=1")});
        alerts.setView(&view);
        alerts.setSound(&sound);
        alerts.setMailer(&mailer);
        // Most tests keep this at 0. The balloon-click test raises it to 50 so it can see the
        // highlight stay on and then clear later.
        alerts.setAcknowledgeDelay(0);
    }

    // One update: the record is reset as the update does, then the hazard page is processed.
    void process(const QByteArray& page)
    {
        // Resetting the record makes AlertActive reflect only this page. The headline, conditions
        // and icon name set here feed the balloon text, the icon hint "Light Snow" and the sn.ico
        // icon file.
        weather = TNOAAWeather();
        weather.AlertHeadline = QStringLiteral("Winter Storm Warning");
        weather.Conditions = QStringLiteral("Light Snow");
        weather.IconName = QStringLiteral("sn");
        alerts.processAlertText(page, weather, City);
    }

    // Members are built in declaration order, so the data folder exists before the processor and
    // the doubles are created, and it is torn down after them.
    TestDataFolder data;
    AlertProcessor alerts;
    RecordingAlertView view;
    RecordingSound sound;
    RecordingMailer mailer;
    TNOAAWeather weather;
};

// One step of an alert sequence: what arrives (or the user's look at the alert) and what must
// follow from it.
struct Step
{
    const char* what;
    QByteArray page; // empty: the user acknowledges instead
    // Expected result of whether AlertFilePath is non-empty after the page.
    bool inForce;
    // Expected AlertUnseen after the page.
    bool unseen;
    // Expected AlertActive of the freshly reset weather record.
    bool active;
    // The balloon, sound and email flags mean "one more happened during this step", not "has
    // happened so far".
    bool balloon;
    bool sound;
    bool email;
    // Also decides the expected icon hint: "Alert Active" when the alert icon shows, otherwise the
    // conditions text.
    bool alertIcon;
};

// Eight product lines, so the page is past the five-line threshold. Sequences change only the
// fourth line to make one alert's text differ from another's.
QByteArray Alert(const QString& keyLine = QStringLiteral("WINTER STORM WARNING IN EFFECT"))
{
    return HazardPage(ProductLines(8, keyLine));
}

// An empty page, which run treats as the user clicking the balloon instead of as an update.
const QByteArray Seen;

} // namespace

class AlertSequenceTest : public AlertProcessorTest
{
public:
    // For a step with no page, run only clicks the balloon and checks none of its flags. For every
    // other step it compares counters from before and after the update.
    void run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.page.isEmpty()) {
                alerts.balloonClicked();
                continue;
            }
            // Snapshots taken before processing, so the checks below see only this step's
            // notifications.
            const int mails = mailer.texts.size();
            const int plays = sound.plays;
            const int balloons = view.balloons;
            process(step.page);
            EXPECT_EQ(!alerts.AlertFilePath.isEmpty(), step.inForce);
            EXPECT_EQ(alerts.AlertUnseen, step.unseen);
            EXPECT_EQ(weather.AlertActive, step.active);
            EXPECT_EQ(view.balloons > balloons, step.balloon);
            EXPECT_EQ(sound.plays > plays, step.sound);
            EXPECT_EQ(mailer.texts.size() > mails, step.email);
            EXPECT_EQ(alerts.alertIconShown(), step.alertIcon);
            EXPECT_EQ(view.iconHint,
                      step.alertIcon ? QStringLiteral("Alert Active") : QStringLiteral("Light Snow"));
        }
    }
};

TEST_F(AlertSequenceTest, FirstAlertRepeatsUntilSeenThenOnlyChangesAreMailed)
{
    // Same text while unseen repeats the balloon and the sound but sends no second mail. Once
    // seen, the same text is silent. A changed fourth line makes the alert active and mails it,
    // but shows no balloon, plays no sound and shows no icon. Repeating the changed text is silent
    // again.
    run({
        {"first alert", Alert(), true, true, true, true, true, true, true},
        {"same text, unseen", Alert(), true, true, true, true, true, false, true},
        {"user looks", Seen, true, false, false, false, false, false, false},
        {"same text, seen", Alert(), true, false, false, false, false, false, false},
        {"fourth line changed", Alert(QStringLiteral("WINTER STORM WARNING EXTENDED")), true, false, true,
         false, false, true, false},
        {"changed text again", Alert(QStringLiteral("WINTER STORM WARNING EXTENDED")), true, false, false,
         false, false, false, false},
    });
}

// With an empty fourth line, every repeat after the user has looked is expected to be active and
// mailed again, unlike a repeated non-empty text.
TEST_F(AlertSequenceTest, EmptyFourthLineCountsAsChangedEveryTime)
{
    run({
        {"first", Alert(QString()), true, true, true, true, true, true, true},
        {"user looks", Seen, true, false, false, false, false, false, false},
        {"again", Alert(QString()), true, false, true, false, false, true, false},
        {"and again", Alert(QString()), true, false, true, false, false, true, false},
    });
}

TEST_F(AlertSequenceTest, ShortTextKeepsThePreviousAlertSoItsReturnIsNotNew)
{
    // A four-line page and a page without any pre block both drop AlertFilePath. The previous text
    // survives them, though, so the identical alert coming back fires nothing.
    run({
        {"alert", Alert(), true, true, true, true, true, true, true},
        {"user looks", Seen, true, false, false, false, false, false, false},
        {"four lines", HazardPage(ProductLines(4)), false, false, false, false, false, false, false},
        {"no pre block", QByteArray("<html><body>Service busy</body></html>"), false, false, false, false,
         false, false, false},
        {"alert back", Alert(), true, false, false, false, false, false, false},
    });
}

TEST_F(AlertSequenceTest, NoWarningsMarkerEndsTheAlertSoTheNextOneIsNew)
{
    // The marker sits on the second line of the block. After it, the same alert is expected to be
    // new and unseen again, with every notification.
    const QByteArray none = HazardPage({QString(), QStringLiteral("No warnings in affect for this location"),
                                        QString(), QString(), QString(), QString()});
    run({
        {"alert", Alert(), true, true, true, true, true, true, true},
        {"user looks", Seen, true, false, false, false, false, false, false},
        {"marker", none, false, false, false, false, false, false, false},
        {"alert again", Alert(), true, true, true, true, true, true, true},
    });
}

TEST_F(AlertSequenceTest, SuppressionPhraseInOtherCaseSilencesEverythingButTheState)
{
    // The blank entries must be skipped. "Winter Storm" matches the upper-case key line despite
    // the case difference, so the alert is recorded but shows no balloon, sound, mail or icon.
    NoAlertsList::Save({QString(), QStringLiteral(" "), QStringLiteral("Winter Storm")});
    run({
        {"suppressed", Alert(), true, true, true, false, false, false, false},
        {"suppressed again", Alert(), true, true, true, false, false, false, false},
    });
    EXPECT_TRUE(alerts.lastSuppressed());
}

TEST_F(AlertSequenceTest, AlertPowerOffWritesFilesButNotifiesNothing)
{
    // With alert power off, alert.txt is still written and the state is set. The alerts page
    // points at noalerts.html and IsAlertSuppressed reports true.
    WriteSettings({QStringLiteral("Alerts/AlertPower=0")});
    run({
        {"power off", Alert(), true, true, true, false, false, false, false},
    });
    EXPECT_TRUE(QFile::exists(data.path() + QStringLiteral("Temp/alert.txt")));
    EXPECT_EQ(alerts.alertPageFile(), data.path() + QStringLiteral("Html/noalerts.html"));
    EXPECT_TRUE(IsAlertSuppressed());
}

TEST_F(AlertProcessorTest, FourLinesIsNoAlertFiveLinesIs)
{
    // Four lines stay under the threshold: alert.txt gets a fixed placeholder line and AlertText
    // stays empty. Five lines are enough for an active alert.
    process(HazardPage(ProductLines(4)));
    EXPECT_TRUE(alerts.AlertFilePath.isEmpty());
    EXPECT_EQ(data.readFile(QStringLiteral("Temp/alert.txt")), QByteArray("Nothing here\r\n"));
    EXPECT_TRUE(alerts.AlertText.isEmpty());

    process(HazardPage(ProductLines(5)));
    EXPECT_EQ(alerts.AlertFilePath, data.path() + QStringLiteral("Temp/alert.txt"));
    EXPECT_EQ(alerts.alertPageFile(), alerts.AlertFilePath);
    EXPECT_TRUE(weather.AlertActive);
}

TEST_F(AlertProcessorTest, FilesHoldRawPageAndCleanedLines)
{
    QStringList lines = ProductLines(6);
    lines[4] = QStringLiteral("$$");
    lines[5] = QStringLiteral("LAST LINE");
    const QByteArray page = HazardPage(lines);
    process(page);

    EXPECT_EQ(data.readFile(QStringLiteral("Temp/alert_tmp.txt")), page);
    // The lines are the empty first line, two header lines, the key line, 44 dashes for "$$" and
    // "LAST LINE", each ended by CRLF. The empty first line is why the text starts with "\r\n".
    const QString expected =
        QStringLiteral("\r\nWWUS74 KTSA 091000\r\nWSWTSA\r\nWINTER STORM WARNING IN EFFECT\r\n") +
        QString(44, u'-') + QStringLiteral("\r\nLAST LINE\r\n");
    EXPECT_EQ(QString::fromUtf8(data.readFile(QStringLiteral("Temp/alert.txt"))), expected);
    EXPECT_EQ(alerts.AlertText, expected);
    EXPECT_EQ(alerts.PreviousAlertText, expected);
}

TEST_F(AlertProcessorTest, MarkerLeavesTheRawTextInTheAlertFile)
{
    // Processing a real alert first means the marker page has an alert to clear.
    process(Alert());
    const QByteArray none = "<html><body><p>No warnings in affect for this location</p></body></html>";
    process(none);
    EXPECT_TRUE(alerts.AlertFilePath.isEmpty());
    EXPECT_TRUE(alerts.AlertText.isEmpty());
    EXPECT_TRUE(alerts.PreviousAlertText.isEmpty());
    EXPECT_FALSE(weather.AlertActive);
    // After the marker, alert.txt holds the raw marker page rather than cleaned lines, and the
    // alerts page falls back to noalerts.html.
    EXPECT_EQ(data.readFile(QStringLiteral("Temp/alert.txt")), none);
    EXPECT_EQ(alerts.alertPageFile(), data.path() + QStringLiteral("Html/noalerts.html"));
}

TEST(AlertTextTest, PreBlockExtraction)
{
    struct Case
    {
        const char* page;
        QStringList lines;
    };
    // The expectations show several rules. Only the first block is taken. A leading blank line
    // stays as an empty entry. No block, or a block with no end tag, yields no lines. Each "$$"
    // becomes 44 dashes.
    const Case cases[] = {
        {"<p>x</p><pre>...WINTER STORM...\nA</pre>", {"WINTER STORM...", "A"}},
        {"<pre>\nA\nB</pre><pre>C</pre>", {"", "A", "B"}},
        // The first end tag comes before the dotted block: the plain block is taken.
        {"<pre>head</pre><pre>...X...</pre>", {"head"}},
        {"<pre>...</pre>", {"..."}},
        {"no block at all", {}},
        {"<pre>unterminated", {}},
        {"<pre>A $$ B\n$$</pre>", {"A " + QString(44, u'-') + " B", QString(44, u'-')}},
        // Terminal escapes and other controls go; tabs and the line breaks stay.
        {"<pre>...FLOOD\x1b[2J\x07...\r\n\tA\x9b"
         "31mB\x7f\x0c</pre>",
         {"FLOOD[2J...", "\tA31mB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // fromLatin1 maps each byte to one character, so \x9b becomes a single control character
        // that the cleaner is expected to drop.
        EXPECT_EQ(AlertText::CleanAlertLines(QString::fromLatin1(c.page)), c.lines);
    }
}

TEST_F(AlertProcessorTest, BalloonNamesCityAndHeadline)
{
    process(Alert());
    // Title and text are fixed wording with the city and the headline joined by CR. The text keeps
    // its trailing spaces. The balloon lasts 15 seconds, and the tab is highlighted along with it.
    EXPECT_EQ(view.balloonTitle, QStringLiteral("*NEW* Severe Weather Alert Active!"));
    EXPECT_EQ(view.balloonText,
              QStringLiteral(
                  "Weather Alert For: Tulsa, OK\rWinter Storm Warning\rClick HERE to View Alert.          "));
    EXPECT_EQ(view.balloonTimeout, 15000);
    EXPECT_TRUE(view.tabHighlighted);
    EXPECT_EQ(mailer.city, City);
}

TEST(AlertTextTest, BalloonCityPartAndCut)
{
    // For a "7 Day Local Forecast for" heading, the expected text carries the new alert wording in
    // front of the place name.
    EXPECT_TRUE(
        AlertText::BalloonText(QStringLiteral("7 Day Local Forecast for Tulsa OK"), QStringLiteral("H"))
            .startsWith(QStringLiteral("Weather Alert For: New Severe Weather Alert For:  Tulsa OK\rH\r")));
    // A 300-character city is cut so the whole balloon text is exactly 255 characters. The title
    // must stay within 63.
    EXPECT_EQ(AlertText::BalloonText(QString(300, u'x'), QStringLiteral("H")).size(), 255);
    EXPECT_LE(AlertText::BalloonTitle().size(), 63);
}

TEST(AlertTextTest, SplitLines)
{
    // CRLF, a lone CR and a lone LF each end a line. A trailing break adds no empty last item, but
    // leading empty lines are kept.
    EXPECT_EQ(AlertText::SplitLines(QStringLiteral("a\r\nb\rc\nd\n")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(AlertText::SplitLines(QStringLiteral("\n\nx")), (QStringList{"", "", "x"}));
}

TEST_F(AlertProcessorTest, SoundFileAndLoopComeFromTheSettings)
{
    // Even with Play off, the severe override still plays the red-alert sound, and RepeatSevere
    // makes it loop.
    WriteSettings({QStringLiteral("Sounds/Play=0"), QStringLiteral("Sounds/SevereOverride=1"),
                   QStringLiteral("Sounds/RepeatSevere=1")});
    process(Alert());
    EXPECT_EQ(sound.lastFile, data.path() + QStringLiteral("Sounds/RedAlert.wav"));
    EXPECT_TRUE(sound.looping);

    WriteSettings({QStringLiteral("Sounds/SevereOverride=0")});
    const int plays = sound.plays;
    // Same unseen alert again, now with the override off and Play still 0: no further play is
    // expected.
    process(Alert());
    EXPECT_EQ(sound.plays, plays);
}

TEST_F(AlertProcessorTest, EveryAcknowledgementStopsTheSound)
{
    using Ack = void (AlertProcessor::*)();
    for (Ack ack : {&AlertProcessor::balloonClicked, &AlertProcessor::balloonTimedOut,
                    &AlertProcessor::alertLinkClicked, &AlertProcessor::alertsPageOpened}) {
        // Resetting these before each round makes the alert new again, so the sound restarts and
        // each acknowledgement has something to stop.
        alerts.AlertUnseen = false;
        alerts.PreviousAlertText.clear();
        process(Alert());
        ASSERT_TRUE(sound.playing);
        (alerts.*ack)();
        EXPECT_FALSE(sound.playing);
    }
}

TEST_F(AlertProcessorTest, BalloonClickShowsTheAlertAndClearsTheHighlightLater)
{
    process(Alert());
    alerts.setAcknowledgeDelay(50);
    // The delay is raised after processing, so only this acknowledgement's highlight clearing is
    // delayed.
    alerts.balloonClicked();
    EXPECT_FALSE(alerts.AlertUnseen);
    EXPECT_FALSE(view.balloonVisible);
    EXPECT_TRUE(view.onAlertsPage);
    EXPECT_EQ(view.browser, alerts.AlertFilePath);
    EXPECT_EQ(view.raised, 1);
    EXPECT_TRUE(view.tabHighlighted);
    // The highlight clears only after the delay, polled for up to 2 seconds. The conditions page
    // is refreshed once at that point.
    EXPECT_TRUE(WaitUntil([&] { return !view.tabHighlighted; }, 2000));
    EXPECT_EQ(view.conditionsRefreshed, 1);
}

TEST_F(AlertProcessorTest, BalloonClickWithoutAlertDoesNothing)
{
    // With no alert in force, a click neither switches pages nor raises the window.
    alerts.balloonClicked();
    EXPECT_FALSE(view.onAlertsPage);
    EXPECT_EQ(view.raised, 0);
}

TEST_F(AlertProcessorTest, AlertsPageOpenedAcknowledgesOnlyAnUnseenAlert)
{
    process(Alert());
    alerts.alertsPageOpened();
    EXPECT_FALSE(alerts.AlertUnseen);
    EXPECT_FALSE(view.tabHighlighted);
    EXPECT_EQ(view.conditionsRefreshed, 1);
    // The alert is already seen, so the second call changes nothing and the refresh count stays at
    // 1.
    alerts.alertsPageOpened();
    EXPECT_EQ(view.conditionsRefreshed, 1);
}

TEST_F(AlertProcessorTest, CityChangeClearsTheAlertButNotUnseen)
{
    process(Alert());
    // A city change clears the alert file, both texts and the headline, stops the sound and blanks
    // the browser. AlertUnseen is left true.
    alerts.cityChanged(weather);
    EXPECT_TRUE(alerts.AlertFilePath.isEmpty());
    EXPECT_TRUE(alerts.AlertText.isEmpty());
    EXPECT_TRUE(alerts.PreviousAlertText.isEmpty());
    EXPECT_TRUE(weather.AlertHeadline.isEmpty());
    EXPECT_TRUE(alerts.AlertUnseen);
    EXPECT_FALSE(sound.playing);
    EXPECT_EQ(view.browser, QStringLiteral("about:blank"));
}

TEST_F(AlertProcessorTest, FailedSaveReportsAndSkipsTheNotifications)
{
    // A folder where the alert file should be makes every write to it fail.
    QDir().mkpath(data.path() + QStringLiteral("Temp/alert.txt"));
    process(Alert());
    // The status line names the failing path. AlertFilePath stays empty, and no balloon or mail
    // follows.
    EXPECT_EQ(StatusLine::Last(),
              QStringLiteral("Error: Saving ") + data.path() + QStringLiteral("Temp/alert.txt"));
    EXPECT_TRUE(alerts.AlertFilePath.isEmpty());
    EXPECT_EQ(view.balloons, 0);
    EXPECT_TRUE(mailer.texts.isEmpty());
}

TEST_F(AlertProcessorTest, SecondTrayIconFollowsTheAlert)
{
    const QString images = data.path() + QStringLiteral("Html/images/");
    // Only the conditions icon is created here. The alert icon name is still expected even though
    // that file is not written.
    data.writeFile(QStringLiteral("Html/images/conditions/noaa/icons/sn.ico"), "ico");
    process(Alert());
    EXPECT_EQ(view.icon, images + QStringLiteral("WEATHERALERT.ICO"));
    EXPECT_TRUE(view.iconVisible);

    // After the user looks, the next update shows the conditions icon built from the record's
    // IconName, with the conditions text as hint.
    alerts.balloonClicked();
    process(Alert());
    EXPECT_EQ(view.icon, images + QStringLiteral("conditions/noaa/icons/sn.ico"));
    EXPECT_EQ(view.iconHint, QStringLiteral("Light Snow"));

    // An alert icon that cannot be loaded hides the icon.
    alerts.AlertUnseen = false;
    // Makes the alert new and unseen again, so the alert icon is wanted once more.
    alerts.PreviousAlertText.clear();
    // Matched by file name only, so the load of WEATHERALERT.ICO fails and the icon must be
    // hidden.
    view.failIcons = QStringList{QStringLiteral("WEATHERALERT.ICO")};
    process(Alert());
    EXPECT_FALSE(view.iconVisible);

    WriteSettings({QStringLiteral("General/ShowConditionsIcon=0")});
    view.failIcons.clear();
    // Set visible first so that hiding it because of ShowConditionsIcon=0 can be seen.
    view.iconVisible = true;
    process(Alert());
    EXPECT_FALSE(view.iconVisible);
}

TEST_F(AlertProcessorTest, MissingConditionIconFallsBackToNotAvailable)
{
    data.writeFile(QStringLiteral("Html/images/na.ico"), "ico");
    // With power off no alert icon is used. sn.ico does not exist in this data folder, so na.ico
    // from the images folder is expected.
    WriteSettings({QStringLiteral("Alerts/AlertPower=0")});
    process(Alert());
    EXPECT_EQ(view.icon, data.path() + QStringLiteral("Html/images/na.ico"));
    EXPECT_TRUE(view.iconVisible);
}

TEST(AlertSuppressionTest, PhrasesMatchIgnoringCaseAndSkipBlankLines)
{
    const QString alert = QStringLiteral("...WIND ADVISORY IN EFFECT UNTIL 6 PM CST...");
    // The first non-blank phrase found in the alert, ignoring case, is returned. Blank and
    // whitespace-only entries never match, and no match gives an empty string.
    EXPECT_EQ(
        NoAlertsList::FirstMatch({QString(), QStringLiteral(" "), QStringLiteral("Wind Advisory")}, alert),
        QStringLiteral("Wind Advisory"));
    EXPECT_TRUE(NoAlertsList::FirstMatch({QString(), QStringLiteral(" ")}, alert).isEmpty());
    EXPECT_TRUE(NoAlertsList::FirstMatch({QStringLiteral("Tornado")}, alert).isEmpty());
}

TEST(AlertSuppressionTest, NoListOrUnreadableFilesSuppressNothing)
{
    TestDataFolder data;
    // The fresh data folder has no list and no alert file, so nothing is suppressed.
    LoadOptions();
    EXPECT_FALSE(IsAlertSuppressed());
    NoAlertsList::Save({QStringLiteral("wind")});
    EXPECT_FALSE(IsAlertSuppressed()); // no alert file yet
    // The list entry "wind" matches "HIGH WIND WARNING" only once alert.txt exists. Load then
    // returns the saved list unchanged.
    data.writeFile(QStringLiteral("Temp/alert.txt"), "HIGH WIND WARNING\r\n");
    EXPECT_TRUE(IsAlertSuppressed());
    EXPECT_EQ(NoAlertsList::Load(), QStringList{QStringLiteral("wind")});
}
