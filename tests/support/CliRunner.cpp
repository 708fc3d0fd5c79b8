/*
 * Finds the built programs and runs nimbora-cli as a child process. RunCli waits in a local event
 * loop instead of blocking, so servers living on this thread keep answering the child. The loop
 * ends when the child finishes, fails to start, or the time limit passes, and a child still
 * running is then killed.
 */
#include "support/CliRunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

QString ProgramFolder()
{
    // NIMBORA_BINARY_DIR is a string literal fixed at build time, joined here with "/src"; a
    // non-empty NIMBORA_BIN_DIR at run time takes precedence.
    return qEnvironmentVariableIsEmpty("NIMBORA_BIN_DIR") ? QStringLiteral(NIMBORA_BINARY_DIR "/src")
                                                          : qEnvironmentVariable("NIMBORA_BIN_DIR");
}

QString CliProgramPath()
{
    return ProgramFolder() + QStringLiteral("/nimbora-cli");
}

QString NimboraProgramPath()
{
    return ProgramFolder() + QStringLiteral("/nimbora");
}

CliRun RunCli(const QStringList& args, const QProcessEnvironment& env, int timeoutMs)
{
    CliRun run;
    QProcess process;
    process.setProcessEnvironment(env);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failed start quits the loop; other errors are followed by finished or by the timeout.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(CliProgramPath(), args);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running here means the time limit passed, so the child is killed and exitCode stays
    // -1; a crash or a failed start also leaves -1.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
    } else if (process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::FailedToStart) {
        run.exitCode = process.exitCode();
    }
    // Output is read even after a kill, so a timed-out run still returns what the child printed.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QProcessEnvironment CliEnvironment(const QString& appDataFolder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appDataFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}
