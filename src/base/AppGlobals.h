#pragma once

#include <QString>

// Process-wide texts fixed at start and read everywhere. Paths always end with "/".
namespace AppGlobals {

// Folder of the running executable.
QString InstallFolder();
// Per-user data folder: $APPDATA/Nimbora/ when APPDATA is set, else $XDG_DATA_HOME/Nimbora/.
QString DataFolder();
// Major "." minor " Preview " build, e.g. "0.1 Preview 1".
QString VersionText();
// Major, minor and release joined with ".".
QString VersionNumbers();
// Fixed text of the build, shown by the About box and the diagnostic report.
QString BuildDate();

// Fixes both folders from the executable path and the environment, creating the data folder
// (one level; failure is silent). Called once at start; tests call it again after changing APPDATA.
void Initialise(const QString& executablePath = QString());
// Overrides the data folder (tests and the CLI's --data option).
void SetDataFolder(const QString& folder);

} // namespace AppGlobals

using AppGlobals::BuildDate;
using AppGlobals::DataFolder;
using AppGlobals::InstallFolder;
using AppGlobals::VersionText;
