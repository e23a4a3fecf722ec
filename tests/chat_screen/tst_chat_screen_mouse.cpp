// The chat screen as a person at a desktop uses it: every click, key and
// typed character enters at the window (kit::test::*ThroughWindow), so the
// screen's tap that ends editing, the bubbles' taps and the long press see
// them as they see a real click. The input bar keeps its own clicks (the
// input takes the focus and what is typed, the face panel stays open under
// the faces, the more panel's entries open what they name, the voice toggle
// goes back with one click); a click on the conversation still closes the
// bar's panel, bubbles still answer taps and long presses; a missing
// microphone is said at the press and records nothing. The clear-messages
// button is seen.

#include "chat/core/chat_strings.h"
#include "chat/input/bar_button.h"
#include "chat/input/chat_bar_more_view.h"
#include "chat/input/face_view.h"
#include "chat/input/message_text_view.h"
#include "chat/input/message_tool_bar.h"
#include "chat/model/emoji.h"
#include "chat/rows/em_chat_base_bubble_view.h"
#include "chat/rows/em_chat_view_cell.h"
#include "chat/screen/chat_media_screens.h"
#include "chat/side/location_view_controller.h"
#include "chat/voice/device_manager.h"
#include "devserver/chat_service.h"
#include "tests/chat_screen/chat_screen_fixture.h"
#include "tests/chat_voice/fake_voice_media.h"

#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace chat_screen_test;

namespace {

// A picker that records what was asked of it and picks nothing.
class FakePicker final : public chat::ImagePickerController
{
public:
    bool cameraListed = true;
    QList<SourceType> presented;

    bool isSourceTypeAvailable(SourceType source) override
    {
        return source == SourceType::PhotoLibrary || cameraListed;
    }
    void present(kit::ViewController *, SourceType source, Picked, std::function<void()> cancelled) override
    {
        presented.append(source);
        cancelled();
    }
};

// The texts the service received from the visitor.
QStringList sentTexts(devserver::ChatService &service)
{
    QStringList texts;
    for (const QJsonValue &message : service.messagesTo(QString::fromLatin1(chat_test::kAgent)))
        texts.append(message.toObject().value(u"bodies"_s).toArray().first().toObject().value(u"text"_s).toString());
    return texts;
}

bool clickCentreOf(const QRectF &rect, QWidget *widget)
{
    return kit::test::clickThroughWindow(widget, rect.center().toPoint());
}

} // namespace

