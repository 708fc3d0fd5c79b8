/*
 * Tests the pure geometry of the tray popup. It covers the popup's size from the picture and
 * label, the taskbar strip found as the part of the screen outside the work area, a place at the
 * work area's edge beside that strip, and a place beside the tray icon once its rectangle is
 * known.
 */
#include "tray/PopupGeometry.h"

#include <gtest/gtest.h>

using namespace PopupGeometry;

TEST(PopupGeometry, SizeFollowsPictureAndLabel)
{
    const QRect screen(0, 0, 1280, 1024);
    const QRect avail(0, 0, 1280, 994); // 30-pixel taskbar at the bottom
    const QRect r = Place(QSize(64, 64), QSize(120, 40), screen, avail);
    // The width is picture plus label plus 15 (64 + 120 + 15 = 199), and the height is the taller
    // of the two plus 8. The popup sits 4 pixels in from the right and 1 above the taskbar: left
    // 1280 - 199 - 4 = 1077, top 994 - 72 - 1 = 921.
    EXPECT_EQ(r.width(), 64 + 120 + 15);
    EXPECT_EQ(r.height(), 64 + 8);
    EXPECT_EQ(r.left(), 1280 - r.width() - 4);
    EXPECT_EQ(r.top(), 994 - r.height() - 1);
    EXPECT_EQ(LabelLeft(QSize(64, 64)), 72);
    // A tall label decides the height.
    EXPECT_EQ(Place(QSize(64, 64), QSize(100, 90), screen, avail).height(), 98);
}

TEST(PopupGeometry, TaskbarOnEveryEdge)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize pic(64, 64), label(100, 40);
    // The strip comes from whichever edge the work area leaves free; equal rectangles give a null
    // strip.
    EXPECT_EQ(TaskbarRect(screen, QRect(0, 0, 1280, 994)), QRect(0, 994, 1280, 30));
    EXPECT_EQ(TaskbarRect(screen, QRect(0, 24, 1280, 1000)), QRect(0, 0, 1280, 24));
    EXPECT_EQ(TaskbarRect(screen, QRect(48, 0, 1232, 1024)), QRect(0, 0, 48, 1024));
    EXPECT_TRUE(TaskbarRect(screen, screen).isNull());

    // Top panel: below it, on screen.
    QRect r = Place(pic, label, screen, QRect(0, 24, 1280, 1000));
    EXPECT_EQ(r.top(), 24 + 1);
    EXPECT_TRUE(screen.contains(r));
    // Side panel or none: at the bottom of the work area.
    r = Place(pic, label, screen, QRect(0, 0, 1232, 1024));
    // QRect::bottom() and right() are inclusive, hence the extra - 1.
    EXPECT_EQ(r.bottom(), 1024 - 1 - 1);
    EXPECT_EQ(r.right(), 1232 - 4 - 1);
    r = Place(pic, label, screen, screen);
    EXPECT_TRUE(screen.contains(r));
    EXPECT_EQ(r.top(), 1024 - r.height() - 1);
}

TEST(PopupGeometry, SecondScreenOffset)
{
    const QRect screen(1280, 0, 1920, 1080);
    const QRect avail(1280, 0, 1920, 1040);
    const QRect r = Place(QSize(64, 64), QSize(100, 40), screen, avail);
    EXPECT_EQ(r.left() + r.width(), 1280 + 1920 - 4);
    EXPECT_EQ(r.top() + r.height(), 1040 - 1);
}

TEST(PopupGeometry, NextToTheTrayIcon)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize popup(200, 72);
    struct Case
    {
        const char* label;
        QRect icon;
        QRect expected;
    };
    // The popup's top is 2 below the icon's inclusive bottom (1 + 22 - 1 + 2 = 24), or its bottom
    // is 2 above the icon's top (927 + 71 = 998). Its right edge matches the icon's unless that
    // would come closer than 4 pixels to the screen edge, as in 1275 - 199 = 1076.
    const Case cases[] = {
        {.label = "tray at the top right: below the icon, right edges lined up",
         .icon = {1200, 1, 22, 22},
         .expected = {1022, 24, 200, 72}},
        {.label = "tray at the bottom right: above the icon",
         .icon = {1200, 1000, 22, 22},
         .expected = {1022, 927, 200, 72}},
        {.label = "icon at the far right: kept 4 pixels inside the screen",
         .icon = {1270, 1, 10, 22},
         .expected = {1076, 24, 200, 72}},
        {.label = "icon at the top left: never off the left edge",
         .icon = {2, 1, 22, 22},
         .expected = {4, 24, 200, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(IconPlaceKnown(c.icon, screen));
        const QRect r = PlaceNearIcon(popup, c.icon, screen);
        EXPECT_EQ(r, c.expected);
        EXPECT_FALSE(r.intersects(c.icon)) << "the popup covers the icon";
        EXPECT_TRUE(screen.contains(r));
    }
    // Before docking Qt reports the bare size at 0,0; off-screen or empty places are no place.
    EXPECT_FALSE(IconPlaceKnown(QRect(0, 0, 22, 22), screen));
    EXPECT_FALSE(IconPlaceKnown(QRect(), screen));
    EXPECT_FALSE(IconPlaceKnown(QRect(5000, 10, 22, 22), screen));
}
