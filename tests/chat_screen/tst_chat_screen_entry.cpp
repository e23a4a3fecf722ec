// The More tab's "意见反馈" row with the chat installed: the real chat screen
// with the service account, titled "移动客服", without the tab bar, and the
// visitor signed in on the messaging service; typing there as at a desktop,
// with the launch's keyboard manager.

#include "app/more/vlk_more_table_view_controller.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "chat/chat_area.h"
#include "chat/input/bar_button.h"
#include "chat/input/chat_bar_more_view.h"
#include "chat/input/face_view.h"
#include "chat/input/message_text_view.h"
#include "chat/input/message_tool_bar.h"
#include "chat/model/emoji.h"
#include "chat/screen/chat_view_controller.h"
#include "devserver/chat_service.h"
#include "platform/kit/navigation_controller.h"
#include "tests/chat/chat_fixture.h"
#include "tests/support/app_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The texts the service account received.
QStringList sentTexts(devserver::ChatService &service)
{
    QStringList texts;
    for (const QJsonValue &message : service.messagesTo(QString::fromLatin1(chat_test::kAgent)))
        texts.append(message.toObject().value(u"bodies"_s).toArray().first().toObject().value(u"text"_s).toString());
    return texts;
}

enum class Tap { Row, Click };

// The chat opened from the More tab's "意见反馈" row, tapped or clicked
// through the window, with the client set up as the launch leaves it; waits
// until it has signed in.
ChatViewController *chatFromMore(test_support::AppFixture &phone, Tap tap)
{
    platform::ImClient::shared().registerSDKWithAppKey(QString::fromLatin1(chat_test::kAppKey));
    phone.showRoot();
    phone.root()->setSelectedIndex(3);
    auto *more = qobject_cast<VLKMoreTableViewController *>(phone.tab(3)->topViewController());
    if (!more)
        return nullptr;
    if (tap == Tap::Row)
        more->tableView()->tapRowAtIndexPath({0, 2});
    else if (!kit::test::clickThroughWindow(more->tableView()->cellForRowAtIndexPath({0, 2})))
        return nullptr;
    auto *chatScreen = qobject_cast<ChatViewController *>(phone.tab(3)->topViewController());
    if (!chatScreen)
        return nullptr;
    const bool signedIn = QTest::qWaitFor([&] {
        phone.clock().runPending();
        return platform::ImClient::shared().isLoggedIn();
    }, 20000);
    return signedIn ? chatScreen : nullptr;
}

} // namespace

class TestChatScreenEntry : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;

private Q_SLOTS:
    void init() { m_chat.reset(); }
    void cleanup()
    {
        chat::uninstallServices();
        m_chat.cleanup();
    }

    void moreRowOpensTheChat()
    {
        chat::installServices();
        test_support::AppFixture phone;
        ChatViewController *chatScreen = chatFromMore(phone, Tap::Row);
        QVERIFY(chatScreen);
        QCOMPARE(chatScreen->title(), u"移动客服"_s);
        QCOMPARE(chatScreen->chatter(), QString::fromLatin1(chat_test::kAgent));
        QCOMPARE(chatScreen->saleType(), 0);
        QVERIFY(!phone.root()->isTabBarShown());
        QVERIFY(!chatScreen->extendsUnderTopBar());
        QVERIFY(m_chat.service().loggedInConnections(platform::ImClient::shared().loginInfo().value(u"username"_s).toString()) > 0);
    }

    // The chat opened from More by clicks, typed into as at a desktop with
    // the launch's keyboard manager: a click on the face panel (a face, its
    // delete and send keys) or on the more panel leaves the input its keys,
    // so typing goes on and Enter sends; a click on the conversation ends
    // the editing.
    void typingGoesOnAfterClicksOnThePanels()
    {
        chat::installServices();
        test_support::AppFixture phone;
        ChatViewController *chatScreen = chatFromMore(phone, Tap::Click);
        QVERIFY(chatScreen);
        const auto sent = [&](qsizetype count) {
            return QTest::qWaitFor([&] {
                phone.clock().runPending();
                return sentTexts(m_chat.service()).size() >= count
                       && platform::ImClient::shared().requestsInFlight() == 0;
            }, 15000);
        };
        chat::DXMessageToolBar *bar = chatScreen->chatToolBar();
        chat::MessageTextView *input = bar->inputTextView();
        chat::FacialView *grid = bar->faceView()->facialView();
        const auto click = [grid](const QRectF &key) { return kit::test::clickThroughWindow(grid, key.center().toPoint()); };

        QVERIFY(kit::test::clickThroughWindow(input));
        kit::test::typeThroughWindow(u"a1"_s);
        QVERIFY(kit::test::clickThroughWindow(bar->faceButton()));
        QVERIFY(click(grid->faceFrame(2)));
        const QString face = grid->faces().at(2);
        kit::test::typeThroughWindow(u"zz"_s);
        QCOMPARE(input->text(), u"a1"_s + face + u"zz"_s);
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(sent(1));
        QCOMPARE(sentTexts(m_chat.service()),
                 QStringList{ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(u"a1"_s + face + u"zz"_s)});

        // The delete key takes the last character; typing goes on; the send
        // key sends.
        kit::test::typeThroughWindow(u"bc"_s);
        QVERIFY(click(grid->deleteFrame()));
        kit::test::typeThroughWindow(u"d"_s);
        QCOMPARE(input->text(), u"bd"_s);
        QVERIFY(click(grid->sendFrame()));
        QVERIFY(sent(2));
        QCOMPARE(sentTexts(m_chat.service()).last(), u"bd"_s);
        kit::test::typeThroughWindow(u"e"_s);
        QCOMPARE(input->text(), u"e"_s);

        // The more panel, clicked beside its entries, leaves the keys too.
        QVERIFY(kit::test::clickThroughWindow(bar->moreButton()));
        QCOMPARE(bar->activityButtomView(), bar->moreView());
        QVERIFY(kit::test::clickThroughWindow(bar->moreView(), QPoint(4, 4)));
        kit::test::typeThroughWindow(u"f"_s);
        QCOMPARE(input->text(), u"ef"_s);

        // A click on the conversation ends the editing: what is typed next
        // goes nowhere.
        QWidget *conversation = chatScreen->tableView()->viewport();
        QVERIFY(kit::test::clickThroughWindow(conversation, QPoint(conversation->width() / 2, 5)));
        QVERIFY(!input->hasFocus());
        kit::test::typeThroughWindow(u"g"_s);
        QCOMPARE(input->text(), u"ef"_s);
        kit::test::keyThroughWindow(Qt::Key_Return);
        phone.clock().runPending();
        QCOMPARE(sentTexts(m_chat.service()).size(), 2);
    }

    // The group-flag creation: the chatter's conversation, queue 0 and the
    // flag as given (the type creation leaves it off).
    void groupFlagCreation()
    {
        const QString agent = QString::fromLatin1(chat_test::kAgent);
        for (const bool isGroup : {true, false}) {
            std::unique_ptr<ChatViewController> screen(ChatViewController::initWithChatter_isGroup(agent, isGroup));
            QCOMPARE(screen->chatter(), agent);
            QCOMPARE(screen->isChatGroup(), isGroup);
            QCOMPARE(screen->saleType(), 0);
            QCOMPARE(screen->conversation().chatter(), agent);
        }
        std::unique_ptr<ChatViewController> typed(ChatViewController::initWithChatter_type(agent, 1));
        QVERIFY(!typed->isChatGroup());
        QCOMPARE(typed->saleType(), 1);
    }
};

QTEST_MAIN(TestChatScreenEntry)
#include "tst_chat_screen_entry.moc"
