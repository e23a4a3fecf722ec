#pragma once
// The chat tests' fixture, over the server fixture: per case a fresh fake
// server (its messaging service included), an in-memory settings store, a
// service keys set with a chat key, the shared messaging client and the
// vendor identifier in folders of their own, and a fresh EMIMHelper.
// Peers (the agents' side, other visitors) are further clients made here.

#include "chat/core/em_im_helper.h"
#include "devserver/chat_service.h"
#include "platform/services/device_info.h"
#include "platform/services/im/im_client.h"
#include "platform/services/im/im_store.h"
#include "platform/services/service_keys.h"
#include "tests/support/server_fixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace chat_test {

inline constexpr char kAppKey[] = "vlicai#chattest";
inline constexpr char kAgent[] = "yllgiaxk6";

[[nodiscard]] inline QString appKey()
{
    return QString::fromLatin1(kAppKey);
}

// What a client reports to its chat delegates, heard as one more delegate
// from its making to its end (or the client's): each report recorded, and
// handed to the hook set for it.
class ClientEvents final : public platform::ImChatDelegate
{
public:
    explicit ClientEvents(platform::ImClient &client) : m_client(&client) { client.addDelegate(this); }
    ~ClientEvents() override
    {
        if (m_client)
            m_client->removeDelegate(this);
    }
    Q_DISABLE_COPY_MOVE(ClientEvents)

    QList<platform::ImMessagePtr> received;
    QList<int> sent;             // per send: 0, or its error code
    QList<int> attachmentStates; // per fetch: 0, or its error code
    std::function<void(const platform::ImMessagePtr &)> onReceived;
    std::function<void()> onOfflineEnd;

    void didReceiveMessage(const platform::ImMessagePtr &message) override
    {
        received.append(message);
        if (onReceived)
            onReceived(message);
    }
    void didSendMessage(const platform::ImMessagePtr &, const platform::ImResult &error) override
    {
        sent.append(error ? error->code : 0);
    }
    void didMessageAttachmentsStatusChanged(const platform::ImMessagePtr &, const platform::ImResult &error) override
    {
        attachmentStates.append(error ? error->code : 0);
    }
    void didFinishedReceiveOfflineMessages() override
    {
        if (onOfflineEnd)
            onOfflineEnd();
    }

private:
    QPointer<platform::ImClient> m_client;
};

class ChatFixture
{
public:
    test_support::ServerFixture fx;

    [[nodiscard]] devserver::ChatService &service() const { return fx.server().chatService(); }
    [[nodiscard]] static platform::ImClient &visitor() { return platform::ImClient::shared(); }
    [[nodiscard]] QString folder(const QString &name) const { return m_dir->filePath(name); }

    void reset(bool withKey = true)
    {
        m_agent = nullptr;
        m_peers.clear();
        platform::ImClient::resetShared();
        EMIMHelper::resetForTests();
        fx.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        platform::ImClient::resetShared(folder(QStringLiteral("visitor")));
        platform::setVendorIdFilePath(folder(QStringLiteral("config/vendor_id")));
        platform::ServiceKeys keys;
        if (withKey)
            keys.chatAppKey = QString::fromLatin1(kAppKey);
        platform::ServiceKeys::setCurrent(keys);
    }

    void cleanup()
    {
        m_agent = nullptr;
        m_peers.clear();
        platform::ImClient::resetShared();
        EMIMHelper::resetForTests();
        platform::setVendorIdFilePath({});
        platform::ServiceKeys::setCurrent({});
        fx.verifyServed();
    }

    // A client of its own folder, with the test key; not logged in.
    platform::ImClient &makeClient(const QString &name)
    {
        m_peers.push_back(std::make_unique<platform::ImClient>(folder(name)));
        m_peers.back()->registerSDKWithAppKey(QString::fromLatin1(kAppKey));
        return *m_peers.back();
    }
    // Drops a client made here (its folder stays).
    void dropClient(platform::ImClient &client)
    {
        if (m_agent == &client)
            m_agent = nullptr;
        std::erase_if(m_peers, [&](const auto &peer) { return peer.get() == &client; });
    }

