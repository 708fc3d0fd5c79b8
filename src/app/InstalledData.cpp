#include "app/InstalledData.h"

#include "app/AppGlobals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// A plain copy (QFile::copy goes through a temporary file per call, which is slow for the
// thousand small files of the icon packs). The copy is the user's, so it is writable whatever
// the installed file's mode; an existing file is never replaced.
bool copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (target.write(bytes) != bytes.size()) {
        target.remove();
        return false;
    }
    return true;
}

} // namespace

namespace InstalledData {

QString Folder()
{
    const QStringList candidates = {
        InstallFolder() + QStringLiteral("data/"),
        InstallFolder() + QStringLiteral("../data/"),
#ifdef NIMBORA_SOURCE_DATA_DIR
        QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/"),
#endif
    };
    for (const QString& folder : candidates) {
        if (QFileInfo::exists(folder + QStringLiteral("Html")))
            return QDir::cleanPath(folder) + u'/';
    }
    return QString();
}

int SeedDataFolder()
{
    const QString source = Folder();
    if (source.isEmpty())
        return -1;
    const QString target = DataFolder();
    int copied = 0;
    QString lastFolder;
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = from.mid(source.size());
        const QString to = target + relative;
        if (QFileInfo::exists(to))
            continue;
        const QString folder = QFileInfo(to).absolutePath();
        if (folder != lastFolder) {
            QDir().mkpath(folder);
            lastFolder = folder;
        }
        if (copyFile(from, to))
            ++copied;
    }
    return copied;
}

} // namespace InstalledData
