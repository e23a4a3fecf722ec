#pragma once
// Taps inside a chat row travel up to the chat screen as named events: a view
// sends an event to itself and it climbs the parent widgets until a widget
// that is a RouterResponder takes it. A responder either handles the event
// (the chat screen's view) or passes it on (the message cell). The event
// names and the user-info keys are declared here once, for the rows, the
// input bar and the chat screen.
//
// User info: "message" holds the row's MessageModelPtr (routerMessage()),
// "url" a QUrl, "text" a QString, "kShouldResendCell" the cell (a QObject *,
// routerCell()).

#include "chat/model/message_model.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

Q_DECLARE_METATYPE(MessageModelPtr)

namespace chat {

// Event names.
inline constexpr char kRouterEventChatHeadImageTapEventName[] = "kRouterEventChatHeadImageTapEventName";
inline constexpr char kRouterEventChatCellBubbleTapEventName[] = "kRouterEventChatCellBubbleTapEventName";
inline constexpr char kResendButtonTapEventName[] = "kResendButtonTapEventName";
inline constexpr char kRouterEventTextURLTapEventName[] = "kRouterEventTextURLTapEventName";
inline constexpr char kRouterEventMenuTapEventName[] = "kRouterEventMenuTapEventName";
inline constexpr char kRouterEventTransferBubbleTapEventName[] = "kRouterEventTransferBubbleTapEventName";
inline constexpr char kRouterEventSatisfactionBubbleTapEventName[] = "kRouterEventSatisfactionBubbleTapEventName";
inline constexpr char kRouterEventImageBubbleTapEventName[] = "kRouterEventImageBubbleTapEventName";
inline constexpr char kRouterEventChatCellVideoTapEventName[] = "kRouterEventChatCellVideoTapEventName";
inline constexpr char kRouterEventLocationBubbleTapEventName[] = "kRouterEventLocationBubbleTapEventName";
inline constexpr char kRouterEventAudioBubbleTapEventName[] = "kRouterEventAudioBubbleTapEventName";

// User-info keys.
inline constexpr char kMessageKey[] = "message";
inline constexpr char kURLKey[] = "url";
inline constexpr char kTextKey[] = "text";
inline constexpr char kShouldResendCell[] = "kShouldResendCell";

// A widget on the way up. Implementations either handle the event or pass it
// on with passRouterEventToNextResponder().
class RouterResponder
{
public:
    virtual ~RouterResponder() = default;
    virtual void routerEventWithName_userInfo(const QString &eventName, const QVariantMap &userInfo) = 0;
};

// Sends the event from `view`: the first of `view` and its ancestors that is
// a RouterResponder gets it; nothing happens when none is.
void routerEventWithName_userInfo(QWidget *view, const QString &eventName, const QVariantMap &userInfo);
inline void routerEventWithName_userInfo(QWidget *view, const char *eventName, const QVariantMap &userInfo)
{
    routerEventWithName_userInfo(view, QString::fromLatin1(eventName), userInfo);
}
// The same from the responder `view` on: its parent first.
void passRouterEventToNextResponder(QWidget *view, const QString &eventName, const QVariantMap &userInfo);

// {"message": model}.
[[nodiscard]] QVariantMap routerUserInfo(const MessageModelPtr &model);
// The model under "message", or null.
[[nodiscard]] MessageModelPtr routerMessage(const QVariantMap &userInfo);
// The cell under "kShouldResendCell", or null.
[[nodiscard]] QWidget *routerCell(const QVariantMap &userInfo);

// Where the climb ends: a plain view that hands every event to its handler
// and passes none on. The chat screen makes it its view in loadView(), since
// a view controller is no widget.
class RouterView : public QWidget, public RouterResponder
{
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &eventName, const QVariantMap &userInfo)>;
    explicit RouterView(Handler handler = {}, QWidget *parent = nullptr);
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void routerEventWithName_userInfo(const QString &eventName, const QVariantMap &userInfo) override;

private:
    Handler m_handler;
};

} // namespace chat
