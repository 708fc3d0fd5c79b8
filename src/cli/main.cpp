/*
 * Keeps the map of named commands and the two output helpers the commands share: CliPrint writes a
 * line to stdout, CliError to stderr. main answers --commands before Qt starts and falls back to
 * the offscreen platform when no display is set. It then builds the QApplication and shared
 * globals and runs the named command with the remaining arguments. With no arguments, --help, -h
 * or an unknown name, it prints the usage and returns 2.
 */
#include "base/AppGlobals.h"
#include "browser/PageSchemeHandler.h"
#include "cli/CliCommand.h"
#include "locations/PlacesTable.h"
#include "platform/DataSeeder.h"

#include <cstdio>
#include <cstring>
#include <QApplication>

// A function-local static, so registration objects in other files find the map already constructed
// whatever their initialisation order.
std::map<QString, CliCommand>& CliCommands()
{
    static std::map<QString, CliCommand> commands;
    return commands;
}

void CliPrint(const QString& text)
{
    // Each stdout line is flushed at once, so a script reading a pipe sees it immediately; stderr
    // is unbuffered by default.
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void CliError(const QString& text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stderr);
}

static int usage()
{
    CliError(QStringLiteral("Usage: nimbora-cli COMMAND [ARGS...]\n\nCommands:"));
    for (const auto& [name, cmd] : CliCommands())
        CliError(QStringLiteral("  %1 %2\n      %3").arg(name, cmd.usage, cmd.summary));
    return 2;
}

int main(int argc, char** argv)
{
    // The command names alone, one a line, for shell completion: answered before anything starts.
    if (argc == 2 && std::strcmp(argv[1], "--commands") == 0) {
        for (const auto& command : CliCommands())
            CliPrint(command.first);
        return 0;
    }
    // Some commands drive a hidden browser or widgets; with no display they run offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PageSchemeHandler::RegisterScheme();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nimbora"));
    AppGlobals::Initialise();
    PlacesTable::SetInstalledFile(DataSeeder::InstalledDataFolder() +
                                  QLatin1String(PlacesTable::kRelativePath));

    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))
        return usage();
    // Only the arguments after the command name are passed to the command.
    const QString name = args.takeFirst();
    const auto it = CliCommands().find(name);
    if (it == CliCommands().end()) {
        CliError(QStringLiteral("nimbora-cli: unknown command \"%1\"").arg(name));
        return usage();
    }
    return it->second.run(args);
}
