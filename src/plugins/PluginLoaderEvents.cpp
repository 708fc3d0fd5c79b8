#include "plugins/PluginLoaderEvents.h"

#include "base/ErrorLog.h"

void IPluginLoaderEvents::pluginLog(const QString& pluginName, const QString& text)
{
    LogLine(QStringLiteral("Plug-in %1: %2").arg(pluginName, text));
}
