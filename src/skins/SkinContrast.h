#pragma once

#include "skins/SkinFile.h"

#include <QString>
#include <vector>

// Readability of a skin by the WCAG 2 contrast ratio: (L1 + 0.05) / (L2 + 0.05) of the two
// colours' relative luminances, from 1 (same colour) to 21 (black on white). Level AA asks
// 4.5 for text and 3 for disabled text.
namespace SkinContrast {

constexpr double TextMinimum = 4.5;
constexpr double DisabledTextMinimum = 3.0;
// Outlines of controls (check boxes, edit boxes, buttons) and focus indicators (WCAG 1.4.11).
constexpr double OutlineMinimum = 3.0;

double RelativeLuminance(quint32 rgb);
double Ratio(quint32 a, quint32 b);

// One text colour on one background, where the skin puts them together.
struct Pair
{
    QString where; // "Colors: ButtonText on Button", "style sheet: QMenu::item:selected", "pages: links"
    quint32 text = 0;
    quint32 background = 0;
    double minimum = TextMinimum;
    double ratio() const { return Ratio(text, background); }
};

// Every pair of the skin that must stand apart: the palette's text pairs (enabled and
// disabled, links on boxes and on the window); the controls' outline (Mid) on Window, Base and
// Button; each style-sheet rule that sets a text colour, against its own background colours
// (every gradient stop) or, without one, those of its container's rule ("#TopBar" for "#TopBar
// QLabel") or the palette's Window; a push button's outline and focus border on the window;
// and the texts and links of the weather pages in the colours the skin's name picks. Pairs
// with a colour the skin leaves to be derived are skipped.
std::vector<Pair> Pairs(const SkinDescription& skin);
// The pairs below their minimum, as lines for a person ("… 3.1:1, needs 4.5:1").
QStringList Shortfalls(const SkinDescription& skin);

} // namespace SkinContrast
