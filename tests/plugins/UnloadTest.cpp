// Unloading: the order at the end of the program, refusals and forced unloads, and the plug-in
// entries of the main window's "Plugins" menu from offer to removal.
#include "TestPlugins.h"

#include "app/PluginWiring.h"
#include "app/TForm1.h"
#include "base/Mnemonics.h"
#include "config/ServiceAddresses.h"
#include "plugins/TmxPluginLoader.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace {

class PluginUnloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The load order gives the indices the tests use: c_small is small index 0, a_recorder
        // normal index 0 and b_recorder normal index 1.
        for (const char* file : {"c_small", "a_recorder", "b_recorder"})
            ASSERT_EQ(loader.loadFile(TestPlugin(file)).result, lrSuccess) << file;
        // Both recorders are told to agree to unloading through their own handles, and the
        // set-up's calls and log lines are cleared, so each test sees only its own.
        a.setCanUnload(true);
        b.setCanUnload(true);
        events.calls.clear();
        events.logged.clear();
    }
    // Resets Recorder A's answer to yes, which several tests change.
    void TearDown() override { a.setCanUnload(true); }

    RecordingEvents events;
    // Declared after events, which it is given the address of, so the recorder is built first.
    TmxPluginLoader loader{&events};
    RecorderControl a{"a_recorder"}, b{"b_recorder"};
};

TEST_F(PluginUnloadTest, UnloadAllGoesBackwardsNormalThenSmallAndIgnoresRefusals)
{
    a.setCanUnload(false);
    loader.UnloadAll();
    EXPECT_EQ(loader.PluginCount(), 0);
    // Normal plug-ins are unloaded from the last index down, then the small ones. Each goes
    // through before, remove entries and after, and Recorder A's "no" in the log below does not
    // stop it.
    EXPECT_EQ(events.calls, (QStringList{"before normal 1", "remove entries", "after normal 1",
                                         "before normal 0", "remove entries", "after normal 0",
                                         "before small 0", "remove entries", "after small 0"}));
    EXPECT_EQ(events.logged,
              (QStringList{"Recorder B: can_unload yes", "Recorder B: shutdown", "Recorder A: can_unload no",
                           "Recorder A: shutdown", "Recorder S: can_unload yes", "Recorder S: shutdown"}));
}

TEST_F(PluginUnloadTest, RefusalsKeepThePluginUnlessForced)
{
    struct Case
    {
        const char* name;
        bool windowRefuses;
        bool pluginRefuses;
        bool forced;
        bool unloaded;
        QStringList calls;
    };
    // The rows run in turn on the same loader, and the first two leave Recorder A in place, so the
    // third still finds it at normal index 0.
    const Case cases[] = {
        {.name = "the window refuses: the plug-in is not even asked",
         .windowRefuses = true,
         .pluginRefuses = false,
         .forced = true,
         .unloaded = false,
         .calls = {"before normal 0"}},
        {.name = "the plug-in refuses",
         .windowRefuses = false,
         .pluginRefuses = true,
         .forced = false,
         .unloaded = false,
         .calls = {"before normal 0"}},
        {.name = "forced over the plug-in's refusal",
         .windowRefuses = false,
         .pluginRefuses = true,
         .forced = true,
         .unloaded = true,
         .calls = {"before normal 0", "remove entries", "after normal 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.refuseUnload = c.windowRefuses;
        // The plug-in's answer is set through its own handle; the window's answer comes from
        // refuseUnload.
        a.setCanUnload(!c.pluginRefuses);
        events.calls.clear();
        // unload returns whether the plug-in went. A refusal from the window stops it even when
        // forced, as the first row shows.
        EXPECT_EQ(loader.unload(TmxPluginType::ptNormal, 0, c.forced), c.unloaded);
        EXPECT_EQ(events.calls, c.calls);
        EXPECT_EQ(loader.pluginNames(TmxPluginType::ptNormal),
                  c.unloaded ? QStringList{"Recorder B"} : (QStringList{"Recorder A", "Recorder B"}));
    }
    // An index past the end of the small list is refused, forced or not.
    EXPECT_FALSE(loader.unload(TmxPluginType::ptSmall, 5, true));
}

TEST_F(PluginUnloadTest, EntriesOfAnUnloadedPluginReachNothing)
{
    const auto actions = events.actions; // kept past the removal on purpose
    ASSERT_FALSE(actions.isEmpty());
    ASSERT_TRUE(loader.unload(TmxPluginType::ptNormal, 0, false));
    events.logged.clear();
    // Each action copied before the unload is triggered; those of the unloaded plug-in must do
    // nothing, so no line of Recorder A's reaches the log.
    for (const PluginMenuAction& action : actions)
        action.trigger();
    // Recorder A's entries are dead; B's and S's still answer.
    EXPECT_FALSE(events.logged.join('\n').contains("Recorder A")) << events.logged.join('\n').toStdString();
}

// One line per entry: "text|shortcut|checkable checked enabled" or "-" for a separator.
QStringList describe(const QMenu* menu)
{
    QStringList lines;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            lines << QStringLiteral("-");
        else
            lines << QStringLiteral("%1|%2|%3%4%5")
                         .arg(Mnemonics::Plain(action->text()), action->shortcut().toString())
                         .arg(action->isCheckable())
                         .arg(action->isChecked())
                         .arg(action->isEnabled());
    }
    return lines;
}

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList urls;
public Q_SLOTS:
    // Receives what QDesktopServices would open; setUrlHandler below names this slot by its name,
    // "open".
    void open(const QUrl& url) { urls << url.toString(); }
};

