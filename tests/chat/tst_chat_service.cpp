// The local messaging service as an outside client meets it: the service
// account is the service's own, everything is kept per application key, the
// sizes it takes, a send's cost whatever the store holds, the store written
// line by line and an earlier run's store read back, the service's own time
// and the frame ids it refuses.

#include "devserver/dev_server.h"
#include "platform/services/im/im_service_address.h"
#include "tests/chat/chat_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPasswordDigestor>
#include <QWebSocket>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kOtherKey = u"vlicai#another"_s;
constexpr int kWaitMs = 20000;

QString agentName()
{
    return QString::fromLatin1(chat_test::kAgent);
}

// A client of the service's protocol over a socket of its own: frames as
// written, answers as read.
class Raw
{
public:
    explicit Raw(const QString &url = platform::imServiceUrl() + u"socket"_s)
    {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, &m_socket, [this](const QString &text) {
            answers.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        // A message in one frame, as the chat's client sends it: the
        // service's socket does not put a fragmented one together.
        m_socket.setOutgoingFrameSize(quint64(32) * 1024 * 1024);
        m_socket.open(QUrl(url));
    }

    [[nodiscard]] bool open()
    {
        return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::ConnectedState; }, kWaitMs);
    }
    void sendText(const QString &text) { m_socket.sendTextMessage(text); }

    // Sends `frame` with an id of its own: the id.
    qint64 post(QJsonObject frame)
    {
        const qint64 id = ++m_lastId;
        frame.insert(u"id"_s, double(id));
        sendText(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
        return id;
    }
    // Sends `frame` and waits for its acknowledgement: its error code, -1
    // when none came.
    int ask(const QJsonObject &frame)
    {
        const qint64 id = post(frame);
        const QJsonObject *got = nullptr;
        if (!QTest::qWaitFor([&] { return (got = ack(id)) != nullptr; }, kWaitMs))
            return -1;
        return got->value(u"error"_s).toInt();
    }
    int registerAccount(const QString &appKey, const QString &name, const QString &password)
    {
        return ask({{u"op"_s, u"register"_s}, {u"appkey"_s, appKey}, {u"username"_s, name}, {u"password"_s, password}});
    }
    int logIn(const QString &appKey, const QString &name, const QString &password)
    {
        return ask({{u"op"_s, u"login"_s}, {u"appkey"_s, appKey}, {u"username"_s, name}, {u"password"_s, password}});
    }
    bool signIn(const QString &appKey, const QString &name)
    {
        registerAccount(appKey, name, u"pw"_s);
        return logIn(appKey, name, u"pw"_s) == 0;
    }
    // A send of a text (`more` adds to or replaces the message's fields).
    QJsonObject sendFrame(const QString &to, const QString &text, const QJsonObject &more = {})
    {
        QJsonObject message{{u"msgId"_s, u"raw-%1"_s.arg(++m_lastMessage)}, {u"to"_s, to},
                            {u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, 1}, {u"text"_s, text}}}}};
        for (auto it = more.begin(); it != more.end(); ++it)
            message.insert(it.key(), it.value());
        return {{u"op"_s, u"send"_s}, {u"message"_s, message}};
    }
    int send(const QString &to, const QString &text, const QJsonObject &more = {})
    {
        return ask(sendFrame(to, text, more));
    }

    [[nodiscard]] const QJsonObject *ack(qint64 id) const
    {
        for (const QJsonObject &answer : answers) {
            if (answer.value(u"op"_s) == u"ack"_s && answer.value(u"id"_s).toDouble() == double(id))
                return &answer;
        }
        return nullptr;
    }
    // The texts of the messages handed over, in order.
    [[nodiscard]] QStringList texts() const
    {
        QStringList out;
        for (const QJsonObject &answer : answers) {
            if (answer.value(u"op"_s) == u"message"_s) {
                out.append(answer.value(u"message"_s).toObject().value(u"bodies"_s).toArray().at(0).toObject()
                               .value(u"text"_s).toString());
            }
        }
        return out;
    }
    [[nodiscard]] int count(const QString &op) const
    {
        return int(std::count_if(answers.cbegin(), answers.cend(),
                                 [&](const QJsonObject &answer) { return answer.value(u"op"_s) == op; }));
    }

    QList<QJsonObject> answers;

