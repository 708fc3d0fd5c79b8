// The GIF writer of the artwork generator (scripts/artwork), which draws the page pictures.
#include "GifEncoder.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

// Reads the encoded bytes back through Qt's GIF reader and converts them to ARGB32, so alpha and
// colour can be compared pixel by pixel with the source.
QImage decode(const QByteArray& gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// A shape on a transparent ground, like the printer and the alert badge.
QImage shapeOnClear(int colours)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    for (int i = 0; i < colours; ++i) {
        // One column per colour inside the frame at 5..34 x 5..24.
        const int x = 5 + i * 30 / colours;
        p.fillRect(QRect(x, 5, 30 / colours + 1, 20), QColor::fromHsv(i * 359 / colours, 200, 230));
    }
    return picture;
}

} // namespace

TEST(GifEncoderTest, KeepsTheGroundTransparentAndTheShapeOpaque)
{
    struct Case
    {
        const char* name;
        int colours;
    };
    // Few colours once lost the transparent index altogether: the whole picture came out opaque.
    const Case cases[] = {
        {.name = "two colours", .colours = 2},
        {.name = "nine colours", .colours = 9},
        {.name = "thirty colours", .colours = 30},
    };
    for (const Case& c : cases) {
        const QImage picture = shapeOnClear(c.colours);
        const QImage back = decode(GifEncoder::Encode(picture));
        ASSERT_EQ(back.size(), picture.size()) << c.name;
        // The four corners, and (20, 2) above the columns' top edge at y 5, lie on the transparent
        // ground.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29), QPoint(20, 2)})
            EXPECT_EQ(qAlpha(back.pixel(corner)), 0) << c.name << " at " << corner.x() << "," << corner.y();
        for (const QPoint inside : {QPoint(6, 6), QPoint(20, 15), QPoint(33, 23)}) {
            EXPECT_EQ(qAlpha(back.pixel(inside)), 255) << c.name;
            // Up to 30 colours plus transparency fit in one 256-entry palette, so the inside
            // colours must come back exactly.
            EXPECT_EQ(back.pixel(inside) & RGB_MASK, picture.pixel(inside) & RGB_MASK) << c.name;
        }
    }
}

TEST(GifEncoderTest, PictureWithMoreColoursThanAPaletteStaysCloseAndClear)
{
    QImage picture(256, 64, QImage::Format_ARGB32);
    // Rows 0 to 3 are transparent. Below them red, green and blue vary with x and y, giving more
    // colours than one palette can hold.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, y < 4 ? qRgba(0, 0, 0, 0) : qRgb(x, 255 - x, (x * y) % 256));
    const QImage back = decode(GifEncoder::Encode(picture));
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_EQ(qAlpha(back.pixel(10, 1)), 0);
    int far = 0;
    for (int y = 4; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = back.pixel(x, y);
            // Comparison binds tighter than ||, so a pixel counts as far if it is not fully opaque
            // or its summed channel difference exceeds 96. A difference of exactly 96 still
            // passes.
            far += qAlpha(b) != 255 || std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                               std::abs(qBlue(a) - qBlue(b)) >
                                           96;
        }
    EXPECT_EQ(far, 0);
}
