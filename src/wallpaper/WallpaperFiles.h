#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The wallpaper's files in the data folder's Temp folder: the downloaded picture keeps the name
// of its type ("Wallpaper.gif", "Wallpaper.jpg"); the picture handed to the desktop is a PNG
// under a new name at each refresh ("Wallpaper-20261213-054012-345.png"), because desktops
// cache pictures by file name and would not repaint an unchanged path.
namespace WallpaperFiles {

// "Wallpaper.gif" when the lower-cased address contains ".gif", else "Wallpaper.jpg" when it
// contains ".jpg", else empty (no other kind of address is taken).
QString DownloadName(const QString& url);
// The name of a desktop picture made at `when`.
QString NewPictureName(const QDateTime& when);
// Whether `path` is a desktop picture this program made (or the bitmap older versions made).
bool IsOwnPicture(const QString& path);
// The desktop pictures in Temp, oldest first.
QStringList OwnPictures();
// The latest desktop picture, or empty.
QString NewestPicture();
// Removes every desktop picture but `keep`.
void RemoveOwnPicturesExcept(const QString& keep);
// The plain colour "Restore" offers when no earlier wallpaper is known: beside settings.ini, so
// that no clean-up of Temp takes it from the desktop.
QString PlainPicturePath();

} // namespace WallpaperFiles
