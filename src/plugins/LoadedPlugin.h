#pragma once

#include "nimbora/plugin.h"
#include "plugins/PluginLoaderEvents.h"

#include <functional>
#include <memory>
#include <QList>
#include <QString>

class PluginWeather;
class QLibrary;
struct TNOAAWeather;

// One plug-in whose library is open: its descriptor, the host table it was given and every
// call into it. Each call is guarded: an exception thrown by the plug-in is caught here, logged
// and treated as a failure, so it never reaches the program. Lives at a fixed address (the host
// table points at it).
class LoadedPlugin
{
public:
    struct Services
    {
        IPluginLoaderEvents* events = nullptr;
        std::function<const TNOAAWeather*()> currentWeather;
    };

    LoadedPlugin(const QString& fileName, std::unique_ptr<QLibrary> library, const nimbora_plugin* descriptor,
                 TmxPluginType type, Services services);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    QString fileName() const { return m_fileName; }
    QString name() const { return m_name; }
    QString version() const { return m_version; }
    TmxPluginType type() const { return m_type; }

    // Runs init. Menu entries it adds are held back and handed to the events only when it
    // succeeds. False when init refused or threw.
    bool init();
    // Offers a message (see TmxPluginLoader::BroadcastMessage); true when handled.
    bool offer(const QByteArray& message, const nimbora_weather* weather);
    bool canUnload();
    // Calls shutdown; afterwards no menu entry of this plug-in reaches it any more.
    void shutdown();
    // Releases the library (not while the program ends: see TmxPluginLoader's destructor).
    void releaseLibrary();

private:
    static int hostAddMenuAction(void* context, const char* caption, int checked, int enabled,
                                 nimbora_action_fn onClick, void* userData);
    static void hostLogLine(void* context, const char* text);
    static const nimbora_weather* hostCurrentWeather(void* context);
    static void hostShowStatus(void* context, const char* text);

    bool callHandler(const nimbora_message_handler& handler, const QByteArray& message, int* handled,
                     const nimbora_weather* weather);
    template <typename F> bool guarded(const char* what, F&& call);
    void addAction(PluginMenuAction action);

    QString m_fileName;
    QString m_name;
    QString m_version;
    std::unique_ptr<QLibrary> m_library;
    const nimbora_plugin* m_descriptor;
    TmxPluginType m_type;
    Services m_services;
    nimbora_host m_host{};
    bool m_initialising = false;
    int m_actionCount = 0;
    QList<PluginMenuAction> m_heldActions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<PluginWeather> m_currentWeather; // the last record handed out by current_weather
};
