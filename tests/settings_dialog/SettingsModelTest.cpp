/*
 * Tests SettingsModel, which turns an IniFile into SettingsValues with Read and back with Write
 * and which vets values with Problem. The cases cover a full round trip, the values shown for
 * absent keys, the subject rule, weather-pack icon lookup in a temporary data folder, refusal of
 * line breaks in mail fields, and the click-action and frequency lists. SettingsSession's rules
 * for when the chosen city becomes current are tested last. Each test makes its own
 * TestDataFolder, so files written by one test never reach another.
 */
#include "SettingsKeyTable.h"

#include "config/IniFile.h"
#include "config/Settings.h"
#include "settings_dialog/SettingsModel.h"
#include "settings_dialog/SettingsSession.h"
#include "settings_dialog/WeatherPacks.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

// Turns the UTF-8 C strings of the tables into QString.
QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

// Writes every section, key and value entry of NonDefaultKeys into the given file.
void WriteAll(IniFile& ini)
{
    for (const StoredKey& k : NonDefaultKeys())
        ini.writeString(Q(k.section), Q(k.key), Q(k.value));
}

} // namespace

TEST(SettingsModelTest, EveryKeyReadAndWrittenBackUnchangedInItsSection)
{
    TestDataFolder data;
    // The data folder gets a pack folder named storm holding one image before the settings are
    // read.
    data.writeFile(QStringLiteral("Html/images/conditions/storm/1.jpg"), "x");
    IniFile source(data.path() + QStringLiteral("source.ini"));
    WriteAll(source);

    IniFile target(data.path() + QStringLiteral("target.ini"));
    // Read and then Write with nothing edited in between, so any difference in target comes from
    // the model itself.
    SettingsModel::Write(target, SettingsModel::Read(source));

    for (const StoredKey& k : NonDefaultKeys())
        EXPECT_EQ(target.readString(Q(k.section), Q(k.key), QStringLiteral("<missing>")), Q(k.value))
            << k.section << "/" << k.key;
    // Nothing beyond the table: a key in a wrong section would be an extra one.
    int written = 0;
    for (const QString& section : target.sections())
        written += static_cast<int>(target.keys(section).size());
    EXPECT_EQ(written, static_cast<int>(NonDefaultKeys().size()));
}

TEST(SettingsModelTest, MissingKeysShowTheDialogDefaults)
{
    TestDataFolder data;
    // none.ini is never written, so every key is absent and each value comes from the model's
    // defaults.
    const SettingsValues v = SettingsModel::Read(IniFile(data.path() + QStringLiteral("none.ini")));
    const struct
    {
        const char* id;
        QVariant shown;
    } cases[] = {
        {.id = "General/AutoUpdates", .shown = true},   // the load's default is off
        {.id = "Sounds/SevereOverride", .shown = true}, // the alert check's default is off
        {.id = "General/WeatherPack", .shown = QStringLiteral("noaa")},
        {.id = "Email/Port", .shown = QStringLiteral("587")},
        {.id = "Email/FromName", .shown = QStringLiteral("Nimbora Alerts")},
        {.id = "Email/UseDefSubject", .shown = true},
        {.id = "TrayIcon/TTLeftDblClick", .shown = 3},
        {.id = "TrayIcon/CTLeftSingleClick", .shown = 5},
        {.id = "TrayHint/AlphaValue", .shown = 96},
        {.id = "Desklets/MainDeskletAlphaValue", .shown = 139},
        {.id = "WallPaper/Stretch", .shown = true},
        {.id = "Sounds/NewWeather", .shown = data.path() + QStringLiteral("Sounds/Dzing.wav")},
    };
    // Both sides are compared as text: QVariant turns true into "true" and 96 into "96", so text
    // must return those strings.
    for (const auto& c : cases)
        EXPECT_EQ(v.text(Q(c.id)), c.shown.toString()) << c.id;
}

TEST(SettingsModelTest, StoredSubjectIsWrittenOnlyWithoutTheDefaultSubject)
{
    TestDataFolder data;
    const struct
    {
        const char* name;
        bool useDefault;
        const char* stored;
    } cases[] = {
        {.name = "default on keeps the stored subject", .useDefault = true, .stored = "Old subject"},
        {.name = "default off writes the box", .useDefault = false, .stored = "Typed subject"},
    };
    for (const auto& c : cases) {
        // Both cases use the same file, and EmailSubject is reset to "Old subject" first, so the
        // earlier case's write cannot affect the later one.
        IniFile ini(data.path() + QStringLiteral("subject.ini"));
        ini.writeString(QStringLiteral("Email"), QStringLiteral("EmailSubject"),
                        QStringLiteral("Old subject"));
        SettingsValues v = SettingsModel::Read(ini);
        // The subject box holds "Typed subject" in both cases; only UseDefSubject differs, and it
        // alone decides whether Write replaces the stored subject.
        v.set(QStringLiteral("Email/UseDefSubject"), c.useDefault);
        v.set(QStringLiteral("Email/EmailSubject"), QStringLiteral("Typed subject"));
        SettingsModel::Write(ini, v);
        EXPECT_EQ(ini.readString(QStringLiteral("Email"), QStringLiteral("EmailSubject"), QString()),
                  Q(c.stored))
            << c.name;
    }
}

