/*
 * Routes named events up the widget parent chain to the first RouterResponder, and packs the model
 * and cell into user info.
 */
#include "chat/rows/router.h"

namespace chat {

void routerEventWithName_userInfo(QWidget *view, const QString &eventName, const QVariantMap &userInfo)
{
    // Only the first responder found receives the event; when there is none the event is dropped.
    for (QWidget *at = view; at; at = at->parentWidget()) {
        if (auto *responder = dynamic_cast<RouterResponder *>(at)) {
            responder->routerEventWithName_userInfo(eventName, userInfo);
            return;
        }
    }
}

void passRouterEventToNextResponder(QWidget *view, const QString &eventName, const QVariantMap &userInfo)
{
    // Starting at the parent keeps a forwarding responder from receiving its own event again in an
    // endless loop.
    if (view)
        routerEventWithName_userInfo(view->parentWidget(), eventName, userInfo);
}

QVariantMap routerUserInfo(const MessageModelPtr &model)
{
    return {{QString::fromLatin1(kMessageKey), QVariant::fromValue(model)}};
}

MessageModelPtr routerMessage(const QVariantMap &userInfo)
{
    // A missing key yields a null pointer.
    return userInfo.value(QString::fromLatin1(kMessageKey)).value<MessageModelPtr>();
}

QWidget *routerCell(const QVariantMap &userInfo)
{
    // The result is null when the stored object is no widget.
    return qobject_cast<QWidget *>(userInfo.value(QString::fromLatin1(kShouldResendCell)).value<QObject *>());
}

RouterView::RouterView(Handler handler, QWidget *parent)
    : QWidget(parent)
    , m_handler(std::move(handler))
{
}

void RouterView::routerEventWithName_userInfo(const QString &eventName, const QVariantMap &userInfo)
{
    // An empty handler silently drops the event, since this is where the climb ends.
    if (m_handler)
        m_handler(eventName, userInfo);
}

} // namespace chat
