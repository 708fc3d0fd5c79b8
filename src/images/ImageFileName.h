#pragma once

#include <QString>

// How a picture address becomes a file in the data folder's Temp folder, and which addresses
// count as pictures at all.
namespace ImageFileName {

// The last segment of the address (the whole text when it has no "/"), query included, made
// safe to use as one file name inside Temp: characters other than letters, digits and
// "._-=&?" become "_", runs of dots shrink to one, leading dots go, and the name is cut to a
// sane length. A hostile address can therefore neither leave Temp nor hide a file.
QString FromUrl(const QString& url);

// True when the upper-cased name contains ".PNG", ".GIF", ".JPG", ".JPEG", ".BMP" or ".XBM"
// anywhere, so that a query after the extension ("map.jpg?v=2") still counts.
bool IsPicture(const QString& fileName);

} // namespace ImageFileName
