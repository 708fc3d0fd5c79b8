#include "platform/ProcessImage.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ProcessImage {

namespace {

// Field 22 of /proc/PID/stat (the start time), 0 when the process is gone.
qint64 startTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The command name may hold spaces and parentheses: the fields follow the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

QList<Child> childrenOf(qint64 parent)
{
    QList<Child> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(parent);
    // Each thread lists the children it started.
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(tasks + u'/' + task + QStringLiteral("/children"));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : list.readAll().simplified().split(' ')) {
            if (pid.isEmpty())
                continue;
            const qint64 id = pid.toLongLong();
            const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(id));
            children.append({id, QFileInfo(exe).fileName(), startTicks(id)});
        }
    }
    return children;
}

} // namespace

QList<Child> Children()
{
    return childrenOf(QCoreApplication::applicationPid());
}

QList<Child> Descendants()
{
    QList<Child> all = Children();
    for (qsizetype i = 0; i < all.size(); ++i)
        all.append(childrenOf(all[i].pid));
    return all;
}

int EngineProcessCount(const QList<Child>& children)
{
    return static_cast<int>(std::count_if(children.begin(), children.end(), [](const Child& c) {
        return c.program == QLatin1String("QtWebEngineProcess");
    }));
}

namespace {

// Marks every descriptor from 3 up close-on-exec; the process goes on using them until the exec.
void closeOnExecFromThree()
{
#ifdef CLOSE_RANGE_CLOEXEC
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    // Kernels before 5.11: one by one.
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        const int fd = name.toInt();
        if (fd > 2)
            fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
}

bool stillThere(const Child& c)
{
    return c.started != 0 && startTicks(c.pid) == c.started;
}

// True once the process is gone: waited for when it was our child, else no longer running.
bool ended(const Child& c)
{
    const pid_t got = waitpid(static_cast<pid_t>(c.pid), nullptr, WNOHANG);
    if (got == c.pid)
        return true;
    return got < 0 && errno == ECHILD && !stillThere(c);
}

} // namespace

void EndLeftovers(const QList<Child>& processes, int graceMs)
{
    struct Waiting
    {
        QList<Child> processes;
        QElapsedTimer since;
        bool killed = false;
    };
    auto w = std::make_shared<Waiting>();
    for (const Child& c : processes) {
        if (!stillThere(c))
            continue;
        kill(static_cast<pid_t>(c.pid), SIGTERM);
        w->processes.append(c);
    }
    if (w->processes.isEmpty())
        return;
    w->since.start();
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, w, graceMs] {
        w->processes.removeIf(ended);
        if (!w->processes.isEmpty() && !w->killed && w->since.elapsed() >= graceMs) {
            w->killed = true;
            for (const Child& c : w->processes) {
                if (stillThere(c))
                    kill(static_cast<pid_t>(c.pid), SIGKILL);
            }
        }
        if (w->processes.isEmpty())
            timer->deleteLater();
    });
    timer->start(100);
}

QString ReplaceWith(const QString& program, const QStringList& arguments)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> bytes{path};
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& each : bytes)
        argv.push_back(each.data());
    argv.push_back(nullptr);
    closeOnExecFromThree();
    execv(path.constData(), argv.data());
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace ProcessImage
