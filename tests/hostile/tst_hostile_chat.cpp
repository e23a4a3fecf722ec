// The chat's messaging client against hostile replies of its service: every
// frame the service sends (the answers to registration, login, send and ext
// changes, and the messages it hands over) is replaced by each kind of
// hostile reply made from it; the kinds that change values keep the frame's
// "op" and "id", so that an answer still reaches its request. Each operation
// hears its outcome exactly once (an answer it cannot read ends at the
// client's own time limit), a sent message ends delivered or failed, and
// nothing is left in flight. Both ends of the conversation survive.
//
// Extreme numbers in what the visitor receives: a place, a picture, a video
// and a voice whose coordinates, sizes, lengths, durations and time stamps
// are each of the extreme numbers; the rows paint, and a tap on each (the
// map, the picture viewer, the video and voice players) answers and paints
// within a second.
#include "chat/core/chat_strings.h"
#include "chat/rows/em_chat_base_bubble_view.h"
#include "chat/rows/em_chat_view_cell.h"
#include "chat/rows/router.h"
#include "chat/screen/chat_media_plugin.h"
#include "chat/screen/chat_media_screens.h"
#include "chat/side/location_view_controller.h"
#include "chat/side/message_read_manager.h"
#include "chat/voice/device_manager.h"
#include "chat/voice/voice_converter.h"
#include "tests/chat_screen/chat_screen_fixture.h"
#include "tests/chat_voice/fake_voice_media.h"
#include "platform/core/sent_text.h"
#include "tests/hostile/hostile_replies.h"

#include <QBuffer>
#include <QImage>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <ctime>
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

// A number no record holds, put where the extreme number goes and replaced
// by it once the frame is written.
constexpr double kMark = 0.123456789;
const QString kMarkText = QStringLiteral("0.123456789");

// The numbers of a received message: its time stamp and every number of its
// body.
QString withNumber(const QJsonObject &frame, const QByteArray &number)
{
    QJsonObject message = frame.value(QStringLiteral("message")).toObject();
    message.insert(QStringLiteral("timestamp"), kMark);
    QJsonArray bodies = message.value(QStringLiteral("bodies")).toArray();
    QJsonObject body = bodies.first().toObject();
    for (const char *key : {"latitude", "longitude", "width", "height", "thumbnailWidth", "thumbnailHeight",
                            "fileLength", "duration"}) {
        if (body.contains(QLatin1StringView(key)))
            body.insert(QLatin1StringView(key), kMark);
    }
    bodies[0] = body;
    message.insert(QStringLiteral("bodies"), bodies);
    QJsonObject out = frame;
    out.insert(QStringLiteral("message"), message);
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact))
        .replace(kMarkText, QString::fromLatin1(number));
}

