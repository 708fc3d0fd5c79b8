#pragma once

#include "platform/WallpaperSetter.h"

#include <QImage>
#include <QSize>
#include <QString>

// The X11 wallpaper without any helper program: the picture is drawn into a pixmap the size of
// the screen, made the root window's background and announced in _XROOTPMAP_ID and
// ESETROOT_PMAP_ID, the properties compositors and terminals read. The pixmap must outlive the
// connection, so the connection's resources are kept (RetainPermanent) and the previous
// picture's are freed the way other root setters do, through ESETROOT_PMAP_ID.
namespace RootWindowWallpaper {

// Sets the root window of the display in DISPLAY. False with `error` set when the picture does
// not load or there is no X display of a usable depth.
bool Paint(const QString& file, WallpaperPlacement placement, QString* error);

// The screen-sized picture for a placement (black where the picture does not reach).
QImage Compose(const QImage& picture, QSize screen, WallpaperPlacement placement);

} // namespace RootWindowWallpaper
