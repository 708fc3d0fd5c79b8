/*
 * Exercises the desklet's window-free logic: the texts shown for a weather record, and the
 * built-in 140 x 100 background with the window shape cut from its key colour. It also covers the
 * fixed places for the picture and texts inside that shape, the placement kept in the TransFrm
 * section, and keeping or choosing a place on the desktop.
 */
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
    // An empty temperature shows as two dashes; the degree sign is appended only to a known value.
    EXPECT_EQ(TemperatureText(w, false), "--");
    w.Temperature = "75";
    EXPECT_EQ(TemperatureText(w, false), "75" + deg);
    // With feels-like chosen, only FeelsLike counts; a known Temperature does not stand in for it.
    EXPECT_EQ(TemperatureText(w, true), "--") << "feels-like chosen but unknown";
    w.FeelsLike = "70";
    EXPECT_EQ(TemperatureText(w, true), "70" + deg);

    EXPECT_EQ(ConditionText(""), "");
    const QString c21 = "Light Rain and Fog/Mi"; // 21 characters
    ASSERT_EQ(c21.size(), 21);
    EXPECT_EQ(ConditionText(c21), c21);
    // Texts of up to 21 characters pass unchanged. A 22-character text keeps its first 20 and
    // gains "..", so the result is again 22 long.
    EXPECT_EQ(ConditionText(c21 + "s"), c21.left(20) + "..");
}

TEST(DeskletLogic, ShapeOfTheBuiltInPicture)
{
    const QImage picture = BuiltInBackground();
    ASSERT_EQ(picture.size(), QSize(140, 100));
    // The top-left pixel carries the key colour 0xC4D6DC, which the shape treats as outside.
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
    // The key pixels form three runs on two rows, one of them two pixels wide in mid-row, and each
    // must be cut out on its own.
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
    // A missing file gives the default rectangle at 193,108 with the built-in 140 x 100 size, not
    // maximized.
    EXPECT_EQ(p.rect, QRect(193, 108, 140, 100));
    EXPECT_FALSE(p.maximized);

    IniFile ini(data.path() + "desklet1.ini");
    WritePlacement(ini, {QRect(10, 20, 140, 100), false});
    ASSERT_TRUE(ini.updateFile());
    // Right and Bottom are stored as left plus width and top plus height (10 + 140 = 150, 20 + 100
    // = 120), one more than QRect::right() and bottom(). Lines end in CRLF.
    EXPECT_EQ(data.readFile("desklet1.ini"),
              QByteArray("[TransFrm]\r\nLeft=10\r\nTop=20\r\nRight=150\r\nBottom=120\r\nMaximized=0\r\n"));
    EXPECT_EQ(ReadPlacement(IniFile(data.path() + "desklet1.ini")).rect, QRect(10, 20, 140, 100));

    data.writeFile("bad.ini", "[TransFrm]\nLeft=abc\nTop=5\nMaximized=1\n");
    p = ReadPlacement(IniFile(data.path() + "bad.ini"));
    // Each key falls back on its own: the unreadable Left takes the default 193 while Top=5 is
    // kept. With no Right or Bottom the size stays 140 x 100.
    EXPECT_EQ(p.rect, QRect(193, 5, 140, 100));
    EXPECT_TRUE(p.maximized);
}

TEST(DeskletLogic, ClampingToTheDesktop)
{
    const QRect desktop(0, 0, 1280, 1024);
    EXPECT_EQ(ClampToDesktop(QRect(100, 100, 140, 100), desktop), QRect(100, 100, 140, 100));
    // A rectangle past the right edge is pushed back until its right side is flush: 1280 - 140 =
    // 1140. The size never changes.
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
    // The place is 8,6 54 x 54. Larger pictures shrink to fit with their aspect kept, smaller ones
    // keep their size, and both are centred: 32 x 32 gives 8 + 11 = 19 and 6 + 11 = 17, and 128 x
    // 64 becomes 54 x 27 at top 6 + 13 = 19.
    const Case cases[] = {
        {.label = "the installed 86 x 86 pack shrinks to the place",
         .picture = {86, 86},
         .expected = {8, 6, 54, 54}},
        {.label = "exactly the place", .picture = {54, 54}, .expected = {8, 6, 54, 54}},
        {.label = "a smaller picture keeps its size, centred",
         .picture = {32, 32},
         .expected = {19, 17, 32, 32}},
        {.label = "a wide picture keeps its aspect", .picture = {128, 64}, .expected = {8, 19, 54, 27}},
        {.label = "a tall picture keeps its aspect", .picture = {50, 100}, .expected = {21, 6, 27, 54}},
        {.label = "no picture", .picture = {0, 0}, .expected = {8, 6, 54, 54}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PictureRect(c.picture), c.expected);
        EXPECT_TRUE(PicturePlace.contains(PictureRect(c.picture)));
    }
}

