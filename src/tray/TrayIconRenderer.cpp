/*
 * Turns a short temperature text and a style into the square tray icon image. Resolved settles the
 * colours first: automatic black or white text against the square's background or the panel (or a
 * halo when the panel is unknown), then a muted colour for stale weather found by bisecting a mix
 * toward the background. Render fills or keys out the background, may paint the base icon, centres
 * the carriage-return-separated lines with TextOrigin plus the offsets, draws them plain or
 * haloed, and adds a one-pixel frame. Render does not apply autoTextColor or dimmed itself, so
 * callers pass the style through Resolved first. RenderSized reuses Render at a scaled pixel ratio
 * for other icon sizes.
 */
#include "tray/TrayIconRenderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>

// Fields not set here keep the struct's defaults (transparent and autoTextColor true), so once
// Resolved applies the automatic colour, this white text can be replaced.
TrayIconStyle TrayIconStyle::BuiltIn()
{
    TrayIconStyle s;
    s.font = QFont(QStringLiteral("Arial"));
    s.font.setPixelSize(16);
    s.font.setBold(true);
    s.textColor = Qt::white;
    s.background = Qt::black;
    s.border = Qt::black;
    return s;
}

bool TrayIconStyle::operator==(const TrayIconStyle& o) const
{
    return font == o.font && textColor == o.textColor && background == o.background && border == o.border &&
           showBorder == o.showBorder && transparent == o.transparent && offsetX == o.offsetX &&
           offsetY == o.offsetY && autoTextColor == o.autoTextColor && dimmed == o.dimmed && halo == o.halo;
}

