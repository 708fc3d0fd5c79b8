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
    QString program;    // the file name of the child's executable, e.g. "QtWebEngineProcess"
    qint64 started = 0; // clock ticks after boot: with the pid, names the process for good
};

// The process `pid` (program empty and started 0 when there is none, or it ended).
Child Describe(qint64 pid);
// The running children of this process (from /proc; empty where there is none).
QList<Child> Children();
// The children, their children and so on.
QList<Child> Descendants();
// Whether `program` (a Child's) is the browser engine's helper process.
bool IsEngineProgram(const QString& program);
// How many of `children` are the browser engine's helper processes.
int EngineProcessCount(const QList<Child>& children);

// Replaces this process with `program` and `arguments`. Returns only when that failed, with
// the reason. Every descriptor but the standard three closes on the way, also those a library
// opened without close-on-exec, so that helper processes see their pipes close and end.
QString ReplaceWith(const QString& program, const QStringList& arguments);

// What the previous image left running (its helper processes and theirs) ends: each process
// that still is the one recorded (same pid, same start), still runs below this process (the
// previous image's children are this one's: the pid stays across the exec) and is the browser
// engine's helper is asked to end, and after `graceMs` made to. Any other process the list
// names is left alone: the list comes from a file. Those that were children of the previous
// image are waited for without blocking, so that none stays as a zombie.
void EndLeftovers(const QList<Child>& processes, int graceMs = 5000);

} // namespace ProcessImage
