#pragma once
// The social-share client's configuration (its own key, WeChat and QQ), its
// handling of URLs the application is opened with, and posting: the title and
// link of each target's next post are set first, then a post goes to one
// target with its text and picture (no location, no resource link). The
// result code of a post reaches the completion and nothing else.

#include "platform/services/service_call_log.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class QObject;

namespace platform {

// Where a post goes.
enum class ShareTarget { WechatSession, WechatTimeline, QQ };

// What a finished post reports (success, cancel, failure); nobody reads it.
using SharePostCompletion = std::function<void(int responseCode)>;

class ShareClient
{
    Q_DISABLE_COPY_MOVE(ShareClient)
public:
    ShareClient() = default;
    virtual ~ShareClient() = default;

    static ShareClient &instance();
    static void setInstance(ShareClient *client); // not owned; nullptr restores the default

    virtual void setAppKey(const QString &appKey) = 0;
    virtual void setWXAppId_appSecret_url(const QString &appId, const QString &appSecret, const QString &url) = 0;
    virtual void setQQWithAppId_appKey_url(const QString &appId, const QString &appKey, const QString &url) = 0;
    // Falls back to a web page when QQ is not installed.
    virtual void setSupportWebView(bool support) = 0;
    // True when the URL was the share client's (the answer of a share).
    virtual bool handleOpenURL(const QUrl &url) = 0;

    // The title and link the next post to a target carries. The timeline
    // post has no title of its own; its text stands in for one.
    virtual void setQQTitle(const QString &title) = 0;
    virtual void setWechatSessionTitle(const QString &title) = 0;
    virtual void setQQUrl(const QString &url) = 0;
    virtual void setWechatSessionUrl(const QString &url) = 0;
    virtual void setWechatTimelineUrl(const QString &url) = 0;
    // The WeChat message kind (0: a link with text and picture).
    virtual void setWechatMessageType(int type) = 0;
    // Starts a post over `presenter` (the screen it is presented on); a null
    // image posts without one.
    virtual void postSNSWithTarget_content_image_presentedController_completion(
        ShareTarget target, const QString &content, const QImage &image, QObject *presenter,
        SharePostCompletion completion) = 0;
};

class RecordingShareClient final : public ShareClient, public RecordingService
{
public:
    void setAppKey(const QString &appKey) override
    {
        m_appKey = appKey;
        record(QStringLiteral("share.setAppKey"));
    }
    void setWXAppId_appSecret_url(const QString &appId, const QString &appSecret, const QString &url) override
    {
        m_weChat = {appId, appSecret, url};
        record(QStringLiteral("share.setWeChat"));
    }
    void setQQWithAppId_appKey_url(const QString &appId, const QString &appKey, const QString &url) override
    {
        m_qq = {appId, appKey, url};
        record(QStringLiteral("share.setQQ"));
    }
    void setSupportWebView(bool support) override
    {
        m_webView = support;
        record(QStringLiteral("share.setSupportWebView:%1").arg(support ? 1 : 0));
    }
    bool handleOpenURL(const QUrl &url) override
    {
        m_openedUrls.append(url);
        record(QStringLiteral("share.handleOpenURL"));
        return m_handles;
    }

    struct Account
    {
        QString id;
        QString secret;
        QString url;
    };
    [[nodiscard]] QString appKey() const { return m_appKey; }
    [[nodiscard]] Account weChat() const { return m_weChat; }
    [[nodiscard]] Account qq() const { return m_qq; }
    [[nodiscard]] bool supportWebView() const { return m_webView; }
    [[nodiscard]] const QList<QUrl> &openedUrls() const { return m_openedUrls; }
    void setHandlesUrls(bool handles) { m_handles = handles; }

    void setQQTitle(const QString &title) override { m_qqTitle = title; }
    void setWechatSessionTitle(const QString &title) override { m_sessionTitle = title; }
    void setQQUrl(const QString &url) override { m_qqUrl = url; }
    void setWechatSessionUrl(const QString &url) override { m_sessionUrl = url; }
    void setWechatTimelineUrl(const QString &url) override { m_timelineUrl = url; }
    void setWechatMessageType(int type) override { m_messageType = type; }

    // One post as it went out: the target's title and link at that moment.
    struct Post
    {
        ShareTarget target = ShareTarget::WechatSession;
        QString title; // empty for the timeline
        QString url;
        QString content;
        QImage image;
        int wechatMessageType = -1; // -1: never set
        QObject *presenter = nullptr;
    };
    void postSNSWithTarget_content_image_presentedController_completion(
        ShareTarget target, const QString &content, const QImage &image, QObject *presenter,
        SharePostCompletion completion) override
    {
        Post post{target, {}, {}, content, image, m_messageType, presenter};
        switch (target) {
        case ShareTarget::WechatSession:
            post.title = m_sessionTitle;
            post.url = m_sessionUrl;
            break;
        case ShareTarget::WechatTimeline:
            post.url = m_timelineUrl;
            break;
        case ShareTarget::QQ:
            post.title = m_qqTitle;
            post.url = m_qqUrl;
            break;
        }
        m_posts.append(post);
        record(QStringLiteral("share.post"));
        if (completion)
            completion(0);
    }
    [[nodiscard]] const QList<Post> &posts() const { return m_posts; }

private:
    QString m_appKey;
    Account m_weChat;
    Account m_qq;
    bool m_webView = false;
    QList<QUrl> m_openedUrls;
    bool m_handles = false;
    QString m_qqTitle;
    QString m_sessionTitle;
    QString m_qqUrl;
    QString m_sessionUrl;
    QString m_timelineUrl;
    int m_messageType = -1;
    QList<Post> m_posts;
};

} // namespace platform
