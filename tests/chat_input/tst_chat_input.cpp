// The chat's input bar and its panels, driven as a person at a desktop
// would: the hold-to-talk button over fake audio devices and the fake
// server's messaging service (short holds, releases outside, drags out and
// back, the voice that goes out), the text input's growth and its return
// key, faces in and out, the panels' heights and the focus that closes them,
// and the panels' grids at 320 points wide.

#include "chat/core/chat_strings.h"
#include "chat/input/bar_button.h"
#include "chat/input/chat_bar_more_view.h"
#include "chat/input/face_view.h"
#include "chat/input/message_text_view.h"
#include "chat/input/message_tool_bar.h"
#include "chat/input/question_view.h"
#include "chat/voice/device_manager.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/view_controller.h"
#include "platform/kit/window.h"
#include "tests/chat/chat_fixture.h"
#include "tests/chat_voice/fake_voice_media.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace chat;
using namespace Qt::StringLiterals;

namespace {

// What the bar tells its host, in order.
class Host final : public DXMessageToolBarDelegate, public DXChatBarMoreViewDelegate
{
public:
    QList<double> heights;
    QStringList sent;
    QStringList calls;

    void inputTextViewWillBeginEditing(MessageTextView *) override { calls << u"willBeginEditing"_s; }
    void inputTextViewDidBeginEditing(MessageTextView *) override { calls << u"didBeginEditing"_s; }
    void didSendText(const QString &text) override { sent << text; }
    void didChangeFrameToHeight(double toHeight) override { heights << toHeight; }
    void moreViewTakePicAction(DXChatBarMoreView *) override { calls << u"takePic"_s; }
    void moreViewPhotoAction(DXChatBarMoreView *) override { calls << u"photo"_s; }
    void moreViewLocationAction(DXChatBarMoreView *) override { calls << u"location"_s; }
};

// The real scheduler with a clock that a test can move forward, so that a
// hold lasts seconds without the test waiting them.
class ShiftedClock final : public platform::Scheduler
{
public:
    qint64 nowMs() const override { return m_real.nowMs() + m_shiftMs; }
    TimerId after(qint64 ms, QObject *receiver, Task task) override { return m_real.after(ms, receiver, std::move(task)); }
    TimerId every(qint64 ms, QObject *receiver, Task task) override { return m_real.every(ms, receiver, std::move(task)); }
    void cancel(TimerId id) override { m_real.cancel(id); }
    void runOnMain(Task task) override { m_real.runOnMain(std::move(task)); }
    void runOnGlobal(Task task) override { m_real.runOnGlobal(std::move(task)); }
    void shift(qint64 ms) { m_shiftMs += ms; }

private:
    platform::RealScheduler m_real;
    qint64 m_shiftMs = 0;
};

void mouse(QWidget *widget, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void tapAt(QWidget *widget, QPointF at)
{
    mouse(widget, QEvent::MouseButtonPress, at.toPoint());
    mouse(widget, QEvent::MouseButtonRelease, at.toPoint());
}

// A bar at the bottom of a screen of the key window.
struct Screen
{
    kit::test::KitFixture phone;
    kit::ViewController *root = new kit::ViewController;
    DXMessageToolBar *bar = nullptr;
    Host host;

    explicit Screen(QSize size = QSize(375, 667)) : phone(size)
    {
        phone.window().setRootViewController(root);
        kit::test::processEvents();
        QWidget *view = root->view();
        bar = new DXMessageToolBar(QRectF(0, view->height() - DXMessageToolBar::defaultHeight(), view->width(),
                                          DXMessageToolBar::defaultHeight()),
                                   view);
        bar->setDelegate(&host);
        bar->moreView()->setDelegate(&host);
        bar->show();
        kit::test::processEvents();
    }
    ~Screen() { bar->setDelegate(nullptr); }

    [[nodiscard]] int bottom() const { return bar->geometry().bottom(); }
};

} // namespace

class TestChatInput : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;

private Q_SLOTS:
    void init() { m_chat.reset(); }
    void cleanup() { m_chat.cleanup(); }

    void holdToTalk_data();
    void holdToTalk();
    void inputGrowsToItsLimitAndBack();
    void returnSendsWithoutNewline();
    void facesInAndOut_data();
    void facesInAndOut();
    void panelsAndHeights();
    void focusClosesPanel();
    void keyboardFramesMoveTheBar();
    void panelsAt320();
    void screenshot();
};

