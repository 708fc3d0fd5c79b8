#pragma once

#include <QRect>
#include <QSize>

// Where the tray popup sits: at the right of the work area, next to the taskbar.
namespace PopupGeometry {

// The taskbar's rectangle as the strip of the screen outside its available (work) area; a null
// rectangle when the whole screen is available.
QRect TaskbarRect(const QRect& screen, const QRect& available);

// The popup's client rectangle for a picture and a label of the given sizes: label at picture
// width + 8, width = picture + label + 15, height = max(picture, label) + 8, right edge 4 pixels
// inside the work area. Vertically it sits 1 pixel above a bottom taskbar, 1 pixel below a top
// one, and at the bottom of the work area when the taskbar is on a side or not found.
QRect Place(const QSize& picture, const QSize& label, const QRect& screen, const QRect& available);

// The popup of `size` next to the tray icon at `icon` (as the tray host reports it): below an icon
// in the upper half of the screen, above one in the lower half, 1 pixel away; right edges lined up
// and the whole popup kept 4 pixels inside the screen. Place() is the rule when the host reports
// no place (a null or empty rectangle, or one outside the screen).
QRect PlaceNearIcon(const QSize& size, const QRect& icon, const QRect& screen);
bool IconPlaceKnown(const QRect& icon, const QRect& screen);

// Left edge of the label inside the popup.
inline int LabelLeft(const QSize& picture)
{
    return picture.width() + 8;
}

} // namespace PopupGeometry
