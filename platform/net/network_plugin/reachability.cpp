#include "platform/net/network_plugin/parts.h"

namespace vlk_network {

bool watchReachability(QObject *, std::function<void(int, int)>)
{
    return false; // not built yet
}

} // namespace vlk_network
