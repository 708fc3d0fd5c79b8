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

QList<Child> Children()
{
    QList<Child> children;
    const QString self = QStringLiteral("/proc/%1/task").arg(QCoreApplication::applicationPid());
    // Each thread lists the children it started.
    for (const QString& task : QDir(self).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(self + u'/' + task + QStringLiteral("/children"));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : list.readAll().simplified().split(' ')) {
            if (pid.isEmpty())
                continue;
            const QString exe =
                QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(QString::fromLatin1(pid)));
            children.append({pid.toLongLong(), QFileInfo(exe).fileName()});
        }
    }
    return children;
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

bool reaped(qint64 pid)
{
    int status = 0;
    const pid_t got = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    return got == pid || (got < 0 && errno == ECHILD);
}

} // namespace

void ReapWhenEnded(const QList<qint64>& pids, int graceMs)
{
    if (pids.isEmpty())
        return;
    auto* timer = new QTimer(QCoreApplication::instance());
    auto waiting = std::make_shared<QList<qint64>>(pids);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waiting, started, graceMs] {
        waiting->removeIf(reaped);
        if (!waiting->isEmpty() && started->elapsed() >= graceMs) {
            for (const qint64 pid : *waiting) {
                kill(static_cast<pid_t>(pid), SIGKILL); // still our child: the pid is not reused
                waitpid(static_cast<pid_t>(pid), nullptr, 0);
            }
            waiting->clear();
        }
        if (waiting->isEmpty())
            timer->deleteLater();
    });
    timer->start(200);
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
