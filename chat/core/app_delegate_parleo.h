#pragma once
// The launch's chat set-up (the application delegate's Parleo category):
// registers for remote notifications, starts the messaging client with the
// application key, makes itself one of the client's chat delegates, hands
// the client the launch and every later application event, and signs the
// visitor in once the first frame is painted (the connection waits for it).
// It reports no failure to its caller.

#include "platform/core/notification_center.h"
#include "platform/services/chat_setup.h"
#include "platform/services/im/im_client.h"

#include <QObject>
#include <QVariantMap>

class AppDelegateParleo final : public QObject, public platform::ChatSetup, public platform::ImChatDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegateParleo)
public:
    AppDelegateParleo() = default;
    ~AppDelegateParleo() override;

    void parleoApplication_didFinishLaunchingWithOptions(const QVariantMap &launchOptions) override;

    void registerRemoteNotification();
    void registerParleoNotification();
    void unRegisterParleoNotification();
    // Observes the nine application events, forwarding each to the client.
    void setupNotifiers();

    // The nine observers: each hands its event to the client's handler of
    // the same event, and nothing else.
    void appDidEnterBackgroundNotif(const platform::Notification &notification);
    void appWillEnterForeground(const platform::Notification &notification);
    void appDidFinishLaunching(const platform::Notification &notification);
    void appDidBecomeActiveNotif(const platform::Notification &notification);
    void appWillResignActiveNotif(const platform::Notification &notification);
    void appDidReceiveMemoryWarning(const platform::Notification &notification);
    void appWillTerminateNotif(const platform::Notification &notification);
    void appProtectedDataWillBecomeUnavailableNotif(const platform::Notification &notification);
    void appProtectedDataDidBecomeAvailableNotif(const platform::Notification &notification);
};
