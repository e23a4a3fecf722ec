#pragma once
// Keys and ids of the hosted services (push, analytics, share with WeChat and
// QQ, the chat's messaging service). They are not built into the program: they are read from a file outside
// the source tree, empty when there is none. Never log them.

#include "platform/services/web_site.h"

#include <QString>

namespace platform {

// The environment variable naming the keys file.
inline constexpr char kServiceKeysEnv[] = "VLK_SERVICE_KEYS";

struct ServiceKeys
{
    quint32 pushAccessId = 0;
    QString pushAccessKey;
    QString analyticsAppKey;
    QString shareAppKey;
    QString weChatAppId;
    QString weChatAppSecret;
    QString qqAppId;
    QString qqAppKey;
    // The platform's web site address given to the share client.
    QString shareUrl;
    // The messaging service's application key (organisation#application).
    QString chatAppKey;

    // The file: a JSON object with the keys "push_access_id",
    // "push_access_key", "analytics_app_key", "share_app_key",
    // "wechat_app_id", "wechat_app_secret", "qq_app_id", "qq_app_key",
    // "share_url", "im_app_key". A missing or unreadable file gives empty keys (and the
    // default share URL); a problem is logged by path only.
    [[nodiscard]] static ServiceKeys load(const QString &path);
    // $VLK_SERVICE_KEYS, else "<application config folder>/service_keys.json".
    [[nodiscard]] static QString defaultFilePath();

    // The keys in use: empty until the application installs loaded ones.
    [[nodiscard]] static const ServiceKeys &current();
    static void setCurrent(const ServiceKeys &keys);
};

// The share URL when the file names none: the platform's web site.
inline constexpr const char *kDefaultShareUrl = kWebSite;

} // namespace platform
