/*
 * Runs the application's launch and lifecycle callbacks. At launch it configures the chat, push,
 * analytics, share, reachability and keyboard singletons, schedules a version check and lastly
 * restores the saved session, showing an expiry alert if the restore reports Expired. Each return
 * to the foreground clears the badge and repeats the version check, whose reply comes back through
 * a guarded pointer. Push callbacks go to the push client or to the push router made in the
 * constructor, and alert buttons are dispatched by tag. A lazily built model, store coordinator
 * and context form the persistence stack that termination saves.
 */
#include "app/launch/app_delegate.h"

#include "app/launch/session_restore.h"
#include "app/push/push_router.h"
#include "app/shell/hud_toast.h"
#include "app/version/app_version.h"
#include "app/version/version_check.h"
#include "app/version/version_compare.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/kit/window.h"
#include "platform/services/analytics_client.h"
#include "platform/services/chat_setup.h"
#include "platform/services/device_info.h"
#include "platform/services/keyboard_manager.h"
#include "platform/services/push_client.h"
#include "platform/services/reachability.h"
#include "platform/services/service_keys.h"
#include "platform/services/share_client.h"
#include "server/session_cookies.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_user.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The router is parented to this object, so Qt deletes it together with the delegate; m_pushRouter
// therefore stays valid for the delegate's whole life.
AppDelegate::AppDelegate(kit::Window *window, QObject *parent)
    : QObject(parent), m_window(window), m_pushRouter(new PushRouter(this))
{
    m_pushRouter->setWindow(window);
    // The router's alert buttons come back to this object's alertView_clickedButtonAtIndex, which
    // hands them back to the router under push::kPushAlertTag.
    m_pushRouter->setAlertDelegate(this);
}

AppDelegate::~AppDelegate() = default;

// Forwards to the router, which holds the latest payload.
QVariantMap AppDelegate::PushMessage() const
{
    return m_pushRouter->PushMessage();
}

bool AppDelegate::application_didFinishLaunchingWithOptions(kit::Application &application,
                                                            const QVariantMap &launchOptions)
{
    const platform::ServiceKeys &keys = platform::ServiceKeys::current();

    // The badge is cleared here and again on every return to the foreground.
    application.setApplicationIconBadgeNumber(0);

    platform::ChatSetup::instance().parleoApplication_didFinishLaunchingWithOptions(launchOptions);

    platform::PushClient &push = platform::PushClient::instance();
    // The client gets its keys before it is given the launch options, which may hold the push that
    // launched the application.
    push.startApp(keys.pushAccessId, keys.pushAccessKey);
    push.handleLaunching(launchOptions);

    // The oldest supported system is 8.0, so the type-only registration is
    // kept for completeness and never chosen.
    if (platform::doubleValueOfText(platform::systemVersion()) >= 8.0)
        registerPushForIOS8();
    else
        registerPush();

    // Scheduled before the session restore: an update alert may stack on the
    // expiry alert. A cold launch reports no return to the foreground, so
    // this is the launch's only check.
    platform::Scheduler::instance().after(launch::kLaunchVersionCheckDelayMs, this, [this] { forceUpdate(); });

    reachability();

    // These cookies stay in the jar for this run even when the restore below
    // expires the session; the expiry then removes the API host's cookies.
    SessionCookies::restoreSessionCookies();

    platform::AnalyticsClient::instance().startWithAppkey_reportPolicy_channelId(keys.analyticsAppKey, 0, QString());

    // Both social providers get the same share URL; the single app key goes to the share client
    // itself.
    platform::ShareClient &share = platform::ShareClient::instance();
    share.setAppKey(keys.shareAppKey);
    share.setWXAppId_appSecret_url(keys.weChatAppId, keys.weChatAppSecret, keys.shareUrl);
    share.setSupportWebView(true);
    share.setQQWithAppId_appKey_url(keys.qqAppId, keys.qqAppKey, keys.shareUrl);
    share.setSupportWebView(true);

    configureKeyboardManager();

    // Runs last and synchronously, so any expiry alert appears only after every service above has
    // been configured.
    restoreSession();
    return true;
}

