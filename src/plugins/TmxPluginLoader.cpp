/*
 * Finds plug-in files, loads each from a trusted descriptor and checks it step by step, and keeps
 * accepted plug-ins in a normal list and a small list. Rejections go through fail, which logs
 * them, reports them to the events and returns the report. Messages reach the plug-ins through
 * BroadcastMessage, normal plug-ins before small ones. unload asks the window, then the plug-in,
 * and then shuts the plug-in down and releases it. The destructor swaps in silent default events
 * and unloads everything without releasing libraries.
 */
#include "plugins/TmxPluginLoader.h"

#include "base/AppGlobals.h"
#include "base/ErrorLog.h"
#include "base/InstallLayout.h"
#include "platform/TrustedFile.h"
#include "plugins/LoadedPlugin.h"
#include "plugins/PluginWeather.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

constexpr int kLoaderVersion = 326;

// QLibrary, given a file name, may open a neighbour in place of the file: a build in a "haswell"
// sub-folder, or the name with ".so" added. A plug-in is loaded through its open descriptor, so
// no neighbour can stand in for it any more; one that is there all the same was put there by a
// mistake or on purpose, and the file stays refused.
QString shadowingNeighbour(const QString& realPath)
{
    const QFileInfo info(realPath);
    const QString folder = info.absolutePath() + QStringLiteral("/haswell/");
    for (const QString& candidate :
         {folder + info.fileName(), folder + info.fileName() + QStringLiteral(".so"),
          realPath + QStringLiteral(".so")}) {
        const QFileInfo neighbour(candidate);
        // isSymLink is also checked because exists() follows links and is false for a dangling
        // one.
        if (neighbour.exists() || neighbour.isSymLink())
            return candidate;
    }
    return QString();
}

QString typeText(TmxPluginType type)
{
    return type == TmxPluginType::ptSmall ? QStringLiteral("small") : QStringLiteral("normal");
}

} // namespace

// With no events given, the default handlers in m_noEvents are used, so m_events is never null.
TmxPluginLoader::TmxPluginLoader(IPluginLoaderEvents* events) : m_events(events ? events : &m_noEvents) {}

TmxPluginLoader::~TmxPluginLoader()
{
    // The window may be gone already: tell nobody.
    m_destroying = true;
    // The default beforeUnload returns true, so every plug-in can be unloaded during destruction.
    m_events = &m_noEvents;
    UnloadAll();
}

QString TmxPluginLoader::Version()
{
    // Example: 326 >> 8 is 1 and 326 & 0xff is 70, so the version reads "1.70".
    return QStringLiteral("%1.%2").arg(kLoaderVersion >> 8).arg(kLoaderVersion & 0xff);
}

QStringList TmxPluginLoader::StandardFolders()
{
    return {DataFolder() + QStringLiteral("plugins/"), InstallLayout::PluginFolder()};
}

QStringList TmxPluginLoader::FindPluginFiles(const QStringList& folders)
{
    struct Found
    {
        QString name;
        int folder;
        QString path;
    };
    std::vector<Found> found;
    for (int i = 0; i < folders.size(); ++i) {
        const QDir dir(folders[i]);
        // Only readable regular files are listed. The extension test ignores case, so both "x.max"
        // and "X.MAX" are found.
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
            if (info.suffix().compare(Extension(), Qt::CaseInsensitive) == 0)
                found.push_back({info.fileName(), i, info.absoluteFilePath()});
        }
    }
    // Example: "b.MAX" in folder 0, "A.max" in folder 1 and "a.MAX" in folder 0 sort as a.MAX,
    // A.max, b.MAX. Equal names keep folder order. Both copies are still returned, and a second
    // copy whose descriptor name is already loaded fails later with lrInstanceError.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.folder < b.folder;
    });
    QStringList paths;
    for (const Found& f : found)
        paths << f.path;
    return paths;
}

void TmxPluginLoader::setEnabledTypes(bool small, bool normal)
{
    m_smallEnabled = small;
    m_normalEnabled = normal;
}

void TmxPluginLoader::setWeatherSource(std::function<const TNOAAWeather*()> source)
{
    m_weatherSource = std::move(source);
}

