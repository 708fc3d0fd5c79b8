/*
 * Computes where a self-drawn tray balloon goes. Anchor picks what to place it next to, trying the
 * most precise source first. Place finds the screen edge the anchor is nearest to, puts the
 * balloon on the far side of the anchor from that edge, and clamps it inside the screen less
 * kMargin. QRect's right and bottom are inclusive, which is why the +1 terms appear.
 */
#include "tray/BalloonGeometry.h"

#include "tray/PopupGeometry.h"

#include <algorithm>

namespace BalloonGeometry {

namespace {

enum class Edge
{
    Top,
    Bottom,
    Left,
    Right
};

// The screen edge the anchor sits at; a strip along a whole edge (distance 0 to two edges) goes
// by its shape.
Edge NearestEdge(const QRect& anchor, const QRect& screen)
{
    const int top = anchor.top() - screen.top();
    const int bottom = screen.bottom() - anchor.bottom();
    const int left = anchor.left() - screen.left();
    const int right = screen.right() - anchor.right();
    const int horizontal = std::min(top, bottom);
    const int vertical = std::min(left, right);
    const bool alongTopOrBottom =
        horizontal < vertical || (horizontal == vertical && anchor.width() >= anchor.height());
    if (alongTopOrBottom)
        return top <= bottom ? Edge::Top : Edge::Bottom;
    return left <= right ? Edge::Left : Edge::Right;
}

// std::clamp is undefined when high < low, which happens when the balloon is larger than the
// screen; the balloon is then pinned to the left or top margin.
int Clamp(int value, int low, int high)
{
    return high < low ? low : std::clamp(value, low, high);
}

} // namespace

QRect Anchor(const QRect& icon, const QRect& trayHost, const QRect& screen, const QRect& available)
{
    if (PopupGeometry::IconPlaceKnown(icon, screen))
        return icon;
    if (trayHost.isValid() && !trayHost.isEmpty() && screen.intersects(trayHost))
        return trayHost.intersected(screen);
    return PopupGeometry::TaskbarRect(screen, available);
}

QRect Place(const QSize& size, const QRect& anchor, const QRect& screen)
{
    const int minX = screen.left() + kMargin;
    const int maxX = screen.right() - kMargin - size.width() + 1;
    const int minY = screen.top() + kMargin;
    const int maxY = screen.bottom() - kMargin - size.height() + 1;
    // Clamp(maxX, minX, maxX) is maxX unless the balloon is too wide, so a null anchor puts it in
    // the bottom-right corner.
    if (anchor.isNull())
        return QRect(QPoint(Clamp(maxX, minX, maxX), Clamp(maxY, minY, maxY)), size);

    // By default the right and bottom edges line up with the anchor's; the edge case then replaces
    // one axis. For a Bottom anchor with top 1040, height 100 and kGap 2, y = 938, so the
    // balloon's bottom is 1037, two rows clear of the anchor.
    int x = anchor.right() - size.width() + 1;
    int y = anchor.bottom() - size.height() + 1;
    switch (NearestEdge(anchor, screen)) {
    case Edge::Top:
        y = anchor.bottom() + 1 + kGap;
        break;
    case Edge::Bottom:
        y = anchor.top() - kGap - size.height();
        break;
    case Edge::Left:
        x = anchor.right() + 1 + kGap;
        break;
    case Edge::Right:
        x = anchor.left() - kGap - size.width();
        break;
    }
    return QRect(QPoint(Clamp(x, minX, maxX), Clamp(y, minY, maxY)), size);
}

} // namespace BalloonGeometry
