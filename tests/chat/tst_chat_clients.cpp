// Two messaging clients through the local service: texts both ways, offline
// messages and their end signal, the outcomes of a send, resend, restart,
// ext changes, removals, conversations, attachments and what the service
// and the client refuse.

#include "chat/model/chat_send_helper.h"
#include "chat/model/message_model.h"
#include "platform/core/plugin_loader.h"
#include "platform/services/im/im_service_address.h"
#include "platform/services/im/im_store.h"
#include "tests/chat/chat_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QWebSocket>

using namespace Qt::StringLiterals;
using platform::ImClient;
using platform::ImMessagePtr;

// Registers the shared message pointer with Qt's meta-type system so it can be held in a QVariant.
// QSignalSpy and QTest's data tables need that for any type they record or compare.
Q_DECLARE_METATYPE(platform::ImMessagePtr)

// An interface no plugin of ours implements.
class ForeignPlugin
{
public:
    // The virtual destructor makes the interface polymorphic, so a loaded plugin instance can be
    // cast to it, and the cast comes back null when the instance does not implement it.
    virtual ~ForeignPlugin() = default;
};
// Gives the interface an id that the store plugin does not declare. A cast of that plugin's
// instance to ForeignPlugin therefore fails, which is what pluginsLoadOnceAndOnlyOurs checks.
Q_DECLARE_INTERFACE(ForeignPlugin, "vlicai.vlk.test.ForeignPlugin/1.0")

namespace {

// The service account the fixture logs the agents' side in as; tests use it as the visitor's chat
// partner.
QString agentName()
{
    return QString::fromLatin1(chat_test::kAgent);
}

// Sends a one-to-one, unencrypted text through the chat's own send helper. The returned message is
// still delivering when it comes back. An empty ext is passed as no ext at all, so a message sent
// without one carries none rather than an empty object.
ImMessagePtr sendText(ImClient &client, const QString &to, const QString &text, const QJsonObject &ext = {})
{
    return ChatSendHelper::sendTextMessageWithString_toUsername_isChatGroup_requireEncryption_ext(
        text, to, false, false, ext.isEmpty() ? std::nullopt : std::optional<QJsonObject>(ext), &client);
}

// The messages `client` received, told its chat delegates.
struct Inbox
{
    // `heard` is built in the initializer list, before `messages` and `events` exist. Its hooks
    // are set only in the body, once both members are constructed, so no report can reach an
    // unbuilt list.
    explicit Inbox(ImClient &client) : heard(client)
    {
        // Keeps its own copy of what arrives, so a test can wait on a count without reaching into
        // the delegate's list.
        heard.onReceived = [this](const ImMessagePtr &m) { messages.append(m); };
        // Records how many messages had arrived when the offline batch ended. For example, two
        // queued texts give "end after 2", and a later login with nothing queued gives "end after
        // 2" again.
        heard.onOfflineEnd = [this] { events.append(u"end after %1"_s.arg(messages.size())); };
    }
    // True once at least `count` messages have arrived, polling the event loop for up to 20 s.
    bool waitFor(int count) { return QTest::qWaitFor([&] { return messages.size() >= count; }, 20000); }
    chat_test::ClientEvents heard;
    QList<ImMessagePtr> messages;
    QStringList events;
};

} // namespace

// Each case starts on a fresh fixture with the chat key set, and ends by clearing the shared state
// and checking that the server fixture served what it was told.
class TestChatClients : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;

