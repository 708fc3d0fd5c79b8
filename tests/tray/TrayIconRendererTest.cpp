/*
 * Checks how TrayIconRenderer draws a temperature string into a 16 by 16 tray image from a
 * TrayIconStyle: the built-in look, where the text lands, transparency, background inversion, the
 * border and higher pixel ratios. Most checks render with Render and then find the drawn glyphs
 * with InkBox. They compare those bounding boxes between variants rather than against fixed
 * pixels, so they hold across fonts. Solid turns off the built-in style's transparency, so the
 * black background can be told apart from the text by colour alone.
 */
#include "tray/TrayIconRenderer.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// Bounding box of the pixels that differ from `background` (or are not transparent).
QRect InkBox(const QImage& image, QRgb background, bool byAlpha)
{
    // An empty QRect grows by union with each ink pixel, so an image with no ink returns an empty
    // box; callers check this with isEmpty before using it.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            // Alpha mode counts any pixel that is not fully transparent. Colour mode forces both
            // values to full alpha before comparing, so only the RGB channels decide: an opaque
            // black pixel equals a black background whatever alpha the background value carries.
            const bool ink = byAlpha ? qAlpha(px) > 0 : (px | 0xFF000000u) != (background | 0xFF000000u);
            if (ink)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The built-in style is transparent (see TransparentKeepsOnlyTheText), so this opaque copy is what
// lets background pixels be read as black.
TrayIconStyle Solid()
{
    TrayIconStyle s = TrayIconStyle::BuiltIn();
    s.transparent = false;
    return s;
}

} // namespace

TEST(TrayIconRenderer, BuiltInLookIsWhiteBoldTextOnBlack)
{
    const TrayIconStyle s = TrayIconStyle::BuiltIn();
    EXPECT_EQ(s.font.pixelSize(), 16);
    EXPECT_TRUE(s.font.bold());
    EXPECT_EQ(s.textColor, QColor(Qt::white));
    EXPECT_EQ(s.background, QColor(Qt::black));
    EXPECT_FALSE(s.showBorder);

    const QImage img = TrayIconRenderer::Render("75", Solid());
    ASSERT_EQ(img.size(), QSize(16, 16));
    // Opposite corners show the background colour, and the count below shows the text in the font
    // colour.
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(15, 15), qRgb(0, 0, 0));
    int white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            white += img.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 8) << "the digits are drawn in the font colour";
}

TEST(TrayIconRenderer, TextIsCentredWithTruncationAndMovedByTheOffsets)
{
    TrayIconStyle s = Solid();
    s.font.setPixelSize(10);
    const QFontMetrics fm(s.font);
    const QPoint origin = TrayIconRenderer::TextOrigin("75", s.font);
    // The rule with C-style division (toward zero).
    EXPECT_EQ(origin.x(), (15 - fm.horizontalAdvance("75")) / 2);
    EXPECT_EQ(origin.y(), (15 - fm.height()) / 2);
    // A block wider than the icon: -7 / 2 is -3, not -4.
    QFont wide = s.font;
    wide.setPixelSize(16);
    const int w = QFontMetrics(wide).horizontalAdvance("-100");
    ASSERT_GT(w, 15);
    // For a width of 22 the centred origin is (15 - 22) / 2 = -3 in C++ division; writing it as
    // -((22 - 15) / 2) keeps the truncation toward zero explicit.
    EXPECT_EQ(TrayIconRenderer::TextOrigin("-100", wide).x(), -((w - 15) / 2));

    // The ink starts at the origin, give or take the glyphs' side bearings, and stays inside
    // the text block.
    const QImage centred = TrayIconRenderer::Render("75", s);
    const QRect ink = InkBox(centred, qRgb(0, 0, 0), false);
    ASSERT_FALSE(ink.isEmpty());
    // Side bearings can start the ink up to two pixels right of the origin, hence the tolerance,
    // while the bottom and right edges must stay within the line height and the advance.
    EXPECT_GE(ink.left(), origin.x());
    EXPECT_LE(ink.left(), origin.x() + 2);
    EXPECT_GE(ink.top(), origin.y());
    EXPECT_LE(ink.bottom(), origin.y() + fm.height());
    EXPECT_LE(ink.right(), origin.x() + fm.horizontalAdvance("75"));

    s.offsetX = 3;
    s.offsetY = -2;
    const QRect moved = InkBox(TrayIconRenderer::Render("75", s), qRgb(0, 0, 0), false);
    // The offsets shift the whole text exactly, with nothing clipped at 3 right and 2 up, so the
    // box moves by (3, -2) unchanged.
    EXPECT_EQ(moved, ink.translated(3, -2));
}

