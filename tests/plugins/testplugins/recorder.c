/* A plug-in that records every call through the host's log, so a test sees the order of calls
 * across plug-ins. Built several times under different names (RECORDER_NAME, RECORDER_TYPE).
 * Its handlers are set up by the test through recorder_configure(). */
#include "nimbora/plugin.h"

#include <stdio.h>
#include <string.h>

#define HANDLER_COUNT 5 /* the plug-in-wide handler, two in each collection */

static const nimbora_host* g_host;
static int g_handles[HANDLER_COUNT];
static int g_can_unload = 1;
static const char* const g_tags[HANDLER_COUNT] = {"wide", "first0", "first1", "second0", "second1"};

static void record(const char* text)
{
    if (g_host)
        g_host->log_line(g_host->host_context, text);
}

static void handle(const nimbora_message_handler* sender, const char* message, int* handled,
                   const nimbora_weather* weather)
{
    const int index = (int)(long)sender->context;
    char line[256];
    snprintf(line, sizeof line, "%s %s %s", g_tags[index], message,
             weather ? weather->text[NIMBORA_SLOT_CITY_NAME] : "(no weather)");
    record(line);
    if (g_handles[index])
        *handled = 1;
}

static nimbora_message_handler g_first[2] = {{handle, (void*)1L, 1}, {handle, (void*)2L, 1}};
static nimbora_message_handler g_second[2] = {{handle, (void*)3L, 1}, {handle, (void*)4L, 1}};

static void clicked(void* user_data)
{
    record((const char*)user_data);
}

static int init(void* context, const nimbora_host* host)
{
    (void)context;
    g_host = host;
    host->add_menu_action(host->host_context, RECORDER_NAME " Action", 1, 1, clicked, "clicked");
    host->add_menu_action(host->host_context, "Disabled\tCtrl+T", 0, 0, clicked, "disabled clicked");
    record("init");
    return NIMBORA_PLUGIN_OK;
}

static int can_unload(void* context)
{
    (void)context;
    record(g_can_unload ? "can_unload yes" : "can_unload no");
    return g_can_unload;
}

static void shutdown(void* context)
{
    (void)context;
    record("shutdown");
    g_host = NULL;
}

static nimbora_plugin g_plugin = {
    NIMBORA_PLUGIN_ABI_VERSION,
    RECORDER_TYPE,
    RECORDER_NAME,
    "2.5",
    NULL,
    1,
    init,
    {handle, (void*)0L, 1},
    g_first,
    2,
    g_second,
    2,
    can_unload,
    shutdown,
};

NIMBORA_PLUGIN_EXPORT const nimbora_plugin* nimbora_plugin_query(void)
{
    return &g_plugin;
}

/* active: 0 or 1. handles and enabled: five characters for the plug-in-wide handler, then
 * first0, first1, second0, second1. In `handles` 'H' sets Handled, '-' does not, 'x' removes
 * the handler (plug-in-wide only); in `enabled` '1' or '0'. */
NIMBORA_PLUGIN_EXPORT void recorder_configure(int active, const char* handles, const char* enabled)
{
    g_plugin.active = active;
    for (int i = 0; i < HANDLER_COUNT; ++i)
        g_handles[i] = handles[i] == 'H';
    g_plugin.on_message.handle = handles[0] == 'x' ? NULL : handle;
    for (int i = 0; i < 2; ++i) {
        g_first[i].enabled = enabled[1 + i] == '1';
        g_second[i].enabled = enabled[3 + i] == '1';
    }
}

NIMBORA_PLUGIN_EXPORT void recorder_set_can_unload(int yes)
{
    g_can_unload = yes;
}
