#pragma once

#include <QString>

// Where the installed files of a program are: beside it in a build tree, or below the prefix of
// an installation (bin/nimbora with share/nimbora/ and lib/nimbora/plugins/). The folders below
// the prefix are fixed when the program is configured (GNUInstallDirs), so any prefix works.
namespace InstallLayout {

struct Folders
{
    QString install; // data/ and docs/ live here; ends with "/"
    QString plugins; // the bundled plug-ins; ends with "/"
    bool installed = false;
};

// For the folder of the running executable: an installation when it is the prefix's program
// folder and the prefix holds the program's share folder, else the build tree's layout.
Folders Resolve(const QString& executableFolder);

// The bundled plug-ins of the running program (lib/nimbora/plugins/ of an installation, else
// plugins/ beside the program). InstallFolder() (AppGlobals) is the matching `install` folder.
QString PluginFolder();

// The configured folders relative to the program folder, e.g. "../share/nimbora".
QString ShareFromBin();
QString PluginsFromBin();

} // namespace InstallLayout
