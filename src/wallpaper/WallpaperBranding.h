#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

// The download time written into a corner of the wallpaper: the text in grey (or white) with a
// black copy one pixel down and to the right as its shadow, 195 pixels from the right edge and
// 2 from the top or 15 from the bottom. On a screen with a pixel ratio above 1 the font,
// offsets and shadow grow with it, so the text stays as readable as on a plain screen.
namespace WallpaperBranding {

struct Style
{
    bool white = false; // else grey (128, 128, 128)
    bool bottom = true; // else the top edge
    qreal scale = 1.0;  // the screen's device pixel ratio
};

// "Downloaded: " + the system's short date and long time (without a time-zone name).
QString Text(const QDateTime& when);
// Draws `text` into `image` (converted to 32-bit colour first when it is indexed, like a GIF).
// A text wider than the place the font was measured for moves left so that it stays whole.
void Brand(QImage& image, const QString& text, const Style& style);

} // namespace WallpaperBranding
