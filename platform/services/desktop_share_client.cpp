/*
 * A post copies the target's configured link, or the text when that target has no link, to the
 * pasteboard. It then shows the notice when a callback was given and reports kSuccess.
 */
#include "platform/services/desktop_share_client.h"

#include "platform/services/pasteboard.h"

namespace platform {

DesktopShareClient::DesktopShareClient(std::function<void(const QString &)> notice) : m_notice(std::move(notice)) {}

void DesktopShareClient::postSNSWithTarget_content_image_presentedController_completion(
    ShareTarget target, const QString &content, const QImage &, QObject *, SharePostCompletion completion)
{
    QString link;
    switch (target) {
    case ShareTarget::WechatSession:
        link = m_sessionUrl;
        break;
    case ShareTarget::WechatTimeline:
        link = m_timelineUrl;
        break;
    case ShareTarget::QQ:
        link = m_qqUrl;
        break;
    }
    // For example, a QQ post with no setQQUrl call copies the content itself.
    Pasteboard::generalPasteboard().setString(link.isEmpty() ? content : link);
    if (m_notice)
        m_notice(QString::fromUtf8(kCopiedNotice));
    // Every post reports kSuccess here, because copying to the pasteboard has no failure path in
    // this code.
    if (completion)
        completion(kSuccess);
}

} // namespace platform