// Each hold of the hold-to-talk button, as its steps: the events the chat
// screen hears, the title it leaves, and the voice that reaches the service.
void TestChatInput::holdToTalk_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("duration"); // -1: nothing sent

    QTest::newRow("short hold") << QStringList{u"press"_s, u"wait 400"_s, u"up inside"_s}
                                << QStringList{u"开始录音"_s, u"录音时间太短"_s} << u"按住说话"_s << -1;
    QTest::newRow("release outside")
        << QStringList{u"press"_s, u"wait 3000"_s, u"out"_s, u"up outside"_s}
        << QStringList{u"开始录音"_s, u"取消录音提示"_s, u"取消录音"_s} << u"按住说话"_s << -1;
    QTest::newRow("drag out and back, then send")
        << QStringList{u"press"_s, u"out"_s, u"in"_s, u"wait 2900"_s, u"up inside"_s}
        << QStringList{u"开始录音"_s, u"取消录音提示"_s, u"回到原位"_s, u"发送消息"_s} << u"松手结束"_s << 2;
    QTest::newRow("send") << QStringList{u"press"_s, u"wait 7400"_s, u"up inside"_s}
                          << QStringList{u"开始录音"_s, u"发送消息"_s} << u"按住说话"_s << 7;
    // The screen goes while the recording is converted: the voice goes out.
    QTest::newRow("screen left after the release")
        << QStringList{u"press"_s, u"wait 3000"_s, u"up inside"_s, u"close"_s}
        << QStringList{u"开始录音"_s, u"发送消息"_s} << QString() << 3;
    // The screen goes during the hold: the recording is cancelled.
    QTest::newRow("screen left while held") << QStringList{u"press"_s, u"wait 2000"_s, u"close"_s}
                                            << QStringList{u"开始录音"_s, u"取消录音"_s} << QString() << -1;
    // Leaving voice mode while holding ends the hold as a release outside.
    QTest::newRow("toggle away while held") << QStringList{u"press"_s, u"wait 2000"_s, u"toggle"_s}
                                            << QStringList{u"开始录音"_s, u"取消录音"_s} << u"按住说话"_s << -1;
}

