/*
 * Builds the share panel and starts posts through the share client. ShareBaseView lays out a black
 * bottom bar of three buttons with captions, plus a transparent tap area above it. setTargetAction
 * binds the buttons to one callback. showOn lays the panel over the window and fades it in; tapAdd
 * fades it out once and then deletes it. Each fade is a chain of scheduler steps, and m_fade
 * numbers the chains so a newer fade silences an older one. sendPost decides whether to fetch a
 * picture, then sets the target's fields on the share client and posts.
 */
#include "rewards/invite/share_panel.h"

#include "platform/core/scheduler.h"
#include "platform/kit/label.h"
#include "platform/kit/window.h"
#include "platform/ui/image_loader.h"
#include "platform/ui/tap_gesture.h"
#include "rewards/invite/invite_images.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QUrl>
#include <memory>

namespace {

// The tap area fills the height above this bar.
constexpr int kBarHeight = 100;
constexpr int kButtonSide = 60;
constexpr int kFadeSteps = 10;

QPushButton *targetButton(QWidget *bar, const QString &name, int centreX)
{
    auto *button = new QPushButton(bar);
    button->setObjectName(name);
    // The button is centred on centreX and on y 35 inside the bar. For example, centreX 60 gives x
    // 30–90 and y 5–65.
    button->setGeometry(centreX - kButtonSide / 2, 35 - kButtonSide / 2, kButtonSide, kButtonSide);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    button->setIconSize(QSize(kButtonSide, kButtonSide));
    return button;
}

void caption(QWidget *bar, const QString &text, int centreX)
{
    QLabel *label = kit::makeLabel({.parent = bar, .text = text});
    // The caption is 100 px wide, centred on centreX, and spans y 75–95, below the button, which
    // ends at y 65.
    label->setGeometry(centreX - 50, 85 - 10, 100, 20);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color:white;font-size:13px;"));
}

} // namespace

ShareBaseView::ShareBaseView(QSize screen, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShareBaseView"));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(screen);
    const int w = screen.width();
    const int h = screen.height();

    shareView = new QWidget(this);
    shareView->setObjectName(QStringLiteral("shareView"));
    shareView->setGeometry(0, h - kBarHeight, w, kBarHeight);
    shareView->setAutoFillBackground(true);
    shareView->setStyleSheet(QStringLiteral("#shareView{background:black;}"));
    shareView->setAttribute(Qt::WA_StyledBackground);
    // Centres sit at a sixth, a half and five sixths of the width; with w 360 that is 60, 180 and
    // 300.
    weiXInButton = targetButton(shareView, QStringLiteral("weiXInButton"), w / 6);
    weiXInFriendsButton = targetButton(shareView, QStringLiteral("weiXInFriendsButton"), w / 2);
    QQButton = targetButton(shareView, QStringLiteral("QQButton"), 5 * w / 6);
    caption(shareView, QStringLiteral("微信好友"), w / 6);
    caption(shareView, QStringLiteral("微信朋友圈"), w / 2);
    caption(shareView, QStringLiteral("QQ好友"), 5 * w / 6);

    // Added after the bar: its lower 20 points lie over the top of the bar.
    tapView = new QWidget(this);
    tapView->setObjectName(QStringLiteral("tapView"));
    tapView->setGeometry(0, 20, w, h - kBarHeight);
    tapView->setAttribute(Qt::WA_TranslucentBackground);
    // Both the tap and Esc go through tapAdd, so whichever comes second during a fade-out does
    // nothing.
    new platform::TapGestureRecognizer(tapView, [this](platform::TapGestureRecognizer *) { tapAdd(); });
    kit::closesOnEscape(this, [this] { tapAdd(); });

    auto *effect = new QGraphicsOpacityEffect(this);
    // The panel starts invisible; showOn fades it in.
    effect->setOpacity(0);
    setGraphicsEffect(effect);
}