std::vector<PluginFileReport> TmxPluginLoader::loadFolders(const QStringList& folders)
{
    std::vector<PluginFileReport> reports;
    for (const QString& path : FindPluginFiles(folders))
        reports.push_back(loadFile(path));
    return reports;
}

PluginFileReport TmxPluginLoader::fail(PluginFileReport report, TmxPluginLoadResult result,
                                       const QString& detail)
{
    report.result = result;
    report.detail = detail;
    LogLine(QStringLiteral("Plug-in %1 not loaded (%2): %3")
                .arg(report.fileName, LoadResultName(result), detail));
    m_events->loadError(report.fileName, result);
    return report;
}

PluginFileReport TmxPluginLoader::loadFile(const QString& path)
{
    PluginFileReport report;
    report.fileName = path;
    // Native code runs with the user's rights: only a file nobody else could have changed. It is
    // opened once, and that descriptor is what gets loaded, never the name again.
    TrustedFile file = TrustedFile::Open(path);
    if (!file.isTrusted())
        return fail(report, lrCannotLoad, file.problem());
    const QString neighbour = shadowingNeighbour(file.realPath());
    if (!neighbour.isEmpty())
        return fail(report, lrCannotLoad, QStringLiteral("%1 could be opened in its place").arg(neighbour));
    const QString libraryPath = file.libraryPath();
    if (libraryPath.isEmpty())
        return fail(report, lrCannotLoad, QStringLiteral("no descriptor number is free to load it from"));

    auto library = std::make_unique<QLibrary>(libraryPath);
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load())
        return fail(report, lrCannotLoad, library->errorString().replace(libraryPath, path));
    // Every early return below releases the library again.
    auto release = [&library](PluginFileReport r) {
        // fail has already run when this is called, so the failure is logged before the library is
        // unloaded.
        library->unload();
        return r;
    };

    const auto query = reinterpret_cast<nimbora_plugin_query_fn>(library->resolve(NIMBORA_PLUGIN_QUERY_NAME));
    if (!query)
        return release(fail(report, lrNotmxPlugin,
                            QStringLiteral("no function %1").arg(QLatin1String(NIMBORA_PLUGIN_QUERY_NAME))));
    const nimbora_plugin* descriptor = nullptr;
    try {
        // An exception from the query counts the same as a null descriptor.
        descriptor = query();
    } catch (...) {
        descriptor = nullptr;
    }
    if (!descriptor)
        return release(
            fail(report, lrNotmxPlugin, QStringLiteral("the query function returned no descriptor")));
    // The version comes first: the rest of the descriptor may be laid out differently.
    if (descriptor->abi_version != NIMBORA_PLUGIN_ABI_VERSION)
        return release(fail(report, lrVersionError,
                            QStringLiteral("built for interface version %1, this program has %2")
                                .arg(descriptor->abi_version)
                                .arg(NIMBORA_PLUGIN_ABI_VERSION)));
    // The type is checked before the enabled flags, so an unknown type is reported as a type error
    // and not as disabled.
    if (descriptor->type != NIMBORA_PLUGIN_SMALL && descriptor->type != NIMBORA_PLUGIN_NORMAL)
        return release(
            fail(report, ltPlugInTypeError, QStringLiteral("unknown type %1").arg(descriptor->type)));
    const TmxPluginType type =
        descriptor->type == NIMBORA_PLUGIN_SMALL ? TmxPluginType::ptSmall : TmxPluginType::ptNormal;
    report.type = typeText(type);
    report.name = descriptor->name ? QString::fromUtf8(descriptor->name) : QString();
    report.version = descriptor->version ? QString::fromUtf8(descriptor->version) : QString();
    // The report already holds type, name and version at this point, so a disabled plug-in is
    // still listed with what it is.
    if (!(type == TmxPluginType::ptSmall ? m_smallEnabled : m_normalEnabled))
        return release(
            fail(report, lrTypeNotEnabled, QStringLiteral("%1 plug-ins are not enabled").arg(report.type)));
    if (report.name.isEmpty())
        return release(fail(report, lrNotmxPlugin, QStringLiteral("the descriptor has no name")));
    if (nameTaken(report.name))
        return release(fail(report, lrInstanceError,
                            QStringLiteral("a plug-in named \"%1\" is loaded already").arg(report.name)));

    // The library now belongs to the plug-in, so release would find it empty. An init failure
    // therefore frees it through releaseLibrary instead.
    auto plugin = std::make_unique<LoadedPlugin>(path, std::move(library), descriptor, type,
                                                 LoadedPlugin::Services{m_events, m_weatherSource});
    if (!plugin->init()) {
        plugin->releaseLibrary();
        return fail(report, lrInitError, QStringLiteral("init failed"));
    }
    list(type).push_back(std::move(plugin));
    report.result = lrSuccess;
    return report;
}

