/*
 * Judges a path by first resolving links with canonicalFilePath, then running stat on the real
 * file and on its folder. Each must be of the right type, be owned by the effective user or root,
 * and be unwritable by group and others; the first failing check gives the reason.
 */
#include "platform/FileTrust.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString checkOne(const QString& path, bool folder)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("%1 cannot be read: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return QStringLiteral("%1 is not a %2")
            .arg(path, folder ? QStringLiteral("folder") : QStringLiteral("file"));
    // Root ownership also passes, for example a file under /usr owned by uid 0.
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(path, QString::number(st.st_uid));
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("group or others may write to %1").arg(path);
    return QString();
}

} // namespace

namespace FileTrust {

QString UntrustedReason(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return QStringLiteral("%1 does not exist").arg(path);
    const QString fileProblem = checkOne(real, false);
    if (!fileProblem.isEmpty())
        return fileProblem;
    // The folder is checked too, because whoever may write to it could replace the file.
    return checkOne(QFileInfo(real).absolutePath(), true);
}

} // namespace FileTrust
