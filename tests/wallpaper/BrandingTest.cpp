// The download time in the wallpaper's corner, checked pixel by pixel.
#include "wallpaper/WallpaperBranding.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

const QRgb kBackground = qRgb(0, 0, 255);
const QString kText = QStringLiteral("Downloaded: 12/13/2026 5:40:33 AM");

struct Painted
{
    QRect text;         // bounding box of the text colour
    QRect shadow;       // bounding box of black
    int unshadowed = 0; // text pixels whose down-right neighbour is background
    int outside = 0;    // changed pixels outside the text band
};

Painted Inspect(const QImage& image, QRgb colour, int shadowOffset, int bandTop, int bandHeight)
{
    Painted p;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == kBackground)
                continue;
            if (y < bandTop || y >= bandTop + bandHeight)
                ++p.outside;
            if (pixel == colour) {
                p.text |= QRect(x, y, 1, 1);
                const int sx = x + shadowOffset, sy = y + shadowOffset;
                if (sx < image.width() && sy < image.height() && image.pixel(sx, sy) == kBackground)
                    ++p.unshadowed;
            } else if (pixel == qRgb(0, 0, 0)) {
                p.shadow |= QRect(x, y, 1, 1);
            }
        }
    }
    return p;
}

} // namespace

TEST(WallpaperBranding, TextSitsInTheChosenCornerWithItsShadowDownRight)
{
    struct Case
    {
        const char* name;
        bool white;
        bool bottom;
        qreal scale;
        QImage::Format format; // a GIF arrives with a palette
    };
    const Case cases[] = {
        {.name = "grey at the bottom",
         .white = false,
         .bottom = true,
         .scale = 1,
         .format = QImage::Format_RGB32},
        {.name = "white at the top",
         .white = true,
         .bottom = false,
         .scale = 1,
         .format = QImage::Format_RGB32},
        {.name = "a GIF's palette picture",
         .white = false,
         .bottom = true,
         .scale = 1,
         .format = QImage::Format_Indexed8},
        {.name = "a 2x screen", .white = true, .bottom = true, .scale = 2, .format = QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 800, h = 600;
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(kBackground);
        image = image.convertToFormat(c.format);
        WallpaperBranding::Brand(image, kText, {.white = c.white, .bottom = c.bottom, .scale = c.scale});

        const QRgb colour = c.white ? qRgb(255, 255, 255) : qRgb(128, 128, 128);
        const int s = qRound(c.scale);
        // The text's top is 15 pixels above the bottom edge or 2 below the top, times the scale.
        const int top = c.bottom ? h - 15 * s : 2 * s;
        const Painted p = Inspect(image, colour, s, top, 15 * s + s);
        ASSERT_FALSE(p.text.isEmpty());
        EXPECT_EQ(p.outside, 0);
        EXPECT_GE(p.text.top(), top);
        EXPECT_LT(p.text.bottom(), top + 14 * s);
        // In the right-hand corner, whole: it begins near 195 pixels from the right edge.
        EXPECT_LE(p.text.left(), w - 150 * s);
        EXPECT_GE(p.text.left(), w - 240 * s);
        EXPECT_LT(p.text.right(), w - s);
        // Every stroke has its black copy one (scaled) pixel down and to the right.
        EXPECT_EQ(p.unshadowed, 0);
        // The shadow's lower right cannot be covered by the text; its upper left may partly be.
        EXPECT_EQ(p.shadow.bottomRight(), p.text.bottomRight() + QPoint(s, s));
        EXPECT_LE(p.shadow.left(), p.text.left() + s);
        EXPECT_LE(p.shadow.top(), p.text.top() + s);
        // Taller and wider on the 2x screen.
        if (c.scale == 2) {
            EXPECT_GE(p.text.height(), 14);
        }
    }
}

TEST(WallpaperBranding, APictureNarrowerThanTheTextIsCutAtTheLeftEdge)
{
    QImage image(150, 100, QImage::Format_RGB32);
    image.fill(kBackground);
    WallpaperBranding::Brand(image, kText, {});
    const Painted p = Inspect(image, qRgb(128, 128, 128), 1, 85, 16);
    ASSERT_FALSE(p.text.isEmpty());
    EXPECT_LE(p.text.left(), 2);
    EXPECT_EQ(p.outside, 0);
}

TEST(WallpaperBranding, TextNamesTheDownloadTime)
{
    const QString text = WallpaperBranding::Text(QDateTime(QDate(2026, 12, 13), QTime(17, 40, 33)));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Downloaded: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(":40:33"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("26"))) << text.toStdString();
}