private Q_SLOTS:
    // Runs before every case, including each data row: it drops any agent and peers, then gives a
    // new temporary folder, the shared client, the vendor id file and the service keys.
    void init() { m_chat.reset(); }
    // Runs after every case; its last step is the server fixture's verifyServed check.
    void cleanup() { m_chat.cleanup(); }

    void textsGoBothWaysWithTheirExt()
    {
        // The agents' side is logged in before the visitor, so the agent's inbox can be attached
        // before the visitor sends.
        ImClient &agent = m_chat.agent();
        QVERIFY(m_chat.signInVisitor());
        ImClient &visitor = m_chat.visitor();
        Inbox agentInbox(agent);
        Inbox visitorInbox(visitor);

        // The ext is whatever getWeiChat builds for these arguments. The test only needs it to
        // arrive unchanged on the agent's side.
        const QJsonObject ext = *getWeiChat(0, u"客户"_s);
        const ImMessagePtr sent = sendText(visitor, agentName(), u"你好 😊"_s, ext);
        // The send call returns before the service has answered, so the message is still in the
        // delivering state here.
        QCOMPARE(sent->deliveryState, int(platform::kImDelivering));
        QVERIFY(agentInbox.waitFor(1));
        QVERIFY(QTest::qWaitFor([&] { return sent->deliveryState == platform::kImDelivered; }, 20000));

        const ImMessagePtr got = agentInbox.messages.first();
        QCOMPARE(got->messageId, sent->messageId);
        QCOMPARE(got->from, u"VISITOR1"_s);
        // The text as received has its emoji replaced by a text code, while the sender's own model
        // below still shows the original emoji.
        QCOMPARE(got->firstBody()->text, u"你好 [):]"_s);
        QCOMPARE(*got->ext, ext);

        const ImMessagePtr reply = sendText(agent, u"VISITOR1"_s, u"请问有什么可以帮您"_s);
        QVERIFY(visitorInbox.waitFor(1));
        QCOMPARE(visitorInbox.messages.first()->messageId, reply->messageId);
        // On the visitor's side the reply is filed under the agent's name, the other party, not
        // under the visitor's own name.
        QCOMPARE(visitorInbox.messages.first()->conversationChatter, agentName());

        // The visitor's conversation holds both, oldest first, and the model
        // tells its own message from the agent's.
        const QList<ImMessagePtr> stored =
            visitor.conversationForChatter(agentName()).loadNumbersOfMessages_before(20, QDateTime::currentMSecsSinceEpoch() + 1000);
        // Two messages: the visitor's text and the agent's reply, ordered by time stamp.
        QCOMPARE(stored.size(), 2);
        // The stored copy is the very object the send returned, so state changes on one are seen
        // through the other.
        QCOMPARE(stored.at(0).get(), sent.get()); // one live object per id
        QVERIFY(MessageModelManager::modelWithMessage(stored.at(0), &visitor)->isSender);
        QVERIFY(!MessageModelManager::modelWithMessage(stored.at(1), &visitor)->isSender);
        QCOMPARE(MessageModelManager::modelWithMessage(stored.at(0), &visitor)->content, u"你好 😊"_s);
    }

    void offlineMessagesArriveAtLoginThenTheEndSignal()
    {
        // Both texts are queued at the service before the visitor has logged in, so they can only
        // reach it as offline messages.
        m_chat.service().sendText(chat_test::appKey(), agentName(), u"VISITOR1"_s, u"第一条"_s);
        m_chat.service().sendText(chat_test::appKey(), agentName(), u"VISITOR1"_s, u"第二条"_s);
        // The inbox is attached before sign-in; attached later, it would miss the offline batch
        // and its end signal.
        Inbox inbox(m_chat.visitor());
        QVERIFY(m_chat.signInVisitor());
        QVERIFY(QTest::qWaitFor([&] { return !inbox.events.isEmpty(); }, 20000));
        // A single end signal, raised only after both queued messages have been handed over.
        QCOMPARE(inbox.events, QStringList{u"end after 2"_s});
        QCOMPARE(inbox.messages.at(0)->firstBody()->text, u"第一条"_s);
        QCOMPARE(inbox.messages.at(1)->firstBody()->text, u"第二条"_s);

        // Delivered once: a second login brings only the end signal.
        m_chat.visitor().logoff();
        QVERIFY(QTest::qWaitFor([&] { return !m_chat.visitor().isLoggedIn(); }, 20000));
        m_chat.visitor().asyncLoginWithUsername_password(u"VISITOR1"_s, u"visitor-password"_s);
        // The second login's end signal is the second event; the message count staying at 2 shows
        // nothing was redelivered.
        QVERIFY(QTest::qWaitFor([&] { return inbox.events.size() == 2; }, 20000));
        QCOMPARE(inbox.messages.size(), 2);
    }

    // Each row plans one answer from the service to a single send. With the client's
    // acknowledgement wait set to 1000 ms, a 200 ms delay still delivers and a 3000 ms delay
    // fails. `serviceHasIt` says whether the service keeps the message even when the client gave
    // up.
    void sendOutcomes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("serviceHasIt");
        using K = devserver::ImSendOutcome::Kind;
        QTest::newRow("acknowledged") << int(K::Ack) << 0 << int(platform::kImDelivered) << true;
        QTest::newRow("refused") << int(K::Fail) << 0 << int(platform::kImFailed) << false;
        QTest::newRow("late, within the wait") << int(K::Delay) << 200 << int(platform::kImDelivered) << true;
        // The service still stores this message; only the client has already marked it failed.
        QTest::newRow("later than the wait") << int(K::Delay) << 3000 << int(platform::kImFailed) << true;
        QTest::newRow("unanswered") << int(K::Silence) << 0 << int(platform::kImFailed) << false;
    }

    void sendOutcomes()
    {
        QFETCH(int, kind);
        QFETCH(int, delayMs);
        QFETCH(int, state);
        QFETCH(bool, serviceHasIt);
        QVERIFY(m_chat.signInVisitor());
        ImClient &visitor = m_chat.visitor();
        // A 1000 ms wait for the service's acknowledgement, short enough for the rows to cross it
        // quickly.
        visitor.setAckTimeoutMs(1000);
        // One planned outcome for the next send, with error code 1005 for the refusing kinds.
        m_chat.service().planSends({{devserver::ImSendOutcome::Kind(kind), 1005, delayMs}});
        chat_test::ClientEvents heard(visitor);
        // A reference, so later reports appended to `heard.sent` show up through it.
        const QList<int> &sentReports = heard.sent;
        int completions = 0;
        auto message = std::make_shared<platform::ImMessage>();
        message->to = agentName();
        message->bodies = {platform::ImMessageBody{}};
        message->bodies[0].text = u"hello"_s;
        visitor.asyncSendMessage(message, [&](const ImMessagePtr &, const platform::ImResult &) { ++completions; });
        QVERIFY(QTest::qWaitFor([&] { return completions == 1; }, 20000));
        QCOMPARE(message->deliveryState, state);
        QCOMPARE(sentReports.size(), 1);
        // The delegate reports 0 exactly when the send was delivered, and an error code otherwise.
        QCOMPARE(sentReports.first() == 0, state == platform::kImDelivered);
        QCOMPARE(visitor.messageWithId(message->messageId)->deliveryState, state);
        // A late answer changes nothing once the send has failed.
        QTest::qWait(delayMs > 1000 ? delayMs - 800 : 0);
        QCOMPARE(message->deliveryState, state);
        QCOMPARE(completions, 1);
        // Asks the service directly whether it holds the message under the client's id.
        QCOMPARE(!m_chat.service().message(message->messageId).isEmpty(), serviceHasIt);

        if (state == platform::kImFailed) {
            // The resend delivers it, once.
            int resent = 0;
            visitor.asyncResendMessage(message, [&](const ImMessagePtr &, const platform::ImResult &) { ++resent; });
            // A resend puts the message back to delivering at once, before any answer.
            QCOMPARE(message->deliveryState, int(platform::kImDelivering));
            QVERIFY(QTest::qWaitFor([&] { return resent == 1; }, 20000));
            QCOMPARE(message->deliveryState, int(platform::kImDelivered));
            // In the late-answer row the service already held this id, so a count of one shows the
            // resend under the same id is not stored twice.
            QCOMPARE(m_chat.service().messagesTo(agentName()).size(), 1);
        }
        QVERIFY(m_chat.waitIdle(visitor));
    }

    // A command message (the transfer to a human agent) is never a message
    // of the conversation: whether the service takes or refuses it, the
    // store does not keep it. Command records an earlier version kept are
    // passed over when reading (a page is filled from older messages, the
    // latest is the latest message) and stay in the store as they are.
    void commandsAreNeitherStoredNorRead()
    {
        QVERIFY(m_chat.signInVisitor());
        ImClient &visitor = m_chat.visitor();
        // Builds a transfer command addressed to the agent, with a given id and time stamp, so the
        // same shape can be sent live and also written straight into the store.
        const auto command = [&](const QString &id, qint64 timestamp) {
            auto message = std::make_shared<platform::ImMessage>();
            message->messageId = id;
            message->to = agentName();
            message->timestamp = timestamp;
            message->bodies = {platform::ImMessageBody{}};
            message->bodies[0].type = platform::kImBodyCommand;
            message->bodies[0].action = u"TransferToKf"_s;
            return message;
        };
        // The first send is taken with the default outcome; the second is refused with code 1005.
        m_chat.service().planSends({devserver::ImSendOutcome{}, devserver::ImSendOutcome::fail(1005)});
        QList<int> outcomes;
        for (const QString &id : {u"taken"_s, u"refused"_s}) {
            visitor.asyncSendMessage(command(id, 0), [&](const ImMessagePtr &, const platform::ImResult &r) {
                outcomes.append(r ? r->code : 0);
            });
        }
        // The completions come back in send order: 0 for the taken command, 1005 for the refused
        // one.
        QTRY_COMPARE(outcomes, (QList<int>{0, 1005}));
        QVERIFY(m_chat.waitIdle(visitor));
        // The largest qint64 as the "before" bound takes in every record.
        const qint64 after = std::numeric_limits<qint64>::max();
        QVERIFY(visitor.store().messagesBefore(agentName(), after, 100).isEmpty());
        QVERIFY(visitor.store().message(u"taken"_s).isEmpty());

        // What an earlier version left: texts at 1..5 s and commands among
        // them and after them.
        platform::ImStore &store = visitor.store();
        // Writes texts t1..t5 at 1000..5000 ms. One command follows each of t1..t4 at i*1000+500,
        // and three follow t5 at 5500, 5501 and 5502: 5 texts + 4 + 3 = 12 records.
        for (int i = 1; i <= 5; ++i) {
            auto text = std::make_shared<platform::ImMessage>();
            text->messageId = u"t%1"_s.arg(i);
            text->from = agentName();
            text->to = u"VISITOR1"_s;
            text->timestamp = i * 1000;
            text->bodies = {platform::ImMessageBody{}};
            text->bodies[0].text = text->messageId;
            QVERIFY(store.saveMessage(agentName(), platform::storeRecord(*text)));
            for (int c = 0; c < (i == 5 ? 3 : 1); ++c)
                QVERIFY(store.saveMessage(agentName(), platform::storeRecord(*command(u"c%1-%2"_s.arg(i).arg(c), i * 1000 + 500 + c))));
        }
        platform::ImConversation conversation = visitor.conversationForChatter(agentName());
        const auto ids = [](const QList<ImMessagePtr> &messages) {
            QStringList out;
            for (const ImMessagePtr &message : messages)
                out.append(message->messageId);
            return out;
        };
        // The three newest records are all commands (c5-0..c5-2), yet the page still holds three
        // texts, filled from older records.
        QCOMPARE(ids(conversation.loadNumbersOfMessages_before(3, after)), (QStringList{u"t3"_s, u"t4"_s, u"t5"_s}));
        // The bound is exclusive: t3 at 3000 is left out. c1-0 at 1500 and c2-0 at 2500 are
        // skipped, leaving t1 and t2.
        QCOMPARE(ids(conversation.loadNumbersOfMessages_before(2, 3000)), (QStringList{u"t1"_s, u"t2"_s}));
        QCOMPARE(ids(conversation.loadNumbersOfMessages_before(20, after)),
                 (QStringList{u"t1"_s, u"t2"_s, u"t3"_s, u"t4"_s, u"t5"_s}));
        // t5 at 5000 is the latest message even though c5-2 at 5502 is newer.
        QCOMPARE(conversation.latestMessage()->messageId, u"t5"_s);
        conversation.markAllMessagesAsRead();
        // Reading and marking removed nothing: all 12 records are still there.
        QCOMPARE(visitor.store().messagesBefore(agentName(), after, 100).size(), 12);
        // Marking as read passes over commands: c5-2 stays unread while the texts are marked.
        QCOMPARE(visitor.store().message(u"c5-2"_s).value(u"isRead"_s).toBool(), false);
        QCOMPARE(visitor.store().message(u"t1"_s).value(u"isRead"_s).toBool(), true);
    }

    void aDroppedConnectionFailsWhatIsInFlightAndBecomingActiveReconnects()
    {
        QVERIFY(m_chat.signInVisitor());
        ImClient &visitor = m_chat.visitor();
        // The silenced send never gets an answer, so it is still in flight when the connection
        // drops.
        m_chat.service().planSends({devserver::ImSendOutcome::silence()});
        const ImMessagePtr message = sendText(visitor, agentName(), u"in flight"_s);
        // Waits until the service has logged the send, so the drop really cuts it off mid-flight.
        QTRY_COMPARE(m_chat.service().ops().count(u"send"_s), 1);
        m_chat.service().dropConnections();
        QTRY_COMPARE(message->deliveryState, int(platform::kImFailed));
        // The drop logs the client out and clears every pending request.
        QVERIFY(!visitor.isLoggedIn());
        QCOMPARE(visitor.requestsInFlight(), 0);

        visitor.applicationDidBecomeActive();
        QTRY_VERIFY(visitor.isLoggedIn());
        // Once, however often the application becomes active meanwhile.
        visitor.applicationDidBecomeActive();
        // Two logins: the sign-in's and the reconnect's. The second activation, while already
        // logged in, adds none.
        QCOMPARE(m_chat.service().ops().count(u"login"_s), 2);
    }

    // A message goes out from the account logged in last: the store's
    // account of an earlier run until another one logs in.
    void theSenderIsTheAccountLoggedInLast()
    {
        ImClient &first = m_chat.makeClient(u"device"_s);
        // A fresh folder has no account recorded yet.
        QVERIFY(first.loginInfo().isEmpty());
        QVERIFY(chat_test::ChatFixture::signIn(first, u"VISITOR2"_s, u"pw"_s));
        QCOMPARE(sendText(first, agentName(), u"one"_s)->from, u"VISITOR2"_s);
        QVERIFY(m_chat.waitIdle(first));
        // The client goes away but its folder, and the store in it, stays for the next client.
        m_chat.dropClient(first);

        ImClient &again = m_chat.makeClient(u"device"_s);
        // Before any login, the new client reads the account of the earlier run from the shared
        // folder.
        QCOMPARE(again.loginInfo().value(u"username"_s).toString(), u"VISITOR2"_s);
        QVERIFY(chat_test::ChatFixture::signIn(again, u"VISITOR3"_s, u"pw"_s));
        QCOMPARE(again.loginInfo().value(u"username"_s).toString(), u"VISITOR3"_s);
        QCOMPARE(sendText(again, agentName(), u"two"_s)->from, u"VISITOR3"_s);
        QVERIFY(m_chat.waitIdle(again));
        // Both texts reached the service, one from each account.
        QCOMPARE(m_chat.service().messagesTo(agentName()).size(), 2);
    }

    // Our plugins load once, from the file their variable names, and only
    // when they are of the interface asked for (the store's file here).
    void pluginsLoadOnceAndOnlyOurs()
    {
        // The test environment must point this variable at the store plugin's file.
        const QString storeFile = qEnvironmentVariable(platform::kImStorePluginVariable);
        QVERIFY(QFileInfo::exists(storeFile));
        // The variable to read, the file's base name, a label used in warnings, and the prefix of
        // those warnings.
        platform::LazyPlugin<platform::ImStorePlugin> store(
            {platform::kImStorePluginVariable, "vlk_imstore", "test store plugin", "No store"});
        QCOMPARE(store.path(), storeFile);
        platform::ImStorePlugin *loaded = store.instance();
        QVERIFY(loaded);
        // A second call hands back the same instance, without loading again.
        QCOMPARE(store.instance(), loaded);

        // The same file asked for under an interface it does not implement.
        platform::LazyPlugin<ForeignPlugin> foreign(
            {platform::kImStorePluginVariable, "vlk_imstore", "foreign plugin", "Nothing foreign"});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Nothing foreign: the foreign plugin .* is not ours$"_s));
        QVERIFY(!foreign.instance());
        // From here on any warning about this plugin fails the test, so the second call must
        // answer from what it remembered, without a new warning.
        QTest::failOnWarning(QRegularExpression(u"foreign plugin"_s));
        QVERIFY(!foreign.instance());

        platform::LazyPlugin<ForeignPlugin> missing({"VLK_TEST_NO_SUCH_PLUGIN", "vlk_nosuch", "absent plugin", "Nothing"});
        // With the variable unset, the path falls back to the base name in the application's
        // folder.
        QCOMPARE(missing.path(), QCoreApplication::applicationDirPath() + u"/vlk_nosuch"_s);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Nothing: the absent plugin .*vlk_nosuch.* did not load: "_s));
        QVERIFY(!missing.instance());
    }

    // Signing in does not open the store (SQLite in its plugin): the
    // account is recorded once something reads or writes the store, and a
    // restart finds it there.
    void aSignInAloneLeavesTheStoreUnopened()
    {
        ImClient &client = m_chat.makeClient(u"quiet"_s);
        QVERIFY(chat_test::ChatFixture::signIn(client, u"VISITOR3"_s, u"pw"_s));
        QVERIFY(m_chat.waitIdle(client));
        const QString storeFile = m_chat.folder(u"quiet"_s) + u"/im.sqlite"_s;
        // Signing in and waiting for it to settle has not created the store file.
        QVERIFY(!QFileInfo::exists(storeFile));
        // The first read of the login info opens the store, which records the account and creates
        // the file.
        QCOMPARE(client.loginInfo().value(u"username"_s).toString(), u"VISITOR3"_s);
        QVERIFY(QFileInfo::exists(storeFile));
        m_chat.dropClient(client);
        ImClient &again = m_chat.makeClient(u"quiet"_s);
        // A client made again on the folder finds the account in the store.
        QCOMPARE(again.loginInfo().value(u"username"_s).toString(), u"VISITOR3"_s);
    }

    // A send still out when a run ends stays in state 1 in the store; the
    // next run's sign-in leaves the store unopened and the record as it is.
    // The first use of the store fails it (state 3), before anything else is
    // written; its resend goes out under the same id and ends delivered.
    void aSendCutOffByTheEndOfARunFailsAtTheNextRunsFirstStoreUse()
    {
        ImClient &first = m_chat.makeClient(u"device"_s);
        QVERIFY(chat_test::ChatFixture::signIn(first, u"VISITOR2"_s, u"pw"_s));
        // The send is never answered, so it stays in flight until the client is dropped.
        m_chat.service().planSends({devserver::ImSendOutcome::silence()});
        const QString id = sendText(first, agentName(), u"cut off"_s)->messageId;
        QVERIFY(QTest::qWaitFor([&] { return m_chat.service().ops().count(u"send"_s) == 1; }, 20000));
        m_chat.dropClient(first);

        const QString storeFile = m_chat.folder(u"device"_s) + u"/im.sqlite"_s;
        // Opens the store file directly through the plugin on each call, outside any client, and
        // reads the message's stored state; it gives -1 if the file cannot be opened.
        const auto storedState = [&] {
            const std::unique_ptr<platform::ImStore> peek(platform::imStorePlugin()->openStore(storeFile));
            return peek ? peek->message(id).value(u"state"_s).toInt() : -1;
        };
        QCOMPARE(storedState(), int(platform::kImDelivering));
        ImClient &again = m_chat.makeClient(u"device"_s);
        // logIn rather than signIn, since the account already exists.
        QVERIFY(chat_test::ChatFixture::logIn(again, u"VISITOR2"_s, u"pw"_s));
        QVERIFY(m_chat.waitIdle(again));
        // Still delivering: the login and everything it set off left the store untouched.
        QCOMPARE(storedState(), int(platform::kImDelivering));

        // This load is the store's first use in the new run; it marks the cut-off send failed
        // before reading.
        const QList<ImMessagePtr> stored =
            again.conversationForChatter(agentName()).loadNumbersOfMessages_before(20, std::numeric_limits<qint64>::max());
        QCOMPARE(stored.size(), 1);
        const ImMessagePtr failed = stored.first();
        QCOMPARE(failed->deliveryState, int(platform::kImFailed));
        QCOMPARE(storedState(), int(platform::kImFailed));
        int resent = 0;
        again.asyncResendMessage(failed, [&](const ImMessagePtr &, const platform::ImResult &) { ++resent; });
        QVERIFY(QTest::qWaitFor([&] { return resent == 1; }, 20000));
        QCOMPARE(failed->messageId, id);
        QCOMPARE(failed->deliveryState, int(platform::kImDelivered));
        QCOMPARE(storedState(), int(platform::kImDelivered));
        // The silenced send left nothing at the service (as in the unanswered row of
        // sendOutcomes), so this one message is the resend.
        QCOMPARE(m_chat.service().messagesTo(agentName()).size(), 1);
    }

    void theStoreKeepsMessagesExtsRemovalsAndTheAccountOverARestart()
    {
        ImClient &agent = m_chat.agent();
        ImClient &first = m_chat.makeClient(u"device"_s);
        QVERIFY(chat_test::ChatFixture::signIn(first, u"VISITOR2"_s, u"pw"_s));
        Inbox inbox(first);
        // Texts shaped like SQL must be stored and read back as plain text, unchanged.
        const ImMessagePtr mine = sendText(first, agentName(), u"'); DROP TABLE messages; --"_s);
        sendText(agent, u"VISITOR2"_s, u"a\"b' OR 1=1"_s);
        sendText(agent, u"VISITOR2"_s, u"to be removed"_s);
        QVERIFY(inbox.waitFor(2));
        QVERIFY(m_chat.waitIdle(first));
        const ImMessagePtr voiceless = inbox.messages.at(0);
        // Sets an ext on a received message and writes it to the store, to be read back after the
        // restart.
        voiceless->ext = QJsonObject{{u"hasTransfer"_s, true}};
        QVERIFY(first.updateMessageExtToDB(voiceless));
        // Removes the second received text ("to be removed"), so only two messages remain for the
        // agent's conversation.
        QVERIFY(first.conversationForChatter(agentName()).removeMessage(inbox.messages.at(1)));
        // Asking for a conversation with "other", which has no messages, is enough for it to be
        // listed after the restart.
        QVERIFY(first.conversationForChatter(u"other"_s).isValid());
        const QString firstId = mine->messageId;
        m_chat.dropClient(first);

        // A new process on the same folder, offline.
        ImClient &again = m_chat.makeClient(u"device"_s);
        // The new client has only read its folder and has not logged in.
        QVERIFY(!again.isLoggedIn());
        QCOMPARE(again.loginInfo().value(u"username"_s).toString(), u"VISITOR2"_s);
        QCOMPARE(again.conversationChatters(), (QStringList{u"other"_s, agentName()}));
        const QList<ImMessagePtr> stored =
            again.conversationForChatter(agentName()).loadNumbersOfMessages_before(20, QDateTime::currentMSecsSinceEpoch() + 1000);
        // The visitor's own text and the first agent text; the removed one does not come back.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0)->messageId, firstId);
        QCOMPARE(stored.at(0)->firstBody()->text, u"'); DROP TABLE messages; --"_s);
        QCOMPARE(stored.at(0)->deliveryState, int(platform::kImDelivered));
        QVERIFY(MessageModelManager::modelWithMessage(stored.at(0), &again)->isSender);
        QCOMPARE(stored.at(1)->firstBody()->text, u"a\"b' OR 1=1"_s);
        QCOMPARE(stored.at(1)->ext->value(u"hasTransfer"_s).toBool(), true);
        // The latest message is the first agent text, because the later one was removed.
        QCOMPARE(again.conversationForChatter(agentName()).latestMessage()->messageId, stored.at(1)->messageId);

        // Paging: up to N before a time, oldest first.
        const QList<ImMessagePtr> page =
            again.conversationForChatter(agentName()).loadNumbersOfMessages_before(1, stored.at(1)->timestamp + 1);
        QCOMPARE(page.size(), 1);
        QCOMPARE(page.first()->messageId, stored.at(1)->messageId);

        QVERIFY(again.conversationForChatter(agentName()).removeAllMessages());
        QVERIFY(!again.conversationForChatter(agentName()).latestMessage());
        QVERIFY(again.removeConversationByChatter_deleteMessages_append2Chat(u"other"_s, false, true));
        // The agent's conversation stays listed though its messages are gone; only "other" was
        // removed.
        QCOMPARE(again.conversationChatters(), QStringList{agentName()});
    }

    // Time stamps at the ends of qint64 are stored and read like any other.
    void extremeTimeStamps() { chat_test::ChatFixture::checkExtremeTimeStamps(m_chat.makeClient(u"extremes"_s)); }

    void extChangesReachTheOtherSideOnlyFromItsParties()
    {
        ImClient &agent = m_chat.agent();
        QVERIFY(m_chat.signInVisitor());
        ImClient &visitor = m_chat.visitor();
        Inbox inbox(visitor);
        QSignalSpy extChanges(&visitor, &ImClient::messageExtChanged);
        // An empty text whose ext carries the invitation, as the agents' side sends it.
        const ImMessagePtr invitation = sendText(agent, u"VISITOR1"_s, u""_s,
                                                 QJsonObject{{u"weichat"_s, QJsonObject{{u"ctrlType"_s, u"inviteEnquiry"_s}}}});
        QVERIFY(inbox.waitFor(1));

        // The agents' side marks it answered.
        invitation->ext = QJsonObject{{u"weichat"_s, QJsonObject{{u"ctrlType"_s, u"inviteEnquiry"_s}, {u"enable"_s, true}}}};
        int answered = 0;
        // Records 1 on success and -1 on any error, so QTRY_COMPARE can wait for a definite
        // answer.
        agent.asyncUpdateMessageExt(invitation, [&](const platform::ImResult &r) { answered = r ? -1 : 1; });
        QTRY_COMPARE(answered, 1);
        // The agent's change reaches the visitor as one messageExtChanged signal.
        QTRY_COMPARE(extChanges.size(), 1);
        QVERIFY(visitor.messageWithId(invitation->messageId)->ext->value(u"weichat"_s).toObject().contains(u"enable"_s));

        // Another account may not change it; the service as the agents' side may.
        ImClient &stranger = m_chat.makeClient(u"stranger"_s);
        QVERIFY(chat_test::ChatFixture::signIn(stranger, u"STRANGER"_s, u"pw"_s));
        // The service changes the ext itself, acting as the agents' side.
        QVERIFY(m_chat.service().changeExt(chat_test::appKey(), invitation->messageId,
                                           QJsonObject{{u"hasTransfer"_s, true}}));
        QTRY_COMPARE(extChanges.size(), 2);
        const QJsonObject before = m_chat.service().message(invitation->messageId).value(u"ext"_s).toObject();
        // The service's record now holds only the new ext: the earlier "weichat" entry is gone, so
        // a change replaces the whole ext rather than merging.
        QCOMPARE(before, (QJsonObject{{u"hasTransfer"_s, true}}));
        // The stranger never received the invitation, so it has no copy of it.
        QVERIFY(stranger.messageWithId(invitation->messageId) == nullptr);
    }

    void theServiceRefusesForeignSendersAndAnythingBeforeLogin()
    {
        // Makes sure the service account is logged in, so the forged sender below names a real
        // account.
        m_chat.agent();
        QWebSocket raw;
        QStringList answers;
        connect(&raw, &QWebSocket::textMessageReceived, this, [&](const QString &t) { answers.append(t); });
        raw.open(QUrl(platform::imServiceUrl() + u"socket"_s));
        QTRY_VERIFY(raw.state() == QAbstractSocket::ConnectedState);
        // Each frame goes out as one compact JSON text message, the way the socket protocol
        // expects.
        auto frame = [&](const QJsonObject &o) {
            raw.sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        };
        // A message that claims to come from the agents' account.
        const QJsonObject message{{u"msgId"_s, u"m1"_s}, {u"from"_s, agentName()}, {u"to"_s, u"VISITOR1"_s},
                                  {u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, 1}, {u"text"_s, u"x"_s}}}}};
        // Sent before any login on this socket, so it is refused with 1003.
        frame({{u"op"_s, u"send"_s}, {u"id"_s, 1}, {u"message"_s, message}});
        frame({{u"op"_s, u"register"_s}, {u"id"_s, 2}, {u"appkey"_s, QString::fromLatin1(chat_test::kAppKey)},
               {u"username"_s, u"MALLORY"_s}, {u"password"_s, u"pw"_s}});
        // The wrong password is refused with 1002; the next frame logs in with the right one.
        frame({{u"op"_s, u"login"_s}, {u"id"_s, 3}, {u"appkey"_s, QString::fromLatin1(chat_test::kAppKey)},
               {u"username"_s, u"MALLORY"_s}, {u"password"_s, u"wrong"_s}});
        frame({{u"op"_s, u"login"_s}, {u"id"_s, 4}, {u"appkey"_s, QString::fromLatin1(chat_test::kAppKey)},
               {u"username"_s, u"MALLORY"_s}, {u"password"_s, u"pw"_s}});
        // Logged in as the newly registered account but claiming the agent as sender, so it is
        // refused with 1005.
        frame({{u"op"_s, u"send"_s}, {u"id"_s, 5}, {u"message"_s, message}});
        QTRY_COMPARE(answers.size(), 6); // four acks, the end signal, one more ack
        QCOMPARE(m_chat.service().refusals(), (QStringList{u"send:1003"_s, u"login:1002"_s, u"send:1005"_s}));
        // None of the refused sends left a message at the service.
        QCOMPARE(m_chat.service().messages().size(), 0);
    }

    void anUnknownUpgradeIsRefused()
    {
        QWebSocket raw;
        raw.open(QUrl(platform::imServiceUrl() + u"elsewhere"_s));
        // A path other than the socket's is refused, so the socket ends unconnected.
        QTRY_VERIFY(raw.state() == QAbstractSocket::UnconnectedState);
        // Waits a little more to see that the refusal holds and no late connection appears.
        QTest::qWait(100);
        QVERIFY(raw.state() != QAbstractSocket::ConnectedState);
    }

    void attachmentsTravelAndAreFetchedFromTheServiceOnly()
    {
        ImClient &agent = m_chat.agent();
        QVERIFY(m_chat.signInVisitor());
        ImClient &visitor = m_chat.visitor();
        Inbox inbox(agent);

        // A 640×320 picture: its 2:1 shape makes a thumbnail that is 200 wide come out 200×100.
        QImage picture(640, 320, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const ImMessagePtr image = ChatSendHelper::sendImageMessageWithImage_toUsername_isChatGroup_requireEncryption_ext(
            picture, agentName(), false, false, std::nullopt, &visitor);
        // Shown at once from its own thumbnail.
        const MessageModelPtr own = MessageModelManager::modelWithMessage(image, &visitor);
        // The sender's model shows the thumbnail at once, without any fetch.
        QCOMPARE(own->image().size(), QSize(200, 100));
        QCOMPARE(image->firstBody()->displayName, u"image.jpg"_s);

        QTemporaryFile voiceFile;
        QVERIFY(voiceFile.open());
        voiceFile.write(QByteArray("#!AMR\n") + QByteArray(320, '\x3c'));
        voiceFile.close();
        const ImMessagePtr voice = ChatSendHelper::sendVoice_toUsername_isChatGroup_requireEncryption_ext(
            ChatSendHelper::voiceBody(voiceFile.fileName(), 7), agentName(), false, false, std::nullopt, &visitor);
        // The sender already has the voice file locally, so it counts as downloaded.
        QCOMPARE(voice->firstBody()->downloadState, int(platform::kImDownloaded));
        QVERIFY(inbox.waitFor(2));

        const ImMessagePtr gotImage = inbox.messages.at(0);
        // The received image starts with its thumbnail not yet fetched, though the full size is
        // already known.
        QCOMPARE(gotImage->firstBody()->thumbnailDownloadState, int(platform::kImDownloading));
        QCOMPARE(gotImage->firstBody()->size, QSizeF(640, 320));
        chat_test::ClientEvents heard(agent);
        const QList<int> &states = heard.attachmentStates;
        int done = 0;
        // Records 1 on success and -1 on any error.
        agent.asyncFetchMessageThumbnail(gotImage, [&](const ImMessagePtr &, const platform::ImResult &r) { done = r ? -1 : 1; });
        QTRY_COMPARE(done, 1);
        QCOMPARE(states.size(), 1);
        QCOMPARE(gotImage->firstBody()->thumbnailDownloadState, int(platform::kImDownloaded));
        QCOMPARE(QImage(gotImage->firstBody()->thumbnailLocalPath).size(), QSize(200, 100));
        // The fetched thumbnail has no group or other permission bits; only its owner can read it.
        QCOMPARE(QFileInfo(gotImage->firstBody()->thumbnailLocalPath).permissions() & 0x0077, QFileDevice::Permissions());
        const MessageModelPtr received = MessageModelManager::modelWithMessage(gotImage, &agent);
        QCOMPARE(received->imageRemoteURL.toString(), gotImage->firstBody()->remotePath);
        QCOMPARE(received->thumbnailImage().size(), QSize(200, 100));

        const ImMessagePtr gotVoice = inbox.messages.at(1);
        QCOMPARE(gotVoice->firstBody()->duration, 7);
        QCOMPARE(gotVoice->firstBody()->downloadState, int(platform::kImDownloading));
        // A fetch without a completion; the delegates' report and the body's state carry the
        // outcome.
        agent.asyncFetchMessage(gotVoice);
        QTRY_COMPARE(gotVoice->firstBody()->downloadState, int(platform::kImDownloaded));
        QFile fetched(gotVoice->firstBody()->localPath);
        QVERIFY(fetched.open(QIODevice::ReadOnly));
        // The fetched file holds the same bytes that were sent.
        QCOMPARE(fetched.readAll(), QByteArray("#!AMR\n") + QByteArray(320, '\x3c'));
        QVERIFY(m_chat.waitIdle(agent));
    }

    void aFetchUnderWayIsJoined_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("fetched") << false;
        QTest::newRow("failed") << true;
    }

    // An attachment asked for again while its fetch is under way (a voice's
    // thumbnail is its file) is fetched once: every completion hears the
    // one outcome, the delegates hear it once, one file is kept. Once it has
    // answered, a new ask starts a new fetch.
    void aFetchUnderWayIsJoined()
    {
        QFETCH(bool, fails);
        QVERIFY(m_chat.signInVisitor());
        ImClient &visitor = m_chat.visitor();
        Inbox inbox(visitor);
        // The service sends a voice of the same shape, with a duration of 3 and file name v.amr.
        m_chat.service().sendAttachment(chat_test::appKey(), agentName(), u"VISITOR1"_s, platform::kImBodyVoice,
                                        QByteArray("#!AMR\n") + QByteArray(320, '\x3c'), u"v.amr"_s, 3);
        QVERIFY(inbox.waitFor(1));
        const ImMessagePtr voice = inbox.messages.first();
        // In the failing row every file request answers 500.
        if (fails)
            m_chat.fx.server().override(u"im/files"_s, devserver::Reply::raw(500, "text/plain", "down"));
        // Clears the request log, so only the fetches below are counted.
        m_chat.fx.server().clearLog();
        chat_test::ClientEvents heard(visitor);
        QList<int> outcomes;
        const auto record = [&](const ImMessagePtr &message, const platform::ImResult &r) {
            QCOMPARE(message, voice);
            outcomes.append(r ? r->code : 0);
        };
        // Four asks while the first is under way: two plain fetches, one thumbnail fetch (a
        // voice's thumbnail is its file) and one without a completion.
        visitor.asyncFetchMessage(voice, record);
        visitor.asyncFetchMessage(voice, record);
        visitor.asyncFetchMessageThumbnail(voice, record);
        visitor.asyncFetchMessage(voice);
        // All four are joined into one request.
        QCOMPARE(visitor.requestsInFlight(), 1);
        QVERIFY(m_chat.waitIdle(visitor));
        const int code = fails ? int(platform::ImError::kDownload) : 0;
        // Three completions, all with the one outcome; the fourth ask had no completion to call.
        QCOMPARE(outcomes, QList<int>({code, code, code}));
        QCOMPARE(heard.attachmentStates, QList<int>{code});
        QCOMPARE(m_chat.fx.server().requestsTo(u"im/files"_s).size(), 1);
        QCOMPARE(voice->firstBody()->downloadState, fails ? int(platform::kImDownloadFailed) : int(platform::kImDownloaded));
        const QStringList kept = QDir(visitor.dataFolder() + u"/files"_s).entryList(QDir::Files);
        // A failed fetch keeps no partial file.
        QCOMPARE(kept.size(), fails ? 0 : 1);

        m_chat.fx.server().clearOverrides();
        outcomes.clear();
        visitor.asyncFetchMessage(voice, record);
        QVERIFY(m_chat.waitIdle(visitor));
        // The new ask after the earlier one answered completes with success in both rows.
        QTRY_COMPARE(outcomes, QList<int>{0});
        // Fetched again after the failure; the file here answers otherwise.
        QCOMPARE(m_chat.fx.server().requestsTo(u"im/files"_s).size(), fails ? 2 : 1);
        QCOMPARE(voice->firstBody()->downloadState, int(platform::kImDownloaded));
    }

    void failedDownloads_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("oversized");
        // Each row is a voice body whose remote path the client must refuse or fail on. Only
        // service URLs without ".." are fetched at all.
        QTest::newRow("another host") << u"http://example.com/Vlk/im/files/0123456789abcdef0123456789abcdef"_s << false;
        QTest::newRow("the API, not the service") << u"API:News/getNewsList"_s << false;
        QTest::newRow("out of the service's folder") << u"SERVICE:../News/getNewsList"_s << false;
        QTest::newRow("oversized") << u"SERVICE:files/00000000000000000000000000000000"_s << true;
        QTest::newRow("missing") << u"SERVICE:files/11111111111111111111111111111111"_s << false;
    }

    void failedDownloads()
    {
        QFETCH(QString, remote);
        QFETCH(bool, oversized);
        // Fills in the fake server's base URL or the service's HTTP URL, so the paths match this
        // run.
        remote.replace(u"API:"_s, m_chat.fx.server().baseUrl());
        remote.replace(u"SERVICE:"_s, platform::imServiceHttpUrl());
        if (oversized) {
            // One byte more than the client accepts for an attachment.
            m_chat.fx.server().override(u"im/files"_s, devserver::Reply::raw(200, "application/octet-stream",
                                                                            QByteArray(ImClient::kMaxAttachmentBytes + 1, 'x')));
        }
        auto message = std::make_shared<platform::ImMessage>();
        message->messageId = u"m-1"_s;
        message->bodies = {platform::ImMessageBody{}};
        message->bodies[0].type = platform::kImBodyVoice;
        message->bodies[0].remotePath = remote;
        m_chat.fx.server().clearLog();
        int done = 0;
        ImClient &visitor = m_chat.visitor();
        // Stores the error code, or -1 on success, so a success fails the check below.
        visitor.asyncFetchMessage(message, [&](const ImMessagePtr &, const platform::ImResult &r) { done = r ? r->code : -1; });
        QTRY_VERIFY(done != 0);
        QVERIFY(done > 0);
        QCOMPARE(message->firstBody()->downloadState, int(platform::kImDownloadFailed));
        QVERIFY(message->firstBody()->localPath.isEmpty());
        // Only paths under the service's URL without ".." reach the server: one request each for
        // the oversized and missing rows, none for the rest.
        const bool fetchedFromService = remote.startsWith(platform::imServiceHttpUrl()) && !remote.contains(u".."_s);
        QCOMPARE(m_chat.fx.server().requests().size(), fetchedFromService ? 1 : 0);
        // No request is left in flight after any of these failures.
        QCOMPARE(visitor.requestsInFlight(), 0);
    }
};

// Builds the test runner with a full application object, which the event loop and sockets need.
QTEST_MAIN(TestChatClients)
#include "tst_chat_clients.moc"
