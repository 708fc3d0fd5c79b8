/*
 * Tests how MainWindowWiring connects a TForm1 to the alert processor, the tray, the settings
 * dialog, the update cycle and the images page. Each test starts from a settings file with sounds
 * and alert mail off and with the shared AlertProcessor's alert state cleared, then drives the
 * form's buttons, menus or tray controller. Each then checks the effect on the other side: the
 * highlighted Alerts tab, the condition icon's hint, the rewritten conditions page, the stopped
 * alert sound, the reloaded options, or the My Images pick shown in both windows. The form is
 * declared before the wiring, so the wiring is built after it and torn down first.
 */
#include "alerts/AlertProcessor.h"
#include "alerts/IAlertSound.h"
#include "app/AppStartup.h"
#include "app/ImagePageWiring.h"
#include "app/ImagesPageWidget.h"
#include "app/MainWindowWiring.h"
#include "app/SettingsDialogWiring.h"
#include "app/TForm1.h"
#include "base/PageAddress.h"
#include "browser/BrowserHost.h"
#include "config/AppSettings.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "images/TQVForm.h"
#include "pages/CurrentPages.h"
#include "pages/IPageView.h"
#include "settings_dialog/TSettingsFrm.h"
#include "tray/TrayActions.h"
#include "tray/TrayController.h"
#include "tray/TrayIcons.h"
#include "tray/TrayPresence.h"
#include "update/CurrentAlertBanner.h"
#include "update/UpdateCycle.h"
#include "weather/NOAAWeather.h"

#include "GuiWait.h"
#include "support/TestDataFolder.h"
#include "update/WeatherSession.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// An alert text whose first line is a "...TORNADO WARNING..." heading and whose fourth line names
// the county; processAlertText with it raises the alert the tests work on.
QByteArray hazardPage()
{
    return "<html><body><pre>...TORNADO WARNING...\nline 2\nline 3\nTORNADO WARNING FOR TULSA COUNTY UNTIL 5 "
           "PM\n"
           "line 5\nline 6\n</pre></body></html>";
}

class WiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Written before the wiring exists, so its settings are the ones in force when the wiring
        // starts.
        data.writeFile(QStringLiteral("settings.ini"), "[Sounds]\r\nPlay=0\r\n[Alerts]\r\nAlertMail=0\r\n");
        AlertProcessor& alerts = AlertProcessor::Instance();
        // AlertProcessor is one instance for the whole process, so the alert text, the previous
        // text and the unseen flag are cleared for each test, and the acknowledge delay is set to
        // zero.
        alerts.AlertFilePath.clear();
        alerts.AlertText.clear();
        alerts.PreviousAlertText.clear();
        alerts.AlertUnseen = false;
        alerts.setAcknowledgeDelay(0);
        // Built only after the settings and alert state are in place.
        wiring = std::make_unique<MainWindowWiring>(form);
    }
    void TearDown() override
    {
        wiring.reset();
        WeatherRecord() = TNOAAWeather();
    }

    // A record with weather, then a new alert that the user has not seen: the condition icon
    // shows the alert picture.
    void raiseUnseenAlert()
    {
        ASSERT_GT(AppStartup::PrepareDataFolder(), 0); // the alert and condition pictures
        data.writeFile(QStringLiteral("Html/templates/conditions.html"),
                       "<html><body>now {[tmp]}</body></html>");
        WeatherSession::Instance().setLastUpdateFailed(false);
        TNOAAWeather& weather = WeatherRecord();
        weather.Temperature = QStringLiteral("72");
        weather.Conditions = QStringLiteral("Mostly Cloudy");
        weather.IconName = QStringLiteral("bkn");
        // A text that differs from the previous one counts as a new alert and turns the condition
        // hint into "Alert Active", which the assert checks.
        AlertProcessor::Instance().processAlertText(hazardPage(), weather, QStringLiteral("Tulsa, OK"));
        ASSERT_EQ(wiring->tray().icons().conditionHint(), QStringLiteral("Alert Active"));
    }

    TestDataFolder data;
    TForm1 form;
    std::unique_ptr<MainWindowWiring> wiring;
};

