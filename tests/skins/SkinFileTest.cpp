/*
 * Tests SkinFile::Read on skin INI text, and SkinSelection as it loads skin files and the
 * remembered LastSkin value through a SkinEngine and a RecordingSkinView. The view hands over the
 * file to choose and collects errors and the caption. Each bad-file case first loads a good skin,
 * then tries the bad one, and checks that the error names the cause and the file while the stored
 * setting, Options.LastSkin, the engine's skin and the window's palette and sheet stay as they
 * were. Tests that change the global Options end with ResetOptions.
 */
#include "skins/SkinFile.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "skins/SkinEngine.h"
#include "skins/SkinSelection.h"

#include "SkinTestSupport.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QPushButton>

namespace {

TEST(SkinFile, ReadsNameColoursAndStyleSheetLinesInOrder)
{
    TestDataFolder data;
    const QString path = data.writeFile(QStringLiteral("skins/ok.skn"),
                                        SkinText(QStringLiteral("NEOS"), QStringLiteral("#abc")) +
                                            "[DisabledColors]\nText=#777777\n[StyleSheet]\n"
                                            "b=QPushButton { color: #ffffff;\na=  background: #000000; }\n");
    const SkinReading reading = SkinFile::Read(path);
    ASSERT_TRUE(reading.skin) << reading.errors.join(u'\n').toStdString();
    EXPECT_EQ(reading.skin->name, "NEOS");
    // With #RGB, each digit is doubled: #abc reads as 0xaabbcc.
    EXPECT_EQ(reading.skin->colour(QStringLiteral("window")), 0xaabbccu) << "#RGB doubles each digit";
    EXPECT_EQ(reading.skin->disabledColour(QStringLiteral("Text")), 0x777777u);
    // Style sheet lines are joined with newlines in file order (b before a), with the text after
    // "=" kept as written, spaces included.
    EXPECT_EQ(reading.skin->styleSheet, "QPushButton { color: #ffffff;\n  background: #000000; }");
}

// Every way a skin file can be unusable: the load fails with a message naming the cause, the
// remembered choice stays, and the windows keep the skin they had.
TEST(SkinFile, BadFilesFailClearlyAndChangeNothing)
{
    struct Case
    {
        const char* name;
        QByteArray content; // written unless `missing`
        const char* message;
        bool missing = false;
    };
    // Everything of SkinText from the [Colors] header on, without the title section, so that cases
    // can supply their own title lines.
    const QByteArray goodTail =
        SkinText(QStringLiteral("X")).mid(SkinText(QStringLiteral("X")).indexOf("[Colors]"));
    // The binary case gives its size, 16, explicitly so that the zero bytes inside stay in the
    // array.
    const Case cases[] = {
        {.name = "missing", .content = {}, .message = "no such skin file", .missing = true},
        {.name = "empty", .content = "", .message = "the file is empty"},
        {.name = "blank lines only", .content = "\n  \n\t\n", .message = "the file is empty"},
        {.name = "binary",
         .content = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         .message = "not INI text"},
        {.name = "text without sections",
         .content = "this is a note\nnot a skin\n",
         .message = "not INI text"},
        {.name = "no SkinName",
         .content = "[TitlebarSkin]\nCaption=Nice\n" + goodTail,
         .message = "no SkinName"},
        {.name = "empty SkinName",
         .content = "[TitlebarSkin]\nSkinName=  \n" + goodTail,
         .message = "no SkinName"},
        {.name = "colour name",
         .content = SkinText(QStringLiteral("X"), QStringLiteral("blue")),
         .message = "Window: \"blue\" is not a colour"},
        {.name = "bad hex",
         .content = SkinText(QStringLiteral("X"), QStringLiteral("#12345g")),
         .message = "\"#12345g\" is not a colour"},
        {.name = "eight digits",
         .content = SkinText(QStringLiteral("X"), QStringLiteral("#ff203040")),
         .message = "is not a colour"},
        {.name = "unknown role",
         .content = SkinText(QStringLiteral("X")) + "Backgrund=#ffffff\n",
         .message = "unknown colour role \"Backgrund\""},
        {.name = "required role missing",
         .content = "[TitlebarSkin]\nSkinName=X\n[Colors]\nWindow=#ffffff\n",
         .message = "names no colour for Base"},
        {.name = "style sheet Qt rejects",
         .content = SkinText(QStringLiteral("X"), QStringLiteral("#203040"),
                             QStringLiteral("QPushButton { color: red;")),
         .message = "Qt cannot read the skin's style sheet"},
    };

    TestDataFolder data;
    const QString good =
        data.writeFile(QStringLiteral("skins/good.skn"), SkinText(QStringLiteral("Good One")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine, view, selection and window for each case, so no state carries from one
        // case to the next.
        SkinEngine engine;
        RecordingSkinView view;
        SkinSelection selection(engine, view);
        QPushButton window(QStringLiteral("a window"));
        window.show();
        // A good skin is loaded first to give a baseline that the failed load must leave alone.
        view.fileToChoose = good;
        selection.LoadSkinFromDisk();
        ASSERT_EQ(engine.skinName(), "Good One");
        const QPalette before = window.palette();
        const QString sheetBefore = window.styleSheet();

        // The path is built even for the missing case, so the error names a file that does not
        // exist.
        const QString bad = data.path() + QStringLiteral("skins/") + QString::fromLatin1(c.name) + ".skn";
        if (!c.missing)
            data.writeFile(QStringLiteral("skins/") + QString::fromLatin1(c.name) + ".skn", c.content);
        view.fileToChoose = bad;
        selection.LoadSkinFromDisk();

        // Exactly one error message for each bad load.
        ASSERT_EQ(view.errors.size(), 1);
        EXPECT_TRUE(view.errors.first().contains(QLatin1String(c.message)))
            << view.errors.first().toStdString();
        EXPECT_TRUE(view.errors.first().contains(bad)) << "the message names the file";
        EXPECT_EQ(ReadSettingString(QStringLiteral("Skins"), QStringLiteral("LastSkin"), QString()), good);
        EXPECT_EQ(Options.LastSkin, good);
        EXPECT_EQ(engine.skinName(), "Good One");
        EXPECT_EQ(window.palette(), before);
        EXPECT_EQ(window.styleSheet(), sheetBefore);
    }
    ResetOptions();
}

TEST(SkinFile, LastSkinThatNamesNothingGivesTheBuiltInLookWithoutAnError)
{
    TestDataFolder data;
    // Values that name no skin: a number past the stored range, mixed text, a negative number, a
    // number too large for any integer, an empty value and paths to absent files.
    for (const char* last :
         {"25", "24x", "-1", "99999999999999999999", "", "/no/such/skin.skn", "skins/gone.skn"}) {
        SCOPED_TRACE(last);
        ResetOptions();
        Options.LastSkin = QString::fromLatin1(last);
        SkinEngine engine;
        RecordingSkinView view;
        SkinSelection selection(engine, view);
        QPushButton window(QStringLiteral("a window"));
        window.show();
        const QPalette before = window.palette();
        // Each value must leave the window unskinned, report no error and set the caption to
        // "Active Skin: None".
        selection.ApplySkinAtStart();
        EXPECT_TRUE(view.errors.isEmpty());
        EXPECT_EQ(engine.skinName(), QString());
        EXPECT_EQ(view.caption, "Active Skin: None");
        EXPECT_EQ(window.palette(), before);
        EXPECT_TRUE(window.styleSheet().isEmpty());
    }
    ResetOptions();
}

TEST(SkinFile, StoredSkinNumbersAreDigitsOnlyBelowTwentyFive)
{
    // Only plain digits from 0 to 24 count; leading zeros are allowed, while a sign, a space, a
    // decimal point or 25 give -1.
    EXPECT_EQ(SkinSelection::StoredSkinNumber(QStringLiteral("0")), 0);
    EXPECT_EQ(SkinSelection::StoredSkinNumber(QStringLiteral("013")), 13);
    EXPECT_EQ(SkinSelection::StoredSkinNumber(QStringLiteral("24")), 24);
    EXPECT_EQ(SkinSelection::StoredSkinNumber(QStringLiteral("25")), -1);
    EXPECT_EQ(SkinSelection::StoredSkinNumber(QStringLiteral("+3")), -1);
    EXPECT_EQ(SkinSelection::StoredSkinNumber(QStringLiteral(" 3")), -1);
    EXPECT_EQ(SkinSelection::StoredSkinNumber(QStringLiteral("3.0")), -1);
}

} // namespace
