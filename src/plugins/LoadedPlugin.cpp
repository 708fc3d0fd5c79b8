/*
 * Wraps one opened plug-in library and the C descriptor its query function returned. The
 * constructor fills the host table with static callbacks whose context is this object. Every call
 * into the plug-in goes through guarded, so a C++ exception becomes a logged false. Menu entries
 * added during init are held back and passed on only when init succeeds. A shared alive flag,
 * cleared by shutdown and by the destructor, keeps menu triggers from calling into a plug-in that
 * is gone.
 */
#include "plugins/LoadedPlugin.h"

#include "base/ErrorLog.h"
#include "plugins/PluginWeather.h"
#include "weather/NOAAWeather.h"

#include <exception>
#include <QLibrary>

LoadedPlugin::LoadedPlugin(const QString& fileName, std::unique_ptr<QLibrary> library,
                           const nimbora_plugin* descriptor, TmxPluginType type, Services services)
    : m_fileName(fileName), m_name(QString::fromUtf8(descriptor->name)),
      m_version(descriptor->version ? QString::fromUtf8(descriptor->version) : QString()),
      m_library(std::move(library)), m_descriptor(descriptor), m_type(type), m_services(std::move(services))
{
    m_host.abi_version = NIMBORA_PLUGIN_ABI_VERSION;
    // Each host callback casts this context back to LoadedPlugin*, so the object must not move
    // while the plug-in holds the table.
    m_host.host_context = this;
    m_host.add_menu_action = &LoadedPlugin::hostAddMenuAction;
    m_host.log_line = &LoadedPlugin::hostLogLine;
    m_host.current_weather = &LoadedPlugin::hostCurrentWeather;
    m_host.show_status = &LoadedPlugin::hostShowStatus;
}

LoadedPlugin::~LoadedPlugin()
{
    *m_alive = false;
}

// A plug-in's exception stops at this frame; the plug-in's own crash is not contained.
template <typename F> bool LoadedPlugin::guarded(const char* what, F&& call)
{
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LogLine(QStringLiteral("Plug-in %1 failed in %2: %3")
                    .arg(m_name, QLatin1String(what), QString::fromUtf8(e.what())));
    } catch (...) {
        LogLine(QStringLiteral("Plug-in %1 failed in %2").arg(m_name, QLatin1String(what)));
    }
    return false;
}

bool LoadedPlugin::init()
{
    if (!m_descriptor->init)
        return true;
    // Starts as a failure, so an init that throws before assigning still counts as refused.
    int code = NIMBORA_PLUGIN_FAILED;
    m_initialising = true;
    const bool ran = guarded("init", [&] { code = m_descriptor->init(m_descriptor->context, &m_host); });
    m_initialising = false;
    // The held list is emptied whether init succeeded or not, so a failed init leaves no entries
    // behind.
    const QList<PluginMenuAction> held = std::exchange(m_heldActions, {});
    if (!ran || code != NIMBORA_PLUGIN_OK)
        return false;
    for (const PluginMenuAction& action : held)
        addAction(action);
    return true;
}

bool LoadedPlugin::callHandler(const nimbora_message_handler& handler, const QByteArray& message,
                               int* handled, const nimbora_weather* weather)
{
    if (!handler.handle)
        return false;
    // The exception result is ignored here. A handler that set *handled before throwing still
    // counts as having handled the message.
    guarded("its message handler", [&] { handler.handle(&handler, message.constData(), handled, weather); });
    return *handled != 0;
}

bool LoadedPlugin::offer(const QByteArray& message, const nimbora_weather* weather)
{
    if (!m_descriptor->active)
        return false;
    int handled = 0;
    if (callHandler(m_descriptor->on_message, message, &handled, weather))
        return true;
    // The single on_message handler is tried first, then each enabled handler of the first array
    // and then of the second. A null array or a zero count is skipped.
    const struct
    {
        const nimbora_message_handler* handlers;
        uint32_t count;
    } collections[] = {{m_descriptor->first_handlers, m_descriptor->first_count},
                       {m_descriptor->second_handlers, m_descriptor->second_count}};
    for (const auto& collection : collections) {
        for (uint32_t i = 0; collection.handlers && i < collection.count; ++i) {
            const nimbora_message_handler& handler = collection.handlers[i];
            if (handler.enabled && callHandler(handler, message, &handled, weather))
                return true;
        }
    }
    return false;
}

