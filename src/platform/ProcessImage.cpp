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
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ProcessImage {

namespace {

// The fields of /proc/PID/stat after the command name, from the state (field 3) on; empty when
// the process is gone.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The command name may hold spaces and parentheses: the fields follow the last ')'.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>() : text.mid(close + 2).split(' ');
}

// Field 22 (the start time), 0 when the process is gone.
qint64 startTicks(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

// Ended, and waiting for its parent to reap it.
bool isZombie(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return !fields.isEmpty() && fields[0] == "Z";
}

// Field 4, 0 when the process is gone.
qint64 parentOf(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

QString programOf(qint64 pid)
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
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
            children.append(Describe(pid.toLongLong()));
        }
    }
    return children;
}

} // namespace

Child Describe(qint64 pid)
{
    return {pid, programOf(pid), startTicks(pid)};
}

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

bool IsEngineProgram(const QString& program)
{
    return program == QLatin1String("QtWebEngineProcess");
}

int EngineProcessCount(const QList<Child>& children)
{
    return static_cast<int>(std::count_if(children.begin(), children.end(),
                                          [](const Child& c) { return IsEngineProgram(c.program); }));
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

bool stillRunning(const Child& c)
{
    return stillThere(c) && !isZombie(c.pid);
}

bool belowThisProcess(qint64 pid)
{
    const qint64 self = QCoreApplication::applicationPid();
    // A chain of parents ends at 1 (or 0 for a process that is gone); a bound keeps a chain that
    // changes under the walk from running on.
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        pid = parentOf(pid);
        if (pid == self)
            return true;
    }
    return false;
}

// The process recorded, still running, started by this one (or by its helpers) and the browser
// engine's helper: the state file names processes, but only these may be ended.
bool stillOurHelper(const Child& c)
{
    return stillRunning(c) && belowThisProcess(c.pid) && IsEngineProgram(programOf(c.pid));
}

// Signals `c` only while it is our helper. Through a pidfd, the process checked is the one
// signalled even if it ends and its pid is taken in between.
void signalOurHelper(const Child& c, int signal)
{
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(c.pid), 0));
    if (pidfd < 0) {
        // Kernels before 5.3 have no pidfd; ESRCH: the process is gone.
        if (errno == ENOSYS && stillOurHelper(c))
            ::kill(static_cast<pid_t>(c.pid), signal);
        return;
    }
    if (stillOurHelper(c))
        ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
    ::close(pidfd);
}

// True once the process is gone: waited for when it was our child, else no longer running.
bool ended(const Child& c)
{
    const pid_t got = waitpid(static_cast<pid_t>(c.pid), nullptr, WNOHANG);
    if (got == c.pid)
        return true;
    return got < 0 && errno == ECHILD && !stillRunning(c);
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
    const qint64 self = QCoreApplication::applicationPid();
    for (const Child& c : processes) {
        if (stillOurHelper(c))
            signalOurHelper(c, SIGTERM);
        // A child that ended already only needs to be reaped.
        else if (!(stillThere(c) && isZombie(c.pid) && parentOf(c.pid) == self))
            continue;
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
            for (const Child& c : w->processes)
                signalOurHelper(c, SIGKILL);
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
