#pragma once
// The push-notification client as the application sees it: started with the
// push service's access id and key, handed the launch options, told the
// account to bind the device to and the device token, and handed received
// remote and local notifications. The platform's own side of push (asking
// for notification permission and a device token) goes through it too, since
// this desktop stand-in has no push service behind it.

#include "platform/services/service_call_log.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace platform {

// User-notification types.
enum NotificationType : int {
    kNotificationTypeNone = 0,
    kNotificationTypeBadge = 1,
    kNotificationTypeSound = 2,
    kNotificationTypeAlert = 4,
};

struct NotificationAction
{
    QString identifier;
    QString title;
    bool foreground = false;          // activation mode: brings the application up
    bool destructive = false;
    bool authenticationRequired = false;
};

struct NotificationCategory
{
    QString identifier;
    QList<NotificationAction> defaultActions; // the default action context
    QList<NotificationAction> minimalActions; // the minimal action context
};

struct NotificationSettings
{
    int types = kNotificationTypeNone;
    QList<NotificationCategory> categories;
};

class PushClient
{
    Q_DISABLE_COPY_MOVE(PushClient)
public:
    using Callback = std::function<void()>;

    PushClient() = default;
    virtual ~PushClient() = default;

    // The client in use; a recording one until the application installs its own.
    static PushClient &instance();
    static void setInstance(PushClient *client); // not owned; nullptr restores the default

    // Binds the device's push registration to an account name.
    virtual void setAccount(const QString &account) = 0;

    // Starts the client with the push service's access id and key.
    virtual void startApp(quint32 accessId, const QString &accessKey) { Q_UNUSED(accessId) Q_UNUSED(accessKey) }
    // The options the application was launched with (a push that launched it
    // is among them).
    virtual void handleLaunching(const QVariantMap &launchOptions) { Q_UNUSED(launchOptions) }

    // The platform's registration: permission for the given types and
    // categories, then a device token (delivered to the application delegate
    // when the service answers; never here).
    virtual void registerUserNotificationSettings(const NotificationSettings &settings) { Q_UNUSED(settings) }
    virtual void registerForRemoteNotifications() {}
    // The registration below 8.0: by notification types only.
    virtual void registerForRemoteNotificationTypes(int types) { Q_UNUSED(types) }

    // Registers the device token with the push service; returns the token as
    // text (lower-case hex). The callbacks may be empty.
    virtual QString registerDevice(const QByteArray &deviceToken, Callback success = {}, Callback error = {});

    // A remote notification received by the application.
    virtual void handleReceiveNotification(const QVariantMap &payload) { Q_UNUSED(payload) }
    // A local notification received while the application is in front; only
    // one whose user info maps `key` to `value` is the client's.
    virtual void localNotificationAtFrontEnd(const QVariantMap &notification, const QString &key,
                                             const QString &value)
    {
        Q_UNUSED(notification) Q_UNUSED(key) Q_UNUSED(value)
    }
};

// Records every call (tests, and the default where no push service exists).
class RecordingPushClient final : public PushClient, public RecordingService
{
public:
    void setAccount(const QString &account) override;
    void startApp(quint32 accessId, const QString &accessKey) override;
    void handleLaunching(const QVariantMap &launchOptions) override;
    void registerUserNotificationSettings(const NotificationSettings &settings) override;
    void registerForRemoteNotifications() override;
    void registerForRemoteNotificationTypes(int types) override;
    QString registerDevice(const QByteArray &deviceToken, Callback success = {}, Callback error = {}) override;
    void handleReceiveNotification(const QVariantMap &payload) override;
    void localNotificationAtFrontEnd(const QVariantMap &notification, const QString &key,
                                     const QString &value) override;

    [[nodiscard]] const QStringList &accounts() const { return m_accounts; }
    [[nodiscard]] quint32 accessId() const { return m_accessId; }
    [[nodiscard]] QString accessKey() const { return m_accessKey; }
    [[nodiscard]] const QList<QVariantMap> &launchOptions() const { return m_launchOptions; }
    [[nodiscard]] const QList<NotificationSettings> &notificationSettings() const { return m_settings; }
    // Each registered token with whether callbacks were given.
    struct Registration
    {
        QByteArray token;
        bool withCallbacks = false;
    };
    [[nodiscard]] const QList<Registration> &registrations() const { return m_registrations; }
    [[nodiscard]] const QList<QVariantMap> &receivedNotifications() const { return m_received; }
    struct LocalNotification
    {
        QVariantMap notification;
        QString key;
        QString value;
    };
    [[nodiscard]] const QList<LocalNotification> &localNotifications() const { return m_local; }
    // The answer registerDevice gives to the success (default) or error callback.
    void setRegistrationSucceeds(bool succeeds) { m_succeeds = succeeds; }
    void clear();

private:
    QStringList m_accounts;
    quint32 m_accessId = 0;
    QString m_accessKey;
    QList<QVariantMap> m_launchOptions;
    QList<NotificationSettings> m_settings;
    QList<Registration> m_registrations;
    QList<QVariantMap> m_received;
    QList<LocalNotification> m_local;
    bool m_succeeds = true;
};

// The token in the form the push service returns it: lower-case hex.
[[nodiscard]] QString deviceTokenText(const QByteArray &deviceToken);

} // namespace platform
