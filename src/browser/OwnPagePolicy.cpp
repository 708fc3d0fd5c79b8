/*
 * Supplies the content-security policy text, inserts it into served HTML and decides which content
 * type a file in Html or Temp is served as. In Temp only the listed program-written names and the
 * listed picture endings get a type. In Html the type comes from the extension, looked up in Qt's
 * MIME database.
 */
#include "browser/OwnPagePolicy.h"

#include <QMimeDatabase>

namespace OwnPagePolicy {

namespace {

// Pages the program writes into Temp/ itself; no download can take these names (downloads
// always end in a picture ending).
struct OwnTempFile
{
    const char* name;
    const char* type;
};
constexpr OwnTempFile kOwnTempFiles[] = {
    {.name = "viewer.html", .type = "text/html"},
    {.name = "quickviewer.html", .type = "text/html"},
    {.name = "alert.txt", .type = "text/plain"},
};

struct PictureType
{
    const char* ending;
    const char* type;
};
constexpr PictureType kPictureTypes[] = {
    {.ending = ".png", .type = "image/png"},  {.ending = ".gif", .type = "image/gif"},
    {.ending = ".jpg", .type = "image/jpeg"}, {.ending = ".jpeg", .type = "image/jpeg"},
    {.ending = ".bmp", .type = "image/bmp"},  {.ending = ".xbm", .type = "image/x-xbitmap"},
};

QByteArray tempContentType(const QString& fileName)
{
    // Exact, case-sensitive names are checked first, and picture endings then match
    // case-insensitively. So "Radar.PNG" is served as image/png, while "notes.txt" gets an empty
    // type and is refused.
    for (const OwnTempFile& own : kOwnTempFiles)
        if (fileName == QLatin1String(own.name))
            return own.type;
    for (const PictureType& picture : kPictureTypes)
        if (fileName.endsWith(QLatin1String(picture.ending), Qt::CaseInsensitive))
            return picture.type;
    return QByteArray();
}

} // namespace

QString Text()
{
    return QStringLiteral("default-src 'none'; script-src 'none'; "
                          "style-src 'self' nimbora: 'unsafe-inline'; font-src 'self' nimbora: data:; "
                          "img-src 'self' nimbora: data: http: https:; media-src 'self' nimbora:; "
                          "object-src 'self' nimbora: http: https:; frame-src 'self' nimbora:; "
                          "connect-src 'none'; form-action 'none'; base-uri 'none'");
}

QByteArray Apply(const QByteArray& html)
{
    const QByteArray meta =
        "<meta http-equiv=\"Content-Security-Policy\" content=\"" + Text().toUtf8() + "\">";
    qsizetype at = 0;
    // Only the first 64 bytes are examined, lowercased and trimmed, so leading whitespace before a
    // doctype still counts. For "<!DOCTYPE html><html>" the first '>' is at index 14, so the meta
    // is inserted at 15.
    const QByteArray start = html.left(64).trimmed().toLower();
    if (start.startsWith("<!doctype")) {
        const qsizetype close = html.indexOf('>');
        if (close >= 0)
            at = close + 1;
    }
    QByteArray result = html;
    result.insert(at, meta);
    return result;
}

QByteArray ContentType(const QString& folder, const QString& fileName)
{
    if (folder == QLatin1String("Temp"))
        return tempContentType(fileName);
    // The database is constructed once and reused by every later call.
    static const QMimeDatabase mimeTypes;
    return mimeTypes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name().toLatin1();
}

} // namespace OwnPagePolicy