std::vector<std::unique_ptr<LoadedPlugin>>& TmxPluginLoader::list(TmxPluginType type)
{
    return type == TmxPluginType::ptSmall ? m_small : m_normal;
}

const std::vector<std::unique_ptr<LoadedPlugin>>& TmxPluginLoader::list(TmxPluginType type) const
{
    return type == TmxPluginType::ptSmall ? m_small : m_normal;
}

bool TmxPluginLoader::nameTaken(const QString& name) const
{
    // Names are compared exactly and across both lists, so a small and a normal plug-in cannot
    // share a name.
    for (const auto* plugins : {&m_normal, &m_small})
        for (const auto& plugin : *plugins)
            if (plugin->name() == name)
                return true;
    return false;
}

int TmxPluginLoader::PluginCount() const
{
    return int(m_normal.size() + m_small.size());
}

QStringList TmxPluginLoader::pluginNames(TmxPluginType type) const
{
    QStringList names;
    for (const auto& plugin : list(type))
        names << plugin->name();
    return names;
}

bool TmxPluginLoader::BroadcastMessage(const QString& message, const TNOAAWeather* weather)
{
    const QByteArray text = message.toUtf8();
    // One record is built per broadcast and shared by all plug-ins. It lives only until this call
    // returns, so a plug-in must not keep the pointer.
    const std::unique_ptr<PluginWeather> record =
        weather ? std::make_unique<PluginWeather>(*weather) : nullptr;
    const nimbora_weather* cRecord = record ? record->get() : nullptr;
    bool handled = false;
    // A handler may unload nothing (unloads come from the window), so the lists stay as they are.
    for (const auto* plugins : {&m_normal, &m_small})
        for (const auto& plugin : *plugins)
            handled = plugin->offer(text, cRecord);
    return handled;
}

void TmxPluginLoader::NotifyWeather(const TNOAAWeather& weather)
{
    // Skips building a weather record when nobody would receive it.
    if (PluginCount() > 0)
        BroadcastMessage(QStringLiteral("WEATHER-IS-HERE"), &weather);
}

bool TmxPluginLoader::unload(TmxPluginType type, int index, bool forced)
{
    auto& plugins = list(type);
    if (index < 0 || index >= int(plugins.size()))
        return false;
    // The window can refuse even a forced unload; forced overrides only the plug-in's own refusal.
    if (!m_events->beforeUnload(type, index))
        return false;
    LoadedPlugin& plugin = *plugins[index];
    // canUnload is called even when forced, so the plug-in still gets its question.
    if (!plugin.canUnload() && !forced)
        return false;
    // All plug-in entries are removed, not just this plug-in's, before the plug-in is shut down.
    m_events->removePluginMenuEntries();
    plugin.shutdown();
    // During destruction the library stays mapped; only shutdown runs.
    if (!m_destroying)
        plugin.releaseLibrary();
    plugins.erase(plugins.begin() + index);
    // The index passed on is the one the plug-in had; entries after it have already moved down by
    // one.
    m_events->afterUnload(type, index);
    return true;
}

void TmxPluginLoader::UnloadAll()
{
    for (TmxPluginType type : {TmxPluginType::ptNormal, TmxPluginType::ptSmall})
        for (int i = int(list(type).size()) - 1; i >= 0; --i)
            unload(type, i, true);
    // A plug-in the window refused to unload is dropped all the same.
    m_normal.clear();
    // Plug-ins that are still listed here are destroyed without shutdown. Their destructor clears
    // the alive flag, so their menu triggers do nothing.
    m_small.clear();
}
