#include "base/PumpWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void PumpWait(int milliseconds)
{
    if (milliseconds <= 0 || !QCoreApplication::instance()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        return;
    }
    // A local loop sleeps until the timer fires instead of spinning, and still runs every event.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
