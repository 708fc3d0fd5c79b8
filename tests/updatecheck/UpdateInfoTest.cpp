/*
 * Tests the two readers behind the update check. ProgramVersion must accept only three
 * dot-separated numbers and compare them numerically. UpdateInfo::Read must accept a whole
 * information file and reject each kind of bad body with a telling error text. It must also strip
 * control characters from the note and cut the note to a fixed length.
 */
#include "updatecheck/UpdateInfo.h"
#include "updatecheck/ProgramVersion.h"

#include <gtest/gtest.h>

// Valid text is exactly three non-negative numbers separated by dots, with whitespace allowed only
// around the whole. Missing or extra parts, empty parts, signs, inner spaces, letters and an
// over-long number such as 99999999999 are all refused.
TEST(ProgramVersion, ReadsOnlyThreeNumbersAndComparesThemAsNumbers)
{
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {.text = "0.2.0", .valid = true},        {.text = " 1.10.3 ", .valid = true},
        {.text = "1.x", .valid = false},         {.text = "1.x.0", .valid = false},
        {.text = "99999999999", .valid = false}, {.text = "1.2.99999999999", .valid = false},
        {.text = "1.2", .valid = false},         {.text = "1.2.3.4", .valid = false},
        {.text = "-1.2.3", .valid = false},      {.text = "1..3", .valid = false},
        {.text = "1. 2.3", .valid = false},      {.text = "", .valid = false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramVersion::Parse(QString::fromUtf8(c.text)).has_value(), c.valid) << c.text;

    // The lambda dereferences without checking, so it is only given texts that the table above
    // shows to be valid.
    const auto v = [](const char* text) { return *ProgramVersion::Parse(QString::fromUtf8(text)); };
    EXPECT_LT(v("0.9.9"), v("0.10.0"));
    EXPECT_LT(v("1.2.3"), v("1.2.10"));
    EXPECT_GT(v("2.0.0"), v("1.99.99"));
    // Leading zeros do not matter, because the parts are compared as numbers.
    EXPECT_EQ(v("01.2.3"), v("1.2.3"));
    // Printing gives back the numbers joined by dots, without the padding that Parse trimmed.
    EXPECT_EQ(v("1.10.3").toString(), QStringLiteral("1.10.3"));
}

TEST(UpdateInfo, AcceptsOnlyAWholeInformationFileWithAnHttpsDownloadPage)
{
    const QByteArray good = "[Update]\r\nVersion=0.2.0\r\nDate=2026-12-01\r\nUrl=https://nimbora.app/"
                            "download\r\nNote=Faster start\r\n";
    const struct
    {
        const char* name;
        QByteArray body;
        // QString::contains with an empty string is always true, so for readable cases only the
        // presence of info, checked below, decides the result.
        const char* error; // empty: readable
    } cases[] = {
        {.name = "good", .body = good, .error = ""},
        {.name = "without note",
         .body = "[update]\nversion=1.0.0\ndate=2027-01-31\nurl=https://x.example/d",
         .error = ""},
        {.name = "empty", .body = "", .error = "empty"},
        {.name = "blank", .body = " \r\n ", .error = "empty"},
        {.name = "html", .body = "<!DOCTYPE html><html><body>Not found</body></html>", .error = "web page"},
        {.name = "huge", .body = good + QByteArray(70 * 1024, ';'), .error = "larger than 64 KB"},
        {.name = "no version",
         .body = "[Update]\nDate=2026-12-01\nUrl=https://nimbora.app/",
         .error = "no version"},
        {.name = "version in another section", .body = "[Other]\nVersion=9.9.9\n", .error = "no version"},
        {.name = "1.x",
         .body = "[Update]\nVersion=1.x\nDate=2026-12-01\nUrl=https://a.b/",
         .error = "\"1.x\""},
        {.name = "overflow",
         .body = "[Update]\nVersion=99999999999\nDate=2026-12-01\nUrl=https://a.b/",
         .error = "not major.minor.build"},
        {.name = "bad date",
         .body = "[Update]\nVersion=1.0.0\nDate=12/01/2026\nUrl=https://a.b/",
         .error = "date"},
        {.name = "http page",
         .body = "[Update]\nVersion=1.0.0\nDate=2026-12-01\nUrl=http://a.b/",
         .error = "https"},
        {.name = "script page",
         .body = "[Update]\nVersion=1.0.0\nDate=2026-12-01\nUrl=javascript:alert(1)",
         .error = "https"},
        {.name = "file page",
         .body = "[Update]\nVersion=1.0.0\nDate=2026-12-01\nUrl=file:///etc/passwd",
         .error = "https"},
        {.name = "no page", .body = "[Update]\nVersion=1.0.0\nDate=2026-12-01\n", .error = "https"},
        {.name = "binary", .body = QByteArray("[Update]\nVersion=1.0.0\0\xff\xfe", 25), .error = "not text"},
    };
    for (const auto& c : cases) {
        const UpdateInfo::Reading reading = UpdateInfo::Read(c.body);
        const QString expected = QString::fromUtf8(c.error);
        // Info is present exactly when no error is expected.
        EXPECT_EQ(reading.info.has_value(), expected.isEmpty()) << c.name;
        EXPECT_TRUE(reading.error.contains(expected)) << c.name << ": " << reading.error.toStdString();
    }

    // Field by field, the good body is read into a parsed version, a QDate, a QUrl and the note
    // text.
    const UpdateInfo info = *UpdateInfo::Read(good).info;
    EXPECT_EQ(info.version.toString(), QStringLiteral("0.2.0"));
    EXPECT_EQ(info.date, QDate(2026, 12, 1));
    EXPECT_EQ(info.downloadPage, QUrl(QStringLiteral("https://nimbora.app/download")));
    EXPECT_EQ(info.note, QStringLiteral("Faster start"));
}

// The note has an escape sequence and a bell removed, not replaced: "\x1b[31mred\x07 " becomes
// "[31mred ". The 2000 trailing letters make the note longer than the cap, so its size must come
// out at exactly kMaxNoteLength.
TEST(UpdateInfo, NoteIsOneBoundedLineOfPlainText)
{
    const QByteArray body =
        "[Update]\nVersion=1.0.0\nDate=2026-12-01\nUrl=https://a.b/\nNote=\x1b[31mred\x07 " +
        QByteArray(2000, 'n') + "\n";
    const UpdateInfo info = *UpdateInfo::Read(body).info;
    EXPECT_FALSE(info.note.contains(QChar(0x1b)));
    EXPECT_FALSE(info.note.contains(QChar(0x07)));
    EXPECT_TRUE(info.note.startsWith(QStringLiteral("[31mred ")));
    EXPECT_EQ(info.note.size(), UpdateInfo::kMaxNoteLength);
}
