#include "base/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Set by the build from GNUInstallDirs (see src/base/CMakeLists.txt); the fallbacks are the
// usual layout, for a compiler run outside CMake.
#ifndef NIMBORA_SHARE_FROM_BIN
#define NIMBORA_SHARE_FROM_BIN "../share/nimbora"
#endif
#ifndef NIMBORA_PLUGINS_FROM_BIN
#define NIMBORA_PLUGINS_FROM_BIN "../lib/nimbora/plugins"
#endif

namespace {

QString withSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

namespace InstallLayout {

QString ShareFromBin()
{
    return QStringLiteral(NIMBORA_SHARE_FROM_BIN);
}

QString PluginsFromBin()
{
    return QStringLiteral(NIMBORA_PLUGINS_FROM_BIN);
}

Folders Resolve(const QString& executableFolder)
{
    const QString bin = withSlash(QDir::fromNativeSeparators(executableFolder));
    // The share folder holds the seeded data; a build tree has none there, so a stray
    // share/nimbora elsewhere on the disk is never taken for ours.
    const QString share = QDir::cleanPath(bin + ShareFromBin());
    if (QFileInfo(share + QStringLiteral("/data")).isDir())
        return {withSlash(share), withSlash(QDir::cleanPath(bin + PluginsFromBin())), true};
    return {bin, bin + QStringLiteral("plugins/"), false};
}

} // namespace InstallLayout

QString InstallLayout::PluginFolder()
{
    return Resolve(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                : QDir::currentPath())
        .plugins;
}
