#pragma once

#include "platform/CommandRunner.h"
#include "platform/WallpaperSetter.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// Records every command instead of running it. Programs in `installed` are found on PATH;
// `replies` answers a command line ("gsettings get ...") with output, `failing` makes a
// program exit with 1.
class RecordingCommandRunner : public ICommandRunner
{
public:
    QSet<QString> installed;
    QMap<QString, QByteArray> replies;
    QSet<QString> failing;
    QStringList commands; // "program arg1 arg2", detached runs marked "&"
    QList<qint64> stopped;

    bool has(const QString& program) const override { return installed.contains(program); }
    CommandResult run(const QString& program, const QStringList& arguments) override
    {
        const QString line = (QStringList{program} + arguments).join(u' ');
        commands << line;
        CommandResult result;
        result.started = installed.contains(program);
        result.exitCode = result.started && !failing.contains(program) ? 0 : 1;
        result.output = replies.value(line);
        if (!result.succeeded())
            result.error = program + QStringLiteral(": refused");
        return result;
    }
    qint64 startDetached(const QString& program, const QStringList& arguments) override
    {
        commands << (QStringList{program} + arguments).join(u' ') + QStringLiteral(" &");
        return installed.contains(program) ? ++m_nextPid : 0;
    }
    void stopDetached(qint64 processId) override { stopped << processId; }

private:
    qint64 m_nextPid = 1000;
};

// A desktop that takes every picture (or refuses when `refuse` is set) and remembers it.
class RecordingSetter : public IWallpaperSetter
{
public:
    struct Call
    {
        QString file;
        WallpaperPlacement placement;
    };
    QList<Call> calls;
    QString currentFile;
    bool refuse = false;

    QString name() const override { return QStringLiteral("recording"); }
    bool set(const QString& file, WallpaperPlacement placement, QString* error) override
    {
        calls.append({file, placement});
        if (refuse) {
            *error = QStringLiteral("the desktop said no");
            return false;
        }
        currentFile = file;
        return true;
    }
    QString current() override { return currentFile; }
};
