// The chat's messaging client against hostile replies of its service: every
// frame the service sends (the answers to registration, login, send and ext
// changes, and the messages it hands over) is replaced by each kind of
// hostile reply made from it; the kinds that change values keep the frame's
// "op" and "id", so that an answer still reaches its request. Each operation
// hears its outcome exactly once (an answer it cannot read ends at the
// client's own time limit), a sent message ends delivered or failed, and
// nothing is left in flight. Both ends of the conversation survive.
#include "tests/chat/chat_fixture.h"
#include "tests/hostile/hostile_replies.h"

#include <QtTest>

#include <algorithm>
#include <limits>

namespace {

// The clients' time limit for an answer while the answers are hostile (the
// sound sign-ins before keep the usual one).
constexpr int kAckMs = 400;
constexpr int kWaitMs = 20000;
const QString kPassword = QStringLiteral("visitor-password");

// The text the service sends in place of `text` for `kind`; null: nothing.
QString hostileFrame(hostile::Kind kind, const QString &text)
{
    if (kind == hostile::Kind::Dropped || kind == hostile::Kind::Slow)
        return {};
    const devserver::Reply reply =
        hostile::replyOf(kind, text.toUtf8(), {QStringLiteral("op"), QStringLiteral("id")});
    return QString::fromUtf8(reply.body);
}

} // namespace

class TestHostileChat final : public QObject
{
    Q_OBJECT

    chat_test::ChatFixture m_chat;

    void hostileOn(hostile::Kind kind)
    {
        m_chat.service().setFrameFilter(
            [kind](const QJsonObject &, const QString &text) { return hostileFrame(kind, text); });
    }
    void hostileOff() { m_chat.service().setFrameFilter(nullptr); }

    // Waits for `count` to reach one, then a little past the time limit for
    // a second outcome that must not come.
    static bool heardOnce(const int &count)
    {
        const bool heard = QTest::qWaitFor([&] { return count > 0; }, kWaitMs);
        QTest::qWait(kAckMs + 200);
        return heard && count == 1;
    }

private slots:
    void init() { m_chat.reset(); }
    void cleanup()
    {
        hostileOff();
        m_chat.cleanup();
    }

    void everyOperationHearsOnce_data()
    {
        QTest::addColumn<int>("kind");
        for (const hostile::KindInfo &info : hostile::kinds()) {
            // HTTP statuses have no frame; a frame that never comes is "dropped".
            if (info.kind != hostile::Kind::Http500Json && info.kind != hostile::Kind::Http500Html
                && info.kind != hostile::Kind::Slow)
                QTest::newRow(info.name) << int(info.kind);
        }
    }

    void everyOperationHearsOnce()
    {
        QFETCH(int, kind);
        const auto hostileKind = hostile::Kind(kind);
        platform::ImClient &agent = m_chat.agent();

        // Registration.
        platform::ImClient &registering = m_chat.makeClient(QStringLiteral("registering"));
        registering.setAckTimeoutMs(kAckMs);
        hostileOn(hostileKind);
        int registered = 0;
        registering.asyncRegisterNewAccount_password(QStringLiteral("VISITOR2"), kPassword,
                                                     [&](const platform::ImResult &) { ++registered; });
        QVERIFY2(heardOnce(registered), "registration");
        hostileOff();

        // Login, of an account that exists.
        platform::ImClient &loggingIn = m_chat.makeClient(QStringLiteral("logging-in"));
        int answers = 0;
        loggingIn.asyncRegisterNewAccount_password(QStringLiteral("VISITOR3"), kPassword,
                                                   [&](const platform::ImResult &) { ++answers; });
        QVERIFY(QTest::qWaitFor([&] { return answers == 1; }, kWaitMs));
        loggingIn.setAckTimeoutMs(kAckMs);
        hostileOn(hostileKind);
        int loggedIn = 0;
        loggingIn.asyncLoginWithUsername_password(QStringLiteral("VISITOR3"), kPassword,
                                                  [&](const platform::ImResult &) { ++loggedIn; });
        QVERIFY2(heardOnce(loggedIn), "login");
        hostileOff();

        // A send, an ext change, and a message handed over, by a client
        // that signed in soundly.
        platform::ImClient &visitor = m_chat.makeClient(QStringLiteral("visitor"));
        QVERIFY(chat_test::ChatFixture::signIn(visitor, QStringLiteral("VISITOR4"), kPassword));
        visitor.setAckTimeoutMs(kAckMs);
        hostileOn(hostileKind);
        auto message = std::make_shared<platform::ImMessage>();
        message->to = QString::fromLatin1(chat_test::kAgent);
        message->bodies = {platform::ImMessageBody{}};
        message->bodies[0].text = QStringLiteral("你好");
        int sent = 0;
        visitor.asyncSendMessage(message, [&](const platform::ImMessagePtr &, const platform::ImResult &) { ++sent; });
        QVERIFY2(heardOnce(sent), "send");
        QVERIFY2(message->deliveryState == platform::kImDelivered || message->deliveryState == platform::kImFailed,
                 qPrintable(QString::number(message->deliveryState)));
        message->ext = QJsonObject{{QStringLiteral("read"), true}};
        int extChanged = 0;
        visitor.asyncUpdateMessageExt(message, [&](const platform::ImResult &) { ++extChanged; });
        QVERIFY2(heardOnce(extChanged), "ext");
        m_chat.service().sendText(chat_test::appKey(), QString::fromLatin1(chat_test::kAgent),
                                  QStringLiteral("VISITOR4"), QStringLiteral("您好，请问有什么可以帮您？"));
        QTest::qWait(kAckMs);
        hostileOff();

        for (platform::ImClient *client : {&agent, &registering, &loggingIn, &visitor})
            QVERIFY(chat_test::ChatFixture::waitIdle(*client));
        // What the visitor kept reads back.
        const QList<platform::ImMessagePtr> kept =
            visitor.conversationForChatter(QString::fromLatin1(chat_test::kAgent))
                .loadNumbersOfMessages_before(10, std::numeric_limits<qint64>::max());
        QVERIFY(std::any_of(kept.cbegin(), kept.cend(),
                            [&](const platform::ImMessagePtr &each) { return each->messageId == message->messageId; }));
    }
};

QTEST_MAIN(TestHostileChat)
#include "tst_hostile_chat.moc"
