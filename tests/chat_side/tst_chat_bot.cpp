// The fake server's chat bot against its messaging service and a real
// client: the greeting menu, one answer of each kind as the chat's readers
// see it, the transfer command and the rating reply marked answered before
// its acknowledgement.

#include "chat/model/chat_message_ext_keys.h"
#include "chat/model/chat_send_helper.h"
#include "chat/model/message_model.h"
#include "chat/voice/voice_converter.h"
#include "devserver/chat_bot.h"
#include "platform/services/im/im_store.h"
#include "tests/chat/chat_fixture.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;
using namespace ChatMessageExtKeys;

namespace {

// The bot's account as a QString: the greeting's sender must equal it, and every message the
// visitor sends to the bot is addressed to it.
const QString kBot = QString::fromLatin1(devserver::kServiceAccount);

// Reads the four bytes at `at` as an unsigned little-endian integer. The loop starts from the
// highest byte (at + 3) and shifts each earlier one in below it, so the bytes 01 00 00 00 give 1
// and 00 01 00 00 give 256. `at + 3` must lie inside `bytes`.
quint32 le32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

} // namespace

class TestChatBot : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;
    // Made in start() against the freshly reset service, and released in cleanup() before the
    // fixture's own cleanup runs.
    std::unique_ptr<devserver::ChatBot> m_bot;
    // Every message the visitor receives, in arrival order. init() empties it, and ask() takes its
    // size before sending so it can return only what came after.
    QList<platform::ImMessagePtr> m_inbox;
    // Holds the receive hook that appends to m_inbox. It is released first in cleanup(), so no
    // message arriving during teardown is added.
    std::unique_ptr<chat_test::ClientEvents> m_heard;

    // Signs the visitor in with the bot on; the greeting is the first message.
    bool start()
    {
        // The bot is attached to the service before the visitor signs in, so the first login is
        // the one it answers with its greeting.
        m_bot = std::make_unique<devserver::ChatBot>(m_chat.service());
        m_heard = std::make_unique<chat_test::ClientEvents>(m_chat.visitor());
        m_heard->onReceived = [this](const platform::ImMessagePtr &message) { m_inbox.append(message); };
        // Succeeds only if sign-in works and then, within 20 seconds, the inbox holds exactly one
        // message.
        return m_chat.signInVisitor() && QTest::qWaitFor([&] { return m_inbox.size() == 1; }, 20000);
    }

    // Sends `text` to the bot and waits for `answers` more messages.
    QList<platform::ImMessagePtr> ask(const QString &text, int answers = 1)
    {
        // Taken before the send, so the slice returned below starts at this question's first
        // answer.
        const qsizetype before = m_inbox.size();
        // Sent one-to-one and unencrypted from the visitor's client, with the ext that getWeiChat
        // builds.
        ChatSendHelper::sendTextMessageWithString_toUsername_isChatGroup_requireEncryption_ext(
            text, kBot, false, false, getWeiChat(0, u"客户"_s), &m_chat.visitor());
        // On a 20-second timeout an empty list comes back. With `answers` = 2, the wait ends once
        // at least two new messages are in.
        if (!QTest::qWaitFor([&] { return m_inbox.size() >= before + answers; }, 20000))
            return {};
        // Everything from `before` onward, which may be more than `answers` if further messages
        // arrived before the wait ended.
        return m_inbox.mid(before);
    }

