#include "app/CommandSwitches.h"

#include "app/StartupFlags.h"
#include "base/AppGlobals.h"
#include "base/DataPaths.h"

#include <QCoreApplication>
#include <QFile>

namespace {

std::function<void()> g_exitHandler;

void requestExit()
{
    // exit(), not quit(): quit() asks every window to close first (the main window refuses and
    // hides to the tray) and does nothing before the main event loop runs; exit() ends every
    // running loop, the modal dialogs of the start-up included, without a close request.
    if (g_exitHandler)
        g_exitHandler();
    else if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

} // namespace

namespace CommandSwitches {

bool Handle(const QString& argument)
{
    if (argument.compare(QLatin1String("/deletefile"), Qt::CaseInsensitive) == 0) {
        QFile::remove(DataPaths::UpdateMarker());
        return true;
    }
    if (argument.compare(QLatin1String("/afterupdate"), Qt::CaseInsensitive) == 0) {
        AfterUpdate = true;
        return true;
    }
    if (argument.compare(QLatin1String("/exit"), Qt::CaseInsensitive) == 0) {
        ExitRequested = true;
        requestExit();
        return true;
    }
    return false;
}

void HandleAll(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        Handle(argument);
}

QStringList SplitReceived(int argumentCount, const QString& text)
{
    if (argumentCount == 1)
        return {text};
    QStringList lines = text.split(QLatin1String("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the break after the last argument
    return lines;
}

QStringList HandleReceived(int argumentCount, const QString& text)
{
    const QStringList arguments = SplitReceived(argumentCount, text);
    HandleAll(arguments);
    return arguments;
}

QString JoinForSending(const QStringList& arguments)
{
    if (arguments.size() == 1)
        return arguments.first();
    QString text;
    for (const QString& argument : arguments)
        text += argument + QLatin1String("\r\n");
    return text;
}

void SetExitHandler(std::function<void()> handler)
{
    g_exitHandler = std::move(handler);
}

} // namespace CommandSwitches
