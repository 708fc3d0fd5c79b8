// The balloon the program draws itself sits next to the tray: at the icon, else at the tray
// host's panel, else at the corner the work area points to; never at the top-left corner over the
// menu bar.
#include "tray/BalloonGeometry.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QRect kScreen(0, 0, 1280, 1024);
const QSize kBalloon(300, 100);

TEST(BalloonGeometry, PlacedBesideWhatTheTrayShows)
{
    struct Row
    {
        const char* name;
        QRect icon;      // as the tray host reports it
        QRect trayHost;  // the host's window, null when unknown
        QRect available; // the work area
        QRect expected;
    };
    const Row rows[] = {
        {.name = "icon in a top panel: below it, right edges lined up",
         .icon = QRect(1250, 1, 22, 22),
         .trayHost = QRect(),
         .available = kScreen,
         .expected = QRect(972, 25, 300, 100)},
        {.name = "icon in a bottom panel: above it",
         .icon = QRect(1250, 1000, 22, 22),
         .trayHost = QRect(),
         .available = kScreen,
         .expected = QRect(972, 898, 300, 100)},
        {.name = "icon at the bottom-left: above it, kept on the screen",
         .icon = QRect(2, 1000, 22, 22),
         .trayHost = QRect(),
         .available = kScreen,
         .expected = QRect(4, 898, 300, 100)},
        {.name = "icon in a right panel: left of it",
         .icon = QRect(1254, 600, 22, 22),
         .trayHost = QRect(),
         .available = kScreen,
         .expected = QRect(952, 522, 300, 100)},
        {.name = "icon place not reported (0,0), host window known: below the host",
         .icon = QRect(0, 0, 22, 22),
         .trayHost = QRect(1200, 0, 80, 24),
         .available = kScreen,
         .expected = QRect(976, 26, 300, 100)},
        {.name = "nothing known but a top panel in the work area: top-right corner below it",
         .icon = QRect(),
         .trayHost = QRect(),
         .available = QRect(0, 30, 1280, 994),
         .expected = QRect(976, 32, 300, 100)},
        {.name = "nothing known but a left panel: beside it at the bottom",
         .icon = QRect(),
         .trayHost = QRect(),
         .available = QRect(48, 0, 1232, 1024),
         .expected = QRect(50, 920, 300, 100)},
        {.name = "nothing known at all: bottom-right corner",
         .icon = QRect(0, 0, 22, 22),
         .trayHost = QRect(),
         .available = kScreen,
         .expected = QRect(976, 920, 300, 100)},
        {.name = "host window off the screen counts as unknown",
         .icon = QRect(),
         .trayHost = QRect(3000, 0, 80, 24),
         .available = kScreen,
         .expected = QRect(976, 920, 300, 100)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRect anchor = BalloonGeometry::Anchor(row.icon, row.trayHost, kScreen, row.available);
        const QRect place = BalloonGeometry::Place(kBalloon, anchor, kScreen);
        EXPECT_EQ(place, row.expected);
        EXPECT_TRUE(kScreen.contains(place));
        if (!anchor.isNull()) {
            EXPECT_FALSE(place.intersects(anchor)) << "the balloon covers what it points at";
        }
    }
}

// A screen too small for the balloon still shows its top-left part, not a place off the screen.
TEST(BalloonGeometry, LargerThanTheScreenStartsAtTheMargin)
{
    const QRect small(0, 0, 200, 80);
    EXPECT_EQ(BalloonGeometry::Place(kBalloon, QRect(), small).topLeft(), QPoint(4, 4));
}

} // namespace
