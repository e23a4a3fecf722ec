/*
 * Shows the server's share web page for one experience-gold item and turns its share navigation
 * into posts. viewDidLoad loads the page built from the base URL and the two ids. viewWillAppear
 * clears both share texts and fetches them again. When the page navigates to a share address, the
 * navigation decider stores that address and opens the share panel. The panel's target action
 * calls one of the three post methods, and each post uses the stored address as its link.
 */
#include "rewards/invite/experience_share_view_controller.h"

#include "app/views/table_view_controller.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/window.h"
#include "platform/ui/web_view.h"
#include "rewards/invite/invite_rules.h"
#include "rewards/invite/share_panel.h"
#include "server/api_base_url.h"
#include "server/vlk_safe_center_request.h"

#include <QJsonArray>
#include <QVBoxLayout>

using namespace rewards::invite;

ExperienceShareViewController::ExperienceShareViewController(QObject *parent) : kit::ViewController(parent) {}

void ExperienceShareViewController::viewDidLoad()
{
    setTitle(QStringLiteral("分享体验金"));
    setExtendsUnderTopBar(false);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_webView = platform::WebView::create(view());
    m_webView->setObjectName(QStringLiteral("webView"));
    layout->addWidget(m_webView);
    // The decider is asked before a navigation; returning false stops that load, so a share
    // address never replaces the page on show.
    m_webView->setNavigationDecider(
        [this](const QUrl &url, platform::WebView::NavigationType) { return webView_shouldStartLoadWithRequest(url); });
    // An id that would lead elsewhere opens no page.
    if (const QUrl page = experienceSharePage(ApiBaseUrl(), m_experienceID, m_userID); !page.isEmpty())
        m_webView->loadRequest(page);
}

void ExperienceShareViewController::viewWillAppear(bool)
{
    // Both texts are cleared before the request, so a failed reply leaves empty texts rather than
    // those of an earlier appearance.
    m_weChatShare = ShareContentInformation();
    m_qqShare = ShareContentInformation();
    QPointer<ExperienceShareViewController> self(this);
    VLKSafeCenterRequest().getShareContent_complete(
        {{QStringLiteral("type"), QStringLiteral("ios")}}, [self](bool ok, const QJsonValue &content) {
            // The controller may be gone by the time the reply arrives; the guard then drops it.
            if (!self || !ok)
                return;
            for (const QJsonValue &element : content.toArray()) {
                const QJsonObject entry = element.toObject();
                const ShareContentInformation info = ShareContentInformation::newsWithDictionary(entry);
                // Every entry whose type is not "wx" lands in the QQ slot, so with several such
                // entries the last one wins. The type is compared as a JSON value, so a number
                // never equals "wx".
                if (info.type == QJsonValue(QStringLiteral("wx")))
                    self->m_weChatShare = info;
                else
                    self->m_qqShare = info;
            }
        });
}

bool ExperienceShareViewController::webView_shouldStartLoadWithRequest(const QUrl &url)
{
    if (!isShareRequest(url))
        return true;
    // Kept fully encoded so the posted link keeps the page's percent-escapes.
    m_shareUrl = url.toString(QUrl::FullyEncoded);
    openSharePanel();
    return false;
}

void ExperienceShareViewController::openSharePanel()
{
    auto *panel = new ShareBaseView(kit::Application::shared().screenSize());
    panel->setTargetAction([this](platform::ShareTarget target) {
        switch (target) {
        case platform::ShareTarget::WechatSession:
            wechatFriend();
            break;
        case platform::ShareTarget::WechatTimeline:
            weixinpengyouquan();
            break;
        case platform::ShareTarget::QQ:
            qqFriend();
            break;
        }
    });
    // Qt deletes a widget with its parent. A panel that showOn left without a parent is deleted
    // here instead, and m_shareView only watches a panel the window owns.
    panel->showOn(window());
    if (!panel->parent()) {
        delete panel;
        return;
    }
    m_shareView = panel;
}

void ExperienceShareViewController::qqFriend()
{
    // The QQ post takes the non-"wx" entry's title and image, with a two-space text.
    sendPost({platform::ShareTarget::QQ, platform::textValue(m_qqShare.title), m_shareUrl, QStringLiteral("  "), false,
              platform::textValue(m_qqShare.imgurl)},
             this);
}

void ExperienceShareViewController::wechatFriend()
{
    sendPost({platform::ShareTarget::WechatSession, platform::textValue(m_weChatShare.title), m_shareUrl,
              platform::textValue(m_weChatShare.content), false, platform::textValue(m_weChatShare.imgurl)},
             this);
}

void ExperienceShareViewController::weixinpengyouquan()
{
    // The moments post has no title, uses the non-"wx" entry's title as its text, and is the only
    // post that passes true.
    sendPost({platform::ShareTarget::WechatTimeline, {}, m_shareUrl, platform::textValue(m_qqShare.title), true,
              platform::textValue(m_qqShare.imgurl)},
             this);
}