class TestChatScreenMouse : public QObject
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

    // A click into the input gives it the focus; what is typed lands there
    // and Enter sends it, once.
    void typedTextGoesOutOnce()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        chat::MessageTextView *input = screen->chatToolBar()->inputTextView();
        QVERIFY(kit::test::clickThroughWindow(input));
        QVERIFY(input->hasFocus());
        kit::test::typeThroughWindow(u"你好"_s);
        QCOMPARE(input->text(), u"你好"_s);
        kit::test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(input->text(), QString());
        QVERIFY(phone.waitIdle());
        QCOMPARE(sentTexts(m_chat.service()), QStringList{u"你好"_s});
        QCOMPARE(rowTexts(screen), QStringList({"T", "你好"}));
        // A second Enter on the empty input sends nothing.
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(phone.waitIdle());
        QCOMPARE(sentTexts(m_chat.service()).size(), 1);
    }

    // Faces clicked one after another all reach the input; the panel stays
    // open under them; its send key sends them.
    void facesStayWithTheirPanel()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        chat::DXMessageToolBar *bar = screen->chatToolBar();
        QVERIFY(kit::test::clickThroughWindow(bar->faceButton()));
        QCOMPARE(bar->activityButtomView(), bar->faceView());
        chat::FacialView *grid = bar->faceView()->facialView();
        QString expected;
        for (int face : {0, 5, 12}) {
            QVERIFY(clickCentreOf(grid->faceFrame(face), grid));
            expected += grid->faces().at(face);
            QCOMPARE(bar->inputTextView()->text(), expected);
            QCOMPARE(bar->activityButtomView(), bar->faceView());
            QVERIFY(bar->faceView()->isVisible());
            QVERIFY(bar->faceButton()->isSelected());
        }
        QVERIFY(clickCentreOf(grid->deleteFrame(), grid));
        expected.chop(grid->faces().at(12).size());
        QCOMPARE(bar->inputTextView()->text(), expected);
        QVERIFY(clickCentreOf(grid->sendFrame(), grid));
        QVERIFY(phone.waitIdle());
        QCOMPARE(sentTexts(m_chat.service()).size(), 1);
        QCOMPARE(rowTexts(screen).last(), expected);
        QCOMPARE(bar->activityButtomView(), bar->faceView());
    }

    // With the face panel open the input keeps the keys: a face joins the
    // end of the text, typing goes on, Enter sends it all once, and the
    // panel stays; a click in the input closes it.
    void typingGoesOnBesideTheFacePanel()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        chat::DXMessageToolBar *bar = screen->chatToolBar();
        chat::MessageTextView *input = bar->inputTextView();
        QVERIFY(kit::test::clickThroughWindow(input));
        kit::test::typeThroughWindow(u"a"_s);
        QVERIFY(kit::test::clickThroughWindow(bar->faceButton()));
        QCOMPARE(bar->activityButtomView(), bar->faceView());
        chat::FacialView *grid = bar->faceView()->facialView();
        QVERIFY(clickCentreOf(grid->faceFrame(3), grid));
        const QString face = grid->faces().at(3);
        kit::test::typeThroughWindow(u"ok"_s);
        QCOMPARE(input->text(), u"a"_s + face + u"ok"_s);
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(phone.waitIdle());
        // The face travels as its text code.
        QCOMPARE(sentTexts(m_chat.service()),
                 QStringList{ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(u"a"_s + face + u"ok"_s)});
        QCOMPARE(rowTexts(screen).last(), u"a"_s + face + u"ok"_s);
        QCOMPARE(input->text(), QString());
        QCOMPARE(bar->activityButtomView(), bar->faceView());
        QVERIFY(bar->faceView()->isVisible());
        QVERIFY(bar->faceButton()->isSelected());

        // Opened from an input that had no focus, the panel gives it the keys.
        QVERIFY(kit::test::clickThroughWindow(bar->faceButton()));
        bar->endEditing(true);
        QVERIFY(!input->hasFocus());
        QVERIFY(kit::test::clickThroughWindow(bar->faceButton()));
        QVERIFY(clickCentreOf(grid->faceFrame(0), grid));
        kit::test::typeThroughWindow(u"ok"_s);
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(phone.waitIdle());
        QCOMPARE(rowTexts(screen).last(), grid->faces().at(0) + u"ok"_s);
        QCOMPARE(sentTexts(m_chat.service()).size(), 2);
        QCOMPARE(bar->activityButtomView(), bar->faceView());

        // A click in the input that has the keys closes the panel.
        QVERIFY(kit::test::clickThroughWindow(input));
        QVERIFY(!bar->activityButtomView());
        QVERIFY(!bar->faceView()->isVisible());
        QVERIFY(!bar->faceButton()->isSelected());
        QVERIFY(input->hasFocus());
    }

    void moreEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("cameraListed");
        QTest::addColumn<int>("presented"); // -1: none
        QTest::addColumn<QString>("hint");
        QTest::newRow("照片") << u"照片"_s << true << int(chat::ImagePickerController::SourceType::PhotoLibrary)
                            << QString();
        QTest::newRow("拍照") << u"拍照"_s << true << int(chat::ImagePickerController::SourceType::Camera)
                            << QString();
        QTest::newRow("拍照 without a camera") << u"拍照"_s << false << -1 << u"没有可用的相机"_s;
    }
    // The more panel's entries open the picker of what they name (or say
    // that there is no camera).
    void moreEntries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, cameraListed);
        QFETCH(int, presented);
        QFETCH(QString, hint);
        FakePicker picker;
        picker.cameraListed = cameraListed;
        chat::ImagePickerController::setInstance(&picker);
        const auto restore = qScopeGuard([] { chat::ImagePickerController::setInstance(nullptr); });
        Phone phone;
        ChatViewController *screen = phone.open();
        chat::DXMessageToolBar *bar = screen->chatToolBar();
        QVERIFY(kit::test::clickThroughWindow(bar->moreButton()));
        QCOMPARE(bar->activityButtomView(), bar->moreView());
        chat::DXChatBarMoreView *more = bar->moreView();
        // A click on the panel beside its entries is the bar's: it stays open.
        QVERIFY(kit::test::clickThroughWindow(more, QPoint(4, 4)));
        QCOMPARE(bar->activityButtomView(), bar->moreView());
        chat::BarButton *button = entry == u"照片"_s ? more->photoButton() : more->takePicButton();
        QVERIFY(kit::test::clickThroughWindow(button));
        if (presented < 0)
            QVERIFY(picker.presented.isEmpty());
        else
            QCOMPARE(picker.presented, QList{chat::ImagePickerController::SourceType(presented)});
        if (!hint.isEmpty())
            QVERIFY(kit::test::visibleTexts().contains(hint));
    }

    void escapeClosesThePanel_data()
    {
        QTest::addColumn<bool>("faces");
        QTest::newRow("faces") << true;
        QTest::newRow("more") << false;
    }
    // Esc with the face or the more panel open closes the panel, not the
    // chat; the next Esc leaves the chat.
    void escapeClosesThePanel()
    {
        QFETCH(bool, faces);
        Phone phone;
        ChatViewController *screen = phone.open();
        chat::DXMessageToolBar *bar = screen->chatToolBar();
        QVERIFY(kit::test::clickThroughWindow(faces ? bar->faceButton() : bar->moreButton()));
        QWidget *panel = faces ? static_cast<QWidget *>(bar->faceView()) : bar->moreView();
        QCOMPARE(bar->activityButtomView(), panel);
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(phone.nav->topViewController() == screen);
        QVERIFY(!bar->activityButtomView());
        QVERIFY(!panel->isVisible());
        QVERIFY(!bar->faceButton()->isSelected());
        QVERIFY(!bar->moreButton()->isSelected());
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(phone.nav->topViewController() != screen);
    }

    // One click on the toggle goes to voice mode, one more comes back to the
    // keyboard with the input focused.
    void voiceToggleGoesBackWithOneClick()
    {
        Phone phone;
        ChatViewController *screen = phone.open();
        chat::DXMessageToolBar *bar = screen->chatToolBar();
        QVERIFY(kit::test::clickThroughWindow(bar->questionButton()));
        QVERIFY(bar->questionButton()->isSelected());
        QVERIFY(bar->voicePressButton()->isVisible());
        QVERIFY(!bar->inputTextView()->isVisible());
        QVERIFY(kit::test::clickThroughWindow(bar->questionButton()));
        QVERIFY(!bar->questionButton()->isSelected());
        QVERIFY(!bar->voicePressButton()->isVisible());
        QVERIFY(bar->inputTextView()->isVisible());
        QVERIFY(bar->inputTextView()->hasFocus());
    }

    // A click on the conversation closes the bar's panel and ends editing;
    // a bubble answers its click and a press held on it opens its menu.
    void conversationClicks()
    {
        const qint64 base = kNowMs - 3600 * 1000;
        auto place = storedText(u"place"_s, base + 10 * 1000, QString());
        place->bodies.first().type = platform::kImBodyLocation;
        place->bodies.first().latitude = 31.23;
        place->bodies.first().longitude = 121.47;
        place->bodies.first().address = u"上海"_s;
        store({storedText(u"m0"_s, base, u"first words"_s), place});
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), QStringList({"T", "first words", ""}));
        chat::DXMessageToolBar *bar = screen->chatToolBar();
        QVERIFY(kit::test::clickThroughWindow(bar->faceButton()));
        QCOMPARE(bar->activityButtomView(), bar->faceView());
        // The time row: the panel closes.
        QVERIFY(kit::test::clickThroughWindow(screen->tableView()->viewport(), rowCentre(screen, 0)));
        QVERIFY(!bar->activityButtomView());
        QVERIFY(!bar->faceButton()->isSelected());
        // The input focused, a click beside the rows ends editing.
        QVERIFY(kit::test::clickThroughWindow(bar->inputTextView()));
        QVERIFY(bar->inputTextView()->hasFocus());
        QWidget *viewport = screen->tableView()->viewport();
        QVERIFY(kit::test::clickThroughWindow(viewport, QPoint(viewport->width() / 2, viewport->height() - 5)));
        QVERIFY(!bar->inputTextView()->hasFocus());

        // A press held on the text bubble opens its menu, and its release
        // is no tap.
        QWindow *window = viewport->window()->windowHandle();
        const QPoint text = viewport->mapTo(viewport->window(), rowCentre(screen, 1));
        QTest::mousePress(window, Qt::LeftButton, {}, text);
        phone.clock().advance(500);
        QVERIFY(screen->menuController() && screen->menuController()->isVisible());
        QTest::mouseRelease(window, Qt::LeftButton, {}, text);
        QCOMPARE(screen->longPressIndexPath(), 1);
        screen->menuController()->hide();

        // The place's bubble opens the map.
        auto *cell = qobject_cast<chat::EMChatViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, 2}));
        QVERIFY(cell && cell->bubbleView);
        QVERIFY(kit::test::clickThroughWindow(cell->bubbleView));
        phone.settle();
        QVERIFY(qobject_cast<chat::LocationViewController *>(phone.nav->topViewController()));
    }

    // The clear-messages button shows its picture (white lines on the bar)
    // and asks before clearing.
    void clearButtonIsSeen()
    {
        Phone phone;
        phone.open();
        auto *clear = qobject_cast<QPushButton *>(kit::test::findByObjectName(u"navigationRightButton"_s));
        QVERIFY(clear && clear->isVisible());
        QVERIFY(!clear->icon().isNull());
        const QImage picture = clear->icon().pixmap(clear->iconSize()).toImage();
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                drawn += picture.pixelColor(x, y).alpha() > 128 && picture.pixelColor(x, y).lightness() > 200;
        }
        QVERIFY2(drawn > 40, qPrintable(QString::number(drawn)));
        QVERIFY(kit::test::clickThroughWindow(clear));
        const std::optional<kit::ShownAlert> alert = kit::test::topAlert();
        QVERIFY(alert);
        QCOMPARE(alert->message, u"是否清空消息记录"_s);
    }

    void microphone_data()
    {
        QTest::addColumn<bool>("inputListed");
        QTest::addColumn<bool>("recorderStarts");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("recorders");
        QTest::newRow("no microphone") << false << true << QStringList() << u"没有可用的麦克风"_s << 0;
        // Any other failure to start stays a short recording.
        QTest::newRow("a microphone that does not start")
            << true << false << QStringList{u"开始录音"_s, u"录音时间太短"_s} << u"录音时间太短"_s << 1;
    }
    // Without an audio input the press says so and starts nothing: no
    // recording, no overlay, no recording events; with one that fails to
    // start, the release says "录音时间太短" as before.
    void microphone()
    {
        QFETCH(bool, inputListed);
        QFETCH(bool, recorderStarts);
        QFETCH(QStringList, events);
        QFETCH(QString, hint);
        QFETCH(int, recorders);
        voice_test::FakeVoiceMedia media;
        media.audioInputListed = inputListed;
        media.recorderStarts = recorderStarts;
        chat::EMCDDeviceManager devices([&media] { return &media; }, m_chat.folder(u"buffer"_s));
        chat::EMCDDeviceManager::setSharedInstance(&devices);
        const auto restore = qScopeGuard([] { chat::EMCDDeviceManager::setSharedInstance(nullptr); });
        Phone phone;
        ChatViewController *screen = phone.open();
        QStringList heard;
        platform::NotificationCenter::defaultCenter().addObserver(
            this, QString::fromUtf8(chat::kVoiceMessageSendSuccess),
            [&heard](const platform::Notification &n) { heard << n.userInfo.value(u"type"_s).toString(); });
        const auto unobserve = qScopeGuard([this] { platform::NotificationCenter::defaultCenter().removeObserver(this); });

        chat::DXMessageToolBar *bar = screen->chatToolBar();
        QVERIFY(kit::test::clickThroughWindow(bar->questionButton()));
        chat::BarButton *talk = bar->voicePressButton();
        QWindow *window = talk->window()->windowHandle();
        const QPoint at = talk->mapTo(talk->window(), talk->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        phone.settle();
        QCOMPARE(bool(screen->recordView() && screen->recordView()->isVisible()), !events.isEmpty());
        if (events.isEmpty())
            QVERIFY(kit::test::visibleTexts().contains(hint));
        phone.clock().advance(2000);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QVERIFY(phone.waitFor([&] { return heard.size() == events.size(); }));
        phone.settle();
        QCOMPARE(heard, events);
        if (!events.isEmpty())
            QVERIFY(kit::test::visibleTexts().contains(hint));
        QCOMPARE(media.recorders.size(), recorders);
        QVERIFY(!devices.isRecording());
        QVERIFY(!screen->recordView() || !screen->recordView()->isVisible());
        QCOMPARE(talk->currentTitle(), u"按住说话"_s);
        QVERIFY(phone.waitIdle());
        QVERIFY(sentTexts(m_chat.service()).isEmpty());
    }
};

QTEST_MAIN(TestChatScreenMouse)
#include "tst_chat_screen_mouse.moc"
