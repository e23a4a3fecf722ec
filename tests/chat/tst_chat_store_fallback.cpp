// The messaging client without its store plugin: the messages of the run
// are kept in memory, paged like the store pages them, and the missing
// plugin is said once. Also: a record read from the wire with numbers no
// integer holds.

#include "chat/model/chat_send_helper.h"
#include "platform/services/im/im_message.h"
#include "platform/services/im/im_store.h"
#include "tests/chat/chat_fixture.h"

#include <QDateTime>
#include <QJsonArray>

#include <limits>

using namespace Qt::StringLiterals;

class TestChatStoreFallback : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;

private Q_SLOTS:
    void initTestCase() { qputenv(platform::kImStorePluginVariable, "/nonexistent/vlk_imstore.so"); }
    void init() { m_chat.reset(); }
    void cleanup() { m_chat.cleanup(); }

    // Any double may arrive in a record: out of range it is held to the
    // integer's range, never converted as it is.
    void recordNumbersOutOfRange()
    {
        const QJsonObject body{{u"type"_s, 1e300}, {u"fileLength"_s, -1e300}, {u"duration"_s, 1e20}};
        const platform::ImMessage message =
            platform::messageFromRecord({{u"timestamp"_s, 1e300}, {u"state"_s, -1e20}, {u"bodies"_s, QJsonArray{body}}});
        QCOMPARE(message.timestamp, std::numeric_limits<qint64>::max());
        QCOMPARE(message.bodies.size(), 1);
        QCOMPARE(message.bodies.first().duration, std::numeric_limits<int>::max());
        QCOMPARE(message.bodies.first().fileLength, std::numeric_limits<qint64>::min());
    }

    void messagesAreKeptForTheRunAndPaged()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Chat messages are kept for this run only"_s));
        QVERIFY(m_chat.signInVisitor());
        platform::ImClient &visitor = m_chat.visitor();
        QList<platform::ImMessagePtr> sent;
        for (int i = 0; i < 3; ++i) {
            auto message = std::make_shared<platform::ImMessage>();
            message->to = u"yllgiaxk6"_s;
            message->timestamp = 1000 + i * 10;
            message->bodies = {platform::ImMessageBody{}};
            message->bodies[0].text = QString::number(i);
            sent.append(visitor.asyncSendMessage(message));
        }
        QVERIFY(m_chat.waitIdle(visitor));
        platform::ImConversation conversation = visitor.conversationForChatter(u"yllgiaxk6"_s);
        const QList<platform::ImMessagePtr> page = conversation.loadNumbersOfMessages_before(2, 1021);
        QCOMPARE(page.size(), 2);
        QCOMPARE(page.at(0).get(), sent.at(1).get());
        QCOMPARE(page.at(1).get(), sent.at(2).get());
        QCOMPARE(conversation.loadNumbersOfMessages_before(5, 1010).size(), 1);
        QCOMPARE(conversation.latestMessage().get(), sent.at(2).get());
        QCOMPARE(sent.at(2)->deliveryState, int(platform::kImDelivered));
        QVERIFY(conversation.removeMessage(sent.at(2)));
        QCOMPARE(conversation.latestMessage().get(), sent.at(1).get());
        QCOMPARE(visitor.loginInfo().value(u"username"_s).toString(), u"VISITOR1"_s);

        // A second client of the run: no second warning, nothing of the first.
        platform::ImClient &other = m_chat.makeClient(u"other"_s);
        QVERIFY(!other.conversationForChatter(u"yllgiaxk6"_s).latestMessage());
    }

    // Time stamps at the ends of qint64 are kept and read like any other
    // (the plugin's missing is said once, by the case above).
    void extremeTimeStamps() { chat_test::ChatFixture::checkExtremeTimeStamps(m_chat.makeClient(u"extremes"_s)); }
};

QTEST_MAIN(TestChatStoreFallback)
#include "tst_chat_store_fallback.moc"
