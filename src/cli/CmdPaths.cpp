// nimbora-cli paths: the folders the programs use, as JSON (where an installation keeps its data,
// documentation and plug-ins, and the user's data folder).
#include "base/AppGlobals.h"
#include "base/InstallLayout.h"
#include "cli/CliCommand.h"
#include "platform/DataSeeder.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

int runPaths(const QStringList& args)
{
    if (!args.isEmpty()) {
        CliError(QStringLiteral("usage: nimbora-cli paths"));
        return 2;
    }
    const QJsonObject paths{{QStringLiteral("install"), InstallFolder()},
                            {QStringLiteral("installedData"), DataSeeder::InstalledDataFolder()},
                            {QStringLiteral("plugins"), InstallLayout::PluginFolder()},
                            {QStringLiteral("data"), DataFolder()}};
    CliPrint(QString::fromUtf8(QJsonDocument(paths).toJson(QJsonDocument::Indented)).trimmed());
    return 0;
}

CliCommandRegistration
    reg(QStringLiteral("paths"),
        {QString(), QStringLiteral("Prints the installation's and the user's folders as JSON"), runPaths});

} // namespace
