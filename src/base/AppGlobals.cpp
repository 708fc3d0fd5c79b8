/*
 * Holds the install and data folders in two file-level strings, set by Initialise, or by
 * SetDataFolder for the data folder. Each getter calls Initialise while its string is empty, so a
 * read before set-up still works. The version texts come from build macros and BuildStamp.
 */
#include "base/AppGlobals.h"
#include "base/BuildStamp.h"

#include "base/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString g_installFolder;
QString g_dataFolder;

QString withSlash(QString path)
{
    // Backslashes become '/' and one trailing '/' is ensured, so callers append file names
    // directly.
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString dataFolderFromEnvironment()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return withSlash(appData) + QStringLiteral("Nimbora/");
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return withSlash(xdg) + QStringLiteral("Nimbora/");
}

} // namespace

namespace AppGlobals {

QString InstallFolder()
{
    if (g_installFolder.isEmpty())
        Initialise();
    return g_installFolder;
}

QString DataFolder()
{
    if (g_dataFolder.isEmpty())
        Initialise();
    return g_dataFolder;
}

QString VersionText()
{
    return QStringLiteral("%1.%2 Preview %3")
        .arg(NIMBORA_VERSION_MAJOR)
        .arg(NIMBORA_VERSION_MINOR)
        .arg(NIMBORA_VERSION_BUILD);
}

QString VersionNumbers()
{
    // Unlike VersionText, the third number here is the patch macro, not the build.
    return QStringLiteral("%1.%2.%3")
        .arg(NIMBORA_VERSION_MAJOR)
        .arg(NIMBORA_VERSION_MINOR)
        .arg(NIMBORA_VERSION_PATCH);
}

QString BuildDate()
{
    return BuildStamp::OfThisBuild();
}

void Initialise(const QString& executablePath)
{
    QString exe = executablePath;
    // With no path given and no application object, the current folder stands in for the program's
    // folder.
    if (exe.isEmpty() && QCoreApplication::instance())
        exe = QCoreApplication::applicationFilePath();
    // share/nimbora/ of an installation, else the program's own folder (a build tree).
    g_installFolder =
        InstallLayout::Resolve(exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath()).install;
    SetDataFolder(dataFolderFromEnvironment());
}

void SetDataFolder(const QString& folder)
{
    g_dataFolder = withSlash(folder);
    QDir().mkdir(g_dataFolder); // one level only, as on a first run; failure shows up later
}

} // namespace AppGlobals
