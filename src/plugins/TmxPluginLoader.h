#pragma once

#include "plugins/PluginLoaderEvents.h"
#include "plugins/TmxPluginLoadResult.h"

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

class LoadedPlugin;
struct TNOAAWeather;

// What the loader found in one plug-in file.
struct PluginFileReport
{
    QString fileName;
    QString name; // empty when the descriptor could not be read
    QString type; // "small", "normal" or empty
    QString version;
    TmxPluginLoadResult result = lrCannotLoad;
    QString detail; // why it failed, for the error log
};

// Loads plug-in libraries, keeps them in two ordered lists (normal and small), hands them
// messages with the weather record and unloads them. Lives as long as the main window; reaches
// the window only through IPluginLoaderEvents. A plug-in's failure is contained and logged; the
// program goes on.
class TmxPluginLoader
{
public:
    explicit TmxPluginLoader(IPluginLoaderEvents* events = nullptr);
    // Shuts down whatever is still loaded without releasing the libraries.
    ~TmxPluginLoader();
    TmxPluginLoader(const TmxPluginLoader&) = delete;
    TmxPluginLoader& operator=(const TmxPluginLoader&) = delete;

    // The extension of plug-in files (compared without regard to case).
    static QString Extension() { return QStringLiteral("MAX"); }
    // The loader's version, 326 written as high byte "." low byte.
    static QString Version();
    // The user's plug-ins folder, then the installation's.
    static QStringList StandardFolders();
    // The plug-in files of the folders in file-name order (a name in an earlier folder first).
    static QStringList FindPluginFiles(const QStringList& folders);

    void setEnabledTypes(bool small, bool normal);
    // Where current_weather reads from (by default nothing).
    void setWeatherSource(std::function<const TNOAAWeather*()> source);

    // Loads every plug-in file of the folders; each failure is logged and reported.
    std::vector<PluginFileReport> loadFolders(const QStringList& folders);
    PluginFileReport loadFile(const QString& path);

    int PluginCount() const;
    QStringList pluginNames(TmxPluginType type) const;

    // Offers the message to every normal plug-in in order, then every small one; returns whether
    // the last plug-in offered handled it (false when none is loaded).
    bool BroadcastMessage(const QString& message, const TNOAAWeather* weather);
    // The weather notice after an update that downloaded a hazard text: "WEATHER-IS-HERE" with
    // the record, sent only when a plug-in is loaded.
    void NotifyWeather(const TNOAAWeather& weather);
    // Unloads one plug-in; false when it stays (refused, or no such plug-in).
    bool unload(TmxPluginType type, int index, bool forced);
    // Forced unloads: normal plug-ins last to first, then small ones last to first.
    void UnloadAll();

private:
    std::vector<std::unique_ptr<LoadedPlugin>>& list(TmxPluginType type);
    const std::vector<std::unique_ptr<LoadedPlugin>>& list(TmxPluginType type) const;
    bool nameTaken(const QString& name) const;
    PluginFileReport fail(PluginFileReport report, TmxPluginLoadResult result, const QString& detail);

    IPluginLoaderEvents* m_events;
    IPluginLoaderEvents m_noEvents;
    std::function<const TNOAAWeather*()> m_weatherSource;
    bool m_smallEnabled = true;
    bool m_normalEnabled = true;
    bool m_destroying = false;
    std::vector<std::unique_ptr<LoadedPlugin>> m_normal;
    std::vector<std::unique_ptr<LoadedPlugin>> m_small;
};