void TestChatInput::holdToTalk()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, events);
    QFETCH(QString, title);
    QFETCH(int, duration);

    ShiftedClock clock;
    platform::ScopedScheduler scope(clock);
    QTemporaryDir buffer;
    voice_test::FakeVoiceMedia media;
    EMCDDeviceManager manager([&media] { return &media; }, buffer.path());
    EMCDDeviceManager::setSharedInstance(&manager);
    const auto restore = qScopeGuard([] { EMCDDeviceManager::setSharedInstance(nullptr); });
    QVERIFY(m_chat.signInVisitor());
    // The chat screen talks to another account: the voice goes to the
    // service account all the same.
    m_chat.fx.clearPosted();

    QWidget window;
    window.resize(375, 667);
    QPointer<DXMessageToolBar> bar = new DXMessageToolBar(QRectF(0, 621, 375, 46), &window);
    window.show();
    bar->buttonAction(bar->questionButton());
    QPointer<BarButton> talk = bar->voicePressButton();
    QVERIFY(talk->isVisible());
    QCOMPARE(talk->currentTitle(), u"按住说话"_s);

    QStringList heard;
    platform::ImMessagePtr sentMessage;
    platform::NotificationCenter::defaultCenter().addObserver(
        &window, QString::fromUtf8(kVoiceMessageSendSuccess), [&](const platform::Notification &n) {
            heard << n.userInfo.value(u"type"_s).toString();
            if (n.object.isValid())
                sentMessage = n.object.value<platform::ImMessagePtr>();
        });

    const QPoint inside = talk->rect().center();
    const QPoint outside(inside.x(), -40);
    qint64 pressedAtMs = 0;
    for (const QString &step : steps) {
        if (step == u"press") {
            pressedAtMs = clock.nowMs();
            mouse(talk, QEvent::MouseButtonPress, inside);
            QCOMPARE(talk->backgroundColor(), QColor(235, 235, 235));
            QCOMPARE(talk->currentTitle(), u"松手结束"_s);
        } else if (step.startsWith(u"wait ")) {
            clock.shift(step.mid(5).toLongLong());
        } else if (step == u"out") {
            mouse(talk, QEvent::MouseMove, outside);
            QCOMPARE(talk->title(BarButton::State::Normal), u"松手结束"_s);
        } else if (step == u"in") {
            mouse(talk, QEvent::MouseMove, inside);
        } else if (step == u"up inside") {
            mouse(talk, QEvent::MouseButtonRelease, inside);
        } else if (step == u"up outside") {
            mouse(talk, QEvent::MouseButtonRelease, outside);
        } else if (step == u"toggle") {
            bar->buttonAction(bar->questionButton());
        } else if (step == u"close") {
            delete bar;
        }
    }
    QVERIFY2(QTest::qWaitFor([&] { return heard.size() == events.size(); }, 10000), qPrintable(heard.join(u',')));
    QCOMPARE(heard, events);
    if (talk) {
        QCOMPARE(talk->title(BarButton::State::Normal), title);
        QCOMPARE(talk->backgroundColor(), QColor(Qt::transparent));
    }
    QVERIFY(!manager.isRecording());

    // The recording's name: whole seconds and a random number, no extension.
    QCOMPARE(media.recorders.size(), 1);
    const QString name = QFileInfo(media.recorders.first()->path).completeBaseName();
    QVERIFY2(QRegularExpression(u"^\\d+$"_s).match(name).hasMatch(), qPrintable(name));
    QVERIFY(name.startsWith(QString::number(pressedAtMs / 1000)));
    QVERIFY(name.size() <= QString::number(pressedAtMs / 1000).size() + 5);

    QVERIFY(m_chat.waitIdle(m_chat.visitor()));
    const QJsonArray atService = m_chat.service().messagesTo(QString::fromLatin1(chat_test::kAgent));
    if (duration < 0) {
        QCOMPARE(atService.size(), 0);
        QVERIFY(!sentMessage);
        return;
    }
    QVERIFY(sentMessage);
    QCOMPARE(sentMessage->to, QString::fromLatin1(chat_test::kAgent));
    QVERIFY(!sentMessage->ext);
    QCOMPARE(atService.size(), 1);
    const QJsonObject record = atService.first().toObject();
    QCOMPARE(record.value(u"to"_s).toString(), QString::fromLatin1(chat_test::kAgent));
    QVERIFY2(!record.contains(u"ext"_s), qPrintable(QJsonDocument(record).toJson()));
    const QJsonObject body = record.value(u"bodies"_s).toArray().first().toObject();
    QCOMPARE(body.value(u"type"_s).toInt(), int(platform::kImBodyVoice));
    QCOMPARE(body.value(u"displayName"_s).toString(), u"[语音]"_s);
    QCOMPARE(body.value(u"duration"_s).toInt(), duration);
    // The AMR file went with it.
    QVERIFY(sentMessage->firstBody()->localPath.endsWith(name + u".amr"_s));
    QVERIFY(body.value(u"fileLength"_s).toDouble() > 6);
}

// Typed lines grow the input (and the bar, upwards) to 200 points; sending
// brings both back.
void TestChatInput::inputGrowsToItsLimitAndBack()
{
    Screen s;
    const int bottom = s.bottom();
    MessageTextView *input = s.bar->inputTextView();
    QCOMPARE(input->height(), 36);
    kit::test::typeText(input, u"你好"_s);
    QCOMPARE(s.bar->height(), 46);
    QVERIFY(s.host.heights.isEmpty());

    // Line after line, pasted, as return would send.
    for (int lines = 2; lines <= 14; ++lines) {
        input->setText(QStringList(lines, u"一行"_s).join(u'\n'));
        QCOMPARE(s.bottom(), bottom);
        QCOMPARE(s.bar->height(), s.bar->toolbarView()->height());
        QCOMPARE(input->height(), s.bar->height() - 10);
    }
    QCOMPARE(input->height(), 200);
    QCOMPARE(s.bar->height(), 210);
    QVERIFY(s.host.heights.size() >= 3);
    QCOMPARE(s.host.heights.last(), 210.0);
    for (qsizetype i = 1; i < s.host.heights.size(); ++i)
        QVERIFY(s.host.heights.at(i) > s.host.heights.at(i - 1));
    // The buttons stay at the strip's bottom, the hold-to-talk button at its top.
    QCOMPARE(s.bar->faceButton()->geometry(), QRect(375 - 88, 210 - 41, 36, 36));
    QCOMPARE(s.bar->voicePressButton()->geometry().top(), 5);

    input->setFocus();
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(s.host.sent.size(), 1);
    QCOMPARE(s.bar->height(), 46);
    QCOMPARE(input->height(), 36);
    QCOMPARE(s.host.heights.last(), 46.0);
    QCOMPARE(s.bottom(), bottom);
}