private Q_SLOTS:
    // Runs before each test, so every inbox count starts at zero against a reset service.
    void init()
    {
        m_inbox.clear();
        m_chat.reset();
    }
    // Teardown order: the receive hook first, then the bot, then the fixture it was built on.
    void cleanup()
    {
        m_heard.reset();
        m_bot.reset();
        m_chat.cleanup();
    }

    void greetsOnceWithItsMenu()
    {
        QVERIFY(start());
        const platform::ImMessagePtr greeting = m_inbox.first();
        QCOMPARE(greeting->from, kBot);
        // The greeting carries a menu ext whose items are the bot's own list. The nine entries
        // checked next are the indexes 0 to 8 the other tests ask by.
        QVERIFY(isMenuMessage(greeting->ext));
        QCOMPARE(menuItems(greeting->ext), devserver::ChatBot::menuItems());
        QCOMPARE(menuItems(greeting->ext).size(), 9);

        // Logging in again brings no second greeting.
        m_chat.visitor().logoff();
        // Waits until the service counts no logged-in connection for the visitor, so the sign-in
        // below is a new login.
        QVERIFY(QTest::qWaitFor([&] { return m_chat.service().loggedInConnections(u"VISITOR1"_s) == 0; }, 20000));
        QVERIFY(m_chat.signInVisitor());
        // A short pause gives a second greeting time to arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(m_inbox.size(), 1);
    }

    // Each item brings one message the chat's readers take for its kind.
    void eachItemBringsItsKind()
    {
        QVERIFY(start());
        // Each question is asked by index, so the order of menuItems() decides which kind of
        // answer each index must bring.
        const QStringList items = devserver::ChatBot::menuItems();

        const auto text = ask(items.at(0));
        QCOMPARE(text.size(), 1);
        // The first item answers with plain text, which must contain a link.
        QCOMPARE(textKind(text.first()->ext), TextKind::Plain);
        QVERIFY(text.first()->firstBody()->text.contains(u"https://"_s));

        const auto picture = ask(items.at(1));
        QCOMPARE(picture.first()->firstBody()->type, int(platform::kImBodyImage));
        // The picture arrives as a 480x320 image body with a thumbnail path.
        QCOMPARE(picture.first()->firstBody()->size, QSizeF(480, 320));
        QVERIFY(!picture.first()->firstBody()->thumbnailRemotePath.isEmpty());

        const auto voice = ask(items.at(2));
        const platform::ImMessageBody *voiceBody = voice.first()->firstBody();
        QCOMPARE(voiceBody->type, int(platform::kImBodyVoice));
        QCOMPARE(voiceBody->duration, 2);
        // The file is fetched from the service by the last segment of its remote path, the part
        // after the final '/'.
        const std::optional<QByteArray> amr = m_chat.service().file(voiceBody->remotePath.section(u'/', -1));
        QVERIFY(amr);
        const auto samples = chat::voice::decodeAmr(*amr);
        QVERIFY(samples);
        // The AMR decodes to two seconds of samples at the converter's rate, which matches the
        // body's duration of 2.
        QCOMPARE(int(samples->size()), 2 * chat::voice::kSampleRate);

        const auto video = ask(items.at(3));
        const platform::ImMessageBody *videoBody = video.first()->firstBody();
        QCOMPARE(videoBody->type, int(platform::kImBodyVideo));
        QVERIFY(!videoBody->thumbnailRemotePath.isEmpty());
        const std::optional<QByteArray> avi = m_chat.service().file(videoBody->remotePath.section(u'/', -1));
        QVERIFY(avi);
        // RIFF header check: bytes 4 to 7 hold the little-endian size of everything after the
        // first eight bytes, so a 1000-byte file must read 992 there.
        QCOMPARE(avi->left(4), QByteArray("RIFF"));
        QCOMPARE(le32(*avi, 4), quint32(avi->size() - 8));
        QCOMPARE(avi->mid(8, 4), QByteArray("AVI "));
        QVERIFY(avi->contains("MJPG"));
        QCOMPARE(avi->count("00dc"), 20); // ten frames, each in the data and in the index
        const std::optional<QByteArray> thumbnail =
            m_chat.service().file(videoBody->thumbnailRemotePath.section(u'/', -1));
        // The video's thumbnail must be stored on the service and load as an image.
        QVERIFY(thumbnail && !QImage::fromData(*thumbnail).isNull());

        const auto location = ask(items.at(4));
        // The location is read through the message model, as the chat displays it, not from the
        // raw body.
        MessageModelPtr place = MessageModelManager::modelWithMessage(location.first(), &m_chat.visitor());
        QCOMPARE(place->type, qint64(platform::kImBodyLocation));
        QCOMPARE(place->address, u"北京市东城区天安门广场"_s);
        // The coordinates are compared within 1e-9, not exactly.
        QVERIFY(qAbs(place->latitude - 39.908692) < 1e-9 && qAbs(place->longitude - 116.397477) < 1e-9);

        const auto order = ask(items.at(5));
        const auto orderCard = cardFields(order.first()->ext);
        // The order item yields a card marked as an order, with a title, a price and the
        // placeholder image name.
        QVERIFY(orderCard && orderCard->isOrder);
        QVERIFY(!orderCard->orderTitle.isEmpty() && !orderCard->price.isEmpty());
        QCOMPARE(orderCard->imageName, u"photoPlaceholder.png"_s);

        const auto track = ask(items.at(6));
        const auto trackCard = cardFields(track.first()->ext);
        // The track item yields a card that is not an order but has a title and a description.
        QVERIFY(trackCard && !trackCard->isOrder);
        QVERIFY(!trackCard->title.isEmpty() && !trackCard->desc.isEmpty());

        const auto transfer = ask(items.at(7));
        QCOMPARE(textKind(transfer.first()->ext), TextKind::TransferHint);
        // The transfer hint's control arguments must hold a label.
        QVERIFY(ctrlArgs(transfer.first()->ext)->contains(u"label"_s));

        const auto rating = ask(items.at(8));
        QCOMPARE(textKind(rating.first()->ext), TextKind::SatisfactionInvitation);
        // A fresh invitation arrives not yet answered.
        QVERIFY(!isInvitationAnswered(rating.first()->ext));

        // Anything else: an echo and the menu again.
        const auto other = ask(u"你好"_s, 2);
        // For free text, two answers are waited for: the echo comes first and the menu last.
        QVERIFY(other.first()->firstBody()->text.contains(u"你好"_s));
        QVERIFY(isMenuMessage(other.last()->ext));
    }

    void answersTheTransferCommand()
    {
        QVERIFY(start());
        const qsizetype before = m_inbox.size();
        // A command message built by hand rather than through the send helper. It carries the
        // TransferToKf action and an id in ctrlArgs.
        auto command = std::make_shared<platform::ImMessage>();
        command->to = kBot;
        command->conversationChatter = kBot;
        platform::ImMessageBody body;
        body.type = platform::kImBodyCommand;
        body.action = u"TransferToKf"_s;
        command->bodies = {body};
        command->ext = test_support::json("{'weichat':{'ctrlArgs':{'id':'1'}}}");
        m_chat.visitor().asyncSendMessage(command);
        // Exactly one answer is expected to the command.
        QVERIFY(QTest::qWaitFor([&] { return m_inbox.size() == before + 1; }, 20000));
        QVERIFY(m_inbox.last()->firstBody()->text.contains(u"人工客服"_s));
    }

    // The invitation is answered in the visitor's own store by the time the
    // reply's send completes.
    void ratingReplyMarksTheInvitationFirst()
    {
        // Another visitor's invitations from an earlier run of the bot, with
        // the ids this run hands out again: the reply must not answer them.
        QStringList others;
        // Each sendText returns the stored message's id. The ids are kept in `others` so the end
        // of the test can check that none of these invitations was marked.
        for (int id = 1; id <= 20; ++id) {
            others << m_chat.service().sendText(
                chat_test::appKey(), kBot, u"another-visitor"_s, u"请对本次服务进行评价"_s,
                {{u"weichat"_s, QJsonObject{{u"ctrlType"_s, u"inviteEnquiry"_s},
                                            {u"ctrlArgs"_s, QJsonObject{{u"inviteId"_s, QString::number(id)}}}}}});
        }
        QVERIFY(start());
        const auto invitations = ask(devserver::ChatBot::menuItems().at(8));
        const platform::ImMessagePtr invitation = invitations.first();
        // The reply is a copy of the invitation's ctrlArgs plus a detail and a summary, which is
        // the score as a string, sent with ctrlType "enquiry".
        QJsonObject args = *ctrlArgs(invitation->ext);
        args.insert(u"detail"_s, u"ok"_s);
        args.insert(u"summary"_s, u"4"_s);
        auto reply = std::make_shared<platform::ImMessage>();
        reply->to = kBot;
        reply->conversationChatter = kBot;
        reply->bodies = {platform::ImMessageBody{}};
        reply->ext = QJsonObject{{u"weichat"_s, QJsonObject{{u"ctrlArgs"_s, args}, {u"ctrlType"_s, u"enquiry"_s}}}};
        // Set inside the completion callback, so it captures the store's copy of the invitation at
        // that moment, not a later one.
        std::optional<QJsonObject> storedAtCompletion;
        bool done = false;
        m_chat.visitor().asyncSendMessage(reply, [&](const platform::ImMessagePtr &, const platform::ImResult &result) {
            // A failing check here returns from the callback before `done` is set, so the wait
            // below times out and the test fails there.
            QVERIFY(!result);
            storedAtCompletion = m_chat.visitor().store().message(invitation->messageId).value(u"ext"_s).toObject();
            done = true;
        });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 20000));
        QVERIFY(isInvitationAnswered(storedAtCompletion));
        // Both the stored copy and the in-memory invitation object must read as answered.
        QVERIFY(isInvitationAnswered(invitation->ext));
        // None of the other visitor's invitations on the service may be marked, even though their
        // inviteIds repeat.
        for (const QString &other : std::as_const(others))
            QVERIFY(!isInvitationAnswered(m_chat.service().message(other).value(u"ext"_s).toObject()));
        // Then the thanks.
        QVERIFY(QTest::qWaitFor([&] { return m_inbox.last()->firstBody()->text.contains(u"感谢"_s); }, 20000));
    }
};

// QTEST_MAIN supplies main() for this test class.
QTEST_MAIN(TestChatBot)
#include "tst_chat_bot.moc"
