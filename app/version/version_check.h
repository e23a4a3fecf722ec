#pragma once
// The version check: the reply of "appVersion/appVersion" (the whole
// envelope) and the update alert. The launch, the return to the foreground
// and the More tab use these.

#include "app/version/app_update_detail.h"

#include <QJsonValue>
#include <QString>
#include <optional>

namespace kit {
class AlertViewDelegate;
}

namespace version {

inline constexpr int kForcedUpdateAlertTag = 12345;
// Ours to choose: distinct from every other alert tag of the application.
inline constexpr int kOptionalUpdateAlertTag = 12346;

inline constexpr char kUpgradeButton[] = "升级";
inline constexpr char kQuitButton[] = "退出";

// The parameters of the request.
inline constexpr char kVersionTypeKey[] = "type";
inline constexpr char kVersionTypeValue[] = "ios";

struct VersionReply
{
    int status = 0;        // the reply's "status" as an integer
    AppUpdateDetail detail; // filled from "content" only when status is 1
};

// The reply as a JSON object or as JSON text; std::nullopt when it is
// neither.
[[nodiscard]] std::optional<VersionReply> parseVersionReply(const QJsonValue &reply);

// "force" read as an integer is 1.
[[nodiscard]] bool isForced(const AppUpdateDetail &detail);

// The offer to update, when the reply has status 1 and a version above
// `ownVersion`.
[[nodiscard]] std::optional<AppUpdateDetail> updateOffer(const QJsonValue &reply, const QString &ownVersion);

// Shows the update alert with the detail's title and content, the message
// left-aligned: forced "退出" / "升级" with tag 12345, otherwise "取消" /
// "升级" with the optional tag. Returns the presenter id.
int showUpdateAlert(const AppUpdateDetail &detail, bool forced, kit::AlertViewDelegate *delegate);

// Opens the store page through the URL opener.
bool openStorePage();

} // namespace version
