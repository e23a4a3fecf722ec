/*
 * The activity web screen loads m_strUrl under the title m_remark and sends its links to
 * web::decideWebNavigation, which runs activity-page actions with the WeChat name and this screen
 * as alert delegate. On each viewDidLoad() it asks the server for that name. Alert button taps go
 * to answerWeChatAlert() with the page's tag.
 */
#include "app/web/vlk_hot_activity_view_controller.h"

#include "app/views/table_view_controller.h"
#include "app/web/web_action.h"
#include "app/web/web_names.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/ui/web_view.h"
#include "server/vlk_safe_center_request.h"

#include <QJsonObject>
#include <QWidget>

VLKHotActivityViewController::VLKHotActivityViewController(QObject *parent)
    : kit::ViewController(parent)
{
}

VLKHotActivityViewController::~VLKHotActivityViewController() = default;

void VLKHotActivityViewController::viewDidLoad()
{
    views::setBackTitle(this);
    setTitle(m_remark);

    const QSize screen = kit::Application::shared().screenSize();
    m_webView = platform::WebView::create(view());
    // Full width, and 66 points less than the screen height.
    m_webView->setGeometry(0, 0, screen.width(), screen.height() - 66);
    m_webView->setNavigationDecider([this](const QUrl &url, platform::WebView::NavigationType) {
        return web::decideWebNavigation(url, this, [this](int code) {
            // The name is read when an action runs, so an action before the reply gets the name as
            // it stands then, empty by default.
            web::performWebAction(web::WebActionHost::ActivityPage, code, this, m_weichatNumber, this);
        });
    });
    m_webView->show();
    m_webView->loadRequest(QUrl(m_strUrl));

    // The reply may come after the page has gone.
    QPointer<VLKHotActivityViewController> self(this);
    // The success flag is ignored; only the reply's "weixin" field matters.
    VLKSafeCenterRequest().getQQWechatNum([self](bool, const QJsonValue &reply) {
        if (!self)
            return;
        // A reply without a usable name leaves the page without one, so code
        // 7 copies nothing rather than a placeholder text.
        const QJsonValue name = reply.toObject().value(QStringLiteral("weixin"));
        // Only non-empty text replaces the name; otherwise a name set earlier through
        // setWeichatNumber() stays.
        if (platform::isNonEmptyText(name))
            self->m_weichatNumber = platform::describe(name);
    });
}

void VLKHotActivityViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    web::answerWeChatAlert(alertView, buttonIndex, web::kActivityPageWeChatAlertTag);
}
