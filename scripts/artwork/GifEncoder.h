#pragma once

#include <QByteArray>
#include <QImage>

// A minimal GIF89a writer for the generated page pictures (the pages name them .gif): one
// frame, a palette of at most 255 picture colours and one index of its own for transparency.
namespace GifEncoder {

// Pixels with less than half opacity become transparent; every other pixel keeps its colour
// (quantised to 255 colours when the picture has more).
QByteArray Encode(const QImage& picture);

} // namespace GifEncoder
