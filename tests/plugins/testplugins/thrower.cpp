// A plug-in written in C++ whose handler and menu action throw. The host must contain both.
#include "nimbora/plugin.h"

#include <stdexcept>

namespace {

const nimbora_host* g_host = nullptr;

void handle(const nimbora_message_handler*, const char*, int*, const nimbora_weather*)
{
    throw std::runtime_error("handler exploded");
}

void clicked(void*)
{
    throw 42; // not even a std::exception
}

int init(void*, const nimbora_host* host)
{
    g_host = host;
    host->add_menu_action(host->host_context, "Throwing Action", 0, 1, clicked, nullptr);
    return NIMBORA_PLUGIN_OK;
}

nimbora_plugin g_plugin = {
    NIMBORA_PLUGIN_ABI_VERSION,
    NIMBORA_PLUGIN_NORMAL,
    "Thrower",
    "1",
    nullptr,
    1,
    init,
    {handle, nullptr, 1},
    nullptr,
    0,
    nullptr,
    0,
    nullptr,
    nullptr,
};

} // namespace

extern "C" NIMBORA_PLUGIN_EXPORT const nimbora_plugin* nimbora_plugin_query(void)
{
    return &g_plugin;
}
