#pragma once
// The social-share client's configuration (its own key, WeChat and QQ) and
// its handling of URLs the application is opened with. Posting shares comes
// with the rewards area.

#include "platform/services/service_call_log.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace platform {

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

private:
    QString m_appKey;
    Account m_weChat;
    Account m_qq;
    bool m_webView = false;
    QList<QUrl> m_openedUrls;
    bool m_handles = false;
};

} // namespace platform
