#pragma once
// The application delegate: prepares the services at launch (chat, push,
// version check, reachability, session cookies, analytics, share, keyboard),
// restores or expires the session, and answers the lifecycle callbacks, the
// push hand-offs and the alerts it and the push router show.

#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/window.h"
#include "platform/services/persistence_stack.h"

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class PushRouter;


namespace launch {

// The session-expiry alert: ours to choose, distinct from every other tag.
inline constexpr int kSessionExpiredAlertTag = 7200;
inline constexpr char kSessionExpiredTitle[] = "温馨提示";
inline constexpr char kSessionExpiredMessage[] = "您的登录状态已经失效,请重新登录";
inline constexpr char kSessionExpiredButton[] = "确定";

inline constexpr char kNoNetworkToast[] = "没有联网";

// Delay of the launch's version check.
inline constexpr qint64 kLaunchVersionCheckDelayMs = 1000;

// The push registration's category and its one action.
inline constexpr char kInviteCategory[] = "INVITE_CATEGORY";
inline constexpr char kAcceptAction[] = "ACCEPT_IDENTIFIER";
inline constexpr char kAcceptActionTitle[] = "Accept";

// A local notification is the push client's when its user info maps this key
// to this value.
inline constexpr char kLocalNotificationKey[] = "clockID";
inline constexpr char kLocalNotificationValue[] = "myid";

// The launch-options key of a push that launched the application.
inline constexpr char kLaunchOptionsRemoteNotificationKey[] = "UIApplicationLaunchOptionsRemoteNotificationKey";

// The persistence stack: its model resource, its store file and the error a
// store that cannot be added builds.
inline constexpr char kModelResourceName[] = "moravdel";
inline constexpr char kModelResourceExtension[] = "momd";
inline constexpr char kStoreFileName[] = "moravdel.sqlite";
inline constexpr char kStoreErrorDomain[] = "YOUR_ERROR_DOMAIN";
inline constexpr int kStoreErrorCode = 9999;
inline constexpr char kStoreErrorDescription[] = "Failed to initialize the application's saved data";
inline constexpr char kStoreErrorReason[] = "There was an error creating or loading the application's saved data.";

enum class BackgroundFetchResult { NewData, NoData, Failed };

} // namespace launch

class AppDelegate final : public QObject, public kit::ApplicationDelegate, public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)
public:
    // `window` holds the root tab bar controller before the launch runs.
    explicit AppDelegate(kit::Window *window, QObject *parent = nullptr);
    ~AppDelegate() override;

    [[nodiscard]] kit::Window *window() const { return m_window.data(); }
    [[nodiscard]] PushRouter &pushRouter() const { return *m_pushRouter; }
    // The latest remote-notification payload.
    [[nodiscard]] QVariantMap PushMessage() const;

    // Ends the process after "退出" on the compulsory update; by default
    // the main loop quits with the given status.
    void setExitHook(std::function<void(int)> hook) { m_exitHook = std::move(hook); }

    // Lifecycle.
    bool application_didFinishLaunchingWithOptions(kit::Application &application,
                                                   const QVariantMap &launchOptions) override;
    void applicationWillEnterForeground(kit::Application &application) override;
    void applicationWillTerminate(kit::Application &application) override;

    // URLs handed to the application go to the share client.
    bool application_handleOpenURL(const QUrl &url);
    bool application_openURL_sourceApplication_annotation(const QUrl &url, const QString &sourceApplication,
                                                          const QVariant &annotation);

    // Push and local notifications.
    void application_didReceiveLocalNotification(const QVariantMap &notification);
    void application_handleActionWithIdentifier_forRemoteNotification_completionHandler(
        const QString &identifier, const QVariantMap &payload, const std::function<void()> &completionHandler);
    void application_didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken);
    void application_didFailToRegisterForRemoteNotificationsWithError(const QString &error);
    // The person's notification settings once registered: nothing to do.
    void application_didRegisterUserNotificationSettings(const QVariantMap &notificationSettings);
    void application_didReceiveRemoteNotification_fetchCompletionHandler(
        kit::Application &application, const QVariantMap &payload,
        const std::function<void(launch::BackgroundFetchResult)> &completionHandler);
    // The older callback: hands the payload to the push client and routes it
    // at once on system version 10 only.
    void application_didReceiveRemoteNotification(kit::Application &application, const QVariantMap &payload);

    // Alerts by tag: 1990 (push), the optional update, 12345 (forced update);
    // any other tag, the session expiry among them, does nothing.
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

    // Steps of the launch, public for the tests.
    void registerPushForIOS8();
    void registerPush();
    void reachability();
    // The keyboard manager as the launch sets it up: on, ending editing on a
    // press outside the focused input, no toolbar. Screen tests run it too,
    // so that they meet the filters a person meets.
    static void configureKeyboardManager();
    // One version check: the request starts off the main thread; an update
    // above the own version is offered in an alert.
    void forceUpdate();
    // The version number of a dotted version (version::getversion).
    [[nodiscard]] static qint64 getversion(const QString &version);
    void restoreSession();

    // The persistence stack, each part made on first use; the first use is
    // the save at termination. Nothing stores objects in it, so the context
    // never has changes. A store that cannot be added builds the error
    // below, logs it and leaves no coordinator and no context (and is not
    // tried again in this run).
    [[nodiscard]] platform::ManagedObjectModel *managedObjectModel();
    [[nodiscard]] platform::PersistentStoreCoordinator *persistentStoreCoordinator();
    [[nodiscard]] platform::ManagedObjectContext *managedObjectContext();
    void saveContext();
    // The error the failed store built (tests); none while the store stands.
    [[nodiscard]] const std::optional<platform::PersistenceError> &persistentStoreError() const
    {
        return m_persistentStoreError;
    }
    // The application's own data folder (where the settings file lives),
    // not the person's documents: the store's folder.
    [[nodiscard]] static QUrl applicationDocumentsDirectory();
    // Another folder for it (the walk's, a test's); empty: the data folder.
    static void setApplicationDocumentsDirectory(const QString &folder);

private:
    void handleVersionReply(bool ok, const QJsonValue &reply, const QString &ownVersion);

    QPointer<kit::Window> m_window;
    PushRouter *m_pushRouter;
    std::function<void(int)> m_exitHook;

    std::unique_ptr<platform::ManagedObjectModel> m_managedObjectModel;
    std::unique_ptr<platform::PersistentStoreCoordinator> m_persistentStoreCoordinator;
    std::unique_ptr<platform::ManagedObjectContext> m_managedObjectContext;
    std::optional<platform::PersistenceError> m_persistentStoreError;
};