// Return sends the text and empties the input, never adding a newline; on
// an empty input it does nothing. The face panel's send key does the same.
void TestChatInput::returnSendsWithoutNewline()
{
    Screen s;
    MessageTextView *input = s.bar->inputTextView();
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(s.host.sent.isEmpty());
    QCOMPARE(input->text(), QString());

    kit::test::typeText(input, u"我想咨询"_s);
    QTest::keyClick(input, Qt::Key_Return);
    QTest::keyClick(input, Qt::Key_Enter);
    QCOMPARE(s.host.sent, QStringList{u"我想咨询"_s});
    QCOMPARE(input->text(), QString());

    // Without a delegate nothing goes and the text stays, still one line.
    s.bar->setDelegate(nullptr);
    kit::test::typeText(input, u"ab"_s);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(input->text(), u"ab"_s);
    s.bar->setDelegate(&s.host);

    s.bar->buttonAction(s.bar->faceButton());
    FacialView *grid = s.bar->faceView()->facialView();
    tapAt(grid, grid->sendFrame().center());
    QCOMPARE(s.host.sent, (QStringList{u"我想咨询"_s, u"ab"_s}));
    QCOMPARE(input->text(), QString());
    tapAt(grid, grid->sendFrame().center());
    QCOMPARE(s.host.sent.size(), 2);
}

// The delete key takes a panel face in one step and any other character
// whole, never half of it.
void TestChatInput::facesInAndOut_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("face"); // panel face appended, -1 none
    QTest::addColumn<QStringList>("afterEachDelete");

    QTest::newRow("panel face beside a system emoji")
        << u"a\U0001F642"_s << 0 << QStringList{u"a\U0001F642"_s, u"a"_s, QString(), QString()};
    QTest::newRow("flag") << u"x\U0001F1E8\U0001F1F3"_s << -1 << QStringList{u"x"_s, QString()};
    QTest::newRow("skin tone") << u"\U0001F44D\U0001F3FD"_s << -1 << QStringList{QString()};
    QTest::newRow("panel face after a system emoji") << u"\U0001F642"_s << 34
                                                     << QStringList{u"\U0001F642"_s, QString()};
    QTest::newRow("Chinese and Latin") << u"好a"_s << -1 << QStringList{u"好"_s, QString(), QString()};
}

void TestChatInput::facesInAndOut()
{
    QFETCH(QString, typed);
    QFETCH(int, face);
    QFETCH(QStringList, afterEachDelete);

    Screen s;
    MessageTextView *input = s.bar->inputTextView();
    kit::test::typeText(input, typed);
    QCOMPARE(input->text(), typed);
    s.bar->buttonAction(s.bar->faceButton());
    FacialView *grid = s.bar->faceView()->facialView();
    if (face >= 0) {
        tapAt(grid, grid->faceFrame(face).center());
        QCOMPARE(input->text(), typed + grid->faces().at(face));
    }
    for (const QString &expected : afterEachDelete) {
        tapAt(grid, grid->deleteFrame().center());
        QCOMPARE(input->text(), expected);
        QVERIFY(input->text().isValidUtf16());
    }
    QVERIFY(s.host.sent.isEmpty());
}

