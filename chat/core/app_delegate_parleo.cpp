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
constexpr int kAllNotificationTypes =
    platform::kNotificationTypeBadge | platform::kNotificationTypeSound | platform::kNotificationTypeAlert;
}

AppDelegateParleo::~AppDelegateParleo()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    unRegisterParleoNotification();
}

void AppDelegateParleo::parleoApplication_didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    registerRemoteNotification();
    platform::ImClient &client = platform::ImClient::shared();
    const QString appkey = EMIMHelper::defaultHelper()->appkey();
    // Without a key the client stays unregistered; the sign-in below says so
    // once in the log.
    if (!appkey.isEmpty())
        client.registerSDKWithAppKey(appkey);
    client.setIsAutoFetchBuddyList(false);
    registerParleoNotification();
    client.application_didFinishLaunchingWithOptions(launchOptions);
    setupNotifiers();
    // Registering and signing in open the messaging connection: that waits
    // for the first painted frame, so the launch shows its screen first.
    platform::FirstFrame::whenPainted(this, [] { EMIMHelper::defaultHelper()->loginParleoSDK(); });
}

void AppDelegateParleo::registerRemoteNotification()
{
    kit::Application::shared().setApplicationIconBadgeNumber(0);
    platform::PushClient &push = platform::PushClient::instance();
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
    unRegisterParleoNotification();
    platform::ImClient::shared().addDelegate(this);
}

void AppDelegateParleo::unRegisterParleoNotification()
{
    platform::ImClient::shared().removeDelegate(this);
}

void AppDelegateParleo::setupNotifiers()
{
    using Forward = void (platform::ImClient::*)();
    const std::pair<const char *, Forward> events[] = {
        {kit::kDidEnterBackgroundNotification, &platform::ImClient::applicationDidEnterBackground},
        {kit::kWillEnterForegroundNotification, &platform::ImClient::applicationWillEnterForeground},
        {kit::kDidFinishLaunchingNotification, &platform::ImClient::applicationDidFinishLaunching},
        {kit::kDidBecomeActiveNotification, &platform::ImClient::applicationDidBecomeActive},
        {kit::kWillResignActiveNotification, &platform::ImClient::applicationWillResignActive},
        {kit::kDidReceiveMemoryWarningNotification, &platform::ImClient::applicationDidReceiveMemoryWarning},
        {kit::kWillTerminateNotification, &platform::ImClient::applicationWillTerminate},
        {kit::kProtectedDataWillBecomeUnavailable, &platform::ImClient::applicationProtectedDataWillBecomeUnavailable},
        {kit::kProtectedDataDidBecomeAvailable, &platform::ImClient::applicationProtectedDataDidBecomeAvailable},
    };
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // Observed once however often the set-up runs.
    center.removeObserver(this);
    for (const auto &[name, forward] : events) {
        center.addObserver(this, QString::fromLatin1(name), [forward](const platform::Notification &) {
            (platform::ImClient::shared().*forward)();
        });
    }
}
