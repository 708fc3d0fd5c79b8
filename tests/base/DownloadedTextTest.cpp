/*
 * Tests two filters for downloaded text, both of which remove control characters but treat line
 * breaks differently. SingleLine turns each line break, tab or vertical tab into one blank; CR LF
 * counts as one break, even with removed controls between them. KeepLines keeps CR, LF and tab and
 * drops every other control, NEL included. Only control characters go, so the printable rest of an
 * escape sequence stays.
 */
#include "base/DownloadedText.h"

#include <gtest/gtest.h>

namespace {

// One input with the expected result of each filter.
struct Case
{
    const char* name;
    QString text;
    QString singleLine;
    QString keepLines;
};

} // namespace

TEST(DownloadedText, ControlCharactersGoAndLineBreaksFollowTheField)
{
    const QString esc(QChar(0x1b));
    const QString csi(QChar(0x9b)); // the one-character C1 form of ESC [
    // C1 controls, U+0080 to U+009F, are removed like C0 ones, so a one-character CSI leaves only
    // "2J" in front of the word. U+2028 lies outside both ranges and is kept.
    const Case cases[] = {
        {.name = "clean text is kept",
         .text = QStringLiteral("Mostly Cloudy, 72°F"),
         .singleLine = QStringLiteral("Mostly Cloudy, 72°F"),
         .keepLines = QStringLiteral("Mostly Cloudy, 72°F")},
        {.name = "a colour escape leaves its harmless letters",
         .text = esc + QStringLiteral("[31mRed") + esc + QStringLiteral("[0m"),
         .singleLine = QStringLiteral("[31mRed[0m"),
         .keepLines = QStringLiteral("[31mRed[0m")},
        {.name = "C1 controls and DEL go",
         .text = csi + QStringLiteral("2JFog") + QChar(0x7f) + QChar(0x90) + QStringLiteral("!"),
         .singleLine = QStringLiteral("2JFog!"),
         .keepLines = QStringLiteral("2JFog!")},
        {.name = "a line break between words becomes one blank",
         .text = QStringLiteral("Light\r\nRain\tand\vFog"),
         .singleLine = QStringLiteral("Light Rain and Fog"),
         .keepLines = QStringLiteral("Light\r\nRain\tandFog")},
        {.name = "a bell and NUL inside a break do not split it",
         .text = QStringLiteral("A\r") + QChar(0x07) + QChar(0) + QStringLiteral("\nB"),
         .singleLine = QStringLiteral("A B"),
         .keepLines = QStringLiteral("A\r\nB")},
        {.name = "NEL is a line break of one line, a control of several",
         .text = QStringLiteral("A") + QChar(0x85) + QStringLiteral("B"),
         .singleLine = QStringLiteral("A B"),
         .keepLines = QStringLiteral("AB")},
        {.name = "only controls", .text = esc + QChar(0x01), .singleLine = QString(), .keepLines = QString()},
        {.name = "letters beyond Latin-1 stay", // U+2028 is no control character
         .text = QStringLiteral("Ünïcødé ") + QChar(0x2028) + QStringLiteral("→"),
         .singleLine = QStringLiteral("Ünïcødé ") + QChar(0x2028) + QStringLiteral("→"),
         .keepLines = QStringLiteral("Ünïcødé ") + QChar(0x2028) + QStringLiteral("→")},
    };
    for (const Case& c : cases) {
        // Names the case in any failure of the two checks below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DownloadedText::SingleLine(c.text), c.singleLine);
        EXPECT_EQ(DownloadedText::KeepLines(c.text), c.keepLines);
    }
}
