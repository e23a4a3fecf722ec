// The chat screen's sending and the agents' commands: texts and pictures
// with the visitor's ext, their delivery states and resending; robot-menu
// replies, the transfer to a human agent and the satisfaction reply.

#include "chat/core/chat_strings.h"
#include "chat/input/message_tool_bar.h"
#include "chat/model/chat_send_helper.h"
#include "chat/rows/em_chat_base_bubble_view.h"
#include "chat/rows/em_chat_view_cell.h"
#include "chat/rows/em_chat_text_bubble_views.h"
#include "chat/rows/router.h"
#include "chat/side/cw_star_rate_view.h"
#include "chat/side/location_view_controller.h"
#include "chat/side/message_read_manager.h"
#include "chat/side/satisfaction_view_controller.h"
#include "platform/ui/image_view.h"
#include "chat/screen/chat_media_screens.h"
#include "platform/core/notification_center.h"
#include "devserver/chat_service.h"
#include "tests/chat_screen/chat_screen_fixture.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QElapsedTimer>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace chat_screen_test;

namespace {

constexpr qint64 kSecond = 1000;

// The last message the service received from the visitor.
QJsonObject lastSent(devserver::ChatService &service)
{
    const QJsonArray sent = service.messagesTo(QString::fromLatin1(chat_test::kAgent));
    return sent.isEmpty() ? QJsonObject() : sent.last().toObject();
}

int sentCount(devserver::ChatService &service)
{
    return int(service.messagesTo(QString::fromLatin1(chat_test::kAgent)).size());
}

MessageModelPtr lastModel(ChatViewController *screen)
{
    return screen->dataSource().isEmpty() ? nullptr : screen->dataSource().last().model;
}

// Sends a picture from the screen, as the picker hands it over; its row.
MessageModelPtr sendPicture(Phone &phone, ChatViewController *screen)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    screen->sendImageMessage(image);
    phone.settle();
    return lastModel(screen);
}

chat::EMChatViewCell *cellAt(ChatViewController *screen, int row)
{
    return qobject_cast<chat::EMChatViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, row}));
}

QJsonObject transferHintExt(bool withArgs = true)
{
    QJsonObject weichat{{u"ctrlType"_s, u"TransferToKfHint"_s}};
    if (withArgs)
        weichat.insert(u"ctrlArgs"_s, QJsonObject{{u"label"_s, u"转人工客服"_s}, {u"serviceSessionId"_s, u"s-1"_s}});
    return {{u"weichat"_s, weichat}};
}

// A picker that answers at once with what a case gives it.
class FakePicker final : public chat::ImagePickerController
{
public:
    bool cameraListed = true;
    QString path;
    QImage image;
    bool cancels = false;
    QList<SourceType> presented;

    bool isSourceTypeAvailable(SourceType source) override
    {
        return source == SourceType::PhotoLibrary || cameraListed;
    }
    void present(kit::ViewController *, SourceType source, Picked picked, std::function<void()> cancelled) override
    {
        presented.append(source);
        if (cancels)
            cancelled();
        else
            picked(path, image);
    }
};

void postVoiceEvent(const char *type, const QVariant &object = {})
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(chat::kVoiceMessageSendSuccess), object,
                                                       {{u"type"_s, QString::fromUtf8(type)}});
}

} // namespace

class TestChatScreenSending : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;

