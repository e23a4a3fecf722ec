/*
 * Turns a push payload into navigation. route parses the type and selects the product-list tab or
 * the home tab, then pushes an activity page or the news list. For product and news routes it
 * instead registers an observer and sends the look-up whose reply opens the page. A pending wait
 * is an id plus an observer handle, and stopWaiting clears both on replacement, on the matching
 * reply, when the newest look-up ends, and in the destructor.
 */
#include "app/push/push_router.h"

#include "app/news/vlk_information_details_view_controller.h"
#include "app/news/vlk_information_table_view_controller.h"
#include "app/push/push_scenes.h"
#include "app/shell/screen_inputs.h"
#include "app/views/views_names.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/window.h"
#include "server/notification_names.h"
#include "server/reply_stores.h"
#include "server/vlk_url_request.h"

namespace push {

std::optional<PushRouteType> routeTypeFromText(const QString &type)
{
    // The list index equals the enum value, so "2" maps to Product, while " 2", "02" or "2.0" are
    // not found and give nullopt.
    static const QStringList kTypes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4")};
    const qsizetype index = kTypes.indexOf(type);
    if (index < 0)
        return std::nullopt;
    return PushRouteType(int(index));
}

} // namespace push

namespace {

// A payload value as text; absent or null gives nullopt (payload values are
// texts, but a number is read as the text it prints as).
std::optional<QString> payloadText(const QVariantMap &payload, const char *key)
{
    const auto it = payload.constFind(QString::fromLatin1(key));
    if (it == payload.constEnd() || !it->isValid() || it->isNull())
        return std::nullopt;
    return platform::describe(*it);
}

// "aps"."alert" as text: a text as it is, the "body" of a dictionary alert,
// else nothing.
QString alertMessage(const QVariantMap &payload)
{
    const QVariant alert = payload.value(QString::fromLatin1(push::kApsKey)).toMap().value(QString::fromLatin1(push::kAlertKey));
    // A payload without "aps" yields an invalid variant, which falls through to the empty message.
    if (alert.typeId() == QMetaType::QString)
        return alert.toString();
    if (alert.typeId() == QMetaType::QVariantMap)
        return alert.toMap().value(QStringLiteral("body")).toString();
    return {};
}

} // namespace

PushRouter::PushRouter(QObject *parent) : QObject(parent) {}

PushRouter::~PushRouter()
{
    stopWaitingForProduct();
    stopWaitingForNews();
}

void PushRouter::setWindow(kit::Window *window)
{
    m_window = window;
}

void PushRouter::application_didReceiveRemoteNotification(const QVariantMap &payload, kit::ApplicationState state)
{
    // The payload is stored before the alert shows. If a second push arrives while the first alert
    // is open, confirming routes the second payload.
    m_pushMessage = payload;
    if (state == kit::ApplicationState::Inactive) {
        route(m_pushMessage, false);
        return;
    }
    // The application delegate answers the alert when it is set, otherwise this router does.
    // Cancel is button 0 and confirm is button 1.
    kit::AlertView alert(QString::fromUtf8(push::kPushAlertTitle), alertMessage(payload),
                         m_alertDelegate ? m_alertDelegate : this, QString::fromUtf8(views::kCancelButton),
                         {QString::fromUtf8(push::kPushAlertConfirm)});
    alert.setTag(push::kPushAlertTag);
    alert.show();
}

void PushRouter::alertButtonClicked(int buttonIndex)
{
    if (buttonIndex == 1)
        route(m_pushMessage, true);
}

void PushRouter::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // Alerts with other tags are ignored, so one delegate can serve several alerts.
    if (alertView.tag() == push::kPushAlertTag)
        alertButtonClicked(buttonIndex);
}

void PushRouter::routeMessage(const QVariantMap &payload)
{
    route(payload, false);
}

void PushRouter::route(const QVariantMap &payload, bool fromAlert)
{
    const std::optional<QString> typeText = payloadText(payload, push::kTypeKey);
    const std::optional<PushRouteType> type = typeText ? push::routeTypeFromText(*typeText) : std::nullopt;
    // A missing, null or unknown type ends here before any tab changes.
    if (!type)
        return;
    kit::TabBarController *tabs = tabBarController();
    if (!tabs) {
        VLK_DLOG(QStringLiteral("push: no root tab bar controller"));
        return;
    }
    if (*type == PushRouteType::ProductList) {
        // Tab 1 is the product list; this route pushes nothing.
        tabs->setSelectedIndex(1);
        return;
    }
    // All other routes select tab 0 first, so whatever is pushed lands on the home stack.
    tabs->setSelectedIndex(0);
    switch (*type) {
    case PushRouteType::Activity: {
        const std::optional<QString> url = payloadText(payload, push::kUrlKey);
        const std::optional<QString> title = payloadText(payload, push::kTitleKey);
        // Both url and title must be present; an empty text still counts as present.
        if (url && title) {
            kit::ViewController *page = push::makeActivityPage(*url, *title);
            page->setHidesBottomBarWhenPushed(true);
            pushOntoHome(page);
        }
        break;
    }
    case PushRouteType::Product:
        if (const std::optional<QString> pid = payloadText(payload, push::kPidKey))
            waitForProduct(*pid);
        break;
    case PushRouteType::NewsArticle:
        if (const std::optional<QString> newsId = payloadText(payload, push::kNewsIdKey)) {
            // An empty id is skipped only on the alert path. A push that opened the application
            // still waits for the empty id.
            if (!(fromAlert && newsId->isEmpty()))
                waitForNews(*newsId);
        }
        break;
    case PushRouteType::NewsList:
        pushOntoHome(new VLKInformationTableViewController);
        break;
    // This case cannot be reached after the early return above; it is listed so that the switch
    // covers every enum value.
    case PushRouteType::ProductList:
        break;
    }
}

