/*
 * Holds the process-wide push client, falling back to a static RecordingPushClient until
 * setInstance installs another one, and implements that recording client for tests. Each recording
 * method appends its arguments to a list and logs a call name through RecordingService.
 * registerDevice also answers through one of its callbacks. clear resets every list, the access id
 * and key, and the registration answer.
 */
#include "platform/services/push_client.h"

namespace platform {

namespace {
// Not owned; setInstance(nullptr) restores the fallback.
PushClient *g_client = nullptr;

PushClient &fallback()
{
    // A function-local static, created on first use and kept for the life of the process.
    static RecordingPushClient client;
    return client;
}
} // namespace

PushClient &PushClient::instance()
{
    return g_client ? *g_client : fallback();
}

void PushClient::setInstance(PushClient *client)
{
    g_client = client;
}

QString PushClient::registerDevice(const QByteArray &deviceToken, Callback success, Callback error)
{
    // The base registration ignores both callbacks and only converts the token.
    Q_UNUSED(success) Q_UNUSED(error)
    return deviceTokenText(deviceToken);
}

QString deviceTokenText(const QByteArray &deviceToken)
{
    // Two lower-case hex digits per byte: the bytes 0x0A and 0xFF give "0aff".
    return QString::fromLatin1(deviceToken.toHex());
}

void RecordingPushClient::setAccount(const QString &account)
{
    m_accounts.append(account);
    record(QStringLiteral("push.setAccount"));
}

void RecordingPushClient::startApp(quint32 accessId, const QString &accessKey)
{
    m_accessId = accessId;
    m_accessKey = accessKey;
    record(QStringLiteral("push.startApp"));
}

void RecordingPushClient::handleLaunching(const QVariantMap &launchOptions)
{
    m_launchOptions.append(launchOptions);
    record(QStringLiteral("push.handleLaunching"));
}

void RecordingPushClient::registerUserNotificationSettings(const NotificationSettings &settings)
{
    m_settings.append(settings);
    record(QStringLiteral("push.registerUserNotificationSettings"));
}

void RecordingPushClient::registerForRemoteNotifications()
{
    record(QStringLiteral("push.registerForRemoteNotifications"));
}

void RecordingPushClient::registerForRemoteNotificationTypes(int types)
{
    record(QStringLiteral("push.registerForRemoteNotificationTypes:%1").arg(types));
}

QString RecordingPushClient::registerDevice(const QByteArray &deviceToken, Callback success, Callback error)
{
    // True when either callback is non-empty; the log entry differs, so tests can tell the two
    // kinds of call apart.
    const bool withCallbacks = success || error;
    m_registrations.append({deviceToken, withCallbacks});
    record(withCallbacks ? QStringLiteral("push.registerDevice+callbacks") : QStringLiteral("push.registerDevice"));
    // At most one callback runs, synchronously, before the call returns: success or error, as
    // setRegistrationSucceeds chose. If the chosen callback is empty, none runs.
    if (m_succeeds && success)
        success();
    else if (!m_succeeds && error)
        error();
    return deviceTokenText(deviceToken);
}

void RecordingPushClient::handleReceiveNotification(const QVariantMap &payload)
{
    m_received.append(payload);
    record(QStringLiteral("push.handleReceiveNotification"));
}

void RecordingPushClient::localNotificationAtFrontEnd(const QVariantMap &notification, const QString &key,
                                                      const QString &value)
{
    m_local.append({notification, key, value});
    record(QStringLiteral("push.localNotificationAtFrontEnd"));
}

void RecordingPushClient::clear()
{
    m_accounts.clear();
    m_accessId = 0;
    m_accessKey.clear();
    m_launchOptions.clear();
    m_settings.clear();
    m_registrations.clear();
    m_received.clear();
    m_local.clear();
    // Restores the default answer, so the next registration calls its success callback.
    m_succeeds = true;
    clearCalls();
}

} // namespace platform
