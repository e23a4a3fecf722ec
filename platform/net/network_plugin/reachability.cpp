// The plugin's reachability watch: Qt's network information, its backend
// loaded once for the process ("networkmanager" by name where the system has
// it, else any that can tell reachability), its readings handed on as
// QNetworkInformation's values.

#include "platform/net/network_plugin/parts.h"

#include <QMetaObject>
#include <QNetworkInformation>

namespace vlk_network {

bool watchReachability(QObject *context, std::function<void(int reachability, int medium)> changed)
{
    // One named backend where the system has it: asking by features loads
    // every backend plugin to compare them.
    const bool loaded = QNetworkInformation::loadBackendByName(QStringLiteral("networkmanager"))
                        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    QNetworkInformation *info = loaded ? QNetworkInformation::instance() : nullptr;
    if (!info || !context || !changed)
        return false;
    const auto report = [info, changed = std::move(changed)] {
        changed(int(info->reachability()), int(info->transportMedium()));
    };
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, context, report);
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, context, report);
    // An unknown reachability only means the backend has not looked yet.
    if (info->reachability() != QNetworkInformation::Reachability::Unknown)
        QMetaObject::invokeMethod(context, report, Qt::QueuedConnection);
    return true;
}

} // namespace vlk_network