void ShareBaseView::setTargetAction(std::function<void(platform::ShareTarget)> action)
{
    m_action = std::move(action);
    const struct
    {
        QPushButton *button;
        const char *image;
        platform::ShareTarget target;
    } targets[] = {
        {weiXInButton, "wechat", platform::ShareTarget::WechatSession},
        {weiXInFriendsButton, "friendCircle", platform::ShareTarget::WechatTimeline},
        {QQButton, "QQ", platform::ShareTarget::QQ},
    };
    // Each entry pairs a button with its picture name and the target passed to the action.
    for (const auto &t : targets) {
        t.button->setIcon(QIcon(rewards::invite::inviteImage(QString::fromLatin1(t.image), kButtonSide)));
        // Removes this button's earlier connections to the panel, so a second setTargetAction
        // replaces the click handler instead of adding one.
        t.button->disconnect(this);
        const platform::ShareTarget target = t.target;
        // m_action is read at click time, so an empty action turns a click into nothing.
        connect(t.button, &QPushButton::clicked, this, [this, target] {
            if (m_action)
                m_action(target);
        });
    }
}

void ShareBaseView::showOn(kit::Window *window)
{
    if (!window)
        return;
    window->addOverlay(this, false);
    // The panel is placed at the overlay's top-left, where its screen-sized layout expects to be.
    move(0, 0);
    fadeTo(1.0, {});
}

void ShareBaseView::tapAdd()
{
    // m_closing is never reset, so only the first close starts a fade-out and only one deleteLater
    // is scheduled.
    if (m_closing)
        return;
    m_closing = true;
    fadeTo(0.0, [this] { deleteLater(); });
}

double ShareBaseView::alpha() const
{
    const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    // With no opacity effect the panel counts as fully opaque.
    return effect ? effect->opacity() : 1.0;
}

void ShareBaseView::fadeTo(double target, std::function<void()> done)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    // The fade starts from the current opacity, so a fade-out begun mid fade-in continues from
    // there. Raising m_fade makes the older chain stop at its next step.
    fadeStep(effect->opacity(), target, 1, ++m_fade, std::move(done));
}

void ShareBaseView::fadeStep(double from, double target, int step, quint64 fade, std::function<void()> done)
{
    // One step at a time, each due a tenth of the fade after the last: a
    // step still to come is always due soon, so whatever waits for running
    // animations (the headless walk's pictures) sees the fade to its end.
    platform::Scheduler::instance().after(kFadeMs / kFadeSteps, this, [this, from, target, step, fade, done] {
        // A later fade takes over from an earlier one.
        if (fade != m_fade)
            return;
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
        // The step is a linear interpolation. Fading from 0 to 1, step 3 sets 0.3, and step 10
        // lands exactly on the target; steps are kFadeMs / kFadeSteps = 100 ms apart.
        effect->setOpacity(from + (target - from) * step / kFadeSteps);
        // done runs only after the tenth step, and never for a chain that a later fade has taken
        // over.
        if (step < kFadeSteps)
            fadeStep(from, target, step + 1, fade, done);
        else if (done)
            done();
    });
}

namespace rewards::invite {

namespace {

// Fills in the target's own fields on the shared client, then posts; the timeline gets a link but
// no title.
void post(const SharePostRequest &request, const QImage &image, QObject *presenter)
{
    platform::ShareClient &client = platform::ShareClient::instance();
    switch (request.target) {
    case platform::ShareTarget::WechatSession:
        client.setWechatSessionTitle(request.title);
        client.setWechatSessionUrl(request.url);
        break;
    case platform::ShareTarget::WechatTimeline:
        client.setWechatTimelineUrl(request.url);
        break;
    case platform::ShareTarget::QQ:
        client.setQQTitle(request.title);
        client.setQQUrl(request.url);
        break;
    }
    if (request.timelineMessage)
        client.setWechatMessageType(0);
    // The result is the share client's business; nothing is shown.
    client.postSNSWithTarget_content_image_presentedController_completion(request.target, request.content, image,
                                                                          presenter, {});
}

} // namespace

bool isNetworkPicture(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

void sendPost(const SharePostRequest &request, QObject *presenter)
{
    // The picture comes from the network only: an address of the user's own
    // disk (or anything else) posts without one.
    if (!isNetworkPicture(request.imageUrl)) {
        post(request, {}, presenter);
        return;
    }
    // The QPointer clears if the presenter is destroyed before the loader answers, and the post is
    // then dropped.
    QPointer<QObject> screen(presenter);
    platform::ImageLoader::shared().loadImage(request.imageUrl, presenter,
                                              [request, screen](const QImage &image, const QString &) {
                                                  // The post goes out with whatever image the loader
                                                  // hands to the callback.
                                                  if (screen)
                                                      post(request, image, screen);
                                              });
}

} // namespace rewards::invite
