/*
 * Exercises IniFile on small temporary files. Section and key names match regardless of case, and
 * lines it cannot parse survive a rewrite. A missing file gives defaults and is not created until
 * something changes. Integers parse in several notations, and sections can be erased or renamed.
 */
#include "config/IniFile.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QFile>

TEST(IniFile, NamesIgnoreCaseAndUnknownLinesSurviveAWrite)
{
    TestDataFolder data;
    const QString path = data.writeFile(
        "a.ini", "; comment\r\n[General]\r\nUseMetric=1\r\nnot a pair\r\n\r\n[Other]\nX=0x40\n");
    IniFile ini(path);
    EXPECT_TRUE(ini.readBool("general", "usemetric", false));
    EXPECT_EQ(ini.readInteger("OTHER", "x", 0), 64);
    ini.writeString("General", "New", "v");
    ASSERT_TRUE(ini.updateFile());
    // The new key goes after the section's last non-blank line, and every line ending, even the
    // bare LF ones under [Other], is written back as CRLF.
    EXPECT_EQ(
        data.readFile("a.ini"),
        QByteArray(
            "; comment\r\n[General]\r\nUseMetric=1\r\nnot a pair\r\nNew=v\r\n\r\n[Other]\r\nX=0x40\r\n"));
}

TEST(IniFile, MissingFileSectionOrKeyGivesTheDefault)
{
    TestDataFolder data;
    IniFile ini(data.path() + "missing.ini");
    EXPECT_EQ(ini.readString("A", "B", "def"), "def");
    EXPECT_EQ(ini.readInteger("A", "B", 7), 7);
    EXPECT_FALSE(ini.isModified());
    EXPECT_TRUE(ini.updateFile());
    EXPECT_FALSE(QFile::exists(data.path() + "missing.ini")); // nothing written until a change
}

TEST(IniFile, IntegerParsing)
{
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {{"12", 12}, {"-3", -3}, {"0x40", 64}, {"$FF", 255}, {"abc", 99}, {"", 99}, {"FF000005", 99}};
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::parseInteger(c.text, 99), c.expected) << c.text;
}

TEST(IniFile, EraseAndRenameSections)
{
    TestDataFolder data;
    IniFile ini(data.writeFile("c.ini", "[City2]\nA=1\n[City3]\nA=2\n"));
    ini.eraseSection("city2");
    EXPECT_FALSE(ini.sectionExists("City2"));
    EXPECT_TRUE(ini.renameSection("City3", "City2"));
    EXPECT_EQ(ini.readString("City2", "A", ""), "2");
    // Renaming a section that does not exist reports false.
    EXPECT_FALSE(ini.renameSection("Nope", "X"));
}
