#pragma once
// The experience-gold share page: the server's share web page for one
// experience-gold item. A navigation whose address contains "share/appshare"
// is not loaded: it opens the share panel and that address becomes the link
// of the WeChat friend, WeChat moments and QQ posts, with the server's share
// texts ("wx" entry for WeChat friends, the other entry for QQ and moments).

#include "app/shell/screen_inputs.h"
#include "platform/kit/view_controller.h"
#include "platform/ui/web_view.h"
#include "rewards/invite/invite_records.h"
#include "rewards/invite/share_panel.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class ExperienceShareViewController final : public kit::ViewController, public screens::ExperienceShareInput
{
    Q_OBJECT
    Q_INTERFACES(screens::ExperienceShareInput)
    Q_DISABLE_COPY_MOVE(ExperienceShareViewController)
    Q_PROPERTY(QString experienceID READ experienceID WRITE setExperienceID)
    Q_PROPERTY(QString userID READ userID WRITE setUserID)
public:
    explicit ExperienceShareViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    [[nodiscard]] QString experienceID() const { return m_experienceID; }
    void setExperienceID(const QString &id) override { m_experienceID = id; }
    [[nodiscard]] QString userID() const { return m_userID; }
    void setUserID(const QString &id) override { m_userID = id; }

    // The web view's navigation decision.
    bool webView_shouldStartLoadWithRequest(const QUrl &url);
    // Posts.
    void qqFriend();
    void wechatFriend();
    void weixinpengyouquan();

    [[nodiscard]] platform::WebView *webView() const { return m_webView; }
    [[nodiscard]] ShareBaseView *shareView() const { return m_shareView; }
    [[nodiscard]] QString shareUrl() const { return m_shareUrl; }
    [[nodiscard]] const ShareContentInformation &weChatShare() const { return m_weChatShare; }
    [[nodiscard]] const ShareContentInformation &qqShare() const { return m_qqShare; }

private:
    void openSharePanel();

    QString m_experienceID;
    QString m_userID;
    QPointer<platform::WebView> m_webView;
    QPointer<ShareBaseView> m_shareView;
    QString m_shareUrl;
    ShareContentInformation m_weChatShare;
    ShareContentInformation m_qqShare;
};
