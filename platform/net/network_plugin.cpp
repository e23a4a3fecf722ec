/*
 * Loads the network plugin lazily through one process-wide LazyPlugin and records in an atomic
 * flag that a load was attempted.
 */
#include "platform/net/network_plugin.h"

#include "platform/core/plugin_loader.h"

#include <atomic>

namespace platform {

namespace {

LazyPlugin<NetworkPlugin> plugin({kNetworkPluginVariable, "vlk_network", "network plugin",
                                  "Nothing can be sent or received over the network"});
std::atomic<bool> loaded{false};

} // namespace

NetworkPlugin *networkPlugin()
{
    NetworkPlugin *instance = plugin.instance();
    // Set whether or not instance() found the plugin.
    loaded = true;
    return instance;
}

bool networkPluginLoaded()
{
    return loaded;
}

QString networkPluginPath()
{
    return plugin.path();
}

} // namespace platform