TEST(SettingsModelTest, PackExtensionAndPreview)
{
    TestDataFolder data;
    const struct
    {
        const char* pack;
        std::vector<const char*> files;
        const char* extension;
        bool preview;
    } cases[] = {
        {.pack = "both", .files = {"1.gif", "1.jpg", "few.gif"}, .extension = ".gif", .preview = true},
        {.pack = "jpegs", .files = {"1.jpg", "1.ico"}, .extension = ".jpg", .preview = false},
        {.pack = "icons", .files = {"1.ico", "few.ico"}, .extension = ".ico", .preview = true},
        {.pack = "plain", .files = {"few.png", "2.gif"}, .extension = ".png", .preview = true},
        {.pack = "missing", .files = {}, .extension = ".png", .preview = false},
    };
    for (const auto& c : cases) {
        // Each pack folder gets only its listed files; "missing" lists none, so its folder is
        // never made.
        for (const char* f : c.files)
            data.writeFile(QStringLiteral("Html/images/conditions/%1/%2").arg(Q(c.pack), Q(f)), "x");
        // The table fixes the choice: in "both" .gif is chosen over .jpg, in "jpegs" .jpg is
        // chosen over .ico, and "plain" (few.png, 2.gif) gives .png, as does the absent pack.
        EXPECT_EQ(WeatherPacks::IconExtension(Q(c.pack)), Q(c.extension)) << c.pack;
        EXPECT_EQ(!WeatherPacks::PreviewFile(Q(c.pack)).isEmpty(), c.preview) << c.pack;
    }
    const QStringList names = WeatherPacks::Names();
    EXPECT_EQ(names.size(), 4); // the four folders made above, nothing for "missing"
    // IndexOf ignores case, so "STORM" finds "Storm" at 1, and a name not in the list gives 0, the
    // first entry.
    EXPECT_EQ(
        WeatherPacks::IndexOf({QStringLiteral("noaa"), QStringLiteral("Storm")}, QStringLiteral("STORM")), 1);
    EXPECT_EQ(WeatherPacks::IndexOf({QStringLiteral("noaa")}, QStringLiteral("gone")), 0);
}

TEST(SettingsModelTest, LineBreaksInMailValuesAreRefused)
{
    const struct
    {
        const char* id;
        const char* value;
        bool refused;
    } cases[] = {
        {.id = "Email/ToAddress", .value = "a@example.org;b@example.org", .refused = false},
        {.id = "Email/ToAddress", .value = "a@example.org\nBcc: evil@example.org", .refused = true},
        {.id = "Email/FromAddress", .value = "me@example.org\r", .refused = true},
        {.id = "Email/UserId", .value = "me\n@example.org", .refused = true},
        {.id = "Email/HostName", .value = "smtp.example.org\nx", .refused = true},
        {.id = "Email/FromName", .value = "Storm Desk", .refused = false},
    };
    for (const auto& c : cases) {
        // A fresh SettingsValues with one key set per case, so any problem reported comes from
        // that value.
        SettingsValues v;
        v.set(Q(c.id), Q(c.value));
        const QString problem = SettingsModel::Problem(v);
        EXPECT_EQ(!problem.isEmpty(), c.refused) << c.id << " " << c.value;
        if (c.refused) {
            EXPECT_TRUE(problem.contains(QStringLiteral("line break"))) << problem.toStdString();
        }
    }
}

TEST(SettingsModelTest, ClickActionsByTextAndTheFrequencyList)
{
    // The lookup is by exact text: "open settings" in lower case gives -1, just like unknown text.
    EXPECT_EQ(SettingsModel::ClickActionIndex(QStringLiteral("Open Settings")), 3);
    EXPECT_EQ(SettingsModel::ClickActionIndex(QStringLiteral("None")), 5);
    EXPECT_EQ(SettingsModel::ClickActionIndex(QStringLiteral("open settings")), -1);
    EXPECT_EQ(SettingsModel::ClickActionIndex(QStringLiteral("typed text")), -1);
    const QStringList frequencies = SettingsModel::FrequencyNames();
    // Twelve entries, with the first, the tenth and the last fixed by text.
    ASSERT_EQ(frequencies.size(), 12);
    EXPECT_EQ(frequencies.first(), QStringLiteral("Every 5 Minutes"));
    EXPECT_EQ(frequencies.at(9), QStringLiteral("Every 50 Minutes"));
    EXPECT_EQ(frequencies.last(), QStringLiteral("Every 2 Hours"));
}

TEST(SettingsSessionTest, WhenTheChosenCityBecomesCurrent)
{
    const struct
    {
        const char* name;
        const char* chosen;
        bool deleted;
        bool onSave;
        bool onClose;
    } cases[] = {
        {.name = "same city", .chosen = "Tulsa, OK", .deleted = false, .onSave = false, .onClose = false},
        {.name = "other city", .chosen = "Dallas, TX", .deleted = false, .onSave = true, .onClose = false},
        {.name = "other after a deletion",
         .chosen = "Dallas, TX",
         .deleted = true,
         .onSave = true,
         .onClose = true},
        {.name = "same after a deletion",
         .chosen = "Tulsa, OK",
         .deleted = true,
         .onSave = false,
         .onClose = false},
    };
    for (const auto& c : cases) {
        SettingsSession s;
        s.markCityDeleted(); // a deletion of an earlier show does not count
        s.begin(QStringLiteral("Tulsa, OK"));
        if (c.deleted)
            s.markCityDeleted();
        // By the table, saving switches only when the chosen city differs from the one given to
        // begin, and closing switches only when it differs and a city was deleted after begin.
        EXPECT_EQ(s.switchCityOnSave(Q(c.chosen)), c.onSave) << c.name;
        EXPECT_EQ(s.switchCityOnClose(Q(c.chosen)), c.onClose) << c.name;
    }
    SettingsSession s;
    s.markSaved();
    // takeSaved reports the saved mark once and clears it, so the second call gives false.
    EXPECT_TRUE(s.takeSaved());
    EXPECT_FALSE(s.takeSaved());
}