QByteArray imageBytes(const char *format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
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

    void extremeNumbersInReceivedMessages_data()
    {
        QTest::addColumn<QByteArray>("number");
        for (const QByteArray &number : hostile::extremeNumbers())
            QTest::newRow(number.left(24).constData()) << number;
        // Sizes so near the largest double that a fitted side overflows.
        QTest::newRow("1e307") << QByteArray("1e307");
        QTest::newRow("the largest double") << QByteArray::number(std::numeric_limits<double>::max(), 'g', 17);
    }

    void extremeNumbersInReceivedMessages()
    {
        QFETCH(QByteArray, number);
        using namespace chat_screen_test;
        const QString agentName = QString::fromLatin1(chat_test::kAgent);
        const QString visitorName = QString::fromLatin1(kVisitor);
        QVERIFY(m_chat.signInVisitor(visitorName));
        voice_test::FakeVoiceMedia voices;
        chat::EMCDDeviceManager devices([&voices] { return &voices; }, m_chat.folder(QStringLiteral("buffer")));
        chat::EMCDDeviceManager::setSharedInstance(&devices);
        chat_screen_test::FakeChatMedia media;
        chat::setChatMediaPlugin(&media);
        chat::MessageReadManager::resetForTests();
        const auto restore = qScopeGuard([] {
            chat::EMCDDeviceManager::setSharedInstance(nullptr);
            chat::setChatMediaPlugin(nullptr);
            chat::MessageReadManager::resetForTests();
        });
        // A conversation under way: the agent's greeting stands before.
        m_chat.service().sendText(chat_test::appKey(), agentName, visitorName, QStringLiteral("您好，请问有什么可以帮您？"));
        auto phone = std::make_unique<Phone>();
        ChatViewController *screen = phone->open();
        QVERIFY(phone->waitFor([&] { return !screen->dataSource().isEmpty(); }));

        m_chat.service().setFrameFilter([number](const QJsonObject &frame, const QString &text) {
            return frame.value(QStringLiteral("op")).toString() == QStringLiteral("message") ? withNumber(frame, number)
                                                                                           : text;
        });
        devserver::ChatService &service = m_chat.service();
        service.sendMessage(chat_test::appKey(), agentName, visitorName,
                            QJsonObject{{QStringLiteral("bodies"),
                                         QJsonArray{QJsonObject{{QStringLiteral("type"), platform::kImBodyLocation},
                                                                {QStringLiteral("latitude"), 39.9},
                                                                {QStringLiteral("longitude"), 116.4},
                                                                {QStringLiteral("address"), QStringLiteral("北京")}}}}});
        service.sendAttachment(chat_test::appKey(), agentName, visitorName, platform::kImBodyImage, imageBytes("PNG", {60, 40}),
                               QStringLiteral("p.png"));
        service.sendVideo(chat_test::appKey(), agentName, visitorName, QByteArray("MJPG-AVI"), imageBytes("JPG", {32, 24}), {320, 240},
                          QStringLiteral("v.avi"), 3);
        std::vector<int16_t> tone(16000, 3000);
        service.sendAttachment(chat_test::appKey(), agentName, visitorName, platform::kImBodyVoice, chat::voice::encodeAmr(tone),
                               QStringLiteral("v.amr"), 2);
        // A frame JSON cannot read (a number no double holds) is dropped
        // whole: no row for it.
        const bool readable = !QJsonDocument::fromJson("[" + number + "]").isNull();
        const int expected = readable ? 5 : 1;
        const auto messageRows = [&] {
            int rows = 0;
            for (const ChatRow &row : screen->dataSource())
                rows += row.isTime() ? 0 : 1;
            return rows;
        };
        QVERIFY(phone->waitFor([&] { return platform::ImClient::shared().requestsInFlight() == 0 && messageRows() == expected; }));
        QTest::qWait(200);
        phone->settle();
        QCOMPARE(messageRows(), expected);
        m_chat.service().setFrameFilter(nullptr);

        // Paints, and shows nothing of the numbers that no screen may show;
        // what it shows that it should not is collected in `shown`.
        QStringList shown;
        // Time is counted in the processor time this test spends (the
        // screen and the fake service run here): a hang spends it all, a
        // busy machine only stretches the wall clock.
        const auto cpuMs = [] {
            timespec now{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        };
        const auto painted = [&](const QString &what) {
            const qint64 start = cpuMs();
            if (phone->kit.window().grab().isNull())
                shown.append(what + QStringLiteral(": no picture"));
            for (const QString &text : kit::test::visibleTexts()) {
                if (platform::isGarbageText(text))
                    shown.append(what + QStringLiteral(": ") + text);
            }
            // A time row tells a time (a time stamp that is no date has none).
            for (const ChatRow &row : screen->dataSource()) {
                if (row.isTime() && row.time.isEmpty())
                    shown.append(what + QStringLiteral(": an empty time row"));
            }
            return cpuMs() - start;
        };
        painted(QStringLiteral("the rows"));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'\n')));
        if (!readable) {
            // The conversation goes on.
            service.sendText(chat_test::appKey(), agentName, visitorName, QStringLiteral("您好"));
            QVERIFY(phone->waitFor([&] { return messageRows() == 2; }));
            return;
        }

        // A tap on each row, as a person clicks it; each answers and paints
        // within a second.
        const auto cellOf = [&](int type) -> chat::EMChatViewCell * {
            for (int row = 0; row < screen->dataSource().size(); ++row) {
                const ChatRow &entry = screen->dataSource().at(row);
                if (entry.isTime() || entry.model->type != type)
                    continue;
                screen->tableView()->scrollToRowAtIndexPath({0, row});
                phone->settle();
                return qobject_cast<chat::EMChatViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, row}));
            }
            return nullptr;
        };
        const auto tapAnswers = [&](int type, const QString &what, const std::function<bool()> &done) {
            chat::EMChatViewCell *cell = cellOf(type);
            QVERIFY2(cell && cell->bubbleView, qPrintable(what));
            const qint64 start = cpuMs();
            QVERIFY2(kit::test::clickThroughWindow(cell->bubbleView), qPrintable(what));
            QVERIFY2(phone->waitFor(done, 5000), qPrintable(what));
            const qint64 answered = cpuMs() - start;
            const qint64 elapsed = answered + painted(what);
            QVERIFY2(elapsed < 1000, qPrintable(what + QStringLiteral(": %1 ms").arg(elapsed)));
        };
        kit::ViewController *top = phone->nav->topViewController();

        tapAnswers(platform::kImBodyLocation, QStringLiteral("the place"), [&] {
            return qobject_cast<chat::LocationViewController *>(phone->nav->topViewController())
                   || kit::test::visibleTexts().contains(chat::localizedString("location.fail"));
        });
        if (phone->nav->topViewController() != top)
            phone->nav->popViewControllerAnimated(false);
        phone->settle();

        tapAnswers(platform::kImBodyImage, QStringLiteral("the picture"), [&] {
            return phone->nav->presentedViewController() != nullptr
                   || kit::test::visibleTexts().contains(chat::localizedString("message.imageFail"));
        });
        if (phone->nav->presentedViewController())
            phone->nav->dismissViewControllerAnimated_completion(false);
        phone->settle();

        tapAnswers(platform::kImBodyVideo, QStringLiteral("the video"), [&] {
            return qobject_cast<chat::MoviePlayerViewController *>(phone->nav->presentedViewController())
                   || kit::test::visibleTexts().contains(chat::localizedString("message.videoFail"));
        });
        if (auto *player = qobject_cast<chat::MoviePlayerViewController *>(phone->nav->presentedViewController()))
            player->done();
        phone->settle();

        tapAnswers(platform::kImBodyVoice, QStringLiteral("the voice"), [&] {
            return (!voices.players.isEmpty() && voices.players.last()->playing)
                   || kit::test::visibleTexts().contains(chat::localizedString("message.downloadingAudio"));
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'\n')));

        // Leaving and coming back reads the rows from the store again.
        phone.reset();
        phone = std::make_unique<Phone>();
        screen = phone->open();
        QCOMPARE(messageRows(), expected);
        painted(QStringLiteral("the rows read again"));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'\n')));
    }
};

QTEST_MAIN(TestHostileChat)
#include "tst_hostile_chat.moc"
