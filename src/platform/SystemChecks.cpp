/*
 * Two probes for the diagnostic report: a folder is tested by really creating and deleting a file
 * in it, and connectivity by scanning Qt's list of network interfaces.
 */
#include "platform/SystemChecks.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <QNetworkInterface>
#include <unistd.h>

bool IsFolderWritable(const QString& folder)
{
    QString path = folder;
    // Example: "/home/u" and "/home/u/" both give "/home/u/chk.tmp".
    if (!path.endsWith(u'/'))
        path.append(u'/');
    path.append(QStringLiteral("chk.tmp"));
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(native.constData());
    return true;
}

bool IsConnectionAvailable()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& net : interfaces) {
        const auto flags = net.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // An interface that is up and running but has no address yet does not count; the first one
        // with an address ends the scan.
        if (!net.addressEntries().isEmpty())
            return true;
    }
    return false;
}
