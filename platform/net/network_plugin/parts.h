#pragma once
// The parts of the network plugin, each in a file of its own.

#include "platform/net/network_plugin.h"

namespace vlk_network {

// session.cpp
[[nodiscard]] platform::NetSession *makeSession(const platform::NetSession::Options &options);
// stream_socket.cpp
[[nodiscard]] platform::NetStreamSocket *makeStreamSocket(platform::NetStreamSocket::Callbacks callbacks);
// reachability.cpp
bool watchReachability(QObject *context, std::function<void(int reachability, int medium)> changed);

} // namespace vlk_network
