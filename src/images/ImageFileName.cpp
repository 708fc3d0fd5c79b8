/*
 * Turns a picture address into a local file name made of a sanitized stem and a picture ending,
 * and maps decoded formats to endings. FromUrl() finds the earliest known ending in the address's
 * last segment, cuts it out, sanitizes the rest with safeStem(), and adds the ending back in the
 * form ExtensionForFormat() gives. IsPicture() and WithExtension() check and replace the ending on
 * such names.
 */
#include "images/ImageFileName.h"

#include "base/TextUtils.h"

#include <QUrl>

namespace ImageFileName {

namespace {

constexpr int kMaxStemLength = 112;

const char* const kEndings[] = {".png", ".gif", ".jpg", ".jpeg", ".bmp", ".xbm"};

bool isWebAddress(const QString& url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool stemCharacter(QChar c)
{
    // Only code points below 128 count as letters and digits, so accented or other non-ASCII
    // letters become "_".
    return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'_' || c == u'-';
}

QString safeStem(const QString& text)
{
    QString stem;
    for (QChar c : text) {
        const QChar kept = stemCharacter(c) ? c : u'_';
        // Runs collapse: in "a?.b" both "?" and "." map to "_", and the second is skipped, giving
        // "a_b".
        if (kept == u'_' && stem.endsWith(u'_'))
            continue;
        stem += kept;
    }
    while (stem.startsWith(u'_'))
        stem.remove(0, 1);
    // The stem is cut before trailing underscores are chopped, so a cut that lands just after an
    // underscore does not leave one at the end.
    stem = stem.left(kMaxStemLength);
    while (stem.endsWith(u'_'))
        stem.chop(1);
    return stem.isEmpty() ? QStringLiteral("image") : stem;
}

// The earliest picture ending inside the segment: its position and its text, or -1.
qsizetype findEnding(const QString& segment, QString& ending)
{
    qsizetype first = -1;
    for (const char* candidate : kEndings) {
        const qsizetype at = segment.indexOf(QLatin1String(candidate), 0, Qt::CaseInsensitive);
        // The earliest position wins, wherever the ending appears in kEndings.
        if (at >= 0 && (first < 0 || at < first)) {
            first = at;
            ending = QLatin1String(candidate);
        }
    }
    return first;
}

} // namespace

QString FromUrl(const QString& url)
{
    const QString trimmed = url.trimmed();
    const QString segment = LastUrlSegment(trimmed);
    QString ending;
    // Addresses that are not http or https never get an ending, so IsPicture() refuses their
    // names.
    const qsizetype at = isWebAddress(trimmed) ? findEnding(segment, ending) : -1;
    if (at < 0)
        return safeStem(segment);
    // For "map.jpg?v=2" the ending is at position 3: "map" + "_" + "?v=2" sanitizes to "map_v_2",
    // giving "map_v_2.jpg". For "radar.gif", the trailing "_" of "radar_" is chopped, giving
    // "radar.gif".
    const QString rest = segment.left(at) + u'_' + segment.mid(at + ending.size());
    // The ending goes through ExtensionForFormat(), so an address ending ".jpeg" is given ".jpg".
    return safeStem(rest) + u'.' + ExtensionForFormat(ending.mid(1).toLatin1());
}

bool IsPicture(const QString& fileName)
{
    for (const char* ending : kEndings)
        if (fileName.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    return false;
}

QString ExtensionForFormat(const QByteArray& format)
{
    const QByteArray lower = format.toLower();
    if (lower == "jpeg" || lower == "jpg")
        return QStringLiteral("jpg");
    for (const char* known : {"png", "gif", "bmp", "xbm"})
        if (lower == known)
            return QString::fromLatin1(known);
    return QString();
}

QString WithExtension(const QString& fileName, const QString& extension)
{
    // Only the text after the last dot is replaced ("a.b.gif" with "png" gives "a.b.png"); a name
    // without a dot gets the ending appended.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return (dot < 0 ? fileName : fileName.left(dot)) + u'.' + extension;
}

} // namespace ImageFileName
