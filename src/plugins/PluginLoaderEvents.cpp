/*
 * Default event behaviour: a plug-in's log line goes to the error log under its name, and its
 * status text goes to the status line as one line.
 */
#include "plugins/PluginLoaderEvents.h"

#include "base/DownloadedText.h"
#include "base/ErrorLog.h"
#include "base/StatusLine.h"

void IPluginLoaderEvents::pluginLog(const QString& pluginName, const QString& text)
{
    LogLine(QStringLiteral("Plug-in %1: %2").arg(pluginName, text));
}

void IPluginLoaderEvents::pluginStatus(const QString& /*pluginName*/, const QString& text)
{
    StatusLine::Show(DownloadedText::SingleLine(text));
}
