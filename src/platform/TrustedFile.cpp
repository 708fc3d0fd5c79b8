#include "platform/TrustedFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder the walk stands in, by descriptor, and its real path ("" for "/").
class Walk
{
public:
    Walk() = default;
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk() { closeFolder(); }

    int folder() const { return m_fd; }
    QString path() const { return m_path; }
    QString pathOf(const QString& name) const { return m_path + u'/' + name; }
    void moveTo(int fd, const QString& path)
    {
        closeFolder();
        m_fd = fd;
        m_path = path;
    }
    bool countLink() { return ++m_links <= kMaxLinks; }

private:
    void closeFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int m_fd = -1;
    QString m_path;
    int m_links = 0;
};

QString shown(const QString& path)
{
    return path.isEmpty() ? QStringLiteral("/") : path;
}

// Empty when only the user or root can change what `st` describes.
QString ownershipProblem(const struct stat& st, const QString& path)
{
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(shown(path)).arg(st.st_uid);
    // A sticky world-writable folder such as /tmp counts too: others may place names in it.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("group or others may write to %1").arg(shown(path));
    return {};
}

QString enterRoot(Walk& walk)
{
    const int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("/ cannot be opened: ") + systemError();
    walk.moveTo(fd, QString());
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return QStringLiteral("/ cannot be read: ") + systemError();
    return ownershipProblem(st, QString());
}

// The link `name` in the walk's folder: its target's parts go first in `rest`. The folder that
// holds it was judged already, so only the user or root could have placed it.
QString followLink(Walk& walk, const QString& name, QStringList& rest)
{
    if (!walk.countLink())
        return QStringLiteral("%1: too many links").arg(walk.pathOf(name));
    char target[PATH_MAX];
    const ssize_t length =
        ::readlinkat(walk.folder(), QFile::encodeName(name).constData(), target, sizeof target);
    if (length < 0 || length == ssize_t(sizeof target))
        return QStringLiteral("%1 cannot be read: %2").arg(walk.pathOf(name), systemError());
    const QString to = QFile::decodeName(QByteArray(target, length));
    rest = to.split(u'/', Qt::SkipEmptyParts) + rest;
    return to.startsWith(u'/') ? enterRoot(walk) : QString();
}

// One step of the walk into `name`, a folder or a link to one.
QString step(Walk& walk, const QString& name, QStringList& rest)
{
    if (name == QLatin1String("."))
        return {};
    if (name == QLatin1String("..")) {
        // The parent of a folder reached from "/" was judged on the way down.
        const int fd = ::openat(walk.folder(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return QStringLiteral("%1/.. cannot be opened: %2").arg(shown(walk.path()), systemError());
        walk.moveTo(fd, walk.path().left(qMax(0, int(walk.path().lastIndexOf(u'/')))));
        return {};
    }
    const QString path = walk.pathOf(name);
    const int fd =
        ::openat(walk.folder(), QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("%1 cannot be opened: %2").arg(path, systemError());
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        const QString problem = QStringLiteral("%1 cannot be read: %2").arg(path, systemError());
        ::close(fd);
        return problem;
    }
    if (S_ISLNK(st.st_mode)) {
        ::close(fd);
        return followLink(walk, name, rest);
    }
    const QString problem =
        S_ISDIR(st.st_mode) ? ownershipProblem(st, path) : QStringLiteral("%1 is not a folder").arg(path);
    if (!problem.isEmpty()) {
        ::close(fd);
        return problem;
    }
    walk.moveTo(fd, path);
    return {};
}

// Walks from "/" through `parts`, each a folder or a link to one.
QString walkFolders(Walk& walk, QStringList parts)
{
    QString problem = enterRoot(walk);
    while (problem.isEmpty() && !parts.isEmpty()) {
        const QString name = parts.takeFirst();
        problem = step(walk, name, parts);
    }
    return problem;
}

QStringList partsOf(const QString& path)
{
    const QString absolute = path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path;
    return absolute.split(u'/', Qt::SkipEmptyParts);
}

// Opens the file `name` of the walk's folder without following a link and without waiting on a
// pipe; -1 with `problem` when it is not a regular file only the user or root can change.
int openFile(const Walk& walk, const QString& name, QString& problem)
{
    const QString path = walk.pathOf(name);
    const QByteArray encoded = QFile::encodeName(name);
    struct stat st
    {
    };
    // Looked at first so that no device or pipe is ever opened.
    if (::fstatat(walk.folder(), encoded.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        problem = QStringLiteral("%1 cannot be opened: %2").arg(path, systemError());
        return -1;
    }
    if (S_ISLNK(st.st_mode)) {
        problem = QStringLiteral("%1 is a link, not the file itself").arg(path);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = QStringLiteral("%1 is not a regular file").arg(path);
        return -1;
    }
    const int fd = ::openat(walk.folder(), encoded.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem = errno == ELOOP ? QStringLiteral("%1 is a link, not the file itself").arg(path)
                                 : QStringLiteral("%1 cannot be opened: %2").arg(path, systemError());
        return -1;
    }
    // What counts is the file now open, whatever the name led to a moment ago.
    if (::fstat(fd, &st) != 0)
        problem = QStringLiteral("%1 cannot be read: %2").arg(path, systemError());
    else if (!S_ISREG(st.st_mode))
        problem = QStringLiteral("%1 is not a regular file").arg(path);
    else
        problem = ownershipProblem(st, path);
    if (problem.isEmpty())
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

TrustedFile TrustedFile::Open(const QString& path)
{
    TrustedFile file;
    QStringList parts = partsOf(path);
    const QString name = parts.isEmpty() ? QString() : parts.takeLast();
    if (path.contains(QChar(0)) || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        file.m_problem = QStringLiteral("%1 is not a file name").arg(path);
        return file;
    }
    Walk walk;
    file.m_problem = walkFolders(walk, parts);
    if (!file.m_problem.isEmpty())
        return file;
    file.m_realPath = walk.pathOf(name);
    file.m_fd = openFile(walk, name, file.m_problem);
    return file;
}

QString TrustedFile::FolderProblem(const QString& folder)
{
    if (folder.contains(QChar(0)))
        return QStringLiteral("%1 is not a folder name").arg(folder);
    Walk walk;
    return walkFolders(walk, partsOf(folder));
}

TrustedFile::TrustedFile(TrustedFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_problem(std::move(other.m_problem)),
      m_realPath(std::move(other.m_realPath))
{
}

TrustedFile& TrustedFile::operator=(TrustedFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_problem = std::move(other.m_problem);
        m_realPath = std::move(other.m_realPath);
    }
    return *this;
}

TrustedFile::~TrustedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString TrustedFile::libraryPath()
{
    if (m_fd < 0)
        return {};
    // The dynamic loader knows a library by every name it was opened under (also one under which
    // it found a file it had loaded already), and QLibrary by the name it was given: a name used
    // before could hand back an earlier file. Descriptor numbers come back, so each name is
    // spelled anew: "/proc/self/fd/N", then "/proc/self/fd/./N" and so on.
    static QMutex mutex;
    static QHash<int, int> spelledBefore;
    const QMutexLocker lock(&mutex);
    const int times = spelledBefore.value(m_fd);
    const QByteArray name = "/proc/self/fd/" + QByteArray("./").repeated(times) + QByteArray::number(m_fd);
    if (name.size() >= PATH_MAX)
        return {};
    spelledBefore.insert(m_fd, times + 1);
    return QString::fromLatin1(name);
}
