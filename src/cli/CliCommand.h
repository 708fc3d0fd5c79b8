#pragma once

#include <functional>
#include <map>
#include <QString>
#include <QStringList>

// nimbora-cli commands register themselves here; each lives in its own Cmd*.cpp file.
// A command gets its arguments (without the command name) and returns the exit code.
struct CliCommand
{
    QString usage;
    QString summary;
    std::function<int(const QStringList& args)> run;
};

std::map<QString, CliCommand>& CliCommands();

struct CliCommandRegistration
{
    CliCommandRegistration(const QString& name, CliCommand command)
    {
        CliCommands()[name] = std::move(command);
    }
};

// Helpers for command output.
void CliPrint(const QString& text); // stdout, UTF-8, newline added
void CliError(const QString& text); // stderr, UTF-8, newline added
