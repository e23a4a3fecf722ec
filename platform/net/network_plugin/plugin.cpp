// The network plugin's entry: Qt Network behind platform::NetworkPlugin.

#include "platform/net/network_plugin/parts.h"

#include <QObject>

namespace {

// The plugin object that Qt's loader instantiates by VLK_NETWORK_PLUGIN_IID; each method only
// forwards to its matching vlk_network part, so those parts carry no plugin metadata.
class QtNetworkPlugin final : public QObject, public platform::NetworkPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VLK_NETWORK_PLUGIN_IID)
    Q_INTERFACES(platform::NetworkPlugin)
public:
    platform::NetSession *createSession(const platform::NetSession::Options &options) override
    {
        return vlk_network::makeSession(options);
    }
    platform::NetStreamSocket *createStreamSocket(platform::NetStreamSocket::Callbacks callbacks) override
    {
        return vlk_network::makeStreamSocket(std::move(callbacks));
    }
    // Returns false when no reachability backend loads, or when context or changed is empty.
    bool watchReachability(QObject *context, std::function<void(int, int)> changed) override
    {
        return vlk_network::watchReachability(context, std::move(changed));
    }
};

} // namespace

#include "plugin.moc"
