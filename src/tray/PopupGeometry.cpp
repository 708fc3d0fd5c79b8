#include "tray/PopupGeometry.h"

#include <algorithm>

namespace PopupGeometry {

QRect TaskbarRect(const QRect& screen, const QRect& available)
{
    if (available.bottom() < screen.bottom())
        return QRect(QPoint(screen.left(), available.bottom() + 1), screen.bottomRight());
    if (available.top() > screen.top())
        return QRect(screen.topLeft(), QPoint(screen.right(), available.top() - 1));
    if (available.left() > screen.left())
        return QRect(screen.topLeft(), QPoint(available.left() - 1, screen.bottom()));
    if (available.right() < screen.right())
        return QRect(QPoint(available.right() + 1, screen.top()), screen.bottomRight());
    return QRect();
}

QRect Place(const QSize& picture, const QSize& label, const QRect& screen, const QRect& available)
{
    const int width = picture.width() + label.width() + 15;
    const int height = std::max(picture.height(), label.height()) + 8;
    // Qt's right() is one less than the exclusive edge the layout counts from.
    const int left = available.left() + available.width() - width - 4;

    const QRect taskbar = TaskbarRect(screen, available);
    int top;
    if (!taskbar.isNull() && taskbar.top() > screen.top())
        top = taskbar.top() - height - 1; // taskbar at the bottom: just above it
    else if (!taskbar.isNull() && taskbar.width() == screen.width())
        top = taskbar.bottom() + 1 + 1; // taskbar along the top: just below it
    else
        top = available.top() + available.height() - height - 1; // side taskbar or none
    return QRect(left, top, width, height);
}

bool IconPlaceKnown(const QRect& icon, const QRect& screen)
{
    // Qt reports 0,0 and the icon's bare size until the host has docked the icon.
    return icon.isValid() && !icon.isEmpty() && icon.topLeft() != QPoint(0, 0) && screen.intersects(icon);
}

QRect PlaceNearIcon(const QSize& size, const QRect& icon, const QRect& screen)
{
    constexpr int kGap = 1;
    constexpr int kMargin = 4;
    const bool upperHalf = icon.center().y() < screen.center().y();
    int top = upperHalf ? icon.bottom() + 1 + kGap : icon.top() - kGap - size.height();
    int left = icon.left() + icon.width() - size.width();
    left = std::clamp(
        left, screen.left() + kMargin,
        std::max(screen.left() + kMargin, screen.left() + screen.width() - size.width() - kMargin));
    top =
        std::clamp(top, screen.top(), std::max(screen.top(), screen.top() + screen.height() - size.height()));
    return QRect(QPoint(left, top), size);
}

} // namespace PopupGeometry
