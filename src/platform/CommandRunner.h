#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How one program run ended.
struct CommandResult
{
    bool started = false;
    int exitCode = -1;
    QByteArray output; // standard output
    QString error;     // why it did not start or finish, or its standard error

    bool succeeded() const { return started && exitCode == 0; }
};

// Runs desktop tools (gsettings, xfconf-query, ...) for the platform layer. Never through a
// shell: the program and each argument are passed as they are, so a file name with blanks,
// quotes or ";" stays one argument and runs nothing else. Tests put a recorder in its place.
class ICommandRunner
{
public:
    virtual ~ICommandRunner() = default;
    // Whether the program can be found on PATH.
    virtual bool has(const QString& program) const = 0;
    // Runs the program to its end (bounded by a time-out).
    virtual CommandResult run(const QString& program, const QStringList& arguments) = 0;
    // Starts a program that keeps running (a background painter); its process id, or 0.
    virtual qint64 startDetached(const QString& program, const QStringList& arguments) = 0;
    // Ends a program this runner started with startDetached.
    virtual void stopDetached(qint64 processId) = 0;
};
