#pragma once

#include <QByteArray>
#include <QString>

// How a picture address becomes a file in the data folder's Temp folder, and which addresses
// count as pictures at all.
//
// A local copy is always named "<stem>.<format>": the stem holds only letters, digits, "_" and
// "-", and the format is one of the picture endings. The web views show Temp's files by their
// ending, so a saved name can never make a downloaded file a page ("poly.gif?.html").
namespace ImageFileName {

// The name the address's copy gets. An http or https address whose last segment (query
// included) contains ".png", ".gif", ".jpg", ".jpeg", ".bmp" or ".xbm" anywhere, in any case, is a
// picture ("map.jpg?v=2" too): its name is the stem made from that segment without the
// ending, plus the ending ("map_v_2.jpg"). Any other address gets a bare stem without an ending,
// which IsPicture refuses. The stem keeps letters, digits, "_" and "-"; every other run of
// characters becomes one "_", so a hostile address can neither leave Temp nor hide a file.
QString FromUrl(const QString& url);

// True when the name ends in one of the six picture endings (any case).
bool IsPicture(const QString& fileName);

// The ending a decoded picture's format gets ("jpeg" -> "jpg"); "" for a format the pages do
// not show (svg, webp, ...).
QString ExtensionForFormat(const QByteArray& format);

// The name with its ending replaced: the copy is named after what the data decoded as, not after
// what the address claimed.
QString WithExtension(const QString& fileName, const QString& extension);

} // namespace ImageFileName