    // Registers (when new) and logs `client` in as `name`; false on failure.
    [[nodiscard]] static bool signIn(platform::ImClient &client, const QString &name, const QString &password)
    {
        int answers = 0;
        client.asyncRegisterNewAccount_password(name, password, [&](const platform::ImResult &) { ++answers; });
        return QTest::qWaitFor([&] { return answers == 1; }, 20000) && logIn(client, name, password);
    }
    // Logs `client` in as `name` (an account that exists); false on failure.
    [[nodiscard]] static bool logIn(platform::ImClient &client, const QString &name, const QString &password)
    {
        bool answered = false;
        platform::ImResult result = platform::ImError{-1, {}};
        client.asyncLoginWithUsername_password(name, password, [&](const platform::ImResult &r) {
            result = r;
            answered = true;
        });
        return QTest::qWaitFor([&] { return answered; }, 20000) && !result && client.isLoggedIn();
    }

    // The agents' side, logged in as the service account with the
    // password the service made for its run.
    platform::ImClient &agent()
    {
        if (!m_agent || !m_agent->isLoggedIn()) {
            m_agent = &makeClient(QStringLiteral("agent"));
            [&] { QVERIFY(logIn(*m_agent, QString::fromLatin1(kAgent), service().serviceAccountPassword())); }();
        }
        return *m_agent;
    }

    // The shared client with the test key, signed in as `name`.
    bool signInVisitor(const QString &name = QStringLiteral("VISITOR1"))
    {
        visitor().registerSDKWithAppKey(QString::fromLatin1(kAppKey));
        return signIn(visitor(), name, QStringLiteral("visitor-password"));
    }

    [[nodiscard]] static bool waitIdle(platform::ImClient &client, int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return client.requestsInFlight() == 0; }, timeoutMs);
    }

    // Messages stamped with the extremes of qint64 (what a record read from
    // the wire may hold) and a usual time, written straight into `client`'s
    // store, read back as the chat reads them: every one of them, in order.
    static void checkExtremeTimeStamps(platform::ImClient &client)
    {
        constexpr qint64 kLatest = std::numeric_limits<qint64>::max();
        constexpr qint64 kEarliest = std::numeric_limits<qint64>::min();
        const QString chatter = QStringLiteral("extremes");
        QStringList ids;
        for (const qint64 stamp : {kLatest, qint64(1000), kEarliest}) {
            platform::ImMessage message;
            message.messageId = QString::number(stamp);
            message.from = chatter;
            message.conversationChatter = chatter;
            message.timestamp = stamp;
            message.bodies = {platform::ImMessageBody{}};
            QVERIFY(client.store().saveMessage(chatter, platform::storeRecord(message)));
            ids.prepend(message.messageId);
        }
        const platform::ImConversation conversation = client.conversationForChatter(chatter);
        const auto idsOf = [](const QList<platform::ImMessagePtr> &messages) {
            QStringList out;
            for (const platform::ImMessagePtr &message : messages)
                out.append(message->messageId);
            return out;
        };
        QCOMPARE(idsOf(conversation.loadNumbersOfMessages_before(10, kLatest)), ids);
        QCOMPARE(conversation.latestMessage()->timestamp, kLatest);
        QCOMPARE(idsOf(conversation.loadNumbersOfMessages_before(10, kLatest - 1)), ids.mid(0, 2));
        QCOMPARE(idsOf(conversation.loadNumbersOfMessages_before(1, 1000)), ids.mid(0, 1));
        QVERIFY(conversation.loadNumbersOfMessages_before(10, kEarliest).isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<platform::ImClient>> m_peers;
    platform::ImClient *m_agent = nullptr;
};

} // namespace chat_test
