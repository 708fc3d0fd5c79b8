#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// This process as the system sees it: the programs it started, and a new image of the program
// in its place (same process id, same parent, same environment).
namespace ProcessImage {

struct Child
{
    qint64 pid = 0;
    QString program; // the file name of the child's executable, e.g. "QtWebEngineProcess"
};

// The running children of this process (from /proc; empty where there is none).
QList<Child> Children();
// How many of `children` are the browser engine's helper processes.
int EngineProcessCount(const QList<Child>& children);

// Replaces this process with `program` and `arguments`. Returns only when that failed, with
// the reason. Every descriptor but the standard three closes on the way, also those a library
// opened without close-on-exec, so that helper processes see their pipes close and end.
QString ReplaceWith(const QString& program, const QStringList& arguments);

// Children of the previous image end after the change and would stay as zombies: waits for
// these (and only these) pids without blocking, and after `graceMs` ends those still running.
void ReapWhenEnded(const QList<qint64>& pids, int graceMs = 20000);

} // namespace ProcessImage
