#pragma once

#include <QString>
#include <QStringList>

// The way from process start to an idle main window: the single-instance test (a refused copy
// hands its arguments to the running one and ends), the data folder and its installed files,
// the error log, the switches, the city list and settings, and the main window.
namespace AppStartup {

// Handles --version and --help (printed to stdout); returns the exit code, or -1 when neither
// was asked and the program should start.
int HandleInfoOptions(int argc, char** argv);
QString HelpText();

// Creates the data folder's Temp and skins folders and copies in the installed data that the
// user does not have yet. Returns the number of files copied (-1: no installed data found).
int PrepareDataFolder();

// Runs the program after the application object exists and the folders are fixed; returns the
// process exit code. "--resume" starts a resident that gave its browser engine back (EngineRelease).
int Run(QStringList arguments);

} // namespace AppStartup