namespace TrayIconRenderer {

bool IsNone(const QColor& color)
{
    return !color.isValid() || color.alpha() == 0;
}

QColor EffectiveBackground(const TrayIconStyle& style)
{
    // rgb() drops alpha, so the comparison ignores transparency; for example white text on a
    // "none" background gets black, the channel-wise inverse.
    if (IsNone(style.background) || style.background.rgb() == style.textColor.rgb()) {
        const QRgb c = style.textColor.rgb();
        return QColor(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
    }
    return QColor(style.background.rgb());
}

namespace {

qreal Luminance(const QColor& c)
{
    const auto channel = [](qreal v) {
        // sRGB channel linearisation used by WCAG relative luminance; values arrive in 0..1 from
        // redF() and friends.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QSize BlockSize(const QStringList& lines, const QFontMetrics& fm)
{
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    // Height is the font height times the line count, with no extra leading; this matches Render
    // advancing each line by fm.height().
    return QSize(width, fm.height() * int(lines.size()));
}

QFontMetrics IconMetrics(const QFont& font)
{
    // Measured on the icon's own kind of surface, so points convert as when drawing.
    static const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    return QFontMetrics(font, &probe);
}

} // namespace

qreal ContrastRatio(const QColor& a, const QColor& b)
{
    const qreal la = Luminance(a.toRgb());
    const qreal lb = Luminance(b.toRgb());
    // Ordered so the result is at least 1; for example white against black gives (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor MutedTextColor(const QColor& text, const QColor& behind)
{
    const QColor from = text.toRgb();
    const QColor to = behind.toRgb();
    const qreal own = ContrastRatio(from, to);
    if (own <= MinimumMutedContrast)
        return from;
    // For example, white on black has contrast 21, and 21 * 0.7 = 14.7 is capped at 6; a colour
    // with contrast 5 gives 3.5, which is raised to 4.
    const qreal target = std::min(MutedContrast, std::max(MinimumMutedContrast, own * 0.7));
    const auto mix = [&](qreal t) {
        return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                                float(from.greenF() + (to.greenF() - from.greenF()) * t),
                                float(from.blueF() + (to.blueF() - from.blueF()) * t));
    };
    // The contrast falls steadily along the mix: halve the interval to the last mix that keeps it.
    qreal keeps = 0.0;
    qreal loses = 1.0;
    // keeps only ever takes a t that met the target, so the result always meets it; 16 halvings
    // leave the boundary known to within 1/65536 of the full mix.
    for (int step = 0; step < 16; ++step) {
        const qreal t = (keeps + loses) / 2;
        (ContrastRatio(mix(t), to) >= target ? keeps : loses) = t;
    }
    return mix(keeps);
}

QColor ContrastingTextColor(const QColor& behind)
{
    const qreal l = Luminance(behind.toRgb());
    // Contrast ratios (L1 + 0.05) / (L2 + 0.05) against white (L = 1) and black (L = 0).
    const qreal withWhite = 1.05 / (l + 0.05);
    const qreal withBlack = (l + 0.05) / 0.05;
    // The two ratios are equal near a luminance of 0.18; for example a grey with luminance 0.2
    // gives 4.2 with white and 5 with black, so black is chosen.
    return withBlack > withWhite ? QColor(Qt::black) : QColor(Qt::white);
}

TrayIconStyle Resolved(const TrayIconStyle& style, const QColor& panel)
{
    TrayIconStyle s = style;
    // A transparent style counts as keyed out even when it has a real background colour, so the
    // panel, not that colour, is what lies behind the text.
    const bool keyedOut = s.transparent || IsNone(s.background);
    if (s.autoTextColor) {
        if (!keyedOut)
            s.textColor = ContrastingTextColor(s.background);
        else if (panel.isValid())
            s.textColor = ContrastingTextColor(panel);
        else
            s.halo = true;
    }
    if (s.dimmed) {
        // Faded text (opacity) fell to about 2.9:1 on light panels and vanished on dark ones;
        // a muted opaque colour marks old weather and stays readable.
        QColor behind = keyedOut ? panel : EffectiveBackground(s);
        // With no known panel, the muting mixes toward the text's own opposite, so white text
        // darkens toward black.
        if (!behind.isValid())
            behind = ContrastingTextColor(s.textColor);
        s.textColor = MutedTextColor(s.textColor, behind);
    }
    return s;
}

namespace {

// The glyphs as outlines: a stroke of the opposite lightness under the filled text.
void drawWithHalo(QPainter& p, const QStringList& lines, QPoint topLeft, const QFontMetrics& fm,
                  const TrayIconStyle& style)
{
    QPainterPath path;
    int top = topLeft.y();
    for (const QString& line : lines) {
        path.addText(topLeft.x(), top + fm.ascent(), style.font, line);
        top += fm.height();
    }
    p.setRenderHint(QPainter::Antialiasing);
    // Two logical pixels wide: one on each side of the glyphs' edge.
    p.strokePath(
        path, QPen(ContrastingTextColor(style.textColor), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, QColor(style.textColor.rgb()));
}

} // namespace

QPoint TextOrigin(const QString& text, const QFont& font)
{
    // For example, a block 20 px wide gives (15 - 20) / 2 = -2, not -3.
    const QSize block = BlockSize(text.split(u'\r'), IconMetrics(font));
    // Integer division truncates toward zero, also for text wider than the icon.
    return QPoint((15 - block.width()) / 2, (15 - block.height()) / 2);
}

QImage Render(const QString& text, const TrayIconStyle& style, qreal dpr, const QImage& base)
{
    if (dpr <= 0)
        dpr = 1.0;
    // For example, a ratio of 1.5 gives a 24-pixel square that still reports 16 logical pixels.
    const int device = qRound(IconSize * dpr);
    QImage image(device, device, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);

    const QColor background = EffectiveBackground(style);
    // Keyed out: the background colour becomes transparent, so only the text shows.
    const bool keyedOut = style.transparent || IsNone(style.background);
    image.fill(keyedOut ? QColor(Qt::transparent) : background);

    QPainter p(&image);
    // The base icon is drawn only with the transparent flag set; a "none" background alone keys
    // out to bare transparency.
    if (keyedOut && style.transparent && !base.isNull())
        p.drawImage(QRect(0, 0, IconSize, IconSize), base);

    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(style.font);
    // The colour is taken opaque through rgb(), whatever alpha the style's text colour carries.
    p.setPen(QColor(style.textColor.rgb()));
    const QFontMetrics fm = IconMetrics(style.font);
    const QStringList lines = text.split(u'\r');
    const int lineHeight = fm.height();
    const QPoint origin = TextOrigin(text, style.font);
    const int left = origin.x() + style.offsetX;
    int top = origin.y() + style.offsetY;
    // The halo is drawn only on a keyed-out icon; a solid square gets plain text even when halo is
    // set.
    if (style.halo && keyedOut) {
        drawWithHalo(p, lines, QPoint(left, top), fm, style);
    } else {
        for (const QString& line : lines) {
            p.drawText(left, top + fm.ascent(), line);
            top += lineHeight;
        }
    }

    // A frame in the background colour would be keyed out with the background.
    if (style.showBorder && !(keyedOut && style.border.rgb() == background.rgb())) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(style.border.rgb()));
        // Drawn in logical units, so at a ratio of 2 each edge is two device pixels thick.
        const qreal w = 1.0; // one logical pixel
        p.drawRect(QRectF(0, 0, IconSize, w));
        p.drawRect(QRectF(0, IconSize - w, IconSize, w));
        p.drawRect(QRectF(0, 0, w, IconSize));
        p.drawRect(QRectF(IconSize - w, 0, w, IconSize));
    }
    p.end();
    return image;
}

QImage RenderSized(const QString& text, const TrayIconStyle& style, int logicalSize, qreal dpr,
                   const QImage& base)
{
    if (dpr <= 0)
        dpr = 1.0;
    // For example, logicalSize 32 at ratio 1 renders a 32-pixel image at ratio 2; resetting the
    // ratio makes it report 32 logical pixels.
    QImage image = Render(text, style, qreal(logicalSize) / IconSize * dpr, base);
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace TrayIconRenderer