void AppDelegate::configureKeyboardManager()
{
    platform::KeyboardManager &keyboard = platform::KeyboardManager::instance();
    keyboard.setEnable(true);
    keyboard.setShouldResignOnTouchOutside(true);
    keyboard.setShouldToolbarUsesTextFieldTintColor(true);
    keyboard.setEnableAutoToolbar(false);
}

// Registers badge, sound and alert types plus one category whose single accept action opens the
// application, is not destructive and needs no unlocking; the same action serves the default and
// minimal contexts, and a press on it reaches
// application_handleActionWithIdentifier_forRemoteNotification_completionHandler.
void AppDelegate::registerPushForIOS8()
{
    platform::NotificationAction accept;
    accept.identifier = QString::fromLatin1(launch::kAcceptAction);
    accept.title = QString::fromLatin1(launch::kAcceptActionTitle);
    accept.foreground = true;
    accept.destructive = false;
    accept.authenticationRequired = false;

    platform::NotificationCategory category;
    category.identifier = QString::fromLatin1(launch::kInviteCategory);
    category.defaultActions = {accept};
    category.minimalActions = {accept};

    platform::NotificationSettings settings;
    settings.types = platform::kNotificationTypeBadge | platform::kNotificationTypeSound
                     | platform::kNotificationTypeAlert;
    settings.categories = {category};

    platform::PushClient &push = platform::PushClient::instance();
    push.registerUserNotificationSettings(settings);
    push.registerForRemoteNotifications();
}

// The same three types as the category registration, but with no categories and so no action
// buttons.
void AppDelegate::registerPush()
{
    platform::PushClient::instance().registerForRemoteNotificationTypes(
        platform::kNotificationTypeBadge | platform::kNotificationTypeSound | platform::kNotificationTypeAlert);
}

void AppDelegate::reachability()
{
    platform::ReachabilityMonitor &monitor = platform::ReachabilityMonitor::instance();
    // Both NotReachable and Unknown show the toast; a reachable status shows nothing.
    monitor.setReachabilityStatusChangeBlock([](platform::ReachabilityStatus status) {
        if (status == platform::ReachabilityStatus::NotReachable || status == platform::ReachabilityStatus::Unknown)
            HudToast::showError(QString::fromUtf8(launch::kNoNetworkToast));
    });
    // The block is set before monitoring starts, so the first status report already reaches it.
    monitor.startMonitoring();
}

void AppDelegate::restoreSession()
{
    platform::SettingsStore &settings = platform::SettingsStore::standard();
    // Milliseconds are truncated to whole seconds: 12 345 ms gives 12.
    const qint64 now = platform::Scheduler::instance().nowMs() / 1000;
    // Every result other than Expired ends here silently.
    if (launch::restoreSession(settings, *VLKUser::shareUser(), now) != launch::SessionRestoreResult::Expired)
        return;
    // The alert's delegate is this object; its tag matches no branch of
    // alertView_clickedButtonAtIndex, so its one button only closes it.
    kit::AlertView alert(QString::fromUtf8(launch::kSessionExpiredTitle),
                         QString::fromUtf8(launch::kSessionExpiredMessage), this,
                         QString::fromUtf8(launch::kSessionExpiredButton));
    alert.setTag(launch::kSessionExpiredAlertTag);
    alert.show();
}

void AppDelegate::forceUpdate()
{
    // Read here: the request below starts off the main thread.
    const QString own = version::appShortVersion();
    // A guarded pointer instead of this: if the delegate is gone when the reply arrives, the check
    // below drops the reply.
    QPointer<AppDelegate> weak(this);
    platform::Scheduler::instance().runOnGlobal([weak, own] {
        VLKSafeCenterRequest request;
        // The version-type key and value are the request's only parameters.
        request.updateApp_complete(
            {{QString::fromLatin1(version::kVersionTypeKey), QString::fromLatin1(version::kVersionTypeValue)}},
            [weak, own](bool ok, const QJsonValue &reply) {
                if (weak)
                    weak->handleVersionReply(ok, reply, own);
            });
    });
}

qint64 AppDelegate::getversion(const QString &version)
{
    return version::getversion(version);
}

