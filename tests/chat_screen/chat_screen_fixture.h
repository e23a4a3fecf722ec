#pragma once
// The chat screen's tests: the chat fixture (fake server with its messaging
// service, the shared client in a folder of its own) with the visitor and
// the agents' side signed in, then a phone per case (virtual clock, key
// window with a navigation stack, recording pasteboard and URL opener, the
// desktop keyboard manager set up as the launch sets it up) on which the
// chat screen is pushed. Messages for paging are written straight
// into the visitor's store with the times a case needs. FakeChatMedia stands
// in for the media plugin (the camera and the video player).

#include "app/launch/app_delegate.h"
#include "chat/screen/chat_media_plugin.h"
#include "chat/screen/chat_view_controller.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/window.h"
#include "platform/services/im/im_store.h"
#include "platform/services/keyboard_manager.h"
#include "platform/services/pasteboard.h"
#include "platform/services/url_opener.h"
#include "tests/chat/chat_fixture.h"

#include <QJsonArray>
#include <QTest>
#include <functional>

namespace chat_screen_test {

inline constexpr char kVisitor[] = "VISITOR1";
// The virtual clock's start.
inline constexpr qint64 kNowMs = 1465000000000;

class Phone
{
    Q_DISABLE_COPY_MOVE(Phone)
public:
    explicit Phone(QSize screen = QSize(375, 667)) : kit(screen)
    {
        nav = new kit::NavigationController(new kit::ViewController);
        kit.window().setRootViewController(nav);
        platform::Pasteboard::setInstance(&pasteboard);
        platform::UrlOpener::setInstance(&opener);
        platform::KeyboardManager::setInstance(&keyboard);
        AppDelegate::configureKeyboardManager();
    }
    ~Phone()
    {
        platform::Pasteboard::setInstance(nullptr);
        platform::UrlOpener::setInstance(nullptr);
        platform::KeyboardManager::setInstance(nullptr);
    }

    [[nodiscard]] platform::VirtualScheduler &clock() { return kit.clock(); }

    // Pushes a chat screen with the service account and lets its first
    // page settle.
    ChatViewController *open(qint64 type = 0, const QString &chatter = QString::fromLatin1(chat_test::kAgent))
    {
        auto *screen = ChatViewController::initWithChatter_type(chatter, type);
        screen->setTitle(QStringLiteral("移动客服"));
        nav->pushViewController_animated(screen, false);
        settle();
        return screen;
    }

    // Runs what the main loop has queued, a few rounds.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            clock().runPending();
            QCoreApplication::processEvents();
        }
    }
    // Pumps the clock's queue and the event loop until `done`.
    bool waitFor(const std::function<bool()> &done, int timeoutMs = 15000)
    {
        const bool ok = QTest::qWaitFor(
            [&] {
                clock().runPending();
                return done();
            },
            timeoutMs);
        settle();
        return ok;
    }
    bool waitIdle() { return waitFor([] { return platform::ImClient::shared().requestsInFlight() == 0; }); }

    kit::test::KitFixture kit;
    kit::NavigationController *nav = nullptr;
    platform::RecordingPasteboard pasteboard;
    platform::RecordingUrlOpener opener;
    platform::DesktopKeyboardManager keyboard;
};

// The camera and the player the screens ask for, as a log; no camera.
class FakeChatMedia final : public chat::ChatMediaPlugin
{
public:
    QStringList played;
    bool hasCamera() override { return false; }
    QWidget *createCameraView(std::function<void(const QImage &)>) override { return nullptr; }
    QWidget *createVideoView(const QString &path) override
    {
        played.append(path);
        return new QWidget;
    }
};

// A text message of the conversation with the agent, at `timestamp`.
inline platform::ImMessagePtr storedText(const QString &id, qint64 timestamp, const QString &text, bool fromAgent = true,
                                         const std::optional<QJsonObject> &ext = {})
{
    auto message = std::make_shared<platform::ImMessage>();
    message->messageId = id;
    message->from = fromAgent ? QString::fromLatin1(chat_test::kAgent) : QString::fromLatin1(kVisitor);
    message->to = fromAgent ? QString::fromLatin1(kVisitor) : QString::fromLatin1(chat_test::kAgent);
    message->conversationChatter = QString::fromLatin1(chat_test::kAgent);
    message->timestamp = timestamp;
    message->deliveryState = platform::kImDelivered;
    platform::ImMessageBody body;
    body.text = text;
    message->bodies = {body};
    message->ext = ext;
    return message;
}

// Writes messages into the visitor's store.
inline void store(const QList<platform::ImMessagePtr> &messages)
{
    platform::ImStore &store = platform::ImClient::shared().store();
    for (const platform::ImMessagePtr &message : messages) {
        store.addConversation(message->conversationChatter);
        store.saveMessage(message->conversationChatter, platform::storeRecord(*message));
    }
}

// The rows as text: "T" for a time row, the message's text for a message.
inline QStringList rowTexts(const ChatViewController *screen)
{
    QStringList rows;
    for (const ChatRow &row : screen->dataSource())
        rows.append(row.isTime() ? QStringLiteral("T") : row.model->content);
    return rows;
}

// The centre of row `row` in the table's viewport.
inline QPoint rowCentre(ChatViewController *screen, int row)
{
    platform::TableView *table = screen->tableView();
    const QRect rect = table->rectForRowAtIndexPath({0, row});
    return {rect.center().x(), rect.center().y() - table->contentOffset()};
}

// The message ids of the conversation in the visitor's store, oldest first.
inline QStringList storedIds()
{
    QStringList ids;
    for (const QJsonObject &record : platform::ImClient::shared().store().messagesBefore(
             QString::fromLatin1(chat_test::kAgent), std::numeric_limits<qint64>::max(), 100000))
        ids.append(record.value(QStringLiteral("msgId")).toString());
    return ids;
}

} // namespace chat_screen_test
