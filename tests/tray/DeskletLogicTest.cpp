#include "tray/DeskletLogic.h"
#include "config/IniFile.h"
#include "support/TestDataFolder.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QImage>

using namespace DeskletLogic;

TEST(DeskletLogic, TemperatureAndConditionTexts)
{
    const QString deg = QString(QChar(0x00B0));
    TNOAAWeather w;
    EXPECT_EQ(TemperatureText(w, false), "n/a");
    w.Temperature = "75";
    EXPECT_EQ(TemperatureText(w, false), "75" + deg);
    EXPECT_EQ(TemperatureText(w, true), "n/a") << "feels-like chosen but unknown";
    w.FeelsLike = "70";
    EXPECT_EQ(TemperatureText(w, true), "70" + deg);

    EXPECT_EQ(ConditionText(""), "");
    const QString c21 = "Light Rain and Fog/Mi"; // 21 characters
    ASSERT_EQ(c21.size(), 21);
    EXPECT_EQ(ConditionText(c21), c21);
    EXPECT_EQ(ConditionText(c21 + "s"), c21.left(20) + "..");
}

TEST(DeskletLogic, ShapeOfTheBuiltInPicture)
{
    const QImage picture = BuiltInBackground();
    ASSERT_EQ(picture.size(), QSize(140, 100));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0xC4, 0xD6, 0xDC));
    const QRegion shape = ShapeFromPicture(picture);
    // Corners outside the rounded rectangle are cut away, the body is kept.
    for (const QPoint corner : {QPoint(0, 0), QPoint(139, 0), QPoint(0, 99), QPoint(139, 99), QPoint(2, 2)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint inside :
         {QPoint(70, 50), QPoint(20, 1), QPoint(1, 50), QPoint(138, 50), QPoint(70, 98)})
        EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
    // Every pixel is in the shape exactly when it differs from the key colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(shape.contains(QPoint(x, y)), (picture.pixel(x, y) & 0xFFFFFF) != 0xC4D6DC)
                << x << "," << y;
    EXPECT_TRUE(ShapeFromPicture(QImage()).isEmpty());
}

TEST(DeskletLogic, ShapeCutsEveryRunOfTheKeyColour)
{
    QImage img(6, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(1, 2, 3)); // key
    img.setPixel(3, 0, qRgb(1, 2, 3));
    img.setPixel(4, 0, qRgb(1, 2, 3));
    img.setPixel(5, 1, qRgb(1, 2, 3));
    const QRegion shape = ShapeFromPicture(img);
    QRegion expected = QRegion(0, 0, 6, 2);
    expected -= QRect(0, 0, 1, 1);
    expected -= QRect(3, 0, 2, 1);
    expected -= QRect(5, 1, 1, 1);
    EXPECT_EQ(shape, expected);
}

TEST(DeskletLogic, PlacementFileRoundTripAndDefaults)
{
    TestDataFolder data;
    IniFile missing(data.path() + "desklet1.ini");
    Placement p = ReadPlacement(missing);
    EXPECT_EQ(p.rect, QRect(193, 108, 140, 100));
    EXPECT_FALSE(p.maximized);

    IniFile ini(data.path() + "desklet1.ini");
    WritePlacement(ini, {QRect(10, 20, 140, 100), false});
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(data.readFile("desklet1.ini"),
              QByteArray("[TransFrm]\r\nLeft=10\r\nTop=20\r\nRight=150\r\nBottom=120\r\nMaximized=0\r\n"));
    EXPECT_EQ(ReadPlacement(IniFile(data.path() + "desklet1.ini")).rect, QRect(10, 20, 140, 100));

    data.writeFile("bad.ini", "[TransFrm]\nLeft=abc\nTop=5\nMaximized=1\n");
    p = ReadPlacement(IniFile(data.path() + "bad.ini"));
    EXPECT_EQ(p.rect, QRect(193, 5, 140, 100));
    EXPECT_TRUE(p.maximized);
}

TEST(DeskletLogic, ClampingToTheDesktop)
{
    const QRect desktop(0, 0, 1280, 1024);
    EXPECT_EQ(ClampToDesktop(QRect(100, 100, 140, 100), desktop), QRect(100, 100, 140, 100));
    EXPECT_EQ(ClampToDesktop(QRect(1200, 100, 140, 100), desktop), QRect(1140, 100, 140, 100));
    EXPECT_EQ(ClampToDesktop(QRect(100, 1000, 140, 100), desktop), QRect(100, 924, 140, 100));
    EXPECT_EQ(ClampToDesktop(QRect(5000, 5000, 140, 100), desktop), QRect(1140, 924, 140, 100));
    EXPECT_EQ(ClampToDesktop(QRect(-500, -300, 140, 100), desktop), QRect(0, 0, 140, 100));
    EXPECT_EQ(ClampToDesktop(QRect(1140, 924, 140, 100), desktop), QRect(1140, 924, 140, 100))
        << "flush fits";
}

TEST(DeskletLogic, PictureFitsItsPlace)
{
    struct Case
    {
        const char* label;
        QSize picture;
        QRect expected;
    };
    const Case cases[] = {
        {.label = "the installed 86 x 86 pack shrinks to the place",
         .picture = {86, 86},
         .expected = {10, 12, 64, 64}},
        {.label = "exactly the place", .picture = {64, 64}, .expected = {10, 12, 64, 64}},
        {.label = "a smaller picture keeps its size, centred",
         .picture = {32, 32},
         .expected = {26, 28, 32, 32}},
        {.label = "a wide picture keeps its aspect", .picture = {128, 64}, .expected = {10, 28, 64, 32}},
        {.label = "a tall picture keeps its aspect", .picture = {50, 100}, .expected = {26, 12, 32, 64}},
        {.label = "no picture", .picture = {0, 0}, .expected = {10, 12, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PictureRect(c.picture), c.expected);
        EXPECT_TRUE(PicturePlace.contains(PictureRect(c.picture)));
    }
}
