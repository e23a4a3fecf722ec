// The More tab's "意见反馈" row with the chat installed: the real chat screen
// with the service account, titled "移动客服", without the tab bar, and the
// visitor signed in on the messaging service.

#include "app/more/vlk_more_table_view_controller.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "chat/chat_area.h"
#include "chat/screen/chat_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "tests/chat/chat_fixture.h"
#include "tests/support/app_fixture.h"

using namespace Qt::StringLiterals;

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
        // As the launch's chat set-up leaves the client.
        platform::ImClient::shared().registerSDKWithAppKey(QString::fromLatin1(chat_test::kAppKey));
        phone.showRoot();
        phone.root()->setSelectedIndex(3);
        auto *more = qobject_cast<VLKMoreTableViewController *>(phone.tab(3)->topViewController());
        QVERIFY(more);
        more->tableView()->tapRowAtIndexPath({0, 2});
        auto *chatScreen = qobject_cast<ChatViewController *>(phone.tab(3)->topViewController());
        QVERIFY(chatScreen);
        QCOMPARE(chatScreen->title(), u"移动客服"_s);
        QCOMPARE(chatScreen->chatter(), QString::fromLatin1(chat_test::kAgent));
        QCOMPARE(chatScreen->saleType(), 0);
        QVERIFY(!phone.root()->isTabBarShown());
        QVERIFY(!chatScreen->extendsUnderTopBar());
        QVERIFY(QTest::qWaitFor([&] {
            phone.clock().runPending();
            return platform::ImClient::shared().isLoggedIn();
        }, 20000));
        QVERIFY(m_chat.service().loggedInConnections(platform::ImClient::shared().loginInfo().value(u"username"_s).toString()) > 0);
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
