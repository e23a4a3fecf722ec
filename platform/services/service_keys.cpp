/*
 * Reads the hosted services' keys from a JSON file into a ServiceKeys value and keeps one
 * process-wide copy of it. load starts from empty keys with the default share URL and returns that
 * value unchanged when the path is empty, the file is absent or unreadable, or its content is not
 * a JSON object, logging only the path in the last two cases. defaultFilePath chooses the file,
 * and current and setCurrent read and replace a single function-local static that holds empty keys
 * with the default share URL until setCurrent is called.
 */
#include "platform/services/service_keys.h"

#include "platform/core/values.h"

#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcServiceKeys, "vlk.services.keys")

namespace platform {

namespace {

ServiceKeys &currentKeys()
{
    // The lambda runs once, on the first call, so the default share URL is in place even if
    // setCurrent is never called.
    static ServiceKeys keys = [] {
        ServiceKeys empty;
        empty.shareUrl = QString::fromLatin1(kDefaultShareUrl);
        return empty;
    }();
    return keys;
}

// Numbers are accepted as well as strings and turned to text by describe; a missing key or any
// other JSON type gives an empty string.
QString text(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() || value.isDouble() ? describe(value) : QString();
}

} // namespace

ServiceKeys ServiceKeys::load(const QString &path)
{
    ServiceKeys keys;
    keys.shareUrl = QString::fromLatin1(kDefaultShareUrl);
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return keys;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcServiceKeys) << "cannot read the service keys file" << path;
        return keys;
    }
    const std::optional<QJsonValue> parsed = parseJson(file.readAll());
    if (!parsed || !parsed->isObject()) {
        qCWarning(lcServiceKeys) << "the service keys file is not a JSON object:" << path;
        return keys;
    }
    const QJsonObject object = parsed->toObject();
    const qint64 accessId = integerValue(object.value(QLatin1String("push_access_id")));
    // Only ids from 1 to 0xffffffff fit the quint32 field; anything else, such as 4294967296 or
    // -5, becomes 0.
    keys.pushAccessId = accessId > 0 && accessId <= 0xffffffffLL ? quint32(accessId) : 0;
    keys.pushAccessKey = text(object, "push_access_key");
    keys.analyticsAppKey = text(object, "analytics_app_key");
    keys.shareAppKey = text(object, "share_app_key");
    keys.weChatAppId = text(object, "wechat_app_id");
    keys.weChatAppSecret = text(object, "wechat_app_secret");
    keys.qqAppId = text(object, "qq_app_id");
    keys.qqAppKey = text(object, "qq_app_key");
    keys.chatAppKey = text(object, "im_app_key");
    const QString shareUrl = text(object, "share_url");
    // An empty or absent share_url keeps the default instead of blanking it.
    if (!shareUrl.isEmpty())
        keys.shareUrl = shareUrl;
    return keys;
}

QString ServiceKeys::defaultFilePath()
{
    const QString fromEnv = qEnvironmentVariable(kServiceKeysEnv);
    // A variable that is set but empty falls through to the config folder.
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/service_keys.json");
}

const ServiceKeys &ServiceKeys::current()
{
    return currentKeys();
}

void ServiceKeys::setCurrent(const ServiceKeys &keys)
{
    // Replaces the static in place, so references returned earlier by current() stay valid and see
    // the new keys.
    currentKeys() = keys;
}

} // namespace platform
