#pragma once
// Delivers a remote notification to the application the way the platform
// does, in a chosen application state:
// - Active: the application is in front (the push router alerts);
// - Background: the application runs behind (the router alerts as well);
// - Inactive: the user opened the application by tapping the notification
//   (routed at once), after which the application is active.
// launchWithRemoteNotification() is the cold start through a notification:
// the payload arrives in the launch options, then in the inactive state.

#include "platform/kit/application.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class AppDelegate;

namespace launch {

void deliverRemoteNotification(kit::Application &application, AppDelegate &delegate, const QVariantMap &payload,
                               kit::ApplicationState state);

bool launchWithRemoteNotification(kit::Application &application, AppDelegate &delegate, const QVariantMap &payload);

// "active", "background" or "inactive".
[[nodiscard]] std::optional<kit::ApplicationState> applicationStateFromText(const QString &text);

} // namespace launch
