#include "GifEncoder.h"

#include <map>
#include <vector>

namespace GifEncoder {

namespace {

constexpr int kTransparentIndex = 0;
constexpr int kMaxPictureColours = 255;

bool isTransparent(QRgb pixel)
{
    return qAlpha(pixel) < 128;
}

// The picture's opaque colours, each transparent pixel replaced by the last opaque colour seen,
// so that transparency takes no room in the palette.
QImage opaqueColours(const QImage& rgba)
{
    QImage opaque(rgba.size(), QImage::Format_RGB32);
    QRgb last = qRgb(0, 0, 0);
    for (int y = 0; y < rgba.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgba.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < rgba.width(); ++x) {
            if (!isTransparent(in[x]))
                last = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
            out[x] = last;
        }
    }
    return opaque;
}

// Palette (transparency first) and one palette index per pixel, row by row.
struct Indexed
{
    QList<QRgb> palette;
    std::vector<int> pixels;
};

Indexed indexPicture(const QImage& source)
{
    const QImage rgba = source.convertToFormat(QImage::Format_ARGB32);
    const QImage opaque = opaqueColours(rgba);
    const Qt::ImageConversionFlags flags = Qt::ThresholdDither | Qt::AvoidDither;
    // Qt's quantiser picks up to 256 colours; the table is cut to 255 and every pixel mapped
    // to its nearest entry, which leaves index 0 to transparency alone.
    QList<QRgb> colours = opaque.convertToFormat(QImage::Format_Indexed8, flags).colorTable();
    if (colours.size() > kMaxPictureColours)
        colours.resize(kMaxPictureColours);
    const QImage mapped = opaque.convertToFormat(QImage::Format_Indexed8, colours, flags);

    Indexed result;
    result.palette << qRgb(255, 0, 255) << colours;
    result.pixels.reserve(size_t(rgba.width()) * size_t(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y) {
        const auto* alpha = reinterpret_cast<const QRgb*>(rgba.constScanLine(y));
        const uchar* index = mapped.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            result.pixels.push_back(isTransparent(alpha[x]) ? kTransparentIndex : index[x] + 1);
    }
    return result;
}

// LZW with 8-bit roots and a clear code whenever the table fills, in 255-byte sub-blocks.
QByteArray compress(const std::vector<int>& pixels)
{
    const int minCode = 8;
    const int clear = 1 << minCode;
    const int end = clear + 1;
    QByteArray data;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    int codeSize = minCode + 1;
    const auto put = [&](int code) {
        bitBuffer |= quint32(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            data += char(bitBuffer & 0xff);
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    std::map<std::pair<int, int>, int> table;
    int next = end + 1;
    put(clear);
    int prefix = -1;
    for (const int k : pixels) {
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        if (const auto it = table.find({prefix, k}); it != table.end()) {
            prefix = it->second;
            continue;
        }
        put(prefix);
        if (next < 4096) {
            table[{prefix, k}] = next++;
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            put(clear);
            table.clear();
            next = end + 1;
            codeSize = minCode + 1;
        }
        prefix = k;
    }
    if (prefix >= 0)
        put(prefix);
    put(end);
    if (bitCount > 0)
        data += char(bitBuffer & 0xff);

    QByteArray blocks;
    blocks += char(minCode);
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        blocks += char(block.size());
        blocks += block;
    }
    blocks += char(0);
    return blocks;
}

} // namespace

QByteArray Encode(const QImage& picture)
{
    Indexed indexed = indexPicture(picture);
    while (indexed.palette.size() < 256)
        indexed.palette.append(qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    const auto le16 = [&](int v) {
        out += char(v & 0xff);
        out += char((v >> 8) & 0xff);
    };
    le16(picture.width());
    le16(picture.height());
    out += char(0xF7); // global colour table of 256 entries
    out += char(0);    // background colour
    out += char(0);    // aspect ratio
    for (const QRgb c : indexed.palette) {
        out += char(qRed(c));
        out += char(qGreen(c));
        out += char(qBlue(c));
    }
    // Graphic control extension: transparency on, no delay, the transparent index.
    out += QByteArray::fromHex("21F904010000");
    out += char(kTransparentIndex);
    out += char(0);
    out += char(0x2C); // image descriptor: the whole picture, no local table
    le16(0);
    le16(0);
    le16(picture.width());
    le16(picture.height());
    out += char(0);
    out += compress(indexed.pixels);
    out += char(0x3B);
    return out;
}

} // namespace GifEncoder