TEST(DeskletLogic, TextsForWeatherAlertAndNoWeather)
{
    TNOAAWeather w;
    w.CityName = "Tulsa, OK";
    w.Temperature = "75";
    w.Conditions = "Thunderstorms and Heavy Rain"; // 28 characters
    // An alert headline has its blanks collapsed and trimmed, gets "Alert: " in front and replaces
    // the condition line. Otherwise the 28-character condition is cut to 20 characters plus "..".
    const struct
    {
        const char* name;
        QString headline;
        bool weather;
        Texts expected;
    } cases[] = {
        {.name = "weather",
         .headline = "",
         .weather = true,
         .expected = {.temperature = "75\u00B0",
                      .condition = "Thunderstorms and He..",
                      .city = "Tulsa, OK",
                      .alert = false}},
        {.name = "an alert takes the condition line",
         .headline = " Tornado  Warning\n",
         .weather = true,
         .expected = {.temperature = "75\u00B0",
                      .condition = "Alert: Tornado Warning",
                      .city = "Tulsa, OK",
                      .alert = true}},
        {.name = "no weather: why, and the current city",
         .headline = "",
         .weather = false,
         .expected = {.temperature = "--",
                      .condition = "No weather (offline)",
                      .city = "Denver, CO",
                      .alert = false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The no-weather case uses a default record, so every field but the headline is empty.
        TNOAAWeather record = c.weather ? w : TNOAAWeather();
        record.AlertHeadline = c.headline;
        // The "offline" reason and the "Denver, CO" city appear only when there is no weather;
        // otherwise the record's own city is shown.
        const Texts t = TextsFor(record, false, "offline", "Denver, CO");
        EXPECT_EQ(t.temperature, c.expected.temperature);
        EXPECT_EQ(t.condition, c.expected.condition);
        EXPECT_EQ(t.city, c.expected.city);
        EXPECT_EQ(t.alert, c.expected.alert);
    }
}

TEST(DeskletLogic, PlacesLeaveEachOtherAndTheCornersFree)
{
    // Each of the four places must lie wholly inside the shape cut from the built-in picture, so
    // nothing is drawn over a cut corner, and no two places may overlap.
    const QRegion shape = ShapeFromPicture(BuiltInBackground());
    const QRect places[] = {PicturePlace, TemperaturePlace, ConditionPlace, CityPlace};
    for (size_t i = 0; i < std::size(places); ++i) {
        EXPECT_EQ(shape.intersected(places[i]), QRegion(places[i])) << "place " << i << " inside the shape";
        for (size_t j = i + 1; j < std::size(places); ++j)
            EXPECT_FALSE(places[i].intersects(places[j])) << i << " overlaps " << j;
    }
}

TEST(DeskletLogic, FirstPlaceLeavesTheMainWindowUncovered)
{
    const QRect work(0, 24, 1280, 1000); // a panel of 24 pixels at the top
    const QSize size(140, 100);
    // With a 16-pixel margin the top right is 1280 - 140 - 16 = 1124 and 24 + 16 = 40. A main
    // window there moves the desklet to the bottom right (24 + 1000 - 100 - 16 = 908), and right
    // corners that are both covered give the top left. An empty main window, or one over every
    // corner, keeps the top right.
    const struct
    {
        const char* name;
        QRect mainWindow;
        QPoint expected;
    } cases[] = {
        {.name = "main window unknown: top right", .mainWindow = {}, .expected = {1124, 40}},
        {.name = "main window on the left half", .mainWindow = {0, 24, 640, 1000}, .expected = {1124, 40}},
        {.name = "main window at the top right", .mainWindow = {700, 24, 580, 500}, .expected = {1124, 908}},
        {.name = "main window on the right half", .mainWindow = {640, 24, 640, 1000}, .expected = {16, 40}},
        {.name = "main window over everything: top right",
         .mainWindow = {0, 0, 1280, 1024},
         .expected = {1124, 40}},
    };
    for (const auto& c : cases) {
        const QRect place = FirstPlace(size, work, c.mainWindow);
        EXPECT_EQ(place.topLeft(), c.expected) << c.name;
        EXPECT_EQ(place.size(), size) << c.name;
        EXPECT_TRUE(work.contains(place)) << c.name;
    }
}
