// Taps in the chat's rows as the screen answers them: links, pictures (the
// thumbnail, the full picture, a failed fetch), voices (fetched when not in,
// played, stopped), videos and each one's effect on the next appearance's
// scroll; attachments of older messages fetched by the pull that shows them.

#include "chat/core/chat_strings.h"
#include "chat/screen/chat_media_plugin.h"
#include "chat/screen/chat_media_screens.h"
#include "chat/model/chat_message_ext_keys.h"
#include "chat/rows/em_chat_base_bubble_view.h"
#include "chat/rows/em_chat_view_cell.h"
#include "chat/side/message_read_manager.h"
#include "chat/side/photo_browser.h"
#include "chat/side/location_view_controller.h"
#include "chat/voice/device_manager.h"
#include "chat/voice/voice_converter.h"
#include "devserver/chat_service.h"
#include "tests/chat_voice/fake_voice_media.h"
#include "tests/chat_screen/chat_screen_fixture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace chat_screen_test;

namespace {

QByteArray pngBytes()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Two seconds of tone as an AMR file.
QByteArray amrBytes()
{
    std::vector<int16_t> samples(16000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(3000 * ((i / 20) % 2 ? 1 : -1));
    return chat::voice::encodeAmr(samples);
}

MessageModelPtr lastModel(ChatViewController *screen)
{
    return screen->dataSource().isEmpty() ? nullptr : screen->dataSource().last().model;
}

// The chat's device manager over the fake media plugin for one test, with a
// fresh read manager; both put back at the end.
struct FakeVoiceDevices
{
    explicit FakeVoiceDevices(const QString &buffer) : devices([this] { return &media; }, buffer)
    {
        chat::EMCDDeviceManager::setSharedInstance(&devices);
        chat::MessageReadManager::resetForTests();
    }
    ~FakeVoiceDevices()
    {
        chat::EMCDDeviceManager::setSharedInstance(nullptr);
        chat::MessageReadManager::resetForTests();
    }
    Q_DISABLE_COPY_MOVE(FakeVoiceDevices)

    voice_test::FakeVoiceMedia media;
    chat::EMCDDeviceManager devices;
};

// The attachment's name on the service ("im/files/<name>").
QString filePath(const QString &remotePath)
{
    const qsizetype at = remotePath.indexOf(u"im/files/"_s);
    return at < 0 ? QString() : remotePath.mid(at);
}

} // namespace

class TestChatScreenActions : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;

    // Sends an attachment from the agent and waits until its row is shown
    // and its thumbnail (for pictures) is in.
    MessageModelPtr receive(Phone &phone, ChatViewController *screen, int type, const QByteArray &bytes,
                            const QString &name)
    {
        m_chat.service().sendAttachment(chat_test::appKey(), QString::fromLatin1(chat_test::kAgent),
                                        QString::fromLatin1(kVisitor), type, bytes, name,
                                        type == platform::kImBodyVoice ? 2 : 0);
        if (!phone.waitFor([&] { return lastModel(screen) != nullptr; }))
            return nullptr;
        phone.waitIdle();
        return lastModel(screen);
    }

private Q_SLOTS:
    void init()
    {
        m_chat.reset();
        QVERIFY(m_chat.signInVisitor(QString::fromLatin1(kVisitor)));
    }
    void cleanup() { m_chat.cleanup(); }