TEST_F(WiringTest, UnseenAlertHighlightsTheTabUntilTheAlertsPageIsOpened)
{
    // The {[ALERT2]} placeholder is what puts the marquee into the written conditions page while
    // the alert is unseen.
    data.writeFile(QStringLiteral("Html/templates/conditions.html"),
                   "<html><body>{[ALERT2]} {[tmp]}</body></html>");
    WeatherSession::Instance().setLastUpdateFailed(false);
    form.show();
    TNOAAWeather& weather = WeatherRecord();
    weather.AlertHeadline = QStringLiteral("Tornado Warning");
    weather.Temperature = QStringLiteral("72"); // pages are written only for a record with a temperature
    AlertProcessor::Instance().processAlertText(hazardPage(), weather, QStringLiteral("Tulsa, OK"));
    ASSERT_TRUE(AlertProcessor::Instance().AlertUnseen);
    EXPECT_TRUE(form.alertsTabHighlighted());
    // Writes Html/conditions.html from the template, now with the marquee.
    WeatherSession::Instance().refreshConditionsPage();
    ASSERT_TRUE(data.readFile(QStringLiteral("Html/conditions.html")).contains("marquee"));

    // Opening the Alerts page acknowledges the alert: it clears the unseen flag and the tab
    // highlight, writes the conditions page again without the marquee and points the alert browser
    // at Temp/alert.txt.
    form.pageButton(AlertsPage)->click();
    EXPECT_EQ(form.pageControl()->currentIndex(), AlertsPage);
    EXPECT_FALSE(AlertProcessor::Instance().AlertUnseen);
    EXPECT_FALSE(form.alertsTabHighlighted());
    EXPECT_FALSE(data.readFile(QStringLiteral("Html/conditions.html")).contains("marquee"))
        << "the conditions page is written again without the marquee";
    EXPECT_TRUE(PageAddress::FileFor(form.alertBrowser()->url()).endsWith(QStringLiteral("Temp/alert.txt")));
    ASSERT_TRUE(WaitUntil([&] { return form.alertBrowser()->view() != nullptr; }));
    EXPECT_TRUE(WaitForBodyText(form.alertBrowser()->view(), "TORNADO WARNING FOR TULSA").contains("TULSA"));
}

TEST_F(WiringTest, ConditionsPageLoadKeepsTheAlertIconUntilTheAlertIsSeen)
{
    form.show();
    // As in an update: the alert check runs first, then the conditions page is written and shown.
    raiseUnseenAlert();
    TrayIcons& icons = wiring->tray().icons();
    WeatherSession::Instance().refreshConditionsPage();
    // Clicks the page button and waits until the conditions browser finished loading (the view
    // is made on the first load).
    auto loadConditionsPage = [&] {
        // The connections are collected so that each call disconnects them afterwards; the lambdas
        // capture loaded by reference, so none may fire after the call returns.
        bool loaded = false;
        QList<QMetaObject::Connection> connections;
        auto watch = [&](QWebEngineView* view) {
            connections << QObject::connect(view, &QWebEngineView::loadFinished, &form,
                                            [&] { loaded = true; });
        };
        // If the view does not exist yet, the watch is attached when viewCreated hands it over, so
        // the first load is not missed.
        if (QWebEngineView* view = form.conditionsBrowser()->view())
            watch(view);
        else
            connections << QObject::connect(form.conditionsBrowser(), &BrowserHost::viewCreated, &form,
                                            watch);
        form.pageButton(ConditionsPage)->click();
        EXPECT_TRUE(WaitUntil([&] { return loaded; }));
        for (const QMetaObject::Connection& c : connections)
            QObject::disconnect(c);
    };
    loadConditionsPage();
    // Loading the page while the alert is unseen keeps the alert icon; after the Alerts page is
    // opened, the same load gives back the record's conditions.
    EXPECT_EQ(icons.conditionHint(), QStringLiteral("Alert Active"));

    form.pageButton(AlertsPage)->click();
    ASSERT_FALSE(AlertProcessor::Instance().AlertUnseen);
    loadConditionsPage();
    EXPECT_EQ(icons.conditionHint(), QStringLiteral("Mostly Cloudy"));
}