private Q_SLOTS:
    void init()
    {
        m_chat.reset();
        QVERIFY(m_chat.signInVisitor(QString::fromLatin1(kVisitor)));
    }
    void cleanup() { m_chat.cleanup(); }

    void textExt_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("queue"); // "-": no "queueName"; "none": no ext
        QTest::newRow("pre-sale") << 0 << "shouqian";
        QTest::newRow("after-sale") << 1 << "shouhou";
        QTest::newRow("no queue") << 2 << "-";
        QTest::newRow("unknown type") << 5 << "none";
    }
    // A typed text goes to the service account with the visitor's ext of
    // the screen's queue and shows at once, spinning until acknowledged.
    void textExt()
    {
        QFETCH(int, type);
        QFETCH(QString, queue);
        Phone phone;
        ChatViewController *screen = phone.open(type);
        m_chat.service().planSends({devserver::ImSendOutcome::delay(200)});
        screen->didSendText(QString());
        phone.settle();
        QVERIFY(screen->dataSource().isEmpty());
        screen->didSendText(u"你好"_s);
        phone.settle();
        QCOMPARE(rowTexts(screen), QStringList({"T", "你好"}));
        QVERIFY(lastModel(screen)->isSender);
        QCOMPARE(lastModel(screen)->status(), platform::kImDelivering);
        QVERIFY(cellAt(screen, 1) && cellAt(screen, 1)->activtiy->isAnimating());
        QVERIFY(phone.waitFor([&] { return lastModel(screen)->status() == platform::kImDelivered; }));
        QVERIFY(!cellAt(screen, 1)->activityView->isVisible());
        const QJsonObject sent = lastSent(m_chat.service());
        QCOMPARE(sent.value(u"to"_s).toString(), QString::fromLatin1(chat_test::kAgent));
        QCOMPARE(sent.value(u"bodies"_s).toArray().first().toObject().value(u"text"_s).toString(), u"你好"_s);
        if (queue == u"none"_s) {
            QVERIFY(!sent.contains(u"ext"_s));
            return;
        }
        QJsonObject weichat{{u"visitor"_s, getUserInfoAttribute(u"客户"_s)}};
        if (queue != u"-"_s)
            weichat.insert(u"queueName"_s, queue);
        QCOMPARE(sent.value(u"ext"_s).toObject(), QJsonObject({{u"weichat"_s, weichat}}));
    }

    void deliveryStates_data()
    {
        QTest::addColumn<int>("outcome"); // 0 refused, 1 never acknowledged
        QTest::newRow("refused") << 0;
        QTest::newRow("never acknowledged") << 1;
    }
    // A failed send shows the retry state; resending brings the spinner back
    // and then the delivered state, in the same row.
    void deliveryStates()
    {
        QFETCH(int, outcome);
        Phone phone;
        ChatViewController *screen = phone.open();
        m_chat.service().planSends({outcome == 0 ? devserver::ImSendOutcome::fail(1005)
                                                 : devserver::ImSendOutcome::silence()});
        screen->sendTextMessage(u"hello"_s);
        phone.settle();
        if (outcome == 1) {
            QVERIFY(phone.waitFor([&] { return m_chat.service().ops().count(u"send"_s) == 1; }));
            QCOMPARE(lastModel(screen)->status(), platform::kImDelivering);
            phone.clock().advance(platform::ImClient::shared().ackTimeoutMs());
        }
        QVERIFY(phone.waitFor([&] { return lastModel(screen)->status() == platform::kImFailed; }));
        QVERIFY(cellAt(screen, 1)->retryButton->isVisible());
        QVERIFY(kit::test::tap(cellAt(screen, 1)->retryButton));
        QCOMPARE(lastModel(screen)->status(), platform::kImDelivering);
        phone.settle();
        QVERIFY(!cellAt(screen, 1)->retryButton->isVisible());
        QVERIFY(phone.waitFor([&] { return lastModel(screen)->status() == platform::kImDelivered; }));
        QCOMPARE(rowTexts(screen), QStringList({"T", "hello"}));
    }

    // A text above the service's cap, typed or pasted: the service refuses
    // it, and its row shows the retry state like any failed send.
    void aTextAboveTheServicesCapEndsFailed()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        const QString text(devserver::ChatService::kMaxTextBytes + 1, u'x');
        screen->sendTextMessage(text);
        QVERIFY(phone.waitFor([&] { return lastModel(screen)->status() == platform::kImFailed; }));
        phone.settle();
        QVERIFY(cellAt(screen, 1)->retryButton->isVisible());
        QCOMPARE(m_chat.service().refusals(), QStringList{u"send:1004"_s});
        QCOMPARE(sentCount(m_chat.service()), 0);
    }

    // A message that failed before a restart is resent before anything else
    // of the new run: the visitor description still reaches the service
    // with its keys in the listed order.
    void resendAfterARestartKeepsTheKeyOrder()
    {
        {
            Phone phone;
            ChatViewController *screen = phone.open();
            m_chat.service().planSends({devserver::ImSendOutcome::fail(1005)});
            screen->sendTextMessage(u"hello"_s);
            QVERIFY(phone.waitFor([&] { return lastModel(screen)->status() == platform::kImFailed; }));
        }
        platform::ImClient::resetShared(m_chat.folder(u"visitor"_s));
        QVERIFY(m_chat.signInVisitor(QString::fromLatin1(kVisitor)));
        Phone phone;
        ChatViewController *screen = phone.open();
        QVERIFY(phone.waitFor([&] { return cellAt(screen, 1) && cellAt(screen, 1)->retryButton->isVisible(); }));
        QVERIFY(kit::test::tap(cellAt(screen, 1)->retryButton));
        QVERIFY(phone.waitFor([&] { return lastModel(screen)->status() == platform::kImDelivered; }));
        const QString sent = m_chat.service().lastFrameText();
        qsizetype at = 0;
        for (const char *key : {"\"visitor\"", "\"trueName\"", "\"qq\"", "\"phone\"", "\"companyName\"",
                                "\"userNickname\"", "\"email\""}) {
            const qsizetype next = sent.indexOf(QLatin1StringView(key), at);
            QVERIFY2(next > at, qPrintable(QLatin1StringView(key) + u" in "_s + sent));
            at = next;
        }
    }

    void aSendCutOffByAQuit_data()
    {
        QTest::addColumn<bool>("serviceHasIt");
        QTest::newRow("the service silent") << false;
        QTest::newRow("the acknowledgement lost") << true;
    }
    // A text still out when the application quits: the next run shows it
    // failed, with the retry button; the retry goes out under the same id,
    // the row ends delivered and the agents' side holds the text once.
    void aSendCutOffByAQuit()
    {
        QFETCH(bool, serviceHasIt);
        devserver::ChatService &service = m_chat.service();
        chat_test::ClientEvents agent(m_chat.agent());
        QString id;
        {
            Phone phone;
            ChatViewController *screen = phone.open();
            if (serviceHasIt) {
                // The service keeps the message; its acknowledgement is lost.
                service.setFrameFilter([](const QJsonObject &frame, const QString &text) {
                    return frame.value(u"op"_s) == u"ack"_s && frame.contains(u"message"_s) ? QString() : text;
                });
            } else {
                service.planSends({devserver::ImSendOutcome::silence()});
            }
            screen->sendTextMessage(u"hello"_s);
            QVERIFY(phone.waitFor([&] { return service.ops().count(u"send"_s) == 1; }));
            QCOMPARE(sentCount(service), serviceHasIt ? 1 : 0);
            QCOMPARE(lastModel(screen)->status(), platform::kImDelivering);
            id = lastModel(screen)->messageId();
        }
        // The quit, the send still out; then a new run on the same folder.
        service.setFrameFilter(nullptr);
        platform::ImClient::resetShared(m_chat.folder(u"visitor"_s));
        QVERIFY(m_chat.signInVisitor(QString::fromLatin1(kVisitor)));
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), QStringList({"T", "hello"}));
        QCOMPARE(lastModel(screen)->status(), platform::kImFailed);
        QVERIFY(cellAt(screen, 1)->retryButton->isVisible());
        QVERIFY(kit::test::clickThroughWindow(cellAt(screen, 1)->retryButton));
        QVERIFY(phone.waitFor([&] { return lastModel(screen)->status() == platform::kImDelivered; }));
        QVERIFY(!cellAt(screen, 1)->retryButton->isVisible());
        QCOMPARE(rowTexts(screen), QStringList({"T", "hello"}));
        QCOMPARE(service.ops().count(u"send"_s), 2);
        QCOMPARE(sentCount(service), 1);
        QCOMPARE(lastSent(service).value(u"msgId"_s).toString(), id);
        QCOMPARE(lastSent(service).value(u"bodies"_s).toArray().first().toObject().value(u"text"_s).toString(),
                 u"hello"_s);
        QTest::qWait(100);
        QCOMPARE(agent.received.size(), 1);
        QCOMPARE(agent.received.first()->messageId, id);
    }

    // A picture goes as "image.jpg" and its row shows the local thumbnail.
    void picture()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        const MessageModelPtr model = sendPicture(phone, screen);
        QVERIFY(model);
        QCOMPARE(model->type, platform::kImBodyImage);
        QVERIFY(!model->thumbnailImage().isNull());
        QVERIFY(phone.waitFor([&] { return model->status() == platform::kImDelivered; }));
        const QJsonObject body = lastSent(m_chat.service()).value(u"bodies"_s).toArray().first().toObject();
        QCOMPARE(body.value(u"displayName"_s).toString(), u"image.jpg"_s);
        QVERIFY(lastSent(m_chat.service()).value(u"ext"_s).toObject().contains(u"weichat"_s));
    }

    // The bar's recording events: the overlay from the press to the end of
    // the recording, the sent voice as a row, and one "too short" label at
    // a time for 2 s.
    void voiceEvents()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        postVoiceEvent(chat::kVoiceRecordEventStart);
        QVERIFY(screen->recordView());
        QCOMPARE(screen->recordView()->geometry(), QRect((375 - 150) / 2, (667 - 170) / 2, 150, 170));
        QVERIFY(screen->recordView()->isVisible());
        postVoiceEvent(chat::kVoiceRecordEventDragOutside);
        postVoiceEvent(chat::kVoiceRecordEventDragInside);
        QVERIFY(screen->recordView());
        postVoiceEvent(chat::kVoiceRecordEventCancel);
        QVERIFY(!screen->recordView() || !screen->recordView()->isVisible());

        postVoiceEvent(chat::kVoiceRecordEventStart);
        const QString file = m_chat.folder(u"voice.amr"_s);
        QFile amr(file);
        QVERIFY(amr.open(QIODevice::WriteOnly));
        amr.write("#!AMR\n" + QByteArray(64, '\0'));
        amr.close();
        const platform::ImMessagePtr voice = ChatSendHelper::sendVoice_toUsername_isChatGroup_requireEncryption_ext(
            ChatSendHelper::voiceBody(file, 3, u"[语音]"_s), QString::fromLatin1(chat_test::kAgent), false, false,
            std::nullopt);
        postVoiceEvent(chat::kVoiceRecordEventSent, QVariant::fromValue(voice));
        QVERIFY(!screen->recordView() || !screen->recordView()->isVisible());
        phone.settle();
        QCOMPARE(lastModel(screen)->type, platform::kImBodyVoice);
        QCOMPARE(lastModel(screen)->messageId(), voice->messageId);
        QCOMPARE(lastModel(screen)->time, 3);
        QVERIFY(phone.waitIdle());

        postVoiceEvent(chat::kVoiceRecordEventStart);
        postVoiceEvent(chat::kVoiceRecordEventTooShort);
        QVERIFY(!screen->recordView() || !screen->recordView()->isVisible());
        QLabel *label = screen->warmingLabel();
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), u"录音时间太短"_s);
        QCOMPARE(label->geometry(), QRect((375 - 150) / 2, 667 - 200, 150, 40));
        phone.clock().advance(1500);
        postVoiceEvent(chat::kVoiceRecordEventTooShort);
        QCOMPARE(screen->warmingLabel(), label);
        QCOMPARE(screen->view()->findChildren<QLabel *>(u"warmingLabel"_s).size(), 1);
        phone.clock().advance(600);
        QVERIFY(!screen->warmingLabel());
    }

    // The more panel's entries: a picked file that decodes is sent, one that
    // does not shows "message.imageFail" and sends nothing, a cancel sends
    // nothing, and the camera without a camera listed only says so.
    void morePanelPictures()
    {
        FakePicker picker;
        chat::ImagePickerController::setInstance(&picker);
        const auto restore = qScopeGuard([] { chat::ImagePickerController::setInstance(nullptr); });
        Phone phone;
        ChatViewController *screen = phone.open();
        const QString png = m_chat.folder(u"picked.png"_s);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(png));
        const QString broken = m_chat.folder(u"broken.png"_s);
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        picker.path = broken;
        screen->moreViewPhotoAction(nullptr);
        phone.settle();
        QVERIFY(screen->dataSource().isEmpty());
        QVERIFY(kit::test::visibleTexts().contains(chat::localizedString("message.imageFail")));

        picker.cancels = true;
        screen->moreViewPhotoAction(nullptr);
        phone.settle();
        QVERIFY(screen->dataSource().isEmpty());

        picker.cancels = false;
        picker.cameraListed = false;
        screen->moreViewTakePicAction(nullptr);
        QCOMPARE(picker.presented.size(), 2);
        QVERIFY(kit::test::visibleTexts().contains(u"没有可用的相机"_s));

        picker.path = png;
        screen->moreViewPhotoAction(nullptr);
        phone.settle();
        QCOMPARE(lastModel(screen)->type, platform::kImBodyImage);
        picker.cameraListed = true;
        picker.path.clear();
        picker.image = picture;
        screen->moreViewTakePicAction(nullptr);
        phone.settle();
        QCOMPARE(picker.presented.last(), chat::ImagePickerController::SourceType::Camera);
        QCOMPARE(screen->messages().size(), 2);
        QVERIFY(phone.waitIdle());
        QCOMPARE(sentCount(m_chat.service()), 2);

        // The picker's answers by themselves: a picked file goes out, a
        // cancel sends nothing.
        screen->imagePickerController_didFinishPickingMediaWithInfo(png, QImage());
        phone.settle();
        QCOMPARE(screen->messages().size(), 3);
        QCOMPARE(lastModel(screen)->type, platform::kImBodyImage);
        screen->imagePickerControllerDidCancel();
        phone.settle();
        QCOMPARE(screen->messages().size(), 3);
        QVERIFY(phone.waitIdle());
        QCOMPARE(sentCount(m_chat.service()), 3);
    }

    // A robot-menu item, its event sent from the menu's bubble in the table,
    // reaches the screen once and goes out as a typed text would.
    void menuReply()
    {
        store({storedText(u"menu"_s, kNowMs - 30 * kSecond, QString(), true,
                          test_support::json("{'msgtype':{'choice':{'title':'请选择','list':['查询订单','人工']}}}"))});
        Phone phone;
        ChatViewController *screen = phone.open();
        chat::EMChatViewCell *menu = cellAt(screen, 1);
        QVERIFY(menu && menu->bubbleView);
        QVariantMap info = chat::routerUserInfo(menu->messageModel());
        info.insert(QString::fromLatin1(chat::kTextKey), u"查询订单"_s);
        chat::routerEventWithName_userInfo(menu->bubbleView, chat::kRouterEventMenuTapEventName, info);
        phone.settle();
        QCOMPARE(rowTexts(screen).mid(2), QStringList({"查询订单"}));
        QVERIFY(phone.waitIdle());
        QCOMPARE(sentCount(m_chat.service()), 1);
        const QJsonObject sent = lastSent(m_chat.service());
        QCOMPARE(sent.value(u"ext"_s).toObject().value(u"weichat"_s).toObject().value(u"queueName"_s).toString(),
                 u"shouqian"_s);
    }

    // The transfer: "label" stays home, a second tap while the first is in
    // flight sends nothing, an error lets the visitor try again, and the
    // hint is marked "hasTransfer" in the store once acknowledged - also
    // when the screen has gone by then, so that a new client reads it.
    void transfer()
    {
        store({storedText(u"hint"_s, kNowMs - 100 * kSecond, u"转人工?"_s, true, transferHintExt()),
               storedText(u"bare"_s, kNowMs - 90 * kSecond, u"no args"_s, true, transferHintExt(false))});
        Phone phone;
        ChatViewController *screen = phone.open();
        const MessageModelPtr hint = screen->dataSource().at(1).model;
        const MessageModelPtr bare = screen->dataSource().at(2).model;

        screen->transferTapped(bare);
        QVERIFY(!screen->isSendingTransferCMD());

        m_chat.service().planSends({devserver::ImSendOutcome::fail(1005), devserver::ImSendOutcome::delay(300)});
        screen->transferTapped(hint);
        QVERIFY(screen->isSendingTransferCMD());
        QVERIFY(phone.waitFor([&] { return !screen->isSendingTransferCMD(); }));
        QVERIFY(kit::test::visibleTexts().contains(chat::localizedString("transferToKf.fail")));
        QVERIFY(!hint->message->ext->contains(u"hasTransfer"_s));

        screen->transferTapped(hint);
        screen->transferTapped(hint);
        phone.nav->popViewControllerAnimated(false);
        QVERIFY(phone.waitIdle());
        const QStringList ops = m_chat.service().ops();
        QCOMPARE(ops.count(u"send"_s), 2); // the refused one and one more
        const QJsonObject command = m_chat.service().messages().last().toObject();
        const QJsonObject body = command.value(u"bodies"_s).toArray().first().toObject();
        QCOMPARE(body.value(u"action"_s).toString(), u"TransferToKf"_s);
        QCOMPARE(command.value(u"ext"_s).toObject(),
                 test_support::json("{'weichat':{'ctrlArgs':{'serviceSessionId':'s-1'}}}"));

        // A restart reads the mark from the store.
        platform::ImClient::resetShared(m_chat.folder(u"visitor"_s));
        const platform::ImMessagePtr stored = platform::ImClient::shared().messageWithId(u"hint"_s);
        QVERIFY(stored && stored->ext);
        QCOMPARE(stored->ext->value(u"hasTransfer"_s), QJsonValue(true));
    }

    // "转人工客服" sends a command, which is no message of the conversation:
    // coming back to the chat shows no row for it (an empty visitor row once
    // stood there) and the store does not hold it. Command records an
    // earlier version kept show neither, and do not shorten a page.
    void aTransferLeavesNoRow()
    {
        store({storedText(u"hint"_s, kNowMs - 100 * kSecond, u"转人工?"_s, true, transferHintExt())});
        {
            Phone phone;
            ChatViewController *screen = phone.open();
            screen->transferTapped(screen->dataSource().at(1).model);
            QVERIFY(phone.waitFor([&] { return !screen->isSendingTransferCMD(); }));
            QVERIFY(phone.waitIdle());
            QCOMPARE(m_chat.service().messages().last().toObject().value(u"bodies"_s).toArray().first()
                         .toObject().value(u"action"_s).toString(),
                     u"TransferToKf"_s);
            QCOMPARE(rowTexts(screen), (QStringList{"T", "转人工?"}));
        }
        QCOMPARE(storedIds(), QStringList{u"hint"_s});
        {
            Phone phone;
            ChatViewController *screen = phone.open();
            QCOMPARE(rowTexts(screen), (QStringList{"T", "转人工?"}));
        }

        // Records of an earlier version: a command after every text.
        QList<platform::ImMessagePtr> earlier;
        for (int i = 0; i < ChatViewController::kPageSize; ++i) {
            earlier.append(storedText(u"t%1"_s.arg(i), kNowMs - (60 - i) * kSecond, u"t%1"_s.arg(i)));
            auto command = storedText(u"c%1"_s.arg(i), kNowMs - (60 - i) * kSecond + 500, QString(), false);
            command->bodies.first().type = platform::kImBodyCommand;
            command->bodies.first().action = u"TransferToKf"_s;
            earlier.append(command);
        }
        store(earlier);
        Phone phone;
        ChatViewController *screen = phone.open();
        QStringList shown = rowTexts(screen);
        shown.removeAll(u"T"_s);
        QCOMPARE(shown.size(), ChatViewController::kPageSize);
        QCOMPARE(shown.first(), u"t0"_s);
        QCOMPARE(shown.last(), u"t19"_s);
        QVERIFY(!shown.contains(QString()));
        QCOMPARE(storedIds().size(), 2 * ChatViewController::kPageSize + 1);
    }

    // An own picture whose send failed opens full screen from its own file:
    // the service, which never took it, is not asked.
    void aFailedPictureOpensFromItsFile()
    {
        chat::MessageReadManager::resetForTests();
        const auto restore = qScopeGuard([] { chat::MessageReadManager::resetForTests(); });
        Phone phone;
        ChatViewController *screen = phone.open();
        m_chat.service().planSends({devserver::ImSendOutcome::fail(1005)});
        const MessageModelPtr model = sendPicture(phone, screen);
        QVERIFY(model);
        QVERIFY(phone.waitFor([&] { return model->status() == platform::kImFailed; }));
        const QString file = model->message->firstBody()->localPath;
        QVERIFY(QFile::exists(file));
        m_chat.fx.server().clearLog();

        screen->routerEventWithName_userInfo(QString::fromLatin1(chat::kRouterEventImageBubbleTapEventName),
                                             chat::routerUserInfo(model));
        QVERIFY(phone.waitIdle());
        chat::MessageReadManager *reader = chat::MessageReadManager::defaultManager();
        QCOMPARE(phone.nav->presentedViewController(), reader->photoNavigationController());
        QCOMPARE(reader->photos().size(), 1);
        QCOMPARE(reader->photos().first().url, QUrl::fromLocalFile(file));
        QVERIFY(!kit::test::visibleTexts().contains(chat::localizedString("message.imageFail")));
        QVERIFY(m_chat.fx.server().requestsTo(u"im/files"_s).isEmpty());
        QVERIFY(!screen->isScrollToBottom());
    }

    // The rating through the screens: the invitation's button opens the
    // rating screen, which asks for a touch on the stars first; four stars
    // and a comment go back as the reply, which never becomes a row; once
    // the service marks the invitation answered its button is disabled.
    void ratingScreen()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        const QString inv = m_chat.service().sendText(
            chat_test::appKey(), QString::fromLatin1(chat_test::kAgent), QString::fromLatin1(kVisitor), QString(),
            test_support::json("{'weichat':{'ctrlType':'inviteEnquiry','ctrlArgs':{'inviteId':'7','label':'x'}}}"));
        QVERIFY(phone.waitFor([&] { return screen->dataSource().size() == 2; }));
        chat::EMChatViewCell *cell = cellAt(screen, 1);
        QVERIFY(cell && cell->bubbleView);
        chat::routerEventWithName_userInfo(cell->bubbleView, chat::kRouterEventSatisfactionBubbleTapEventName,
                                           chat::routerUserInfo(cell->messageModel()));
        auto *rating = qobject_cast<chat::SatisfactionViewController *>(phone.nav->topViewController());
        QVERIFY(rating);
        rating->commit();
        QVERIFY(kit::test::topAlert());
        QCOMPARE(kit::test::topAlert()->message, chat::localizedString("satisfaction.alert"));
        QVERIFY(kit::test::pressAlertButton(chat::localizedString("ok")));
        QCOMPARE(phone.nav->topViewController(), rating);

        chat::CWStarRateView *stars = rating->starRateView();
        stars->userTapRateView(stars->width() * 0.8 + 1);
        rating->textView()->setPlainText(u"好的"_s);
        rating->commit();
        phone.settle();
        QCOMPARE(phone.nav->topViewController(), screen);
        QVERIFY(phone.waitIdle());
        const QJsonObject sent = lastSent(m_chat.service());
        QCOMPARE(sent.value(u"ext"_s).toObject(),
                 test_support::json("{'weichat':{'ctrlType':'enquiry','ctrlArgs':{'inviteId':'7','label':'x',"
                                    "'detail':'\u597d\u7684','summary':'4'}}}"));
        QCOMPARE(rowTexts(screen).size(), 2);
        QCOMPARE(storedIds(), QStringList{inv});

        QJsonObject answered = *cellAt(screen, 1)->messageModel()->message->ext;
        QJsonObject weichat = answered.value(u"weichat"_s).toObject();
        weichat.insert(u"enable"_s, true);
        answered.insert(u"weichat"_s, weichat);
        QVERIFY(m_chat.service().changeExt(chat_test::appKey(), inv, answered));
        QVERIFY(phone.waitFor([&] {
            return ChatMessageExtKeys::isInvitationAnswered(cellAt(screen, 1)->messageModel()->message->ext);
        }));
        screen->reloadData();
        auto *bubble = qobject_cast<chat::EMChatSatisfactionBubbleView *>(cellAt(screen, 0)->bubbleView);
        QVERIFY(bubble && !bubble->satisfactionBtn->isEnabled());
    }

    // A place opens the location screen for its coordinate; coming back
    // leaves the list where it was.
    void place()
    {
        auto place = storedText(u"place"_s, kNowMs - 20 * kSecond, QString());
        place->bodies.first().type = platform::kImBodyLocation;
        place->bodies.first().latitude = 39.9;
        place->bodies.first().longitude = 116.4;
        place->bodies.first().address = u"北京"_s;
        store({place});
        Phone phone;
        ChatViewController *screen = phone.open();
        screen->routerEventWithName_userInfo(QString::fromLatin1(chat::kRouterEventLocationBubbleTapEventName),
                                             chat::routerUserInfo(screen->dataSource().at(1).model));
        auto *location = qobject_cast<chat::LocationViewController *>(phone.nav->topViewController());
        QVERIFY(location);
        QVERIFY(!screen->isScrollToBottom());
        QVERIFY(!location->navigationItem()->rightBarButtonItem());
        phone.nav->popViewControllerAnimated(false);
        QVERIFY(screen->isScrollToBottom());
    }

    void placesThatAreNoPlace_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("opens");
        QTest::newRow("far out") << 39.9 << 1e20 << false;
        QTest::newRow("infinite") << 39.9 << inf << false;
        QTest::newRow("minus infinite") << -inf << 116.4 << false;
        QTest::newRow("not a number") << std::nan("") << 116.4 << false;
        QTest::newRow("beyond the pole") << 90.5 << 0.0 << false;
        QTest::newRow("beyond the date line") << 0.0 << -180.5 << false;
        QTest::newRow("the north-east corner") << 90.0 << 180.0 << true;
        QTest::newRow("the south-west corner") << -90.0 << -180.0 << true;
    }
    // A place whose coordinate is not finite or lies beyond ±90 / ±180
    // keeps its row (its address as sent) and opens no map: a tap says that
    // it cannot be shown. The edges of the earth open, and paint.
    void placesThatAreNoPlace()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, opens);
        auto place = storedText(u"place"_s, kNowMs - 20 * kSecond, QString());
        place->bodies.first().type = platform::kImBodyLocation;
        place->bodies.first().address = u"北京"_s;
        store({place});
        Phone phone;
        ChatViewController *screen = phone.open();
        // Numbers no stored record holds (infinities) reach the row as the
        // client hands the message over.
        platform::ImMessageBody *body = screen->dataSource().at(1).model->message->firstBody();
        body->latitude = latitude;
        body->longitude = longitude;
        screen->reloadData();
        phone.settle();
        const MessageModelPtr model = lastModel(screen);
        QCOMPARE(model->type, platform::kImBodyLocation);
        QCOMPARE(model->longitude, longitude);
        QVERIFY(!screen->view()->grab().isNull());
        QVERIFY(kit::test::visibleTexts().contains(u"北京"_s));

        QElapsedTimer timer;
        timer.start();
        screen->routerEventWithName_userInfo(QString::fromLatin1(chat::kRouterEventLocationBubbleTapEventName),
                                             chat::routerUserInfo(model));
        phone.settle();
        QVERIFY(!phone.kit.window().grab().isNull());
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        auto *location = qobject_cast<chat::LocationViewController *>(phone.nav->topViewController());
        QCOMPARE(location != nullptr, opens);
        QCOMPARE(screen->isScrollToBottom(), !opens);
        QCOMPARE(kit::test::visibleTexts().contains(chat::localizedString("location.fail")), !opens);
        if (location)
            QCOMPARE(location->currentLocationCoordinate(), (chat::LocationCoordinate{latitude, longitude}));
    }

    // The rating reply is sent unstored: a pull while its send is out shows
    // no row of it, and the store never holds it.
    void aPullWhileTheRatingIsOutShowsNoRow()
    {
        const QJsonObject invitation =
            test_support::json("{'weichat':{'ctrlType':'inviteEnquiry','ctrlArgs':{'inviteId':'7'}}}");
        store({storedText(u"inv"_s, kNowMs - 100 * kSecond, QString(), true, invitation)});
        Phone phone;
        ChatViewController *screen = phone.open();
        m_chat.service().planSends({devserver::ImSendOutcome::silence()});
        const QJsonObject reply =
            test_support::json("{'ctrlArgs':{'inviteId':'7','detail':'ok','summary':'4'},'ctrlType':'enquiry'}");
        screen->commitSatisfactionWithExt_messageModel(reply, screen->dataSource().at(1).model);
        QVERIFY(phone.waitFor([&] { return m_chat.service().ops().count(u"send"_s) == 1; }));
        screen->loadMoreMessages();
        phone.settle();
        QCOMPARE(screen->messages().size(), 1);
        for (const ChatRow &row : screen->dataSource())
            QVERIFY(row.isTime() || !row.model->isSender);
        QCOMPARE(storedIds(), QStringList{"inv"});
    }

    // Rating replies an earlier run left in the store (stored by an earlier
    // version, one cut off by a quit among them), whatever their state,
    // leave it before the chat shows anything; the visitor's other messages
    // and the agents' stay.
    void ratingRepliesLeftByAnEarlierRunAreRemoved()
    {
        const QJsonObject enquiry =
            test_support::json("{'weichat':{'ctrlType':'enquiry','ctrlArgs':{'inviteId':'7','summary':'4'}}}");
        QList<platform::ImMessagePtr> left;
        int second = 100;
        for (const int state : {platform::kImDelivering, platform::kImDelivered, platform::kImFailed}) {
            left.append(storedText(u"reply%1"_s.arg(state), kNowMs - second-- * kSecond, QString(), false, enquiry));
            left.last()->deliveryState = state;
        }
        left.append(storedText(u"mine"_s, kNowMs - 90 * kSecond, u"hi"_s, false));
        left.append(storedText(u"agents"_s, kNowMs - 80 * kSecond, u"enquiry of the agents"_s, true, enquiry));
        store(left);
        platform::ImClient::resetShared(m_chat.folder(u"visitor"_s));
        QVERIFY(m_chat.signInVisitor(QString::fromLatin1(kVisitor)));

        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), QStringList({"T", "hi", "enquiry of the agents"}));
        QCOMPARE(storedIds(), QStringList({"mine", "agents"}));
    }

    // The rating reply: an empty text whose ext is the rating screen's
    // reply; it never becomes a row nor enters the store, whatever the
    // outcome.
    void satisfactionReply_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("acknowledged") << false;
        QTest::newRow("refused") << true;
    }
    void satisfactionReply()
    {
        QFETCH(bool, refused);
        const QJsonObject invitation =
            test_support::json("{'weichat':{'ctrlType':'inviteEnquiry','ctrlArgs':{'inviteId':'7','serviceSessionId':'s'}}}");
        store({storedText(u"inv"_s, kNowMs - 100 * kSecond, QString(), true, invitation)});
        Phone phone;
        ChatViewController *screen = phone.open();
        const QJsonObject reply = test_support::json(
            "{'ctrlArgs':{'inviteId':'7','serviceSessionId':'s','detail':'ok','summary':'4'},'ctrlType':'enquiry'}");
        if (refused)
            m_chat.service().planSends({devserver::ImSendOutcome::fail(1005)});
        screen->commitSatisfactionWithExt_messageModel(reply, screen->dataSource().at(1).model);
        QVERIFY(phone.waitIdle());
        phone.settle();
        QCOMPARE(rowTexts(screen).size(), 2);
        QCOMPARE(storedIds(), QStringList{"inv"});
        if (!refused) {
            const QJsonObject sent = lastSent(m_chat.service());
            QCOMPARE(sent.value(u"bodies"_s).toArray().first().toObject().value(u"text"_s).toString(), QString());
            QCOMPARE(sent.value(u"ext"_s).toObject(), QJsonObject({{u"weichat"_s, reply}}));
        }
    }
};

QTEST_MAIN(TestChatScreenSending)
#include "tst_chat_screen_sending.moc"