bool LoadedPlugin::canUnload()
{
    if (!m_descriptor->can_unload)
        return true;
    int answer = 0;
    // A plug-in that cannot answer stays loaded.
    return guarded("can_unload", [&] { answer = m_descriptor->can_unload(m_descriptor->context); }) && answer;
}

void LoadedPlugin::shutdown()
{
    *m_alive = false;
    if (m_descriptor->shutdown)
        guarded("shutdown", [&] { m_descriptor->shutdown(m_descriptor->context); });
    // Frees the last record given out by current_weather, so a pointer the plug-in kept from it is
    // no longer valid after shutdown.
    m_currentWeather.reset();
}

void LoadedPlugin::releaseLibrary()
{
    if (m_library && !m_library->unload())
        LogLine(QStringLiteral("Plug-in %1 stays in memory: %2").arg(m_name, m_library->errorString()));
}

void LoadedPlugin::addAction(PluginMenuAction action)
{
    // During init, entries are collected instead of shown; init passes them on after a successful
    // return.
    if (m_initialising)
        m_heldActions << action;
    else if (m_services.events)
        m_services.events->newAction(action);
}

// --- the host table; nothing thrown here may reach the plug-in's C frames

int LoadedPlugin::hostAddMenuAction(void* context, const char* caption, int checked, int enabled,
                                    nimbora_action_fn onClick, void* userData)
{
    auto* self = static_cast<LoadedPlugin*>(context);
    // Once shutdown has cleared the alive flag, the plug-in can no longer add entries.
    if (!self || !caption || !onClick || !*self->m_alive)
        return -1;
    try {
        PluginMenuAction action;
        action.pluginName = self->m_name;
        action.caption = QString::fromUtf8(caption);
        action.checked = checked != 0;
        action.enabled = enabled != 0;
        action.objectName = QStringLiteral("plugin:%1:%2").arg(self->m_name).arg(++self->m_actionCount);
        // The trigger holds its own copy of the shared flag, so it can still read the flag after
        // this object is destroyed. It touches self only while the flag is true.
        action.trigger = [self, alive = self->m_alive, onClick, userData] {
            if (*alive)
                self->guarded("its menu action", [&] { onClick(userData); });
        };
        self->addAction(std::move(action));
        return 0;
    } catch (...) {
        return -1;
    }
}

void LoadedPlugin::hostLogLine(void* context, const char* text)
{
    auto* self = static_cast<LoadedPlugin*>(context);
    if (!self || !text)
        return;
    try {
        if (self->m_services.events)
            self->m_services.events->pluginLog(self->m_name, QString::fromUtf8(text));
    } catch (...) {
    }
}

void LoadedPlugin::hostShowStatus(void* context, const char* text)
{
    auto* self = static_cast<LoadedPlugin*>(context);
    if (!self || !text)
        return;
    try {
        if (self->m_services.events)
            self->m_services.events->pluginStatus(self->m_name, QString::fromUtf8(text));
    } catch (...) {
    }
}

const nimbora_weather* LoadedPlugin::hostCurrentWeather(void* context)
{
    auto* self = static_cast<LoadedPlugin*>(context);
    if (!self || !self->m_services.currentWeather)
        return nullptr;
    try {
        const TNOAAWeather* weather = self->m_services.currentWeather();
        if (!weather)
            return nullptr;
        // Each call replaces the previous record, so the pointer returned stays valid only until
        // the next current_weather call or shutdown.
        self->m_currentWeather = std::make_unique<PluginWeather>(*weather);
        return self->m_currentWeather->get();
    } catch (...) {
        return nullptr;
    }
}
