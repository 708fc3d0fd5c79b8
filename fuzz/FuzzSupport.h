#pragma once

// What the fuzz targets share: the check that stops a run, and a scratch folder for readers that
// take a file.
#include <cstdio>
#include <cstdlib>
#include <QByteArray>
#include <QDir>
#include <QString>

// A broken promise stops the run, naming the line of the check that failed.
inline void require(bool condition, int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        __builtin_trap();
    }
}

// A folder of its own in TMPDIR for the whole run, ending with "/". run-smoke.sh points TMPDIR at
// memory, since every write is flushed to the disk.
inline QString FuzzScratchFolder(const char* name)
{
    QByteArray path = QDir::tempPath().toLocal8Bit() + "/nimbora-fuzz-" + name + "-XXXXXX";
    return QString::fromLocal8Bit(mkdtemp(path.data())) + u'/';
}
