/*
 * Runs desktop tools through QProcess: run blocks until the program ends or the time-out passes
 * and gathers its output, error text and exit code. startDetached records each pid it launches in
 * a process-wide set, and stopDetached consults that set before sending SIGTERM.
 */
#include "platform/ProcessCommandRunner.h"

#include <QProcess>
#include <QStandardPaths>
#include <set>
#include <signal.h>

namespace {

// Only processes started here may be ended here.
std::set<qint64>& detachedProcesses()
{
    // A function-local static, shared by every runner in the process and created on first use.
    static std::set<qint64> ids;
    return ids;
}

} // namespace

bool ProcessCommandRunner::has(const QString& program) const
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

CommandResult ProcessCommandRunner::run(const QString& program, const QStringList& arguments)
{
    CommandResult result;
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(m_timeoutMs)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    if (!process.waitForFinished(m_timeoutMs)) {
        process.kill();
        // Gives the killed process up to a second to end before the QProcess is destroyed.
        process.waitForFinished(1000);
        result.error = QStringLiteral("%1 did not finish in %2 s").arg(program).arg(m_timeoutMs / 1000);
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // A crash gives -1 instead of QProcess's exit code, which only has meaning after a normal
    // exit.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

qint64 ProcessCommandRunner::startDetached(const QString& program, const QStringList& arguments)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &pid))
        return 0;
    detachedProcesses().insert(pid);
    return pid;
}

void ProcessCommandRunner::stopDetached(qint64 processId)
{
    // Erasing first means a pid is signalled at most once; a pid that startDetached never returned
    // sends nothing.
    if (detachedProcesses().erase(processId) > 0)
        ::kill(static_cast<pid_t>(processId), SIGTERM);
}
