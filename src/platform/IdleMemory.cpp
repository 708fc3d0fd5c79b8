#include "platform/IdleMemory.h"

#include <malloc.h>
#include <QByteArray>
#include <QFile>
#include <sys/mman.h>

#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21 // Linux 5.4
#endif

namespace IdleMemory {

int GiveBack()
{
    malloc_trim(0);
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return 0;
    int advised = 0;
    // "start-end perms offset dev inode path": private mappings of files only. Pages written
    // since (relocated data) are anonymous now and stay: without swap the call leaves them.
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || !f[5].startsWith('/') || f[1].size() < 4 || f[1][3] != 'p')
            continue;
        const qsizetype dash = f[0].indexOf('-');
        bool okStart = false, okEnd = false;
        const quintptr start = f[0].left(dash).toULongLong(&okStart, 16);
        const quintptr end = f[0].mid(dash + 1).toULongLong(&okEnd, 16);
        if (!okStart || !okEnd || end <= start)
            continue;
        if (madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT) == 0)
            ++advised;
    }
    return advised;
}

} // namespace IdleMemory
