// The reload after the settings dialog names the keys whose values it changed, compared with
// what the program held when the dialog opened, and always ends with `reloaded`.
#include "config/SettingsStore.h"
#include "config/Options.h"
#include "support/TestDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

TEST(SettingsStoreTest, ReloadNamesTheKeysWhoseValuesChanged)
{
    // Each case gives the file when the dialog opens, a change made only in memory while it is
    // open, the file when it closes, and the keys that reload must name.
    const struct
    {
        const char* name;
        const char* before; // settings.ini when the dialog opens
        std::function<void()> liveChange;
        const char* after; // settings.ini when it closes
        std::vector<Setting> changed;
    } cases[] = {
        {.name = "saved: a key held in memory and one read at use",
         .before = "[General]\nUseMetric=0\n",
         .liveChange = [] {},
         .after = "[General]\nUseMetric=1\n[WallPaper]\nTile=1\n",
         .changed = {Setting::UseMetric, Setting::WallPaperTile}},
        {.name = "nothing saved",
         .before = "[Skins]\nTextColor=00FFFFFF\n",
         .liveChange = [] {},
         .after = "[Skins]\nTextColor=00FFFFFF\n",
         .changed = {}},
        {.name = "a colour shown at once and taken back by Close",
         .before = "",
         .liveChange = [] { Options.SkinTextColor = 0x00123456u; },
         .after = "",
         .changed = {}},
        {.name = "another spelling of the same value",
         .before = "[General]\nUseMetric=1\n[TrayHint]\nAlphaValue=64\n",
         .liveChange = [] {},
         .after = "[general]\nusemetric=0x1\n[TrayHint]\nAlphaValue=0x40\n",
         .changed = {}},
        {.name = "a key outside the table",
         .before = "[Window]\nLeft=10\n",
         .liveChange = [] {},
         .after = "[Window]\nLeft=20\n",
         .changed = {}},
        {.name = "a global beside the record",
         .before = "[Alerts]\nShowBalloon=1\n",
         .liveChange = [] {},
         .after = "[Alerts]\nShowBalloon=0\n",
         .changed = {Setting::AlertShowBalloon}},
    };
    // The comparison is by value, not by text. The case with only a different spelling and hex
    // digits names nothing, and keys outside the settings table are never named.
    for (const auto& c : cases) {
        TestDataFolder data;
        // Every case starts from the defaults in its own folder, so only that case's file is
        // compared.
        ResetOptions();
        data.writeFile(QStringLiteral("settings.ini"), c.before);
        LoadOptions();
        SettingsStore& store = SettingsStore::Instance();
        // remember takes its snapshot before the live change, and reload later compares against
        // that snapshot.
        store.remember();
        // The colour case changes memory only. The file is unchanged, so reload restores the
        // default and names no key.
        c.liveChange();
        data.writeFile(QStringLiteral("settings.ini"), c.after);

        std::vector<Setting> changed;
        int reloads = 0;
        QObject receiver;
        QObject::connect(&store, &SettingsStore::changed, &receiver,
                         [&](Setting key) { changed.push_back(key); });
        QObject::connect(&store, &SettingsStore::reloaded, &receiver, [&] {
            ++reloads;
            // Checked inside the reloaded slot: Options must already hold the file's values by the
            // time any listener runs.
            EXPECT_EQ(Options.SkinTextColor, SettingsTable::Default(Setting::SkinTextColor).toUInt())
                << c.name << ": the record is loaded before anyone hears of it";
        });
        store.reload(nullptr, QString());
        EXPECT_EQ(changed, c.changed) << c.name;
        // reloaded is emitted exactly once, even when no key changed.
        EXPECT_EQ(reloads, 1) << c.name;
    }
    ResetOptions();
}
