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
    // No colour chosen by the user: the text takes whichever of black and white stands out more
    // from what lies behind it (the square's background, or the panel on a transparent icon).
    bool autoTextColor = true;
    // Stale weather: the text is drawn in a muted colour that still stands out (see Resolved).
    bool dimmed = false;
    // A transparent icon on a panel whose colour cannot be known (a StatusNotifierItem tray draws
    // the icon itself): the text gets an outline of the opposite lightness, so that it reads on a
    // dark and on a light panel alike. Set by Resolved, never by the settings.
    bool halo = false;

    // Arial bold 16 px in white (or the contrasting colour) on black, no frame, offsets 0 (before
    // any setting applies).
    static TrayIconStyle BuiltIn();
    bool operator==(const TrayIconStyle& other) const;
};

// Draws a short text into the 16 x 16 temperature icon, and into any other size a tray host asks
// for, scaled as a whole from the 16 x 16 design (font, offsets and frame alike).
namespace TrayIconRenderer {

inline constexpr int IconSize = 16;
// The contrast muted (stale) text keeps with what lies behind it: well above WCAG's 4.5:1 for
// text, so that the glyphs' soft edges mostly stay above 3:1 too (measured on a tray host with
// bench/tray_contrast.sh: at 4.5:1 only 54 to 60 % of the drawn pixels did).
inline constexpr qreal MutedContrast = 6.0;
// Where the text stands out less to begin with (white on a strong blue), it is muted less, and
// never below this.
inline constexpr qreal MinimumMutedContrast = 4.0;

// WCAG contrast ratio of two opaque colours, 1 to 21.
qreal ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever contrasts more with `behind` (WCAG relative luminance).
QColor ContrastingTextColor(const QColor& behind);
// `text` mixed toward `behind` as far as it goes while keeping MutedContrast with it (or 70 % of
// the text's own contrast, at least MinimumMutedContrast): visibly paler or darker, still opaque
// and readable. A colour at or below the minimum stays.
QColor MutedTextColor(const QColor& text, const QColor& behind);
// The style as drawn: with autoTextColor, the text colour contrasting with the square's
// background (solid icon) or with `panel` (transparent icon; an invalid panel keeps the colour);
// with `dimmed`, that colour muted against the same background (an unknown panel counts as the
// text's own opposite).
TrayIconStyle Resolved(const TrayIconStyle& style, const QColor& panel);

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
// The icon for a square of `logicalSize` pixels on a screen of `devicePixelRatio`: the 16 x 16
// design drawn at logicalSize / 16 x devicePixelRatio, so the glyphs are rasterised at the final
// resolution, never scaled up from a smaller picture.
QImage RenderSized(const QString& text, const TrayIconStyle& style, int logicalSize, qreal devicePixelRatio,
                   const QImage& base = QImage());

} // namespace TrayIconRenderer
