// nimbora-cli plugins [--data FOLDER] [PLUGIN_FOLDER...]: loads the plug-ins as the program
// does at start (the user's and the installation's plugins folders unless folders are given)
// and prints one line per file: file, name, type, version, load result and, for a failure, why.
#include "base/AppGlobals.h"
#include "cli/CliCommand.h"
#include "plugins/TmxPluginLoader.h"

namespace {

int runPlugins(const QStringList& args)
{
    QStringList folders;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size())
            AppGlobals::SetDataFolder(args[++i]);
        else if (args[i].startsWith(QLatin1String("--"))) {
            CliError(QStringLiteral("nimbora-cli plugins: unexpected argument \"%1\"").arg(args[i]));
            return 2;
        } else
            folders << args[i];
    }
    if (folders.isEmpty())
        folders = TmxPluginLoader::StandardFolders();

    TmxPluginLoader loader;
    const auto reports = loader.loadFolders(folders);
    if (reports.empty())
        CliError(QStringLiteral("No plug-in files (*.%1) in %2")
                     .arg(TmxPluginLoader::Extension(), folders.join(u' ')));
    for (const PluginFileReport& r : reports) {
        QStringList fields{r.fileName, r.name, r.type, r.version, LoadResultName(r.result)};
        if (r.result != lrSuccess)
            fields << r.detail;
        CliPrint(fields.join(u'\t'));
    }
    loader.UnloadAll();
    return 0;
}

const CliCommandRegistration registration(
    QStringLiteral("plugins"),
    {QStringLiteral("[--data FOLDER] [PLUGIN_FOLDER...]"),
     QStringLiteral("Loads the plug-ins and lists file, name, type, version and load result (tab-separated)"),
     runPlugins});

} // namespace
