/*
 * Keeps one process-wide sink and the last text shown; Show records the text even when no sink is
 * installed.
 */
#include "base/StatusLine.h"

namespace {

IStatusLine* g_sink = nullptr;
QString g_last;

} // namespace

namespace StatusLine {

void Install(IStatusLine* sink)
{
    g_sink = sink;
}

IStatusLine* Installed()
{
    return g_sink;
}

void Show(const QString& text)
{
    g_last = text;
    if (g_sink)
        g_sink->setStatusText(text);
}

QString Last()
{
    return g_last;
}

} // namespace StatusLine
