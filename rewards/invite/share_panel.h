#pragma once
// The share panel: a transparent view the size of the screen with a black
// bar of three targets (WeChat friend, WeChat moments, QQ friend) at the
// bottom and, above it, an area whose tap closes the panel. It fades in over
// 1.0 s when laid on the window and fades out over 1.0 s before it goes; it
// stays open after a post. Fades run on platform::Scheduler.
//
// sendPost() starts one post through the share client: it fetches the
// picture from the network (none for an address that is not http or https,
// or a failed download), then sets the
// target's title and link and posts. The picture comes without blocking the
// screen; the post goes when it has arrived or failed.

#include "platform/services/share_client.h"

#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

namespace kit {
class Window;
}

class ShareBaseView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareBaseView)
public:
    static constexpr qint64 kFadeMs = 1000;

    explicit ShareBaseView(QSize screen, QWidget *parent = nullptr);

    // Gives the three buttons their pictures ("wechat", "friendCircle", "QQ")
    // and their action, which is told the tapped target.
    void setTargetAction(std::function<void(platform::ShareTarget)> action);
    // Lays the panel over `window` at alpha 0 and fades it in.
    void showOn(kit::Window *window);
    // The tap above the bar: fades out, then the panel is deleted.
    void tapAdd();
    [[nodiscard]] double alpha() const;

    QWidget *shareView;
    QPushButton *weiXInButton;
    QPushButton *weiXInFriendsButton;
    QPushButton *QQButton;
    QWidget *tapView;

private:
    void fadeTo(double alpha, std::function<void()> done);
    void fadeStep(double from, double target, int step, quint64 fade, std::function<void()> done);

    std::function<void(platform::ShareTarget)> m_action;
    bool m_closing = false;
    quint64 m_fade = 0;
};

namespace rewards::invite {

struct SharePostRequest
{
    platform::ShareTarget target = platform::ShareTarget::WechatSession;
    QString title; // the target's title (the timeline post has none)
    QString url;
    QString content;
    bool timelineMessage = false; // sets the WeChat message type 0 first
    QString imageUrl;
};

// Whether a post's picture is fetched from `address`: http and https
// addresses with a host only.
[[nodiscard]] bool isNetworkPicture(const QString &address);

// Starts the post; `presenter` is the screen it is presented over (a post
// whose screen has gone is dropped).
void sendPost(const SharePostRequest &request, QObject *presenter);

} // namespace rewards::invite
