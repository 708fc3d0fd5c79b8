#pragma once

#include <QRect>
#include <QSize>

// Where the tray balloon goes when the program draws it itself (no notification service): next
// to what it belongs to, never over the menu bar at the top-left corner.
namespace BalloonGeometry {

// Distance kept from the screen's edges and from the anchor.
constexpr int kMargin = 4;
constexpr int kGap = 2;

// What the balloon is placed next to: the tray icon when the host reports its place, else the
// tray host's window, else the panel strip the work area leaves out; null when none is known.
QRect Anchor(const QRect& icon, const QRect& trayHost, const QRect& screen, const QRect& available);

// The balloon of `size` beside the anchor, on the side away from the screen edge the anchor is
// nearest to (below an anchor at the top, above one at the bottom, right of one at the left,
// left of one at the right), lined up with the anchor's right (or bottom) edge and kept inside
// the screen. A null anchor puts it in the bottom-right corner.
QRect Place(const QSize& size, const QRect& anchor, const QRect& screen);

} // namespace BalloonGeometry
