#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// Runs nimbora-cli as a child process while this thread's event loop keeps running, so that
// loopback servers of the test answer it.
struct CliRun
{
    int exitCode = -1; // -1 when it did not start, crashed or ran past the time limit
    QByteArray out;
    QByteArray err;
};

// Folder of the built programs (NIMBORA_BIN_DIR when set).
QString ProgramFolder();
// Path of the built nimbora-cli.
QString CliProgramPath();
// Path of the built nimbora.
QString NimboraProgramPath();
// This process's environment with APPDATA set to `appDataFolder` (the child's own data folder)
// and the offscreen platform, for commands that need no display.
QProcessEnvironment CliEnvironment(const QString& appDataFolder);
// `env` defaults to this process's environment; pass one with APPDATA set to give the child
// its own data folder.
CliRun RunCli(const QStringList& args,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
              int timeoutMs = 30000);
