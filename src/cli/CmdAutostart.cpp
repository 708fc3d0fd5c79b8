// nimbora-cli autostart on [EXECUTABLE] | off | status: the start at log-in, as the settings
// dialog's "Start Nimbora when I log in" sets it (the desktop entry and General/WindowsStart).
#include "cli/CliCommand.h"
#include "config/AppSettings.h"
#include "config/Settings.h"
#include "platform/Autostart.h"

#include <QCoreApplication>
#include <QDir>

namespace {

int runAutostart(const QStringList& args)
{
    const QString what = args.value(0);
    if (what == QLatin1String("status") && args.size() == 1) {
        CliPrint(Autostart::IsEnabled() ? QStringLiteral("on ") + Autostart::EntryPath()
                                        : QStringLiteral("off"));
        return 0;
    }
    if ((what != QLatin1String("on") && what != QLatin1String("off")) || args.size() > 2 ||
        (what == QLatin1String("off") && args.size() > 1)) {
        CliError(QStringLiteral("usage: nimbora-cli autostart on [EXECUTABLE] | off | status"));
        return 2;
    }
    const bool on = what == QLatin1String("on");
    // By default the program beside this command.
    const QString executable = args.size() == 2
                                   ? QDir(args.at(1)).absolutePath()
                                   : QCoreApplication::applicationDirPath() + QStringLiteral("/nimbora");
    QString error;
    if (!Autostart::Apply(on, executable, &error)) {
        CliError(error);
        return 1;
    }
    if (!AppSettings::SetStartAtLogin(on)) {
        CliError(QStringLiteral("The start at log-in was set, but settings.ini could not be written."));
        return 1;
    }
    CliPrint(on ? QStringLiteral("on ") + Autostart::EntryPath() : QStringLiteral("off"));
    return 0;
}

CliCommandRegistration reg(QStringLiteral("autostart"),
                           {QStringLiteral("on [EXECUTABLE] | off | status"),
                            QStringLiteral("Start Nimbora when the user logs in, or not"), runAutostart});

} // namespace