// The alert is raised before wiring->start(), so start() must take up an alert that already exists
// instead of overwriting the icon with the conditions.
TEST_F(WiringTest, TrayStartAfterAnAlertOfTheFirstUpdateKeepsTheAlertIcon)
{
    ASSERT_GT(AppStartup::PrepareDataFolder(), 0); // the alert and condition pictures
    TNOAAWeather& weather = WeatherRecord();
    weather.Conditions = QStringLiteral("Mostly Cloudy");
    weather.IconName = QStringLiteral("bkn");
    AlertProcessor::Instance().processAlertText(hazardPage(), weather, QStringLiteral("Tulsa, OK"));
    wiring->start();
    EXPECT_EQ(wiring->tray().icons().conditionHint(), QStringLiteral("Alert Active"));
}

TEST_F(WiringTest, TrayMenuIsTheWindowsMenuAndShowWindowBringsItBack)
{
    // The tray shows the window's own menu object, not a copy.
    EXPECT_EQ(wiring->trayMenu(), form.trayMenu());
    form.show();
    form.close();
    // Closing either hides or minimizes the window; Show Window must undo both within 3 s.
    ASSERT_TRUE(!form.isVisible() || form.isMinimized());
    form.trayMenuEntries().showWindow->trigger();
    ASSERT_TRUE(WaitUntil([&] { return form.isVisible() && !form.isMinimized(); }, 3000));
}

TEST_F(WiringTest, TheTickLeavesAHiddenWindowAloneAndItsShowMakesTheDateCurrent)
{
    ASSERT_FALSE(form.isVisible());
    form.dateLabel()->setText(QString());
    // A tray tick must not update a hidden window's date label, and showing the window must fill
    // the label itself.
    wiring->tray().controller().TrayTick();
    EXPECT_TRUE(form.dateLabel()->text().isEmpty()) << "the tick drew into a hidden window";
    form.show();
    EXPECT_FALSE(form.dateLabel()->text().isEmpty()) << "the window showed without its date";
}

TEST_F(WiringTest, SettingsEntriesOpenTheDialogAndItsCloseReloadsTheSettings)
{
    // One city, so that the show does not start the first-city search.
    data.writeFile(QStringLiteral("weatherdata.ini"),
                   "[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\n");
    // Both the main menu and the tray menu entries are tried, each starting from UseMetric false.
    for (QAction* entry : {form.mainMenu().settings, form.trayMenuEntries().settings}) {
        bool seenOpen = false;
        // Runs inside the dialog's modal loop.
        QTimer::singleShot(200, [&] {
            TSettingsFrm& dialog = wiring->settings().dialog();
            seenOpen = dialog.isVisible() && wiring->settingsDialogState().open;
            // Writes UseMetric=true while the dialog is open; because the close loads the settings
            // again, Options.UseMetric turns true after trigger() returns.
            WriteSettingBool(QStringLiteral("General"), QStringLiteral("UseMetric"), true);
            dialog.CloseSettings();
        });
        Options.UseMetric = false;
        // Blocks in the dialog's modal loop until the timer's CloseSettings ends it.
        entry->trigger();
        EXPECT_TRUE(seenOpen) << entry->text().toStdString();
        EXPECT_TRUE(Options.UseMetric) << "the settings are loaded again after the dialog";
        EXPECT_FALSE(wiring->settingsDialogState().open);
        // The refresh timer must be running again once the dialog has closed.
        EXPECT_TRUE(form.refreshTimer()->isActive());
    }
}

TEST_F(WiringTest, AcknowledgedAlertGivesTheConditionIconBackWithoutAView)
{
    raiseUnseenAlert();
    TrayIcons& icons = wiring->tray().icons();

    // The window stays hidden: no conditions view ever loads a page.
    form.pageButton(AlertsPage)->click();
    ASSERT_FALSE(AlertProcessor::Instance().AlertUnseen);
    // No view exists, so the hint cannot have been restored by a page load.
    EXPECT_EQ(form.conditionsBrowser()->view(), nullptr);
    EXPECT_EQ(icons.conditionHint(), QStringLiteral("Mostly Cloudy"))
        << "an \"Alert Active\" hint left over turns every tray click into a balloon click";
}

