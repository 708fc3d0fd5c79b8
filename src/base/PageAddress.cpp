#include "base/PageAddress.h"

#include "base/AppGlobals.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString kFolders[] = {QStringLiteral("Html"), QStringLiteral("Temp")};

bool isServedFolder(const QString& name)
{
    for (const QString& folder : kFolders)
        if (name == folder)
            return true;
    return false;
}

bool isPlainName(const QString& segment)
{
    return !segment.isEmpty() && segment != QLatin1String(".") && segment != QLatin1String("..") &&
           !segment.contains(u'\\') && !segment.contains(QChar(0));
}

// Resolves links on the part of the path that exists: a link inside Html/ or Temp/ may not lead
// out of it, even to a file that is written later.
bool staysInside(const QString& root, const QString& file)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return true; // the folder does not exist yet, so nothing below it can lead out
    QString existing = file;
    while (!QFileInfo::exists(existing) && existing.size() > root.size())
        existing = QFileInfo(existing).path();
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical == canonicalRoot || canonical.startsWith(canonicalRoot + u'/');
}

} // namespace

namespace PageAddress {

QString Scheme()
{
    return QStringLiteral("nimbora");
}

QString Host()
{
    return QStringLiteral("data");
}

QUrl ForFile(const QString& path)
{
    const QString file = QDir::cleanPath(path);
    const QString data = QDir::cleanPath(DataFolder()) + u'/';
    if (file.startsWith(data)) {
        const QString relative = file.mid(data.size());
        if (isServedFolder(relative.section(u'/', 0, 0)) && relative.contains(u'/')) {
            QUrl url;
            url.setScheme(Scheme());
            url.setHost(Host());
            url.setPath(u'/' + relative, QUrl::DecodedMode);
            return url;
        }
    }
    return QUrl::fromLocalFile(path);
}

QUrl ForFileOrAbout(const QString& fileOrAbout)
{
    return fileOrAbout.startsWith(QLatin1String("about:")) ? QUrl(fileOrAbout) : ForFile(fileOrAbout);
}

bool IsOurs(const QUrl& url)
{
    return url.scheme().compare(Scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(Host(), Qt::CaseInsensitive) == 0;
}

QString FileFor(const QUrl& url)
{
    if (!IsOurs(url) || url.port() != -1 || !url.userInfo().isEmpty())
        return QString();
    // Decoded first, so that "%2e%2e" and "%2f" are judged as the dots and slashes they become.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/'))
        return QString();
    const QStringList segments = path.mid(1).split(u'/');
    if (segments.size() < 2 || !isServedFolder(segments.first()))
        return QString();
    for (const QString& segment : segments)
        if (!isPlainName(segment))
            return QString();
    const QString root = DataFolder() + segments.first();
    const QString file = DataFolder() + segments.join(u'/');
    return staysInside(root, file) ? file : QString();
}

} // namespace PageAddress
