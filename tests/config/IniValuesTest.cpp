/*
 * Checks how colour and font values are written as text in the ini files and read back. Colours
 * are eight hex digits with an optional leading dollar sign, and any unreadable text yields the
 * fallback the caller passes. Fonts are a comma-separated list that FontToText and FontFromText
 * must turn back into an equal value. WriteColor and ReadColor are then run against a real file in
 * a temporary data folder, so both the stored text and the value read back are compared.
 */
#include "config/IniValues.h"
#include "config/IniFile.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

TEST(ColorValue, TextEncoding)
{
    // Each row pairs stored text with the colour FromText must return. The fallback passed is
    // 0x123, so every row expecting 0x123 is a rejected input: non-hex text, empty text, nine
    // digits, or a sign.
    const struct
    {
        const char* text;
        TColor expected;
    } cases[] = {{"FF000005", Colors::Window},
                 {"FF000008", Colors::WindowText},
                 {"00FFFFFF", Colors::White},
                 {"0", 0},
                 {"$000000FF", 0xFF},
                 {"ff000003", Colors::InactiveCaption},
                 {"zz", 0x123},
                 {"", 0x123},
                 {"1FF000005", 0x123},
                 {"-5", 0x123}};
    for (const auto& c : cases)
        EXPECT_EQ(Colors::FromText(c.text, 0x123), c.expected) << c.text;
    // ToText always pads to eight upper-case digits and writes no dollar sign; 0xAB becomes
    // 000000AB.
    EXPECT_EQ(Colors::ToText(Colors::Window), "FF000005");
    EXPECT_EQ(Colors::ToText(Colors::White), "00FFFFFF");
    EXPECT_EQ(Colors::ToText(0xAB), "000000AB");
}

TEST(ColorValue, WrittenColoursReadBack)
{
    // TestDataFolder gives the test its own folder, so c.ini starts out absent.
    TestDataFolder data;
    IniFile ini(data.path() + "c.ini");
    WriteColor(ini, "TrayHint", "BackgroundColor", Colors::Window);
    WriteColor(ini, "TrayHint", "TextColor", Colors::WindowText);
    WriteColor(ini, "Skins", "TextColor", 0x0000FF);
    // The raw text shows that WriteColor stores the same eight-digit form that ToText produces.
    EXPECT_EQ(ini.readString("TrayHint", "BackgroundColor", ""), "FF000005");
    EXPECT_EQ(ReadColor(ini, "TrayHint", "BackgroundColor", 0), Colors::Window);
    EXPECT_EQ(ReadColor(ini, "TrayHint", "TextColor", 0), Colors::WindowText);
    EXPECT_EQ(ReadColor(ini, "Skins", "TextColor", 0), 0x0000FFu);
}

TEST(FontValue, RoundTripAndOddInput)
{
    TFontValue font;
    font.Name = "DejaVu Sans";
    font.Size = 9;
    font.Bold = true;
    font.StrikeOut = true;
    font.Color = Colors::WindowText;
    font.Pitch = 1;
    // A name holding a space is quoted. A colour with a name is written by its cl name rather than
    // in hex, and the last item is Pitch.
    EXPECT_EQ(FontToText(font), "\"DejaVu Sans\",9,1,0,0,1,clWindowText,1,1");
    EXPECT_EQ(FontFromText(FontToText(font), TFontValue()), font);

    font.Name = "Arial";
    font.Color = 0x00123456;
    // Without a space the name is not quoted, and a colour with no name is written as a dollar
    // sign and eight hex digits.
    EXPECT_EQ(FontToText(font), "Arial,9,1,0,0,1,$00123456,1,1");
    EXPECT_EQ(FontFromText(FontToText(font), TFontValue()), font);

    const TFontValue target;
    EXPECT_EQ(FontFromText("", target), target);
    // A short list leaves the whole target unchanged rather than filling only its first fields.
    EXPECT_EQ(FontFromText("Arial,9,1", target), target); // too few items: untouched
    // Unparsable items fall back one field at a time. The size "big" keeps the target's size,
    // while the name, the italic flag and Pitch are still read.
    const TFontValue odd = FontFromText("Arial,big,0,1,0,0,purplish,0,2", target);
    EXPECT_EQ(odd.Name, "Arial");
    EXPECT_EQ(odd.Size, target.Size);
    EXPECT_TRUE(odd.Italic);
    EXPECT_EQ(odd.Color, 0u); // unknown colour name reads as 0
    EXPECT_EQ(odd.Pitch, 2);
    // Colour names match without regard to case, so clred reads as 0x0000FF.
    EXPECT_EQ(FontFromText("x,8,0,0,0,0,clred,0,0", target).Color, 0x0000FFu);
}
