#include "platform/net/network_plugin/parts.h"

namespace vlk_network {

platform::NetSession *makeSession(const platform::NetSession::Options &)
{
    return nullptr; // not built yet
}

} // namespace vlk_network