TEST(PluginsMenu, EntriesAfterDownloadPluginsThenAllRemovedAtTheEnd)
{
    TestDataFolder data;
    TForm1 window;
    QMenu* menu = window.mainMenu().pluginsMenu;
    auto wiring = std::make_unique<PluginWiring>(window);
    for (const char* file : {"a_recorder", "c_small"})
        ASSERT_EQ(wiring->loader().loadFile(TestPlugin(file)).result, lrSuccess);

    // "Download Plugins" is enabled but not checkable, and a separator follows it; each plug-in
    // then adds its action and a disabled entry.
    EXPECT_EQ(describe(menu), (QStringList{"Download Plugins||001", "-", "Recorder A Action||111",
                                           "Disabled||000", "Recorder S Action||111", "Disabled||000"}));
    for (QAction* action : menu->actions()) {
        EXPECT_TRUE(action->icon().isNull());
        EXPECT_TRUE(action->toolTip() == Mnemonics::Plain(action->text()) || action->toolTip().isEmpty());
    }
    // Entries are named "plugin:", the display name and a number.
    EXPECT_EQ(menu->actions().at(2)->objectName(), "plugin:Recorder A:1");

    UrlCatcher catcher;
    // The http handler catches the URL instead of opening a browser, and it is removed again
    // before catcher goes out of scope.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    ASSERT_TRUE(ServiceAddresses::SetAddress("WebSite", "http://127.0.0.1:9"));
    window.mainMenu().downloadPlugins->trigger();
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_EQ(catcher.urls, QStringList{"http://127.0.0.1:9/"});

    // The program ends: every entry goes, "Download Plugins" included, before the first unload.
    Q_EMIT window.programEnding();
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_EQ(wiring->loader().PluginCount(), 0);
    wiring.reset();
}

// The resident that could not start itself anew loads its plug-ins again: the menu begins with
// "Download Plugins" and its separator as at the start, once.
TEST(PluginsMenu, ALoadAfterAnUnloadPutsDownloadPluginsBackFirst)
{
    TestDataFolder data;
    TForm1 window;
    QMenu* menu = window.mainMenu().pluginsMenu;
    PluginWiring wiring(window);
    ASSERT_EQ(wiring.loader().loadFile(TestPlugin("a_recorder")).result, lrSuccess);
    // Two rounds check that each unload and reload puts "Download Plugins" first only once and
    // does not add a second copy.
    for (int round = 0; round < 2; ++round) {
        wiring.unloadAll();
        ASSERT_TRUE(menu->actions().isEmpty()) << round;
        wiring.loadAll();
        ASSERT_GE(menu->actions().size(), 2) << round;
        EXPECT_EQ(menu->actions().at(0), window.mainMenu().downloadPlugins) << round;
        EXPECT_TRUE(menu->actions().at(1)->isSeparator()) << round;
        EXPECT_EQ(menu->actions().count(window.mainMenu().downloadPlugins), 1) << round;
        // The plug-in's entry is loaded after loadAll, so it must come after "Download Plugins"
        // and its separator.
        ASSERT_EQ(wiring.loader().loadFile(TestPlugin("a_recorder")).result, lrSuccess) << round;
        EXPECT_GE(describe(menu).indexOf("Recorder A Action||111"), 2) << round;
    }
    wiring.unloadAll();
}

TEST(PluginsMenu, LoadErrorShowsTheWarningBoxAndStartGoesOn)
{
    TestDataFolder data;
    TForm1 window;
    PluginWiring wiring(window);
    EXPECT_EQ(wiring.loader().loadFile(TestPlugin("other_abi")).result, lrVersionError);
    QMessageBox* box = nullptr;
    // The warning box is found among the visible top-level widgets by its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "PluginLoadErrorBox" && w->isVisible())
            box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->text(), LoadErrorText(TestPlugin("other_abi"), lrVersionError));
    EXPECT_EQ(box->windowTitle(), QApplication::applicationName());
    // Closing the box leaves no window open once the test ends.
    box->close();
}

} // namespace

#include "UnloadTest.moc"