TEST(TrayIconRenderer, TransparentKeepsOnlyTheText)
{
    const TrayIconStyle s = TrayIconStyle::BuiltIn(); // transparent on
    const QImage img = TrayIconRenderer::Render("75", s);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(15, 0)), 0);
    const QRect solidInk = InkBox(TrayIconRenderer::Render("75", Solid()), qRgb(0, 0, 0), false);
    // The alpha-based ink of the transparent image must equal the colour-based ink of the solid
    // one, so keying out the background neither moves nor clips the text.
    EXPECT_EQ(InkBox(img, 0, true), solidInk) << "same text place, background gone";
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb px = img.pixel(x, y);
            // Anti-aliased edges may be partly transparent, so only fully opaque pixels are
            // required to be exactly white.
            if (qAlpha(px) == 255) {
                EXPECT_EQ(px, qRgb(255, 255, 255)) << "opaque pixels are text, never background";
            }
        }

    // A fully transparent base icon changes nothing.
    QImage base(16, 16, QImage::Format_ARGB32);
    base.fill(Qt::transparent);
    // Render takes an optional base image as its fourth argument, and a fully transparent base
    // must give the same image as none.
    EXPECT_EQ(TrayIconRenderer::Render("75", s, 1.0, base), img);
}

TEST(TrayIconRenderer, BackgroundThatMatchesTheTextIsInverted)
{
    TrayIconStyle s = Solid();
    s.textColor = QColor(0x20, 0x40, 0x60);
    s.background = s.textColor;
    // The inverse is 255 minus each channel, so 0x20, 0x40, 0x60 become 0xDF, 0xBF, 0x9F; text
    // that matches the background stays visible.
    EXPECT_EQ(TrayIconRenderer::EffectiveBackground(s), QColor(0xDF, 0xBF, 0x9F));
    EXPECT_EQ(TrayIconRenderer::Render("", s).pixel(5, 5), qRgb(0xDF, 0xBF, 0x9F));

    // "none" on a solid icon: inverted colour counts, but the pixels are transparent.
    s.background = QColor(Qt::transparent);
    // A transparent background still yields the inverted colour from EffectiveBackground, yet
    // Render leaves those pixels at alpha 0.
    EXPECT_EQ(TrayIconRenderer::EffectiveBackground(s), QColor(0xDF, 0xBF, 0x9F));
    EXPECT_EQ(qAlpha(TrayIconRenderer::Render("", s).pixel(5, 5)), 0);
    // A default-constructed, invalid QColor is drawn like a transparent one.
    s.background = QColor();
    EXPECT_EQ(qAlpha(TrayIconRenderer::Render("", s).pixel(5, 5)), 0);
}

TEST(TrayIconRenderer, BorderAlongTheEdge)
{
    TrayIconStyle s = Solid();
    s.showBorder = true;
    s.border = Qt::red;
    const QImage img = TrayIconRenderer::Render("", s);
    for (int i = 0; i < 16; ++i) {
        // The border is one pixel wide on all four edges; pixel (1, 1), just inside, keeps the
        // background black.
        EXPECT_EQ(img.pixel(i, 0), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(i, 15), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(0, i), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(15, i), qRgb(255, 0, 0));
    }
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 0));

    // Transparent with a frame in the background colour: the frame is keyed out too.
    s.transparent = true;
    s.border = Qt::black;
    // With transparency on, a border in the background colour is keyed out along with the
    // background, while a yellow one stays opaque.
    EXPECT_EQ(qAlpha(TrayIconRenderer::Render("", s).pixel(0, 0)), 0);
    s.border = Qt::yellow;
    EXPECT_EQ(TrayIconRenderer::Render("", s).pixel(0, 0), qRgb(255, 255, 0));
}

TEST(TrayIconRenderer, CrispAtHigherPixelRatios)
{
    // At ratio 2 the image is 32 by 32 and tagged with devicePixelRatio 2. Halving the ink centre
    // must land within one pixel of the 1x centre. The ink must also be over 1.5 times as tall,
    // which shows the text was drawn at the denser size.
    const QImage img = TrayIconRenderer::Render("75", Solid(), 2.0);
    EXPECT_EQ(img.size(), QSize(32, 32));
    EXPECT_EQ(img.devicePixelRatio(), 2.0);
    const QRect ink1 = InkBox(TrayIconRenderer::Render("75", Solid()), qRgb(0, 0, 0), false);
    const QRect ink2 = InkBox(img, qRgb(0, 0, 0), false);
    EXPECT_NEAR(ink2.center().x() / 2.0, ink1.center().x(), 1.0);
    EXPECT_GT(ink2.height(), ink1.height() * 3 / 2) << "drawn at full density, not scaled up";
}
