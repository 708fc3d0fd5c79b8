// The settings table: every key once, typed reads with the key's default, the dialog's own
// suggestions, the encodings written, and the check of a typed value given as text.
#include "config/SettingsTable.h"
#include "base/TextUtils.h"
#include "config/IniFile.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QSet>

namespace {

// Builds an ini in memory from UTF-8 text, with no file on disk.
IniFile FromText(const char* text)
{
    return IniFile::FromText(QString::fromUtf8(text));
}

} // namespace

TEST(SettingsTableTest, EachKeyOnceAndEveryEntryFindsItself)
{
    // Ids are lower-cased before the duplicate check, so two keys that differ only in case count
    // as one.
    QSet<QString> seen;
    for (const SettingDescriptor& d : SettingsTable::All()) {
        const QString id = SettingsTable::Id(d.key).toLower();
        EXPECT_FALSE(seen.contains(id)) << "twice: " << id.toStdString();
        seen.insert(id);
        // Of must return the table entry itself, not a copy, so the addresses are compared.
        EXPECT_EQ(&SettingsTable::Of(d.key), &d) << id.toStdString();
        // The file compares names without case, so the lookup does too.
        EXPECT_EQ(SettingsTable::Find(QString::fromLatin1(d.section).toUpper(),
                                      QString::fromLatin1(d.name).toLower()),
                  d.key)
            << id.toStdString();
        // Every section and key name must also be one the ini writer accepts.
        EXPECT_TRUE(IniFile::IsSectionName(QLatin1String(d.section)) &&
                    IniFile::IsKeyName(QLatin1String(d.name)))
            << id.toStdString();
    }
    // An unknown name gives nullopt rather than any key.
    EXPECT_EQ(SettingsTable::Find(QStringLiteral("General"), QStringLiteral("NoSuchKey")), std::nullopt);
}

