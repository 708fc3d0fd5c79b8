#pragma once

#include "plugins/TmxPluginLoadResult.h"

#include <functional>
#include <QString>

enum class TmxPluginType
{
    ptSmall,
    ptNormal,
};

// An entry a plug-in offers for the "Plugins" menu.
struct PluginMenuAction
{
    QString pluginName;
    QString caption;
    bool checked = false;
    bool enabled = true;
    QString objectName; // unique per entry
    // Calls the plug-in; does nothing once the plug-in is unloaded. Never throws.
    std::function<void()> trigger;
};

// What the loader tells the window that holds it. Every method has a harmless default.
class IPluginLoaderEvents
{
public:
    virtual ~IPluginLoaderEvents() = default;
    // Before a plug-in is unloaded; false refuses the unload.
    virtual bool beforeUnload(TmxPluginType, int /*index*/) { return true; }
    // Right before a plug-in is shut down: every entry under "Plugins" goes.
    virtual void removePluginMenuEntries() {}
    virtual void afterUnload(TmxPluginType, int /*index*/) {}
    // A plug-in offers a menu entry.
    virtual void newAction(const PluginMenuAction&) {}
    // A file could not be loaded (already written to the error log).
    virtual void loadError(const QString& /*fileName*/, TmxPluginLoadResult) {}
    // A line a plug-in logs; the default appends it to the error log.
    virtual void pluginLog(const QString& pluginName, const QString& text);
    // A confirmation a plug-in shows; the default puts it on the status line as one line of text.
    virtual void pluginStatus(const QString& pluginName, const QString& text);
};
