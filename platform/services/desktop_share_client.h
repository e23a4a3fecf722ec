#pragma once
// The desktop's share client: a desktop has no WeChat or QQ to hand a post
// to, so a post puts its link (or, without one, its text) on the pasteboard,
// tells the user so through the notice callback ("链接已复制") and reports
// success. Nothing leaves the machine: the keys it is configured with are
// not kept, and no URL is the share client's to handle.

#include "platform/services/share_client.h"

#include <functional>

namespace platform {

class DesktopShareClient final : public ShareClient
{
public:
    static inline constexpr char kCopiedNotice[] = "链接已复制";
    // What a post that reached the pasteboard reports.
    static constexpr int kSuccess = 0;

    // `notice` shows a short text to the user (a toast).
    explicit DesktopShareClient(std::function<void(const QString &)> notice = {});

    void setAppKey(const QString &) override {}
    void setWXAppId_appSecret_url(const QString &, const QString &, const QString &) override {}
    void setQQWithAppId_appKey_url(const QString &, const QString &, const QString &) override {}
    void setSupportWebView(bool) override {}
    bool handleOpenURL(const QUrl &) override { return false; }

    void setQQTitle(const QString &) override {}
    void setWechatSessionTitle(const QString &) override {}
    void setQQUrl(const QString &url) override { m_qqUrl = url; }
    void setWechatSessionUrl(const QString &url) override { m_sessionUrl = url; }
    void setWechatTimelineUrl(const QString &url) override { m_timelineUrl = url; }
    void setWechatMessageType(int) override {}
    void postSNSWithTarget_content_image_presentedController_completion(
        ShareTarget target, const QString &content, const QImage &image, QObject *presenter,
        SharePostCompletion completion) override;

private:
    std::function<void(const QString &)> m_notice;
    QString m_qqUrl;
    QString m_sessionUrl;
    QString m_timelineUrl;
};

} // namespace platform
