#pragma once
// Memory of this process and its descendants (the browser engine's renderer and zygotes), summed
// from /proc/<pid>/smaps_rollup, in KiB. Shared by the benchmarks that watch memory over time.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

struct ProcessTreeMemory
{
    long long rssKiB = 0;
    long long pssKiB = 0;
};

inline ProcessTreeMemory MeasureProcessTree()
{
    ProcessTreeMemory total;
    QStringList pids{QString::number(QCoreApplication::applicationPid())};
    for (int i = 0; i < pids.size(); ++i) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pids[i]));
        if (children.open(QIODevice::ReadOnly))
            pids += QString::fromLatin1(children.readAll()).split(u' ', Qt::SkipEmptyParts);
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pids[i]));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            const long long kib = line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong();
            if (line.startsWith("Rss:"))
                total.rssKiB += kib;
            else if (line.startsWith("Pss:"))
                total.pssKiB += kib;
        }
    }
    return total;
}
