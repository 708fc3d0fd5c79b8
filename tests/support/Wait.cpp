/*
 * These waiting helpers spin short nested event loops, so signals, timers and sockets keep working
 * while a test blocks.
 */
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        Pump(20);
    // The condition is checked once more so that one that turned true during the last pump still
    // counts.
    return condition();
}

void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString RunPumping(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs)
{
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return QString();
    QElapsedTimer waited;
    waited.start();
    while (process.state() != QProcess::NotRunning && waited.elapsed() < timeoutMs)
        Pump(20);
    // Past the timeout the process is killed, but the output it wrote until then is still
    // returned.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}