TEST(SettingsTableTest, ReadsWithTheDefaultOfTheKey)
{
    // The folder sets the data path from which path-type defaults such as the sound files are
    // built.
    TestDataFolder data;
    const IniFile ini = FromText("[General]\nUseMetric=yes\nDelayOnStart=1\n[TrayHint]\nAlphaValue=0x40\n"
                                 "BackgroundColor=zzz\nTextColor=000000FF\n[AutoUpdate]\nFrequency=\n"
                                 "[Skins]\nLastSkin=/home/u/a.skn\n");
    // Missing keys take the table's default, for example 139 for MainDeskletAlphaValue, and a
    // colour that is not hex also takes its default. Integers may be hex, and an empty integer
    // reads as 0.
    const struct
    {
        const char* name;
        Setting key;
        QVariant expected;
    } cases[] = {
        {.name = "bool that is no number", .key = Setting::UseMetric, .expected = false},
        {.name = "bool stored", .key = Setting::GeneralDelayOnStart, .expected = true},
        {.name = "bool missing", .key = Setting::HintCondition, .expected = true},
        {.name = "int in hexadecimal", .key = Setting::TrayHintAlphaValue, .expected = 64},
        {.name = "int empty", .key = Setting::Frequency, .expected = 0},
        {.name = "int missing", .key = Setting::MainDeskletAlphaValue, .expected = 139},
        {.name = "colour not hexadecimal",
         .key = Setting::TrayHintBackgroundColor,
         .expected = QVariant::fromValue(Colors::Window)},
        {.name = "colour stored", .key = Setting::TrayHintTextColor, .expected = QVariant::fromValue(0xFFu)},
        {.name = "text stored", .key = Setting::LastSkin, .expected = QStringLiteral("/home/u/a.skn")},
        {.name = "text missing", .key = Setting::WeatherPack, .expected = QStringLiteral("noaa")},
        {.name = "path in the data folder",
         .key = Setting::SoundNewWeather,
         .expected = data.path() + QStringLiteral("Sounds/Dzing.wav")},
        {.name = "today's day",
         .key = Setting::AutoUpdateDay,
         .expected = QString::number(DayOfYear(QDate::currentDate()))},
        {.name = "mailer's recipient", .key = Setting::EmailToAddress, .expected = QString()},
        {.name = "update check off", .key = Setting::AutoUpdates, .expected = false},
        {.name = "alert override off", .key = Setting::SevereOverride, .expected = false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsTable::Read(ini, c.key), c.expected) << c.name;
}

// Reading with the third argument true gives the dialog's suggestion. That differs from the
// program's value only where the program assumes nothing, such as update checks, which are off in
// the program but suggested on in the dialog.
TEST(SettingsTableTest, TheDialogSuggestsWhereTheProgramAssumesNothing)
{
    // An empty file, so every read falls back.
    const IniFile none = FromText("");
    const struct
    {
        Setting key;
        QVariant program;
        QVariant dialog;
    } cases[] = {
        {.key = Setting::AutoUpdates, .program = false, .dialog = true},
        {.key = Setting::SevereOverride, .program = false, .dialog = true},
        {.key = Setting::EmailToAddress,
         .program = QString(),
         .dialog = QStringLiteral("yourname@gmail.com")},
        {.key = Setting::EmailFromAddress,
         .program = QStringLiteral("yourname@gmail.com"),
         .dialog = QStringLiteral("yourname@gmail.com")},
        {.key = Setting::EmailPort, .program = QStringLiteral("587"), .dialog = QStringLiteral("587")},
    };
    for (const auto& c : cases) {
        const std::string id = SettingsTable::Id(c.key).toStdString();
        EXPECT_EQ(SettingsTable::Read(none, c.key), c.program) << id;
        EXPECT_EQ(SettingsTable::Read(none, c.key, true), c.dialog) << id;
    }
}

TEST(SettingsTableTest, WritesEachTypeInTheFileEncoding)
{
    // Booleans are written as 1 and 0, integers in signed decimal, colours as eight hex digits,
    // and text as given even when it contains an equals sign.
    const struct
    {
        Setting key;
        QVariant value;
        const char* stored;
    } cases[] = {
        {.key = Setting::UseMetric, .value = true, .stored = "1"},
        {.key = Setting::HintCondition, .value = false, .stored = "0"},
        {.key = Setting::TrayIconOffsetX, .value = -3, .stored = "-3"},
        {.key = Setting::SkinTextColor, .value = QVariant::fromValue(Colors::White), .stored = "00FFFFFF"},
        {.key = Setting::DeskletBackgroundColor,
         .value = QVariant::fromValue(Colors::InactiveCaption),
         .stored = "FF000003"},
        {.key = Setting::EmailFromName, .value = QStringLiteral("Ann = B"), .stored = "Ann = B"},
    };
    for (const auto& c : cases) {
        IniFile ini = FromText("");
        SettingsTable::Write(ini, c.key, c.value);
        const std::string id = SettingsTable::Id(c.key).toStdString();
        EXPECT_EQ(ini.readString(SettingsTable::Section(c.key), SettingsTable::Name(c.key),
                                 QStringLiteral("<none>")),
                  QString::fromUtf8(c.stored))
            << id;
        EXPECT_EQ(SettingsTable::Read(ini, c.key), c.value) << id; // and reads back the same
    }
}

TEST(SettingsTableTest, StoredTextThatTheTypeCannotRead)
{
    // CheckStoredText returns an empty message when the text parses as the key's type. Booleans
    // take integers in decimal or hex but not "true" or empty text, colours need hex digits, and
    // text keys take anything.
    const struct
    {
        Setting key;
        const char* text;
        bool readable;
    } cases[] = {
        {.key = Setting::UseMetric, .text = "1", .readable = true},
        {.key = Setting::UseMetric, .text = "0x0", .readable = true},
        {.key = Setting::UseMetric, .text = "true", .readable = false},
        {.key = Setting::UseMetric, .text = "", .readable = false},
        {.key = Setting::Frequency, .text = "11", .readable = true},
        {.key = Setting::Frequency, .text = "eleven", .readable = false},
        {.key = Setting::SkinTextColor, .text = "FF000005", .readable = true},
        {.key = Setting::SkinTextColor, .text = "white", .readable = false},
        {.key = Setting::WeatherPack, .text = "anything at all", .readable = true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsTable::CheckStoredText(c.key, QString::fromUtf8(c.text)).isEmpty(), c.readable)
            << SettingsTable::Id(c.key).toStdString() << " = " << c.text;
}
