#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// How the temperature icon looks. An invalid or fully transparent background stands for "none".
struct TrayIconStyle
{
    QFont font;
    QColor textColor;
    QColor background;
    QColor border;
    bool showBorder = false;
    bool transparent = true;
    int offsetX = 0;
    int offsetY = 0;

    // Arial bold 16 px in white on black, no frame, offsets 0 (before any setting applies).
    static TrayIconStyle BuiltIn();
    bool operator==(const TrayIconStyle& other) const;
};

// Draws a short text into the 16 x 16 temperature icon.
namespace TrayIconRenderer {

inline constexpr int IconSize = 16;

// "none": an invalid or fully transparent colour.
bool IsNone(const QColor& color);

// The background actually used: the inverted text colour when the chosen one is "none" or
// equals the text colour, so the text never vanishes into its own background.
QColor EffectiveBackground(const TrayIconStyle& style);

// Top-left corner of the text block before the offsets: (15 - width) / 2 and (15 - height) / 2,
// rounding toward zero (so a block wider than the icon starts at most half its overhang left).
QPoint TextOrigin(const QString& text, const QFont& font);

// The icon at 16 x 16 logical pixels, drawn at the given device-pixel ratio so it stays crisp
// on dense screens. Text is centred with (15 - size) / 2 rounded toward zero, then moved by the
// offsets; lines split at carriage returns are stacked as one block. With `transparent` (or a
// "none" background) only the text and a frame of another colour than the background stay
// visible, drawn over `base` (the transparent base icon) when given.
QImage Render(const QString& text, const TrayIconStyle& style, qreal devicePixelRatio = 1.0,
              const QImage& base = QImage());

} // namespace TrayIconRenderer
