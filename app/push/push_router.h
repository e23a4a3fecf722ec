#pragma once
// Routing of remote notifications. The application delegate hands every
// payload over with the application state: a push that opened the
// application (inactive) is routed at once; one that arrives while the
// application runs (active or in the background) is first shown in the alert
// "推送通知" (tag 1990), whose delegate is the application delegate, and the
// delegate passes the answer back through alertButtonClicked().
//
// A route selects a tab of the window's root tab bar controller and, for most
// targets, pushes a screen onto the home tab's stack. Product and news routes
// wait for the detail reply; at most one of each waits at a time (a new one
// replaces the old), and a reply for another id pushes nothing. A product
// or news route waits no longer than its own look-up: when that fails, or its
// reply does not carry the product or article (status 0, another id), nothing
// is pushed and a later look-up of it elsewhere opens no page here.

#include "platform/core/latest_request.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace kit {
class TabBarController;
class NavigationController;
class ViewController;
class Window;
} // namespace kit

// The payload's "type", compared as exact text ("0" to "4").
enum class PushRouteType : int { Activity = 0, ProductList = 1, Product = 2, NewsArticle = 3, NewsList = 4 };

namespace push {

inline constexpr int kPushAlertTag = 1990;
inline constexpr char kPushAlertTitle[] = "推送通知";
inline constexpr char kPushAlertConfirm[] = "确认";

// Payload keys.
inline constexpr char kApsKey[] = "aps";
inline constexpr char kAlertKey[] = "alert";
inline constexpr char kTypeKey[] = "type";
inline constexpr char kUrlKey[] = "url";
inline constexpr char kTitleKey[] = "title";
inline constexpr char kPidKey[] = "pid";
inline constexpr char kNewsIdKey[] = "newsid";

// Storyboard identifier of the product page.
inline constexpr char kProductScene[] = "touzixiangqing";

// The route type of a payload's "type" text; nullopt for anything else.
[[nodiscard]] std::optional<PushRouteType> routeTypeFromText(const QString &type);

} // namespace push

class PushRouter final : public QObject, public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PushRouter)
public:
    explicit PushRouter(QObject *parent = nullptr);
    ~PushRouter() override;

    // The window whose root tab bar controller the routes go into (not owned).
    void setWindow(kit::Window *window);
    // The delegate of the push alert (the application delegate); while none
    // is set the router answers its own alerts.
    void setAlertDelegate(kit::AlertViewDelegate *delegate) { m_alertDelegate = delegate; }

    // Every remote notification: keeps the payload as PushMessage, then
    // routes it (inactive) or shows the alert (active, background).
    void application_didReceiveRemoteNotification(const QVariantMap &payload, kit::ApplicationState state);

    // The answer of the alert with tag 1990: index 1 ("确认") routes the
    // payload current now; index 0 ("取消") does nothing.
    void alertButtonClicked(int buttonIndex);
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

    // Routes a payload at once, without alert and without keeping it (a push
    // that opened the application, and the older callback).
    void routeMessage(const QVariantMap &payload);

    [[nodiscard]] const QVariantMap &PushMessage() const { return m_pushMessage; }
    // The ids the pending product and news routes wait for (tests, logs).
    [[nodiscard]] std::optional<QString> pendingProductId() const { return m_pendingProductId; }
    [[nodiscard]] std::optional<QString> pendingNewsId() const { return m_pendingNewsId; }

    // Observers of the detail replies (public for the notification centre).
    void pushToInvestProductVC();
    void pushToZiXunVC();

private:
    // `fromAlert`: a type "3" payload with an empty "newsid" stops after the
    // tab change on the alert path only.
    void route(const QVariantMap &payload, bool fromAlert);
    [[nodiscard]] kit::TabBarController *tabBarController() const;
    [[nodiscard]] kit::NavigationController *homeNavigationController() const;
    void pushOntoHome(kit::ViewController *controller);
    void waitForProduct(const QString &pid);
    void waitForNews(const QString &newsId);
    void stopWaitingForProduct();
    void stopWaitingForNews();

    QPointer<kit::Window> m_window;
    kit::AlertViewDelegate *m_alertDelegate = nullptr;
    QVariantMap m_pushMessage;
    std::optional<QString> m_pendingProductId;
    // The product route's own look-up: only the newest one ends the wait.
    platform::LatestRequest m_productLook;
    std::optional<QString> m_pendingNewsId;
    // The news route's own look-up: only the newest one ends the wait.
    platform::LatestRequest m_newsLook;
    quint64 m_productObserver = 0;
    quint64 m_newsObserver = 0;
};