    void links_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << QUrl(u"http://www.example.com/a"_s) << true;
        QTest::newRow("https") << QUrl(u"https://example.com"_s) << true;
        QTest::newRow("tel") << QUrl(u"tel:10086"_s) << false;
        QTest::newRow("file") << QUrl(u"file:///etc/passwd"_s) << false;
        QTest::newRow("none") << QUrl() << false;
    }
    // Only web links leave the application; the list's scroll is kept.
    void links()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, opened);
        Phone phone;
        ChatViewController *screen = phone.open();
        screen->routerEventWithName_userInfo(u"kRouterEventTextURLTapEventName"_s, {{u"url"_s, url}});
        QCOMPARE(phone.opener.openedUrls(), opened ? QList<QUrl>{url} : QList<QUrl>());
        QVERIFY(screen->isScrollToBottom());
    }

    // A received picture: its thumbnail is fetched for the row; a tap fetches
    // the full picture behind a waiting indicator. A failed fetch says so.
    void pictures()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        const MessageModelPtr model = receive(phone, screen, platform::kImBodyImage, pngBytes(), u"p.png"_s);
        QVERIFY(model);
        QCOMPARE(model->type, platform::kImBodyImage);
        QVERIFY(phone.waitFor([&] { return !lastModel(screen)->thumbnailImage().isNull(); }));
        QCOMPARE(model->message->firstBody()->thumbnailDownloadState, platform::kImDownloaded);

        // The full picture's file fails once.
        m_chat.fx.server().override(filePath(model->message->firstBody()->remotePath),
                                    devserver::Reply::raw(404, "text/plain", "gone"));
        screen->routerEventWithName_userInfo(u"kRouterEventImageBubbleTapEventName"_s,
                                             {{u"message"_s, QVariant::fromValue(lastModel(screen))}});
        QVERIFY(kit::test::visibleTexts().contains(chat::localizedString("message.downloadingImage")));
        QVERIFY(phone.waitIdle());
        QVERIFY(!kit::test::visibleTexts().contains(chat::localizedString("message.downloadingImage")));
        QVERIFY(kit::test::visibleTexts().contains(chat::localizedString("message.imageFail")));
        QVERIFY(screen->isScrollToBottom());
        kit::test::advance(2100);

        m_chat.fx.server().clearOverrides();
        screen->chatImageCellBubblePressed(lastModel(screen));
        QVERIFY(phone.waitIdle());
        QVERIFY(!kit::test::visibleTexts().contains(chat::localizedString("message.imageFail")));
        QVERIFY(!model->message->firstBody()->localPath.isEmpty());
        QVERIFY(!screen->isScrollToBottom());
    }

    // A picture whose thumbnail is missing asks for the thumbnail on a tap.
    void pictureWithoutThumbnail()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        const MessageModelPtr model = receive(phone, screen, platform::kImBodyImage, pngBytes(), u"p.png"_s);
        QVERIFY(model);
        QVERIFY(phone.waitIdle());
        platform::ImMessageBody *body = model->message->firstBody();
        body->thumbnailDownloadState = platform::kImDownloadFailed;
        m_chat.fx.server().override(filePath(body->thumbnailRemotePath), devserver::Reply::raw(500, "text/plain", ""));
        screen->chatImageCellBubblePressed(model);
        QVERIFY(phone.waitIdle());
        QVERIFY(kit::test::visibleTexts().contains(chat::localizedString("message.thumImageFail")));
        m_chat.fx.server().clearOverrides();
        screen->chatImageCellBubblePressed(model);
        QVERIFY(phone.waitFor([&] { return body->thumbnailDownloadState == platform::kImDownloaded; }));
        QVERIFY(screen->isScrollToBottom());
    }

    void voiceStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("underWay");
        QTest::newRow("failed") << int(platform::kImDownloadFailed) << false;
        QTest::newRow("never fetched") << int(platform::kImDownloading) << false;
        QTest::newRow("being fetched") << int(platform::kImDownloading) << true;
    }
    // A voice whose file is not in yet says so and is fetched: once, also
    // when a fetch was under way already. Nothing plays.
    void voiceStates()
    {
        QFETCH(int, state);
        QFETCH(bool, underWay);
        FakeVoiceDevices voiceDevices(m_chat.folder(u"buffer"_s));
        voice_test::FakeVoiceMedia &media = voiceDevices.media;
        Phone phone;
        ChatViewController *screen = phone.open();
        const MessageModelPtr model = receive(phone, screen, platform::kImBodyVoice, amrBytes(), u"v.amr"_s);
        QVERIFY(model);
        platform::ImMessageBody *body = model->message->firstBody();
        QCOMPARE(body->downloadState, platform::kImDownloaded);
        // As the file was before it came.
        body->localPath.clear();
        body->downloadState = state;
        m_chat.fx.server().clearLog();
        if (underWay)
            platform::ImClient::shared().asyncFetchMessage(model->message);
        screen->routerEventWithName_userInfo(u"kRouterEventAudioBubbleTapEventName"_s,
                                             {{u"message"_s, QVariant::fromValue(model)}});
        QVERIFY(kit::test::visibleTexts().contains(chat::localizedString("message.downloadingAudio")));
        QVERIFY(phone.waitIdle());
        QCOMPARE(body->downloadState, int(platform::kImDownloaded));
        QVERIFY(QFileInfo(body->localPath).isFile());
        QCOMPARE(m_chat.fx.server().requestsTo(u"im/files"_s).size(), 1);
        QVERIFY(media.players.isEmpty());
        QVERIFY(!screen->isPlayingAudio());
        QVERIFY(screen->isScrollToBottom());
    }

    // A voice and a picture that came while no chat was open, older than the
    // first page: the pull that shows them fetches the voice's file and the
    // picture's thumbnail, and a click on the voice plays it.
    void olderAttachmentsComeWithThePull()
    {
        FakeVoiceDevices voiceDevices(m_chat.folder(u"buffer"_s));
        voice_test::FakeVoiceMedia &media = voiceDevices.media;
        Phone phone;
        platform::ImClient &visitor = platform::ImClient::shared();
        chat_test::ClientEvents heard(visitor);
        devserver::ChatService &service = m_chat.service();
        const QString agent = QString::fromLatin1(chat_test::kAgent);
        const QString me = QString::fromLatin1(kVisitor);
        const QString voiceId =
            service.sendAttachment(chat_test::appKey(), agent, me, platform::kImBodyVoice, amrBytes(), u"v.amr"_s, 2);
        const QString pictureId =
            service.sendAttachment(chat_test::appKey(), agent, me, platform::kImBodyImage, pngBytes(), u"p.png"_s);
        const double sent = service.message(pictureId).value(u"timestamp"_s).toDouble();
        for (int i = 0; i < ChatViewController::kPageSize; ++i) {
            service.sendMessage(chat_test::appKey(), agent, me,
                                {{u"timestamp"_s, sent + (i + 1) * 1000},
                                 {u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, 1}, {u"text"_s, u"t%1"_s.arg(i)}}}}});
        }
        QVERIFY(phone.waitFor([&] { return heard.received.size() == ChatViewController::kPageSize + 2; }));
        const platform::ImMessagePtr voice = visitor.messageWithId(voiceId);
        const platform::ImMessagePtr picture = visitor.messageWithId(pictureId);
        QVERIFY(voice && picture);

        ChatViewController *screen = phone.open();
        QVERIFY(phone.waitIdle());
        QCOMPARE(screen->messages().size(), ChatViewController::kPageSize);
        QCOMPARE(voice->firstBody()->downloadState, int(platform::kImDownloading));
        QCOMPARE(picture->firstBody()->thumbnailDownloadState, int(platform::kImDownloading));

        // The pull: the wheel up to the top, a drag down from there.
        platform::TableView *table = screen->tableView();
        QWidget *viewport = table->viewport();
        for (int i = 0; i < 100 && table->contentOffset() > 0; ++i)
            kit::test::wheelThroughWindow(viewport, viewport->rect().center(), 120);
        QCOMPARE(table->contentOffset(), 0);
        const QPoint from(viewport->width() / 2, 10);
        QVERIFY(kit::test::dragThroughWindow(viewport, from, from + QPoint(0, 100)));
        phone.settle();
        QCOMPARE(screen->messages().size(), ChatViewController::kPageSize + 2);
        QVERIFY(phone.waitIdle());
        QCOMPARE(voice->firstBody()->downloadState, int(platform::kImDownloaded));
        QCOMPARE(picture->firstBody()->thumbnailDownloadState, int(platform::kImDownloaded));

        int row = -1;
        for (int i = 0; i < screen->dataSource().size() && row < 0; ++i) {
            if (!screen->dataSource().at(i).isTime() && screen->dataSource().at(i).model->messageId() == voiceId)
                row = i;
        }
        QVERIFY(row >= 0);
        auto *cell = qobject_cast<chat::EMChatViewCell *>(table->cellForRowAtIndexPath({0, row}));
        QVERIFY(cell && cell->bubbleView && cell->bubbleView->isVisible());
        QVERIFY(kit::test::clickThroughWindow(cell->bubbleView));
        QVERIFY(phone.waitFor([&] { return media.players.size() == 1 && media.players.last()->playing; }));
        QVERIFY(screen->isPlayingAudio());
        QVERIFY(!kit::test::visibleTexts().contains(chat::localizedString("message.downloadingAudio")));
    }

    // A downloaded voice plays; a tap on it while it plays stops it; a tap on
    // another plays that one and marks the first not playing; the end of a
    // play ends the playing state. The first play marks it played in the store.
    void voicePlayAndStop()
    {
        FakeVoiceDevices voiceDevices(m_chat.folder(u"buffer"_s));
        voice_test::FakeVoiceMedia &media = voiceDevices.media;
        Phone phone;
        ChatViewController *screen = phone.open();
        const MessageModelPtr first = receive(phone, screen, platform::kImBodyVoice, amrBytes(), u"a.amr"_s);
        QVERIFY(first);
        QVERIFY(!ChatMessageExtKeys::isPlayed(first->message->ext));
        screen->chatAudioCellBubblePressed(first);
        QVERIFY(phone.waitFor([&] { return media.players.size() == 1 && media.players.last()->playing; }));
        QVERIFY(screen->isPlayingAudio());
        QVERIFY(first->isPlaying);
        QCOMPARE(platform::messageFromRecord(platform::ImClient::shared().store().message(first->messageId()))
                     .ext->value(u"isPlayed"_s),
                 QJsonValue(true));

        screen->chatAudioCellBubblePressed(first);
        QVERIFY(!screen->isPlayingAudio());
        QVERIFY(!first->isPlaying);
        QVERIFY(!voiceDevices.devices.isPlaying());

        const MessageModelPtr second = receive(phone, screen, platform::kImBodyVoice, amrBytes(), u"b.amr"_s);
        QVERIFY(second);
        screen->chatAudioCellBubblePressed(first);
        QVERIFY(phone.waitFor([&] { return media.players.size() == 2 && media.players.last()->playing; }));
        screen->chatAudioCellBubblePressed(second);
        QVERIFY(phone.waitFor([&] { return media.players.size() == 3 && media.players.last()->playing; }));
        QVERIFY(!first->isPlaying);
        QVERIFY(second->isPlaying);
        QVERIFY(screen->isPlayingAudio());
        media.finishPlaying(true);
        phone.settle();
        QVERIFY(!screen->isPlayingAudio());
        QVERIFY(!second->isPlaying);
        QVERIFY(screen->isScrollToBottom());
    }

    // A video plays in the movie screen once its file is in; a failed fetch
    // says so and plays nothing.
    void video()
    {
        FakeChatMedia media;
        chat::setChatMediaPlugin(&media);
        const auto restore = qScopeGuard([] { chat::setChatMediaPlugin(nullptr); });
        Phone phone;
        ChatViewController *screen = phone.open();
        const MessageModelPtr model = receive(phone, screen, platform::kImBodyVideo, "MJPG-AVI", u"v.avi"_s);
        QVERIFY(model);
        QCOMPARE(model->type, platform::kImBodyVideo);

        m_chat.fx.server().override(filePath(model->message->firstBody()->remotePath),
                                    devserver::Reply::raw(404, "text/plain", ""));
        screen->routerEventWithName_userInfo(u"kRouterEventChatCellVideoTapEventName"_s,
                                             {{u"message"_s, QVariant::fromValue(model)}});
        QVERIFY(kit::test::visibleTexts().contains(chat::localizedString("message.downloadingVideo")));
        QVERIFY(phone.waitIdle());
        QVERIFY(kit::test::visibleTexts().contains(chat::localizedString("message.videoFail")));
        QVERIFY(media.played.isEmpty());
        QVERIFY(screen->isScrollToBottom());

        m_chat.fx.server().clearOverrides();
        screen->chatVideoCellPressed(model);
        QVERIFY(phone.waitIdle());
        QCOMPARE(media.played.size(), 1);
        QCOMPARE(media.played.first(), model->message->firstBody()->localPath);
        auto *player = qobject_cast<chat::MoviePlayerViewController *>(phone.nav->presentedViewController());
        QVERIFY(player);
        QVERIFY(!screen->isScrollToBottom());
        player->done();
        phone.settle();
        QVERIFY(!phone.nav->presentedViewController());
        // Coming back leaves the list where it was, once.
        QVERIFY(screen->isScrollToBottom());
    }

    void viewersCloseOnTheBackKeys_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("picture, Esc") << false << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("picture, Alt+Left") << false << int(Qt::Key_Left) << int(Qt::AltModifier);
        QTest::newRow("video, Esc") << true << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("video, Alt+Left") << true << int(Qt::Key_Left) << int(Qt::AltModifier);
    }
    // The picture viewer and the movie player close on Esc and Alt+Left as
    // on their "完成", also with the picture's bars hidden; the chat under
    // them stays.
    void viewersCloseOnTheBackKeys()
    {
        QFETCH(bool, video);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        FakeChatMedia media;
        chat::setChatMediaPlugin(&media);
        chat::MessageReadManager::resetForTests();
        const auto restore = qScopeGuard([] {
            chat::setChatMediaPlugin(nullptr);
            chat::MessageReadManager::resetForTests();
        });
        Phone phone;
        ChatViewController *screen = phone.open();
        const MessageModelPtr model =
            video ? receive(phone, screen, platform::kImBodyVideo, "MJPG-AVI", u"v.avi"_s)
                  : receive(phone, screen, platform::kImBodyImage, pngBytes(), u"p.png"_s);
        QVERIFY(model);
        if (video) {
            screen->chatVideoCellPressed(model);
        } else {
            QVERIFY(phone.waitFor([&] { return !model->thumbnailImage().isNull(); }));
            screen->chatImageCellBubblePressed(model);
        }
        QVERIFY(phone.waitIdle());
        kit::ViewController *viewer = phone.nav->presentedViewController();
        QVERIFY(viewer);
        if (video) {
            QVERIFY(qobject_cast<chat::MoviePlayerViewController *>(viewer));
        } else {
            QCOMPARE(viewer, chat::MessageReadManager::defaultManager()->photoNavigationController());
            // A click on the picture hides the bars; the keys still close it.
            chat::PhotoBrowser *browser = chat::MessageReadManager::defaultManager()->photoBrowser();
            QVERIFY(kit::test::clickThroughWindow(browser->imageView()));
            phone.clock().advance(500);
            phone.settle();
            QVERIFY(browser->controlsHidden());
        }

        kit::test::keyThroughWindow(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        phone.settle();
        QVERIFY(!phone.nav->presentedViewController());
        QCOMPARE(phone.nav->topViewController(), screen);
    }
};

QTEST_MAIN(TestChatScreenActions)
#include "tst_chat_screen_actions.moc"