// Each panel takes its own height under the strip, one at a time; the host
// hears every height. From voice mode the more panel keeps the hold-to-talk
// button, and closing it closes the panel though the input is hidden.
void TestChatInput::panelsAndHeights()
{
    Screen s;
    DXMessageToolBar *bar = s.bar;
    const int bottom = s.bottom();

    bar->buttonAction(bar->faceButton());
    QVERIFY(bar->faceButton()->isSelected());
    QCOMPARE(bar->height(), 246);
    QCOMPARE(s.host.heights, QList<double>{246});
    QCOMPARE(bar->activityButtomView(), bar->faceView());
    QCOMPARE(bar->faceView()->geometry(), QRect(0, 46, 375, 200));
    QVERIFY(bar->faceView()->isVisible());
    QVERIFY(bar->isShowButtomView());
    QCOMPARE(s.bottom(), bottom);

    bar->buttonAction(bar->moreButton());
    QVERIFY(!bar->faceButton()->isSelected());
    QVERIFY(bar->moreButton()->isSelected());
    QCOMPARE(bar->height(), 146);
    QCOMPARE(bar->moreView()->geometry(), QRect(0, 46, 375, 100));
    QVERIFY(!bar->faceView()->isVisible());
    QCOMPARE(s.host.heights, (QList<double>{246, 146}));

    // Tapping more again brings the keyboard back: the input has the focus.
    bar->buttonAction(bar->moreButton());
    QCOMPARE(bar->height(), 46);
    QVERIFY(!bar->isShowButtomView());
    QVERIFY(!bar->activityButtomView());
    QVERIFY(bar->inputTextView()->hasFocus());
    QCOMPARE(s.host.heights, (QList<double>{246, 146, 46}));

    // The more panel from voice mode.
    bar->buttonAction(bar->questionButton());
    QVERIFY(!bar->inputTextView()->isVisible());
    QVERIFY(bar->voicePressButton()->isVisible());
    bar->buttonAction(bar->moreButton());
    QCOMPARE(bar->height(), 146);
    QVERIFY(!bar->questionButton()->isSelected());
    QVERIFY(bar->voicePressButton()->isVisible());
    QVERIFY(!bar->inputTextView()->isVisible());
    bar->buttonAction(bar->moreButton());
    QCOMPARE(bar->height(), 46);
    QVERIFY(!bar->activityButtomView());
    QVERIFY(bar->voicePressButton()->isVisible());

    // The camera and photo entries reach the host; the face panel from voice
    // mode brings the input back.
    s.host.calls.clear();
    QVERIFY(kit::test::tap(bar->moreButton()));
    QVERIFY(kit::test::tap(bar->moreView()->takePicButton()));
    QVERIFY(kit::test::tap(bar->moreView()->photoButton()));
    QCOMPARE(s.host.calls, (QStringList{u"takePic"_s, u"photo"_s}));
    bar->buttonAction(bar->questionButton());
    bar->buttonAction(bar->faceButton());
    QVERIFY(bar->inputTextView()->isVisible());
    QVERIFY(!bar->voicePressButton()->isVisible());
    QCOMPARE(bar->height(), 246);

    bar->endEditing(true);
    QCOMPARE(bar->height(), 46);
    QVERIFY(!bar->faceButton()->isSelected());
    QCOMPARE(s.host.heights.last(), 46.0);
    QCOMPARE(s.bottom(), bottom);
}

// A panel leaves the keys with the input, which starts no editing; a click
// into the input while a panel is open brings the keyboard, which takes the
// panel's place.
void TestChatInput::focusClosesPanel()
{
    Screen s;
    DXMessageToolBar *bar = s.bar;
    s.host.calls.clear();
    bar->buttonAction(bar->faceButton());
    QCOMPARE(bar->height(), 246);
    QVERIFY(bar->inputTextView()->hasFocus());
    QVERIFY(s.host.calls.isEmpty());
    QVERIFY(bar->faceButton()->isSelected());

    QTest::mouseClick(bar->inputTextView()->viewport(), Qt::LeftButton);
    QVERIFY(bar->inputTextView()->hasFocus());
    QCOMPARE(bar->height(), 46);
    QVERIFY(!bar->activityButtomView());
    QVERIFY(!bar->faceView()->isVisible());
    QVERIFY(!bar->faceButton()->isSelected());
    QCOMPARE(s.host.calls, (QStringList{u"willBeginEditing"_s, u"didBeginEditing"_s}));
    QCOMPARE(s.host.heights.last(), 46.0);

    // The face button again: the panel comes, the input keeps the keys;
    // once more and the keyboard is back in the panel's place.
    bar->buttonAction(bar->faceButton());
    QVERIFY(bar->inputTextView()->hasFocus());
    QCOMPARE(bar->height(), 246);
    bar->buttonAction(bar->faceButton());
    QVERIFY(bar->inputTextView()->hasFocus());
    QVERIFY(!bar->faceButton()->isSelected());
    QCOMPARE(bar->height(), 46);
}