kit::TabBarController *PushRouter::tabBarController() const
{
    return m_window ? qobject_cast<kit::TabBarController *>(m_window->rootViewController()) : nullptr;
}

kit::NavigationController *PushRouter::homeNavigationController() const
{
    kit::TabBarController *tabs = tabBarController();
    // value(0) gives null when the tab bar holds no controllers, and the cast gives null when tab
    // 0 is not a navigation controller.
    return tabs ? qobject_cast<kit::NavigationController *>(tabs->viewControllers().value(0)) : nullptr;
}

void PushRouter::pushOntoHome(kit::ViewController *controller)
{
    if (kit::NavigationController *home = homeNavigationController())
        home->pushViewController_animated(controller, true);
    else
        delete controller;
}

void PushRouter::waitForProduct(const QString &pid)
{
    // Any earlier product wait is dropped first, so at most one product observer exists at a time.
    stopWaitingForProduct();
    m_pendingProductId = pid;
    m_productObserver = platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kProductLookNotification), [this](const platform::Notification &) {
            pushToInvestProductVC();
        });
    // Its reply has been handled (a page pushed when it carried the product)
    // or it failed: either way the wait is over.
    const platform::LatestRequest::Ticket ticket = m_productLook.next();
    // The QPointer makes a callback that runs after the router is destroyed do nothing.
    QPointer<PushRouter> self(this);
    const auto ended = [self, ticket] {
        if (self && self->m_productLook.isCurrent(ticket))
            self->stopWaitingForProduct();
    };
    VLKUrlRequest::sharedManager()->productLook(pid, ended, ended);
}

void PushRouter::waitForNews(const QString &newsId)
{
    stopWaitingForNews();
    m_pendingNewsId = newsId;
    m_newsObserver = platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kNewsDetailNotification), [this](const platform::Notification &) {
            pushToZiXunVC();
        });
    // As for a product: its own reply handled, or its failure, ends the
    // wait, so that a later look-up of the article elsewhere (the news
    // list) pushes nothing here; an older route's request ends nothing.
    const platform::LatestRequest::Ticket ticket = m_newsLook.next();
    QPointer<PushRouter> self(this);
    const auto ended = [self, ticket] {
        if (self && self->m_newsLook.isCurrent(ticket))
            self->stopWaitingForNews();
    };
    VLKUrlRequest::sharedManager()->getInfromation(newsId, ended, ended);
}

void PushRouter::stopWaitingForProduct()
{
    // Handle 0 means that no observer is registered.
    if (m_productObserver != 0)
        platform::NotificationCenter::defaultCenter().removeObserver(m_productObserver);
    m_productObserver = 0;
    m_pendingProductId.reset();
}

void PushRouter::stopWaitingForNews()
{
    if (m_newsObserver != 0)
        platform::NotificationCenter::defaultCenter().removeObserver(m_newsObserver);
    m_newsObserver = 0;
    m_pendingNewsId.reset();
}

void PushRouter::pushToInvestProductVC()
{
    const ProductLookInformation *store = ProductLookInformation::sharedManager();
    // Another screen's lookup of another product must not open a page here.
    if (!m_pendingProductId || platform::describe(store->pid()) != *m_pendingProductId)
        return;
    // The wait ends before the page is made, so a repeated notification for the same product opens
    // no second page.
    stopWaitingForProduct();
    kit::ViewController *page = push::makeProductPage();
    // When no page can be made, nothing is pushed and the wait has already ended.
    if (!page)
        return;
    // The setters run only when the page implements ProductPageInput; any other page is pushed
    // without the product's details.
    if (auto *input = qobject_cast<screens::ProductPageInput *>(page)) {
        input->setProductName(platform::textValue(store->product_name()));
        input->setProductID(platform::describe(store->pid()));
        input->setFull_status(platform::describe(store->full_status()));
        input->setProductRate(platform::describe(store->rate()));
        // The page reads the rest of the product's details from the store itself.
        input->setInfo(store);
    }
    pushOntoHome(page);
}

void PushRouter::pushToZiXunVC()
{
    const getNewsDetailInformation *store = getNewsDetailInformation::sharedManager();
    if (!m_pendingNewsId || platform::describe(store->newsId()) != *m_pendingNewsId)
        return;
    // The id is copied first because stopWaitingForNews resets the optional that holds it.
    const QString newsId = *m_pendingNewsId;
    stopWaitingForNews();
    pushOntoHome(new VLKInformationDetailsViewController(newsId));
}
