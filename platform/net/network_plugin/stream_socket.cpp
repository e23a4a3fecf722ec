#include "platform/net/network_plugin/parts.h"

namespace vlk_network {

platform::NetStreamSocket *makeStreamSocket(platform::NetStreamSocket::Callbacks)
{
    return nullptr; // not built yet
}

} // namespace vlk_network
