/* Plug-ins that fail to load in one way each, chosen by FAULT at build time. */
#include "nimbora/plugin.h"

#include <stddef.h>

static void never_called(void* user_data)
{
    (void)user_data;
}

static int init(void* context, const nimbora_host* host)
{
    (void)context;
#if FAULT_INIT
    /* An entry offered by a plug-in whose init then fails must never reach the menu. */
    host->add_menu_action(host->host_context, "Never shown", 0, 1, never_called, NULL);
    host->log_line(host->host_context, "init refuses");
    return NIMBORA_PLUGIN_FAILED;
#else
    (void)host;
    (void)never_called;
    return NIMBORA_PLUGIN_OK;
#endif
}

/* Unused in the build that leaves out the descriptor on purpose. */
__attribute__((unused)) static nimbora_plugin g_plugin = {
#if FAULT_ABI
    NIMBORA_PLUGIN_ABI_VERSION + 1,
#else
    NIMBORA_PLUGIN_ABI_VERSION,
#endif
#if FAULT_TYPE
    7,
#else
    NIMBORA_PLUGIN_NORMAL,
#endif
    FAULT_NAME,
    "0.1",
    NULL,
    1,
    init,
    {NULL, NULL, 0},
    NULL,
    0,
    NULL,
    0,
    NULL,
    NULL,
};

#if FAULT_NO_QUERY
NIMBORA_PLUGIN_EXPORT const nimbora_plugin* some_other_function(void)
#else
NIMBORA_PLUGIN_EXPORT const nimbora_plugin* nimbora_plugin_query(void)
#endif
{
#if FAULT_NO_DESCRIPTOR
    return NULL;
#else
    return &g_plugin;
#endif
}