// A failed request is ignored without any message; when version::updateOffer finds no offer for
// ownVersion, nothing is shown either.
void AppDelegate::handleVersionReply(bool ok, const QJsonValue &reply, const QString &ownVersion)
{
    if (!ok)
        return;
    const std::optional<AppUpdateDetail> offer = version::updateOffer(reply, ownVersion);
    if (offer)
        version::showUpdateAlert(*offer, version::isForced(*offer), this);
}

// Every return to the foreground sends another version request, so one run can check many times.
void AppDelegate::applicationWillEnterForeground(kit::Application &application)
{
    application.setApplicationIconBadgeNumber(0);
    forceUpdate();
}

void AppDelegate::applicationWillTerminate(kit::Application &)
{
    saveContext();
}

// ---- Persistence stack ----

namespace {

// A function-local static shared by every delegate and read by the static
// applicationDocumentsDirectory; an empty value means no override.
QString &documentsFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

// Built from the model resource's name and extension on the first call; later calls return the
// same object.
platform::ManagedObjectModel *AppDelegate::managedObjectModel()
{
    if (!m_managedObjectModel)
        m_managedObjectModel = std::make_unique<platform::ManagedObjectModel>(
            QString::fromLatin1(launch::kModelResourceName), QString::fromLatin1(launch::kModelResourceExtension));
    return m_managedObjectModel.get();
}

platform::PersistentStoreCoordinator *AppDelegate::persistentStoreCoordinator()
{
    if (m_persistentStoreCoordinator || m_persistentStoreError)
        return m_persistentStoreCoordinator.get();
    // The coordinator stays local until its store has been added, so a failure leaves
    // m_persistentStoreCoordinator empty.
    auto coordinator = std::make_unique<platform::PersistentStoreCoordinator>(*managedObjectModel());
    // The folder URL ends in a slash, so the file name resolves inside it, as
    // <folder>/moravdel.sqlite; without the slash, resolution would replace the folder's last
    // segment.
    const QUrl storeUrl = applicationDocumentsDirectory().resolved(QUrl(QString::fromLatin1(launch::kStoreFileName)));
    QString failure;
    if (!coordinator->addSqliteStore(storeUrl, &failure)) {
        // The coordinator's own failure text is kept beside the fixed domain, code, description
        // and reason.
        m_persistentStoreError = platform::PersistenceError{
            QString::fromLatin1(launch::kStoreErrorDomain), launch::kStoreErrorCode,
            QString::fromLatin1(launch::kStoreErrorDescription), QString::fromLatin1(launch::kStoreErrorReason),
            failure};
        qWarning("Unresolved error %s", qPrintable(m_persistentStoreError->description()));
        return nullptr;
    }
    m_persistentStoreCoordinator = std::move(coordinator);
    return m_persistentStoreCoordinator.get();
}

platform::ManagedObjectContext *AppDelegate::managedObjectContext()
{
    if (m_managedObjectContext)
        return m_managedObjectContext.get();
    // Returns null when the store failed, so no context is made; the remembered error makes this
    // call return at once.
    platform::PersistentStoreCoordinator *coordinator = persistentStoreCoordinator();
    if (!coordinator)
        return nullptr;
    m_managedObjectContext =
        std::make_unique<platform::ManagedObjectContext>(platform::ManagedObjectContext::Concurrency::MainQueue);
    m_managedObjectContext->setPersistentStoreCoordinator(coordinator);
    return m_managedObjectContext.get();
}

// Saves only when a context exists and has changes; a failed save is logged and nothing else is
// done.
void AppDelegate::saveContext()
{
    platform::ManagedObjectContext *context = managedObjectContext();
    QString failure;
    if (context && context->hasChanges() && !context->save(&failure))
        qWarning("Unresolved error %s", qPrintable(failure));
}

QUrl AppDelegate::applicationDocumentsDirectory()
{
    const QString overridden = documentsFolderOverride();
    const QString folder = overridden.isEmpty()
                               ? QFileInfo(platform::SettingsStore::defaultFilePath()).absolutePath()
                               : overridden;
    // A trailing slash: the store's name resolves inside the folder.
    return QUrl::fromLocalFile(QDir(folder).absolutePath() + u'/');
}

// Affects later calls of applicationDocumentsDirectory only; a coordinator that already exists
// keeps its store where it was.
void AppDelegate::setApplicationDocumentsDirectory(const QString &folder)
{
    documentsFolderOverride() = folder;
}

bool AppDelegate::application_handleOpenURL(const QUrl &url)
{
    return platform::ShareClient::instance().handleOpenURL(url);
}

// The source application and the annotation are ignored; this handles the URL exactly as the
// one-argument form does.
bool AppDelegate::application_openURL_sourceApplication_annotation(const QUrl &url, const QString &,
                                                                   const QVariant &)
{
    return platform::ShareClient::instance().handleOpenURL(url);
}

void AppDelegate::application_didReceiveLocalNotification(const QVariantMap &notification)
{
    // The key and value passed along mark which local notifications belong to the push client.
    platform::PushClient::instance().localNotificationAtFrontEnd(
        notification, QString::fromLatin1(launch::kLocalNotificationKey),
        QString::fromLatin1(launch::kLocalNotificationValue));
}

void AppDelegate::application_handleActionWithIdentifier_forRemoteNotification_completionHandler(
    const QString &identifier, const QVariantMap &, const std::function<void()> &completionHandler)
{
    // Only the accept action is recognised, and it is only logged; the completion handler runs for
    // every identifier whenever one is given.
    if (identifier == QLatin1String(launch::kAcceptAction))
        VLK_DLOG(QStringLiteral("ACCEPT_IDENTIFIER is clicked"));
    if (completionHandler)
        completionHandler();
}

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken)
{
    platform::PushClient &push = platform::PushClient::instance();
    // Logout keeps "userName", so the device stays bound to the last user.
    const QVariant userName = platform::SettingsStore::standard().objectForKey(QLatin1String(session_keys::kUserName));
    // With no stored user name no account is set, and the device registers without one.
    if (userName.isValid())
        push.setAccount(platform::describe(userName));
    // Returns the token text that is logged next; the success and failure callbacks only log.
    const QString token = push.registerDevice(
        deviceToken, [] { VLK_DLOG(QStringLiteral("[push] register success")); },
        [] { VLK_DLOG(QStringLiteral("[push] register error")); });
    VLK_DLOG(platform::format(QStringLiteral("deviceTokenStr is %@"), token));
    push.registerDevice(deviceToken);
}

