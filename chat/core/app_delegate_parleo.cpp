/*
 * Sets up the chat when the application launches. It asks for remote notifications, registers the
 * messaging client with the application key and adds this object as one of the client's delegates.
 * It then hands the client the launch options and observes nine application events, each forwarded
 * to the client's handler of the same name. Signing in is put off until the first painted frame.
 * The destructor undoes both the observers and the delegate registration, because the observer
 * callbacks and the delegate entry both point back at this object.
 */
#include "chat/core/app_delegate_parleo.h"

#include "chat/core/em_im_helper.h"
#include "platform/core/first_frame.h"
#include "platform/core/format.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/services/device_info.h"
#include "platform/services/push_client.h"

#include <functional>
#include <utility>

namespace {
// The badge, sound and alert flags combined; both registration paths in registerRemoteNotification
// ask for this same set.
constexpr int kAllNotificationTypes =
    platform::kNotificationTypeBadge | platform::kNotificationTypeSound | platform::kNotificationTypeAlert;
}

AppDelegateParleo::~AppDelegateParleo()
{
    // Removes the observers that setupNotifiers added, whose callbacks capture `this`, before the
    // client delegate is removed as well.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    unRegisterParleoNotification();
}

void AppDelegateParleo::parleoApplication_didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    // The badge reset and push registration come before the messaging client is touched at all.
    registerRemoteNotification();
    platform::ImClient &client = platform::ImClient::shared();
    // The first call makes the shared helper, which reads the key from the settings store or,
    // failing that, from the service keys.
    const QString appkey = EMIMHelper::defaultHelper()->appkey();
    // Without a key the client stays unregistered; the sign-in below says so
    // once in the log.
    if (!appkey.isEmpty())
        client.registerSDKWithAppKey(appkey);
    // The client is told not to fetch the buddy list on its own.
    client.setIsAutoFetchBuddyList(false);
    // Removes this object first, then adds it, so running the launch again does not register the
    // delegate twice.
    registerParleoNotification();
    // The raw launch options go to the client unchanged, after the delegate is in place.
    client.application_didFinishLaunchingWithOptions(launchOptions);
    // From here on, each later application event, including a posted did-finish-launching
    // notification, also reaches the client through the observers.
    setupNotifiers();
    // Registering and signing in open the messaging connection: that waits
    // for the first painted frame, so the launch shows its screen first.
    platform::FirstFrame::whenPainted(this, [] { EMIMHelper::defaultHelper()->loginParleoSDK(); });
}

void AppDelegateParleo::registerRemoteNotification()
{
    // The icon badge is cleared every time registration runs.
    kit::Application::shared().setApplicationIconBadgeNumber(0);
    platform::PushClient &push = platform::PushClient::instance();
    // The system version is text parsed to a number: "8.1" gives 8.1 and takes the settings path,
    // while "7.1" gives 7.1 and takes the older single call with the type flags.
    if (platform::doubleValueOfText(platform::systemVersion()) >= 8.0) {
        platform::NotificationSettings settings;
        settings.types = kAllNotificationTypes;
        push.registerUserNotificationSettings(settings);
        push.registerForRemoteNotifications();
    } else {
        push.registerForRemoteNotificationTypes(kAllNotificationTypes);
    }
}

void AppDelegateParleo::registerParleoNotification()
{
    // Remove-then-add keeps at most one entry for this object, however often it is called.
    unRegisterParleoNotification();
    platform::ImClient::shared().addDelegate(this);
}

void AppDelegateParleo::unRegisterParleoNotification()
{
    platform::ImClient::shared().removeDelegate(this);
}

void AppDelegateParleo::setupNotifiers()
{
    using Handler = void (AppDelegateParleo::*)(const platform::Notification &);
    // Each event name is paired with the member handler it triggers; a new event needs both a row
    // here and a handler method.
    const std::pair<const char *, Handler> events[] = {
        {kit::kDidEnterBackgroundNotification, &AppDelegateParleo::appDidEnterBackgroundNotif},
        {kit::kWillEnterForegroundNotification, &AppDelegateParleo::appWillEnterForeground},
        {kit::kDidFinishLaunchingNotification, &AppDelegateParleo::appDidFinishLaunching},
        {kit::kDidBecomeActiveNotification, &AppDelegateParleo::appDidBecomeActiveNotif},
        {kit::kWillResignActiveNotification, &AppDelegateParleo::appWillResignActiveNotif},
        {kit::kDidReceiveMemoryWarningNotification, &AppDelegateParleo::appDidReceiveMemoryWarning},
        {kit::kWillTerminateNotification, &AppDelegateParleo::appWillTerminateNotif},
        {kit::kProtectedDataWillBecomeUnavailable, &AppDelegateParleo::appProtectedDataWillBecomeUnavailableNotif},
        {kit::kProtectedDataDidBecomeAvailable, &AppDelegateParleo::appProtectedDataDidBecomeAvailableNotif},
    };
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // Observed once however often the set-up runs.
    center.removeObserver(this);
    for (const auto &[name, handler] : events) {
        // Names are Latin-1 C strings. Each callback captures this object and the member pointer
        // and calls it through `->*`, so the table alone decides the routing.
        center.addObserver(this, QString::fromLatin1(name), [this, handler](const platform::Notification &notification) {
            (this->*handler)(notification);
        });
    }
}

void AppDelegateParleo::appDidEnterBackgroundNotif(const platform::Notification &)
{
    platform::ImClient::shared().applicationDidEnterBackground();
}

void AppDelegateParleo::appWillEnterForeground(const platform::Notification &)
{
    platform::ImClient::shared().applicationWillEnterForeground();
}

void AppDelegateParleo::appDidFinishLaunching(const platform::Notification &)
{
    platform::ImClient::shared().applicationDidFinishLaunching();
}

void AppDelegateParleo::appDidBecomeActiveNotif(const platform::Notification &)
{
    platform::ImClient::shared().applicationDidBecomeActive();
}

void AppDelegateParleo::appWillResignActiveNotif(const platform::Notification &)
{
    platform::ImClient::shared().applicationWillResignActive();
}

void AppDelegateParleo::appDidReceiveMemoryWarning(const platform::Notification &)
{
    platform::ImClient::shared().applicationDidReceiveMemoryWarning();
}

void AppDelegateParleo::appWillTerminateNotif(const platform::Notification &)
{
    platform::ImClient::shared().applicationWillTerminate();
}

// Like the other eight handlers, this ignores the notification's contents; only the name matched
// in setupNotifiers chooses it.
void AppDelegateParleo::appProtectedDataWillBecomeUnavailableNotif(const platform::Notification &)
{
    platform::ImClient::shared().applicationProtectedDataWillBecomeUnavailable();
}

void AppDelegateParleo::appProtectedDataDidBecomeAvailableNotif(const platform::Notification &)
{
    platform::ImClient::shared().applicationProtectedDataDidBecomeAvailable();
}
