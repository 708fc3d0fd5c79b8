#pragma once

#include <QString>
#include <QtGlobal>

// Colours as the settings files store them: a 32-bit value laid out 0x00BBGGRR, where a high
// byte of 0xFF marks a system colour whose low byte is its index (FF000005 is the window
// background, FF000008 the window text). The system colours stay symbolic until drawn, so a
// stored "window background" follows the desktop's palette (tray/QColorConversion.h draws them).
using TColor = quint32;

namespace Colors {

constexpr TColor SystemFlag = 0xFF000000u;
constexpr TColor Black = 0x00000000u;
constexpr TColor White = 0x00FFFFFFu;
constexpr TColor ScrollBar = SystemFlag | 0;
constexpr TColor ActiveCaption = SystemFlag | 2;
constexpr TColor InactiveCaption = SystemFlag | 3;
constexpr TColor Window = SystemFlag | 5;
constexpr TColor WindowText = SystemFlag | 8;
constexpr TColor Highlight = SystemFlag | 13;
constexpr TColor HighlightText = SystemFlag | 14;
constexpr TColor BtnFace = SystemFlag | 15;
constexpr TColor BtnText = SystemFlag | 18;
constexpr TColor InfoText = SystemFlag | 23;
constexpr TColor InfoBk = SystemFlag | 24;

// Eight upper-case hexadecimal digits, no prefix ("FF000005", "00FFFFFF").
QString ToText(TColor color);
// "$" + text parsed as hexadecimal (so "FF000005" and "$FF000005" both read); anything else
// gives `def`.
TColor FromText(const QString& text, TColor def);

// Colour names of the font encoding ("clWindowText", "clRed"); empty when the value has none.
QString ToName(TColor color);
// A known name, or "$" and hexadecimal digits. `ok` is false for anything else (the value is 0).
TColor FromNameOrHex(const QString& text, bool* ok = nullptr);

} // namespace Colors
