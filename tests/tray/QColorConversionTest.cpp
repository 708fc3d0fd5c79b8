/*
 * Checks conversion between stored TColor values and QColor: plain values are laid out 0x00BBGGRR
 * and system constants resolve through the application palette. It also checks that DisplayName
 * gives a readable word, a name marked "(system)", or the #RRGGBB code.
 */
#include "tray/QColorConversion.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPalette>

TEST(QColorConversion, PlainColoursAreStoredBgrAndSystemColoursFollowThePalette)
{
    EXPECT_EQ(Colors::ToQColor(0x0000FF), QColor(255, 0, 0));
    // Window maps to the palette's Base role and WindowText to its Text role.
    EXPECT_EQ(Colors::ToQColor(Colors::Window), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(Colors::ToQColor(Colors::WindowText), QGuiApplication::palette().color(QPalette::Text));
    EXPECT_EQ(Colors::FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

// What a colour button shows: a word a person reads, never the stored "cl" name.
TEST(QColorConversion, DisplayNamesAreWordsForPeople)
{
    struct Case
    {
        TColor colour;
        const char* shown;
    };
    // A value with no name shows its bytes in reverse as the code, so 0x563412 reads #123456.
    const Case cases[] = {
        {.colour = Colors::White, .shown = "White"},
        {.colour = Colors::Black, .shown = "Black"},
        {.colour = 0xC0DCC0u, .shown = "Money green"},
        {.colour = Colors::BtnFace, .shown = "Button face (system)"},
        {.colour = Colors::WindowText, .shown = "Window text (system)"},
        {.colour = 0x563412u, .shown = "#123456"}, // no name: the code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Colors::DisplayName(c.colour), c.shown);
    }
}
