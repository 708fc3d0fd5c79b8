#include "platform/DataSeeder.h"

#include "base/AppGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Copies through a temporary name, so an interrupted start never leaves a half file that later
// starts would take for the user's own. No flush to the disk per file: a thousand syncs cost
// seconds, and a file lost in a power cut is simply copied again at the next start.
bool copyFile(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The name is this process's own: two copies starting at once would otherwise write into
    // the same partial file, and the first rename could publish the second copy's half.
    const QString partial =
        to + QStringLiteral(".seeding.") + QString::number(QCoreApplication::applicationPid());
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = in.readAll();
    const bool written = out.write(bytes) == bytes.size();
    out.close();
    if (!written || out.error() != QFileDevice::NoError || !QFile::rename(partial, to)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace

namespace DataSeeder {

QString InstalledDataFolder()
{
    const QString install = InstallFolder();
    // An installation's InstallFolder is its share folder, which holds data/; a build tree keeps
    // it one level above the programs.
    const QStringList candidates{install + QStringLiteral("data/"), install + QStringLiteral("../data/"),
                                 QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/")};
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate) + u'/';
    }
    return QString();
}

int Seed(const QString& source, const QString& target)
{
    const QDir from(source);
    if (source.isEmpty() || !from.exists())
        return -1;
    int copied = 0;
    QDirIterator it(from.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = from.relativeFilePath(file);
        if (relative == QLatin1String("README.txt")) // notes about the folder itself
            continue;
        // The places table is read where it is installed, so a newer installation's table is the
        // one used; a copy per user would only go stale.
        if (relative.startsWith(QLatin1String("places/")))
            continue;
        const QString destination = QDir(target).filePath(relative);
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
            continue;
        QDir().mkpath(QFileInfo(destination).absolutePath());
        if (copyFile(file, destination))
            ++copied;
    }
    return copied;
}

} // namespace DataSeeder