// At 320 points wide: the face grid's cells and send key, the more panel's
// entries; taps land on the key under them.
// A keyboard's frames, as a host with one would post them: arriving raises
// the bar by its height, leaving lowers it again.
void TestChatInput::keyboardFramesMoveTheBar()
{
    Screen s;
    const double screen = 667;
    s.bar->keyboardWillChangeFrame(QRectF(0, screen, 375, 216), QRectF(0, screen - 216, 375, 216), screen);
    QCOMPARE(s.bar->height(), 46 + 216);
    QCOMPARE(s.host.heights.last(), 46.0 + 216);
    s.bar->keyboardWillChangeFrame(QRectF(0, screen - 216, 375, 216), QRectF(0, screen, 375, 216), screen);
    QCOMPARE(s.bar->height(), 46);
    QCOMPARE(s.host.heights.last(), 46.0);
}

void TestChatInput::panelsAt320()
{
    Screen s(QSize(320, 568));
    FacialView *grid = s.bar->faceView()->facialView();
    QCOMPARE(s.bar->faceView()->width(), 320);
    QCOMPARE(grid->cellSize(), QSizeF(38.75, 38));
    QCOMPARE(grid->sendFrame().left(), 222.5);
    QCOMPARE(grid->sendFrame().right(), 271.25);
    QCOMPARE(grid->deleteFrame(), QRectF(271.25, 152, 38.75, 38));
    QCOMPARE(grid->faces().size(), 35);
    QCOMPARE(grid->faceFrame(34), QRectF(77.5, 152, 38.75, 38));
    QCOMPARE(grid->keyAt(QPointF(230, 170)), int(FacialView::kSendTag));
    QCOMPARE(grid->keyAt(QPointF(280, 170)), int(FacialView::kDeleteTag));
    QCOMPARE(grid->keyAt(QPointF(5, 5)), 0);
    QCOMPARE(grid->keyAt(QPointF(120, 170)), -2);

    DXChatBarMoreView *more = s.bar->moreView();
    QCOMPARE(more->height(), 100);
    QCOMPARE(more->takePicButton()->geometry(), QRect(92, 10, 60, 60));
    QCOMPARE(more->photoButton()->geometry(), QRect(168, 10, 60, 60));
    QVERIFY(more->locationButton()->isHidden());
    QVERIFY(kit::test::findAllByText(localizedString("message.location")).isEmpty());

    // The question panel is built, never shown; its questions fill the input.
    DXQuestionView *questions = s.bar->questionView();
    QVERIFY(questions->isHidden());
    questions->buttonAction(1);
    QCOMPARE(s.bar->inputTextView()->text(), DXQuestionView::titleArray().at(1));
    QCOMPARE(questions->buttonFrame(3), QRectF(10, 135, 280 / 3.0, 80));
}

// With VLK_CHAT_INPUT_SCREENSHOT set, saves the bar with the face panel,
// the more panel and in voice mode, side by side, at 320 points wide and
// below that at 375 and 414, to that path.
void TestChatInput::screenshot()
{
    const QString path = qEnvironmentVariable("VLK_CHAT_INPUT_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("VLK_CHAT_INPUT_SCREENSHOT not set");
    const QList<QSize> screens{{320, 568}, {375, 667}, {414, 736}};
    QImage page(QSize(414 * 3 + 20, 260 * 3 + 20), QImage::Format_ARGB32_Premultiplied);
    page.fill(QColor(235, 235, 235));
    QPainter painter(&page);
    for (int row = 0; row < screens.size(); ++row) {
        Screen s(screens.at(row));
        const int x = screens.at(row).width() + 10;
        const int bottom = (row + 1) * 270 - 10;
        kit::test::typeText(s.bar->inputTextView(), u"你好\U0001F60A"_s);
        s.bar->buttonAction(s.bar->faceButton());
        painter.drawImage(QPoint(0, bottom - s.bar->height()), s.bar->grab().toImage());
        s.bar->buttonAction(s.bar->moreButton());
        painter.drawImage(QPoint(x, bottom - s.bar->height()), s.bar->grab().toImage());
        s.bar->endEditing(true);
        s.bar->buttonAction(s.bar->questionButton());
        painter.drawImage(QPoint(2 * x, bottom - s.bar->height()), s.bar->grab().toImage());
    }
    painter.end();
    QVERIFY(page.save(path));
}

QTEST_MAIN(TestChatInput)
#include "tst_chat_input.moc"