void AppDelegate::application_didFailToRegisterForRemoteNotificationsWithError(const QString &error)
{
    VLK_DLOG(platform::format(QStringLiteral("Error: %@"), error));
}

void AppDelegate::application_didRegisterUserNotificationSettings(const QVariantMap &)
{
}

void AppDelegate::application_didReceiveRemoteNotification_fetchCompletionHandler(
    kit::Application &application, const QVariantMap &payload,
    const std::function<void(launch::BackgroundFetchResult)> &completionHandler)
{
    // The handler is told NewData for every payload, before the router sees it.
    if (completionHandler)
        completionHandler(launch::BackgroundFetchResult::NewData);
    // The router also gets the application's current state.
    m_pushRouter->application_didReceiveRemoteNotification(payload, application.applicationState());
}

void AppDelegate::application_didReceiveRemoteNotification(kit::Application &, const QVariantMap &payload)
{
    platform::PushClient::instance().handleReceiveNotification(payload);
    // Compares only the major component: "10.3.1" gives "10" and is routed, while "9.3" or "11.0"
    // are not.
    if (platform::systemVersion().section(u'.', 0, 0) == QLatin1String("10"))
        m_pushRouter->routeMessage(payload);
}

void AppDelegate::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    const int tag = alertView.tag();
    if (tag == push::kPushAlertTag) {
        m_pushRouter->alertButtonClicked(buttonIndex);
    } else if (tag == version::kOptionalUpdateAlertTag) {
        // On the optional update, button 1 opens the store page; any other button only closes the
        // alert.
        if (buttonIndex == 1)
            version::openStorePage();
    } else if (tag == version::kForcedUpdateAlertTag) {
        // On the forced update, button 0 ends the process through the hook when one is set,
        // otherwise it quits the main loop with status 0; button 1 opens the store page and leaves
        // the application running.
        if (buttonIndex == 0) {
            if (m_exitHook)
                m_exitHook(0);
            else
                QCoreApplication::exit(0);
        } else if (buttonIndex == 1) {
            version::openStorePage();
        }
    }
}