TEST_F(WiringTest, EveryAcknowledgementFromTheWindowAndTheTrayStopsTheAlertSound)
{
    ASSERT_GT(AppStartup::PrepareDataFolder(), 0);
    // With Play=0 but these severe-alert settings, each new alert still starts the sound, as each
    // row asserts.
    data.writeFile(QStringLiteral("settings.ini"),
                   "[Sounds]\r\nPlay=0\r\nSevereOverride=1\r\nRepeatSevere=1\r\n[Alerts]\r\nAlertMail=0\r\n");
    // A fake sound that only records whether it is playing.
    struct LoopingSound : IAlertSound
    {
        bool play(const QString&, bool) override { return playing = true; }
        void stop() override { playing = false; }
        bool isPlaying() const override { return playing; }
        bool playing = false;
    } sound;
    AlertProcessor& alerts = AlertProcessor::Instance();
    alerts.setSound(&sound);
    TrayController& tray = wiring->tray().controller();
    struct Row
    {
        const char* name;
        std::function<void()> acknowledge;
    };
    // Nine ways to acknowledge an alert, each of which must stop the sound.
    const Row rows[] = {
        {.name = "click on the temperature icon",
         .acknowledge = [&] { tray.TrayClick(TrayActions::TempSingle); }},
        {.name = "double click on the temperature icon",
         .acknowledge = [&] { tray.TrayClick(TrayActions::TempDouble); }},
        {.name = "click on the condition icon",
         .acknowledge = [&] { tray.TrayClick(TrayActions::CondSingle); }},
        {.name = "double click on the condition icon",
         .acknowledge = [&] { tray.TrayClick(TrayActions::CondDouble); }},
        {.name = "Show Window in the tray menu",
         .acknowledge = [&] { form.trayMenuEntries().showWindow->trigger(); }},
        {.name = "balloon click", .acknowledge = [&] { tray.balloonClicked(); }},
        {.name = "balloon time-out", .acknowledge = [&] { tray.balloonTimedOut(); }},
        {.name = "Alerts page button", .acknowledge = [&] { form.pageButton(AlertsPage)->click(); }},
        {.name = "alert link of the conditions page",
         .acknowledge = [&] { form.hooks().alertLinkClicked(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Before each row the alert is raised again: clearing the unseen flag and the previous
        // text makes processAlertText treat the same hazard text as new.
        form.setActivePage(ConditionsPage);
        alerts.AlertUnseen = false;
        alerts.PreviousAlertText.clear();
        TNOAAWeather& weather = WeatherRecord();
        weather.Conditions = QStringLiteral("Mostly Cloudy");
        weather.IconName = QStringLiteral("bkn");
        alerts.processAlertText(hazardPage(), weather, QStringLiteral("Tulsa, OK"));
        ASSERT_TRUE(sound.playing);
        ASSERT_EQ(wiring->tray().icons().conditionHint(), QStringLiteral("Alert Active"));
        row.acknowledge();
        // Gives queued handlers 20 ms to run before the sound is checked.
        Pump(20);
        EXPECT_FALSE(sound.playing);
    }
    // The singleton must not keep a pointer to the local fake after the test.
    alerts.setSound(nullptr);
}

} // namespace

// The quick viewer's "My Image Pictures" ticks the entry the page's My Images box shows, also
// when the user picked it on the page while the viewer was open.
TEST_F(WiringTest, QuickViewersMyImagesTicksTheEntryPickedOnThePage)
{
    // Pictures from a closed port: each pick fails at once instead of waiting for the Internet.
    data.writeFile(QStringLiteral("settings.ini"),
                   "[Sounds]\r\nPlay=0\r\n[Services]\r\nSatelliteImages=http://127.0.0.1:9\r\n"
                   "NationalMap=http://127.0.0.1:9\r\n");
    // prepare() fills the My Images box; the pictures come from the closed port set in the
    // settings.
    ImagePageWiring& images = wiring->images();
    images.prepare();
    QComboBox* box = form.imagesPage()->userImageList();
    ASSERT_GE(box->count(), 4);
    TQVForm& viewer = images.quickViewer();
    // The positions of the checked entries in the viewer's My Images menu; exactly one is expected
    // each time.
    const auto ticked = [&viewer] {
        QList<int> positions;
        const QList<QAction*> items = viewer.userImagesMenu()->actions();
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->isChecked())
                positions << i;
        return positions;
    };
    // Checked in both directions: a pick in the box ticks that menu entry, next moves the box on
    // by one to 4, and a menu pick at 1 moves the box to 1.
    box->setCurrentIndex(3);
    EXPECT_EQ(ticked(), QList<int>{3});
    viewer.nextRequested();
    EXPECT_EQ(box->currentIndex(), 4);
    EXPECT_EQ(ticked(), QList<int>{4});
    viewer.userImagesMenu()->actions().at(1)->trigger();
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(ticked(), QList<int>{1});
}

// What the settings load applies beside the options record reaches the windows that own it: the
// quick viewer's place above other windows, the conditions tray icon and the My Images entry.
TEST_F(WiringTest, SettingsLoadReachesTheQuickViewerTheTrayAndMyImages)
{
    data.writeFile(QStringLiteral("settings.ini"),
                   "[Sounds]\r\nPlay=0\r\n[Services]\r\nSatelliteImages=http://127.0.0.1:9\r\n"
                   "NationalMap=http://127.0.0.1:9\r\n");
    wiring->images().prepare();
    wiring->start();
    QComboBox* box = form.imagesPage()->userImageList();
    ASSERT_GE(box->count(), 4);
    TQVForm& viewer = wiring->images().quickViewer();
    viewer.show();
    QSystemTrayIcon& conditions = wiring->tray().icons().conditionIcon();
    // Each case writes [General] lines and an ImageIndex, loads the options and checks the
    // viewer's on-top flag, its visibility, the condition icon and the box; the second case has no
    // General lines, so the defaults apply.
    const struct
    {
        const char* name;
        const char* general; // [General] lines
        int imageIndex;
        bool onTop;
        bool conditionsIcon;
    } cases[] = {
        {.name = "on top, no conditions icon, third image",
         .general = "QuickViewOnTop=1\r\nShowConditionsIcon=0\r\n",
         .imageIndex = 2,
         .onTop = true,
         .conditionsIcon = false},
        {.name = "back to the defaults, first image",
         .general = "",
         .imageIndex = 0,
         .onTop = false,
         .conditionsIcon = true},
    };
    for (const auto& c : cases) {
        data.writeFile(QStringLiteral("settings.ini"), QByteArray("[General]\r\n") + c.general +
                                                           QByteArray("[MyImages]\r\nImageIndex=") +
                                                           QByteArray::number(c.imageIndex) + "\r\n");
        // Changing window flags in Qt hides a widget, so the viewer must still be visible after a
        // load that toggles its on-top flag.
        LoadOptions(&form, QStringLiteral("Tulsa, OK"));
        EXPECT_EQ(viewer.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop) << c.name;
        EXPECT_TRUE(viewer.isVisible()) << c.name;
        EXPECT_EQ(conditions.isVisible(), c.conditionsIcon) << c.name;
        EXPECT_EQ(box->currentIndex(), c.imageIndex) << c.name;
    }
    // A pick is kept at once, so the next load leaves the box on the picture shown.
    viewer.userImagesMenu()->actions().at(3)->trigger();
    // The menu pick is stored in the settings at once, so the next load selects index 3 again.
    EXPECT_EQ(AppSettings::MyImageIndex(), 3);
    LoadOptions(&form, QStringLiteral("Tulsa, OK"));
    EXPECT_EQ(box->currentIndex(), 3);
    viewer.hide();
}

// A pick in the page's My Images list shows that entry, not the one current before the pick.
TEST_F(WiringTest, PickingInMyImagesShowsThePickedEntry)
{
    data.writeFile(QStringLiteral("settings.ini"),
                   "[Sounds]\r\nPlay=0\r\n[Services]\r\nSatelliteImages=http://127.0.0.1:9\r\n"
                   "NationalMap=http://127.0.0.1:9\r\n");
    wiring->images().prepare();
    form.show();
    form.pageButton(ImagesPage)->click();
    QComboBox* box = form.imagesPage()->userImageList();
    ASSERT_GE(box->count(), 4);
    box->setCurrentIndex(0);
    // For each pick the popup is opened, the entry made current and Return sent to the list, and
    // then the image label must read that entry's text followed by " Image".
    for (const int pick : {2, 3, 1}) {
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
        // As the pointer over an entry and its release, or the arrow keys and Enter, pick it.
        list->setCurrentIndex(box->model()->index(pick, 0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(list, &enter);
        const QString expected = box->itemText(pick) + QStringLiteral(" Image");
        EXPECT_TRUE(WaitUntil([&] { return form.imagesPage()->imageLabel()->text() == expected; }))
            << "picked " << expected.toStdString() << ", shown "
            << form.imagesPage()->imageLabel()->text().toStdString();
        EXPECT_EQ(box->currentIndex(), pick);
    }
}