private:
    QWebSocket m_socket;
    qint64 m_lastId = 0;
    int m_lastMessage = 0;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QJsonDocument &document)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(document.toJson());
}

// An account record as the service keeps it (PBKDF2 over SHA-256).
QJsonObject accountRecord(const QString &password)
{
    const QByteArray salt = "00112233445566778899aabbccddeeff";
    const QByteArray digest =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, 10000, 32).toHex();
    return {{u"salt"_s, QString::fromLatin1(salt)}, {u"digest"_s, QString::fromLatin1(digest)}};
}

QJsonObject textRecord(const QString &id, const QString &from, const QString &to, const QString &text)
{
    return {{u"msgId"_s, id}, {u"from"_s, from}, {u"to"_s, to}, {u"timestamp"_s, 1.7e12},
            {u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, 1}, {u"text"_s, text}}}}};
}

} // namespace

class TestChatService : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;
    QTemporaryDir m_folders; // folders of the service, kept to the program's end

    [[nodiscard]] devserver::ChatService &service() const { return m_chat.service(); }
    [[nodiscard]] QString newFolder(const QString &name) const { return m_folders.filePath(name); }

private Q_SLOTS:
    void init() { m_chat.reset(); }
    void cleanup() { m_chat.cleanup(); }

    // The service account exists under every key; its name cannot be
    // registered, and only the service's password opens it.
    void theServiceAccountIsTheServicesOwn()
    {
        Raw raw;
        QVERIFY(raw.open());
        for (const QString &key : {chat_test::appKey(), kOtherKey}) {
            QVERIFY(service().hasAccount(key, agentName()));
            QCOMPARE(raw.registerAccount(key, agentName(), u"mine"_s), 1007);
            QCOMPARE(raw.logIn(key, agentName(), u"mine"_s), 1002);
        }
        QCOMPARE(raw.logIn(kOtherKey, agentName(), service().serviceAccountPassword()), 0);
        QCOMPARE(raw.count(u"message"_s), 0);
        QCOMPARE(service().refusals(),
                 (QStringList{u"register:1007"_s, u"login:1002"_s, u"register:1007"_s, u"login:1002"_s}));
    }

    // A message's ext changes only by its sender (or the service itself):
    // the visitor cannot rewrite what customer service sent.
    void onlyTheSenderChangesAnExt()
    {
        platform::ImClient &agent = m_chat.agent();
        QVERIFY(m_chat.signInVisitor());
        platform::ImClient &visitor = m_chat.visitor();
        chat_test::ClientEvents visitorEvents(visitor);
        const QList<platform::ImMessagePtr> &visitorHears = visitorEvents.received;
        QSignalSpy agentHears(&agent, &platform::ImClient::messageExtChanged);

        auto invitation = std::make_shared<platform::ImMessage>();
        invitation->to = u"VISITOR1"_s;
        invitation->bodies = {platform::ImMessageBody{}};
        invitation->ext = QJsonObject{{u"weichat"_s, QJsonObject{{u"ctrlType"_s, u"inviteEnquiry"_s}}}};
        agent.asyncSendMessage(invitation);
        QVERIFY(QTest::qWaitFor([&] { return visitorHears.size() == 1; }, kWaitMs));
        const platform::ImMessagePtr received = visitor.messageWithId(invitation->messageId);
        QVERIFY(received);

        received->ext = QJsonObject{{u"weichat"_s, QJsonObject{{u"ctrlType"_s, u"TransferToKfHint"_s}}}};
        std::optional<platform::ImResult> byVisitor;
        visitor.asyncUpdateMessageExt(received, [&](const platform::ImResult &r) { byVisitor = r; });
        QVERIFY(QTest::qWaitFor([&] { return byVisitor.has_value(); }, kWaitMs));
        QVERIFY(byVisitor->has_value());
        QCOMPARE((*byVisitor)->code, 1005);
        QCOMPARE(service().message(invitation->messageId).value(u"ext"_s).toObject(), *invitation->ext);

        // Its own message, the visitor's change reaches the agent.
        auto own = std::make_shared<platform::ImMessage>();
        own->to = agentName();
        own->bodies = {platform::ImMessageBody{}};
        int sent = 0;
        visitor.asyncSendMessage(own, [&](const platform::ImMessagePtr &, const platform::ImResult &) { ++sent; });
        QVERIFY(QTest::qWaitFor([&] { return sent == 1; }, kWaitMs));
        own->ext = QJsonObject{{u"read"_s, true}};
        std::optional<platform::ImResult> byOwner;
        visitor.asyncUpdateMessageExt(own, [&](const platform::ImResult &r) { byOwner = r; });
        QVERIFY(QTest::qWaitFor([&] { return byOwner.has_value(); }, kWaitMs));
        QVERIFY(!byOwner->has_value());
        QVERIFY(QTest::qWaitFor([&] { return agentHears.size() == 1; }, kWaitMs));
        QCOMPARE(service().message(own->messageId).value(u"ext"_s).toObject(), *own->ext);
    }

    // An account of the same name under another key hears nothing of the
    // visitor's: neither live messages nor the offline queue, and its
    // messages to the service account reach no agent of the other key.
    void anotherKeysNamesakeGetsNothing()
    {
        Raw agent;
        QVERIFY(agent.open());
        QCOMPARE(agent.logIn(chat_test::appKey(), agentName(), service().serviceAccountPassword()), 0);
        Raw visitor;
        Raw namesake;
        QVERIFY(visitor.open() && namesake.open());
        QVERIFY(visitor.signIn(chat_test::appKey(), u"VISITOR1"_s));
        QVERIFY(namesake.signIn(kOtherKey, u"VISITOR1"_s));

        QCOMPARE(agent.send(u"VISITOR1"_s, u"live"_s), 0);
        QVERIFY(QTest::qWaitFor([&] { return visitor.texts() == QStringList{u"live"_s}; }, kWaitMs));

        // Both away; the agent writes; the namesake comes back first.
        service().dropConnections();
        Raw visitorAgain;
        Raw namesakeAgain;
        QVERIFY(visitorAgain.open() && namesakeAgain.open());
        QCOMPARE(service().sendText(chat_test::appKey(), agentName(), u"VISITOR1"_s, u"offline"_s).isEmpty(), false);
        QCOMPARE(namesakeAgain.logIn(kOtherKey, u"VISITOR1"_s, u"pw"_s), 0);
        QVERIFY(QTest::qWaitFor([&] { return namesakeAgain.count(u"offline_end"_s) == 1; }, kWaitMs));
        QCOMPARE(visitorAgain.logIn(chat_test::appKey(), u"VISITOR1"_s, u"pw"_s), 0);
        QVERIFY(QTest::qWaitFor([&] { return visitorAgain.count(u"offline_end"_s) == 1; }, kWaitMs));
        QCOMPARE(visitorAgain.texts(), QStringList{u"offline"_s});
        QCOMPARE(namesake.texts(), QStringList());
        QCOMPARE(namesakeAgain.texts(), QStringList());

        // The namesake's own service account is that of its key.
        Raw agentAgain;
        QVERIFY(agentAgain.open());
        QCOMPARE(agentAgain.logIn(chat_test::appKey(), agentName(), service().serviceAccountPassword()), 0);
        QCOMPARE(namesakeAgain.send(agentName(), u"to the other key's agent"_s), 0);
        QCOMPARE(service().messagesTo(agentName(), kOtherKey).size(), 1);
        QCOMPARE(service().messagesTo(agentName(), chat_test::appKey()).size(), 0);
        QTest::qWait(100);
        QCOMPARE(agentAgain.count(u"message"_s), 0);
    }

    // Named keys only: another key can neither register nor log in.
    void onlyTheKeysNamedAreServed()
    {
        service().serveOnly({chat_test::appKey()});
        Raw raw;
        QVERIFY(raw.open());
        QCOMPARE(raw.registerAccount(kOtherKey, u"VISITOR9"_s, u"pw"_s), 1005);
        QCOMPARE(raw.logIn(kOtherKey, agentName(), service().serviceAccountPassword()), 1005);
        QVERIFY(!service().hasAccount(kOtherKey, agentName()));
        QVERIFY(!service().hasAccount(kOtherKey, u"VISITOR9"_s));
        QCOMPARE(raw.registerAccount(chat_test::appKey(), u"VISITOR9"_s, u"pw"_s), 0);
        // A reset serves every key again.
        service().reset();
        Raw again;
        QVERIFY(again.open());
        QCOMPARE(again.registerAccount(kOtherKey, u"VISITOR9"_s, u"pw"_s), 0);
    }

    void sizes_data()
    {
        QTest::addColumn<int>("textBytes");
        QTest::addColumn<int>("bodies");
        QTest::addColumn<int>("extBytes");
        QTest::addColumn<int>("error");
        constexpr int kCap = 64 * 1024;
        QTest::newRow("a text at the cap") << kCap << 1 << 0 << 0;
        QTest::newRow("a byte more") << kCap + 1 << 1 << 0 << 1004;
        QTest::newRow("15 MiB") << 15 * 1024 * 1024 << 1 << 0 << 1004;
        QTest::newRow("two bodies of half and a byte") << kCap / 2 + 1 << 2 << 0 << 1004;
        QTest::newRow("an ext at the cap") << 10 << 1 << kCap - 200 << 0;
        QTest::newRow("an ext above the cap") << 10 << 1 << kCap << 1004;
    }

    // A message's text, all bodies together, has at most 64 KiB; so has the
    // rest of its record.
    void sizes()
    {
        QFETCH(int, textBytes);
        QFETCH(int, bodies);
        QFETCH(int, extBytes);
        QFETCH(int, error);
        Raw raw;
        QVERIFY(raw.open());
        QVERIFY(raw.signIn(chat_test::appKey(), u"VISITOR1"_s));
        // Three bytes a character in UTF-8, and the rest in ASCII.
        const QString text = QString(textBytes / 3, u'文') + QString(textBytes % 3, u'x');
        QJsonArray all;
        for (int i = 0; i < bodies; ++i)
            all.append(QJsonObject{{u"type"_s, 1}, {u"text"_s, text}});
        QJsonObject more{{u"bodies"_s, all}};
        if (extBytes > 0)
            more.insert(u"ext"_s, QJsonObject{{u"note"_s, QString(extBytes, u'x')}});
        QCOMPARE(raw.send(agentName(), QString(), more), error);
        QCOMPARE(service().messages().size(), error ? 0 : 1);
    }

    // A message to a name that has no account under the key is refused; the
    // service account always has one.
    void aMessageToNoAccountIsRefused()
    {
        Raw other;
        QVERIFY(other.open());
        QVERIFY(other.signIn(kOtherKey, u"VISITOR2"_s));
        Raw raw;
        QVERIFY(raw.open());
        QVERIFY(raw.signIn(chat_test::appKey(), u"VISITOR1"_s));
        QCOMPARE(raw.send(u"NOBODY"_s, u"hello"_s), 1006);
        QCOMPARE(raw.send(u"VISITOR2"_s, u"hello"_s), 1006);
        QCOMPARE(raw.send(agentName(), u"hello"_s), 0);
        QCOMPARE(service().messages().size(), 1);
    }

    // A send costs the same with thousands of messages kept: it finds a
    // message by its id without going through the others.
    void aSendCostsTheSameWhateverTheStoreHolds()
    {
        Raw raw;
        QVERIFY(raw.open());
        QVERIFY(raw.signIn(chat_test::appKey(), u"VISITOR1"_s));
        // The median of five batches of 200 sends written at once.
        const auto batches = [&] {
            QList<qint64> times;
            for (int batch = 0; batch < 5; ++batch) {
                const int acks = raw.count(u"ack"_s) + 200;
                QElapsedTimer timer;
                timer.start();
                for (int i = 0; i < 200; ++i)
                    raw.post(raw.sendFrame(agentName(), u"hello"_s));
                if (!QTest::qWaitFor([&] { return raw.count(u"ack"_s) == acks; }, 120000))
                    return qint64(-1);
                times.append(timer.nsecsElapsed());
            }
            std::sort(times.begin(), times.end());
            return times.at(2);
        };
        const qint64 few = batches();
        for (int i = 0; i < 10000; ++i)
            service().sendText(chat_test::appKey(), agentName(), u"VISITOR2"_s, u"kept"_s);
        const qint64 many = batches();
        QVERIFY(few > 0 && many > 0);
        QCOMPARE(service().messages().size(), 12000);
        QVERIFY2(many < 3 * few, qPrintable(u"%1 ms for 200 sends with 1,000 messages kept, %2 ms with 11,000"_s
                                                .arg(few / 1e6).arg(many / 1e6)));
        qInfo("%.1f ms for 200 sends with 1,000 messages kept, %.1f ms with 11,000", few / 1e6, many / 1e6);
    }

    // Each change is a line appended to the folder's log (0600); what was
    // written stays as it was.
    void theStoreIsWrittenLineByLine()
    {
        const QString folder = newFolder(u"lines"_s);
        QVERIFY(service().setFolder(folder));
        Raw raw;
        QVERIFY(raw.open());
        QVERIFY(raw.signIn(chat_test::appKey(), u"VISITOR1"_s));
        const QString log = folder + u"/im_messages.jsonl"_s;
        // Read on through a handle opened before: a file written afresh
        // (another file put in its place) would show it nothing new.
        QFile reader(log);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QByteArray before = reader.readAll();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(raw.send(agentName(), u"message %1"_s.arg(i)), 0);
            const QByteArray line = reader.readAll();
            QCOMPARE(line.count('\n'), 1);
            QVERIFY(line.contains(u"message %1"_s.arg(i).toUtf8()));
            before += line;
        }
        QCOMPARE(readAll(log), before);
        QCOMPARE(QFile::permissions(log) & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(folder + u"/im_accounts.jsonl"_s) & 0x0077, QFileDevice::Permissions());
    }

    // The single files of an earlier run: its visitor signs in again and
    // gets what waited; an account it had under the service account's name
    // is gone. A restart reads back what this run wrote.
    void anEarlierRunsStoreStillLoads()
    {
        const QString folder = newFolder(u"earlier"_s);
        QVERIFY(QDir().mkpath(folder));
        write(folder + u"/im_accounts.json"_s,
              QJsonDocument(QJsonObject{{chat_test::appKey(), QJsonObject{{u"VISITOR1"_s, accountRecord(u"pw"_s)},
                                                                         {agentName(), accountRecord(u"taken"_s)}}}}));
        QJsonObject delivered = textRecord(u"m1"_s, agentName(), u"VISITOR1"_s, u"欢迎"_s);
        delivered.insert(u"delivered"_s, true);
        QJsonObject waiting = textRecord(u"m2"_s, agentName(), u"VISITOR1"_s, u"留言"_s);
        waiting.insert(u"delivered"_s, false);
        QJsonObject sent = textRecord(u"m3"_s, u"VISITOR1"_s, agentName(), u"你好"_s);
        sent.insert(u"delivered"_s, true);
        write(folder + u"/im_messages.json"_s, QJsonDocument(QJsonArray{delivered, waiting, sent}));

        QVERIFY(service().setFolder(folder));
        Raw raw;
        QVERIFY(raw.open());
        QCOMPARE(raw.logIn(chat_test::appKey(), agentName(), u"taken"_s), 1002);
        QCOMPARE(raw.logIn(chat_test::appKey(), u"VISITOR1"_s, u"pw"_s), 0);
        QVERIFY(QTest::qWaitFor([&] { return raw.count(u"offline_end"_s) == 1; }, kWaitMs));
        QCOMPARE(raw.texts(), QStringList{u"留言"_s});
        QCOMPARE(service().messagesTo(agentName(), chat_test::appKey()).size(), 1);
        QCOMPARE(raw.send(agentName(), u"again"_s), 0);
        QVERIFY(!QFile::exists(folder + u"/im_accounts.json"_s));
        QVERIFY(!QFile::exists(folder + u"/im_messages.json"_s));

        // A restart: a second server on the same folder.
        devserver::DevServer restarted;
        QVERIFY(restarted.start());
        QVERIFY(restarted.chatService().setFolder(folder));
        QCOMPARE(restarted.chatService().messages().size(), 4);
        QString url = restarted.baseUrl();
        url.replace(u"http:"_s, u"ws:"_s);
        Raw later(url + u"im/socket"_s);
        QVERIFY(later.open());
        QCOMPARE(later.logIn(chat_test::appKey(), u"VISITOR1"_s, u"pw"_s), 0);
        QVERIFY(QTest::qWaitFor([&] { return later.count(u"offline_end"_s) == 1; }, kWaitMs));
        QCOMPARE(later.texts(), QStringList());
    }

    // The service's clock stamps a client's message, whatever the client
    // wrote.
    void theServiceStampsItsOwnTime()
    {
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(1700000000000);
        m_chat.fx.server().clock().set(moment);
        Raw raw;
        QVERIFY(raw.open());
        QVERIFY(raw.signIn(chat_test::appKey(), u"VISITOR1"_s));
        QCOMPARE(raw.send(agentName(), u"from the future"_s, {{u"timestamp"_s, 4102444800000.0}}), 0);
        QCOMPARE(raw.send(agentName(), u"from the past"_s, {{u"timestamp"_s, 1.0}}), 0);
        for (const QJsonValue &each : service().messages())
            QCOMPARE(each.toObject().value(u"timestamp"_s).toDouble(), double(moment.toMSecsSinceEpoch()));
        QCOMPARE(raw.answers.last().value(u"message"_s).toObject().value(u"timestamp"_s).toDouble(),
                 double(moment.toMSecsSinceEpoch()));
    }

    void frameIdsOutOfRange_data()
    {
        QTest::addColumn<QString>("id"); // as written in the frame; empty: none
        QTest::newRow("1e300") << u"1e300"_s;
        QTest::newRow("-1e300") << u"-1e300"_s;
        QTest::newRow("negative") << u"-1"_s;
        QTest::newRow("past 2^53") << u"18014398509481984"_s;
        QTest::newRow("a fraction") << u"1.5"_s;
        QTest::newRow("a text") << u"\"7\""_s;
        QTest::newRow("null") << u"null"_s;
        QTest::newRow("none") << QString();
    }

    // A frame whose id is no whole number from 0 to 2^53 is refused before
    // anything is done.
    void frameIdsOutOfRange()
    {
        QFETCH(QString, id);
        Raw raw;
        QVERIFY(raw.open());
        const QString fields = u"\"op\":\"register\",\"appkey\":\"%1\",\"username\":\"VISITOR5\",\"password\":\"pw\""_s
                                   .arg(chat_test::appKey());
        raw.sendText(id.isEmpty() ? u"{%1}"_s.arg(fields) : u"{\"id\":%1,%2}"_s.arg(id, fields));
        QVERIFY(QTest::qWaitFor([&] { return raw.count(u"ack"_s) == 1; }, kWaitMs));
        QCOMPARE(raw.answers.first().value(u"error"_s).toInt(), 1004);
        QCOMPARE(service().refusals(), QStringList{u"register:1004"_s});
        QVERIFY(!service().hasAccount(chat_test::appKey(), u"VISITOR5"_s));
        // The largest id taken.
        QCOMPARE(raw.ask({{u"op"_s, u"register"_s}, {u"appkey"_s, chat_test::appKey()}, {u"username"_s, u"VISITOR5"_s},
                          {u"password"_s, u"pw"_s}}),
                 0);
        raw.sendText(u"{\"id\":9007199254740992,\"op\":\"login\",\"appkey\":\"%1\",\"username\":\"VISITOR5\","
                     "\"password\":\"pw\"}"_s.arg(chat_test::appKey()));
        QVERIFY(QTest::qWaitFor([&] { return raw.count(u"offline_end"_s) == 1; }, kWaitMs));
        QCOMPARE(raw.answers.at(2).value(u"id"_s).toDouble(), 9007199254740992.0);
        QCOMPARE(raw.answers.at(2).value(u"error"_s).toInt(), 0);
    }
};

QTEST_MAIN(TestChatService)
#include "tst_chat_service.moc"
