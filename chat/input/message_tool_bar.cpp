/*
 * Builds the chat's input bar: a strip with question, face and more buttons, a growing text input
 * and a hold-to-talk button, plus three panels that open under the strip. The bar keeps its bottom
 * edge fixed and grows upward, by the input's extra content height and by the open panel or
 * keyboard. Each new height is reported to the delegate through didChangeFrameToHeight. Return in
 * the input, or the face panel's send key, hands the text to the delegate's didSendText and
 * empties the input. Holding the voice button drives the device manager's recording, and each
 * stage is posted as a notification.
 */
#include "chat/input/message_tool_bar.h"

#include "chat/core/chat_strings.h"
#include "chat/input/bar_button.h"
#include "chat/input/chat_bar_more_view.h"
#include "chat/input/message_text_view.h"
#include "chat/model/chat_send_helper.h"
#include "chat/side/view_controller_hud.h"
#include "chat/voice/device_manager.h"
#include "platform/core/notification_center.h"
#include "platform/core/scheduler.h"
#include "platform/kit/image_named.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/services/keyboard_manager.h"
#include "platform/ui/gesture_arena.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QSysInfo>
#include <QTextBoundaryFinder>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace chat {

namespace {

// Side of each square strip button.
constexpr double kButtonSize = 36;
// Heights of the face, more and question panels; each panel keeps its height when the strip grows.
constexpr double kFacePanelHeight = 200;
constexpr double kMorePanelHeight = 80;
constexpr double kQuestionPanelHeight = 240;

// The bar's pictures keep their left edge and their top 10 points (the
// strip's none); the pixel after stretches.
constexpr int kBackgroundTopCap = 10;

// Smooth scaling is turned off for the stretched backgrounds.
StretchableImageView *stretchedBackground(const char *name, QWidget *parent)
{
    auto *view = new StretchableImageView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setSmoothScaling(false);
    return view;
}

// The tag picks the branch of buttonAction: 0 for question, 1 for face, 2 for more. Every strip
// button shows the same image when selected, and a null highlighted name leaves that state unset.
BarButton *stripButton(const char *name, int tag, const char *normal, const char *highlighted, QWidget *parent)
{
    auto *button = new BarButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setTag(tag);
    button->setImageName(BarButton::State::Normal, QString::fromLatin1(normal));
    if (highlighted)
        button->setImageName(BarButton::State::Highlighted, QString::fromLatin1(highlighted));
    button->setImageName(BarButton::State::Selected, QStringLiteral("jianpan"));
    return button;
}

void postRecordEvent(const char *type, const QVariant &object = {})
{
    // Every recording stage is posted under one notification name. The stage goes in the user info
    // under kVoiceRecordEventTypeKey, and for a sent voice the message is the object.
    platform::NotificationCenter::defaultCenter().post(
        QString::fromUtf8(kVoiceMessageSendSuccess), object,
        {{QString::fromLatin1(kVoiceRecordEventTypeKey), QString::fromUtf8(type)}});
}

// The voice to the service account, as "[语音]" of whole seconds and no ext,
// handed to the messaging client; the chat screen hears of it at once.
void sendVoiceMessage(const QString &recordPath, int duration)
{
    const platform::ImMessageBody voice =
        ChatSendHelper::voiceBody(recordPath, duration, QString::fromUtf8(kVoiceDisplayName));
    // Sent to the fixed kVoiceMessageReceiver, not to the open chat, as a one-to-one, unencrypted
    // message with no ext.
    const platform::ImMessagePtr message = ChatSendHelper::sendVoice_toUsername_isChatGroup_requireEncryption_ext(
        voice, QString::fromLatin1(kVoiceMessageReceiver), false, false, std::nullopt);
    postRecordEvent(kVoiceRecordEventSent, QVariant::fromValue(message));
}

} // namespace

DXMessageToolBar::DXMessageToolBar(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DXMessageToolBar"));
    // A click anywhere in the bar or its panels is the bar's: the screen's
    // tap that ends editing never takes it (on the phone the keyboard lay
    // outside the screen's view, so that tap never met the bar), and the
    // keyboard manager leaves the input its keys (a face clicked, typing
    // goes on).
    platform::gestures::setHandlesOwnClicks(this);
    platform::setKeepsInputKeys(this);
    // Geometry comes first because setupSubviews reads width() to size the panels and input.
    // setupConfigure creates m_toolbarView, which the strip's children need as their parent.
    setFrame(frame);
    setupConfigure();
    setupSubviews();
}

DXMessageToolBar::~DXMessageToolBar()
{
    // A hold cut short by the bar going ends as a release outside: the
    // recording is cancelled and the screen hears of it.
    if (m_voicePressButton->isTracking())
        voiceTouchUpOutsideAction();
    // The delegates and the input's callback are cleared first, so nothing that happens during
    // teardown reaches the bar's delegate, or the bar through them.
    m_delegate = nullptr;
    m_faceView->setDelegate(nullptr);
    m_questionView->setDelegate(nullptr);
    m_inputTextView->shouldChangeText = {};
    // The children go after this object: none of them reaches it on the way.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

void DXMessageToolBar::setFrame(const QRectF &frame)
{
    QRectF raised = frame;
    // A frame shorter than defaultHeight() is raised to it; a taller frame is kept as it is.
    if (raised.height() < defaultHeight())
        raised.setHeight(defaultHeight());
    setGeometry(raised.toRect());
}

void DXMessageToolBar::setupConfigure()
{
    m_version = QSysInfo::productVersion().toDouble();
    // The maximum starts at kMaxInputHeight, and setMaxTextInputViewHeight can only lower it.
    m_maxTextInputViewHeight = kMaxInputHeight;
    m_activityButtomView = nullptr;
    // No panel is open at first.
    m_isShowButtomView = false;

    m_backgroundImageView = stretchedBackground("backgroundImageView", this);
    // The bar's background keeps its top 10 points and stretches below them. The strip's
    // background, set through setToolbarBackgroundImage, stretches with no cap.
    setBackgroundImage(kit::imageNamed(QStringLiteral("messageToolbarBg")).toImage());

    m_toolbarView = new QWidget(this);
    m_toolbarView->setObjectName(QStringLiteral("toolbarView"));
    m_toolbarBackgroundImageView = stretchedBackground("toolbarBackgroundImageView", m_toolbarView);
}

void DXMessageToolBar::setupSubviews()
{
    m_questionButton = stripButton("questionButton", 0, "voiceButton", nullptr, m_toolbarView);
    m_moreButton = stripButton("moreButton", 2, "gengduo", "chatBar_moreSelected", m_toolbarView);
    m_faceButton = stripButton("faceButton", 1, "biaoqing", "chatBar_faceSelected", m_toolbarView);
    for (BarButton *button : {m_questionButton, m_moreButton, m_faceButton})
        connect(button, &BarButton::touchUpInside, this, [this, button] { buttonAction(button); });

    m_inputTextView = new MessageTextView(m_toolbarView);
    m_inputTextView->setObjectName(QStringLiteral("inputTextView"));
    m_inputTextView->setPlaceholderText(localizedString("message.toolBar.inputPlaceHolder"));
    // Return arrives here as "\n" and is turned into a send.
    m_inputTextView->shouldChangeText = [this](const QString &text) {
        return textView_shouldChangeTextInRange_replacementText(m_inputTextView, text);
    };
    connect(m_inputTextView, &MessageTextView::editingBegan, this, [this] {
        // Skipped while inputKeepsKeys is focusing the input, so opening a panel does not start
        // editing and close that same panel.
        if (!m_focusingQuietly && textViewShouldBeginEditing(m_inputTextView))
            textViewDidBeginEditing(m_inputTextView);
    });
    // A click in the input that already had the keys beside an open panel
    // brings the keyboard all the same (one that takes the focus has done
    // so through its focus-in).
    connect(m_inputTextView, &MessageTextView::pressed, this, [this] {
        // Only acts with a panel open; a press with no panel needs nothing beyond what focus-in
        // did.
        if (m_activityButtomView && textViewShouldBeginEditing(m_inputTextView))
            textViewDidBeginEditing(m_inputTextView);
    });
    connect(m_inputTextView, &MessageTextView::editingEnded, this,
            [this] { textViewDidEndEditing(m_inputTextView); });
    connect(m_inputTextView, &QTextEdit::textChanged, this, [this] { textViewDidChange(m_inputTextView); });

    m_voicePressButton = new BarButton(m_toolbarView);
    m_voicePressButton->setObjectName(QStringLiteral("voicePressButton"));
    m_voicePressButton->setTag(10086);
    // The title switches from the Normal text to the Highlighted text while the button is held.
    m_voicePressButton->setTitle(BarButton::State::Normal, QStringLiteral("按住说话"));
    m_voicePressButton->setTitle(BarButton::State::Highlighted, QStringLiteral("松手结束"));
    m_voicePressButton->setTitleColor(kit::theme::kHintText);
    QFont voiceFont = m_voicePressButton->font();
    voiceFont.setPixelSize(15);
    m_voicePressButton->setTitleFont(voiceFont);
    m_voicePressButton->setCornerRadius(5);
    m_voicePressButton->setBorder(1, kit::theme::kVoiceButtonBorder);
    // Hidden until the question button swaps it in for the text input.
    m_voicePressButton->hide();
    connect(m_voicePressButton, &BarButton::touchDown, this, &DXMessageToolBar::voiceTouchDownAction);
    connect(m_voicePressButton, &BarButton::touchUpInside, this, &DXMessageToolBar::voiceTouchUpInsideAction);
    connect(m_voicePressButton, &BarButton::touchDragExit, this, &DXMessageToolBar::voiceTouchDragExitAction);
    connect(m_voicePressButton, &BarButton::touchUpOutside, this, &DXMessageToolBar::voiceTouchUpOutsideAction);
    connect(m_voicePressButton, &BarButton::touchDragEnter, this, &DXMessageToolBar::voiceTouchDragEnterAction);

    const double w = width();
    // The panels start hidden, just under the default strip; layoutStrip keeps them under the
    // strip as it grows.
    m_moreView = new DXChatBarMoreView(QRectF(0, defaultHeight(), w, kMorePanelHeight), 1, this);
    kit::setBackgroundColor(m_moreView, kit::theme::kInputPanel);
    m_moreView->hide();
    m_faceView = new DXFaceView(QRectF(0, defaultHeight(), w, kFacePanelHeight), this);
    m_faceView->setDelegate(this);
    m_faceView->hide();
    m_questionView = new DXQuestionView(QRectF(0, defaultHeight(), w, kQuestionPanelHeight), this);
    m_questionView->setDelegate(this);
    m_questionView->hide();
    // Esc closes an open panel (not the chat); the keys stay where they are.
    for (QWidget *panel : {static_cast<QWidget *>(m_faceView), static_cast<QWidget *>(m_moreView),
                           static_cast<QWidget *>(m_questionView)}) {
        // PanelKeys::Leave keeps the keys where they are while Esc closes the panel.
        kit::closesOnEscape(
            panel,
            [this] {
                m_faceButton->setSelected(false);
                m_questionButton->setSelected(false);
                m_moreButton->setSelected(false);
                willShowBottomView(nullptr);
            },
            kit::PanelKeys::Leave);
    }

    // Measured at the input's width.
    m_inputTextView->setGeometry(50, 5, int(w - 148), int(kMinInputHeight));
    // The content is measured after the input was given its width above, and a short text still
    // counts as kMinInputHeight.
    m_previousTextViewContentHeight = std::max(kMinInputHeight, getTextViewContentH(m_inputTextView));
    // The strip grows by whatever the initial content needs beyond kMinInputHeight.
    m_toolbarHeight = defaultHeight() + (m_previousTextViewContentHeight - kMinInputHeight);
    layoutStrip();
}

void DXMessageToolBar::layoutStrip()
{
    const int w = width();
    const int stripHeight = int(m_toolbarHeight);
    m_backgroundImageView->setGeometry(rect());
    m_toolbarView->setGeometry(0, 0, w, stripHeight);
    m_toolbarBackgroundImageView->setGeometry(m_toolbarView->rect());
    // The buttons keep their distance from the strip's bottom, the input
    // grows with the strip, the hold-to-talk button stays where it is.
    const int buttonTop = 5 + stripHeight - int(defaultHeight());
    m_questionButton->setGeometry(8, buttonTop, int(kButtonSize), int(kButtonSize));
    m_moreButton->setGeometry(w - 44, buttonTop, int(kButtonSize), int(kButtonSize));
    m_faceButton->setGeometry(w - 88, buttonTop, int(kButtonSize), int(kButtonSize));
    // The input takes the strip's height less 5 points at top and bottom. At 320 wide it spans x
    // 50 to 222, 10 points short of the face button at 232.
    m_inputTextView->setGeometry(50, 5, w - 148, stripHeight - 10);
    m_voicePressButton->setGeometry(50, 5, w - 148, int(kButtonSize));
    for (QWidget *panel : {static_cast<QWidget *>(m_faceView), static_cast<QWidget *>(m_moreView),
                           static_cast<QWidget *>(m_questionView)}) {
        // Panels sit right under the strip and keep their own height; only the open one is
        // visible.
        panel->setGeometry(0, stripHeight, w, panel->height());
    }
}

void DXMessageToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutStrip();
}

void DXMessageToolBar::setBackgroundImage(const QImage &image)
{
    m_backgroundImageView->setImage({image, 0, kBackgroundTopCap});
}

QImage DXMessageToolBar::backgroundImage() const
{
    return m_backgroundImageView->image().image;
}

void DXMessageToolBar::setToolbarBackgroundImage(const QImage &image)
{
    m_toolbarBackgroundImageView->setImage({image, 0, 0});
}

QImage DXMessageToolBar::toolbarBackgroundImage() const
{
    return m_toolbarBackgroundImageView->image().image;
}

void DXMessageToolBar::setMaxTextInputViewHeight(double height)
{
    // A height above kMaxInputHeight is cut down to it.
    m_maxTextInputViewHeight = std::min(height, kMaxInputHeight);
}

void DXMessageToolBar::endEditing(bool force)
{
    Q_UNUSED(force);
    inputResignFirstResponder();
    // Any focused descendant loses focus, not only the input, so a panel's focus goes too.
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    m_faceButton->setSelected(false);
    m_questionButton->setSelected(false);
    m_moreButton->setSelected(false);
    // Closes the open panel and shrinks the bar back to the strip.
    willShowBottomView(nullptr);
}

// Heights.

void DXMessageToolBar::setBarHeight(double height)
{
    const QRect g = geometry();
    const int newHeight = int(height);
    // Keeps the bottom edge in place: a bar at y 500 and 50 high that is set to 250 moves to y
    // 300.
    setGeometry(g.x(), g.y() + g.height() - newHeight, g.width(), newHeight);
}

void DXMessageToolBar::willShowBottomView(QWidget *bottomView)
{
    // Showing the panel that is already open, or closing when none is open, does nothing.
    if (bottomView == m_activityButtomView)
        return;
    if (bottomView) {
        // The bar grows before the panel is moved under the strip and shown, and raise puts the
        // panel above the other panels.
        willShowBottomHeight(bottomView->height());
        bottomView->move(0, int(m_toolbarHeight));
        bottomView->show();
        bottomView->raise();
    } else {
        willShowBottomHeight(0);
    }
    // The previous panel is hidden only after the new one is up, so the bar never collapses
    // between them.
    if (m_activityButtomView)
        m_activityButtomView->hide();
    m_activityButtomView = bottomView;
}

void DXMessageToolBar::willShowBottomHeight(double bottomHeight)
{
    // Closing when the bar is already strip-high changes nothing and reports nothing.
    if (bottomHeight == 0 && height() == int(m_toolbarHeight))
        return;
    m_isShowButtomView = bottomHeight != 0;
    // The strip height plus the panel or keyboard height; the delegate is told this total.
    const double toHeight = m_toolbarHeight + bottomHeight;
    setBarHeight(toHeight);
    if (m_delegate)
        m_delegate->didChangeFrameToHeight(toHeight);
}

void DXMessageToolBar::willShowKeyboardFromFrame_toFrame(const QRectF &beginFrame, const QRectF &toFrame,
                                                         double screenHeight)
{
    // A frame that starts at the screen's bottom edge is a keyboard coming up: the bar takes its
    // height and closes any panel. Otherwise a frame that ends at the bottom edge is the keyboard
    // going, which collapses the bar; with a screen 800 high, a target y of 800 gives 0.
    if (beginFrame.y() == screenHeight) {
        keyboardArrived(toFrame.height());
        return;
    }
    willShowBottomHeight(toFrame.y() == screenHeight ? 0 : toFrame.height());
}

void DXMessageToolBar::keyboardWillChangeFrame(const QRectF &beginFrame, const QRectF &endFrame, double screenHeight)
{
    willShowKeyboardFromFrame_toFrame(beginFrame, endFrame, screenHeight);
}

void DXMessageToolBar::keyboardArrived(double keyboardHeight)
{
    // The panel is hidden directly because willShowBottomHeight has already set the bar's height.
    // textViewDidBeginEditing passes 0, which collapses the bar to the strip.
    willShowBottomHeight(keyboardHeight);
    if (m_activityButtomView)
        m_activityButtomView->hide();
    m_activityButtomView = nullptr;
}

void DXMessageToolBar::willShowInputTextViewToHeight(double toHeight)
{
    // The upper bound is at least kMinInputHeight, which keeps std::clamp's range valid even if
    // the maximum was set lower.
    toHeight = std::clamp(toHeight, kMinInputHeight, std::max(kMinInputHeight, m_maxTextInputViewHeight));
    if (toHeight == m_previousTextViewContentHeight)
        return;
    // Only the change is applied: content 20 points taller adds 20 to the strip and to the whole
    // bar, so an open panel keeps its height.
    const double change = toHeight - m_previousTextViewContentHeight;
    m_previousTextViewContentHeight = toHeight;
    m_toolbarHeight += change;
    const double barHeight = height() + change;
    setBarHeight(barHeight);
    layoutStrip();
    if (m_delegate)
        m_delegate->didChangeFrameToHeight(barHeight);
}

double DXMessageToolBar::getTextViewContentH(const MessageTextView *textView) const
{
    // A null view measures as kMinInputHeight.
    return textView ? textView->contentHeight() : kMinInputHeight;
}

// Buttons.

void DXMessageToolBar::buttonAction(BarButton *button)
{
    if (!button)
        return;
    // The selection toggles before the switch, so each branch reads the new state.
    button->setSelected(!button->isSelected());
    const bool selected = button->isSelected();
    switch (button->tag()) {
    case 0:
        // Question on swaps the text input for the hold-to-talk button and drops focus. Question
        // off brings the input back and gives it focus. Any open panel is left as it is.
        if (selected) {
            m_faceButton->setSelected(false);
            m_moreButton->setSelected(false);
            inputResignFirstResponder();
            m_inputTextView->hide();
            m_voicePressButton->show();
        } else {
            m_inputTextView->show();
            m_voicePressButton->hide();
            inputBecomeFirstResponder();
        }
        break;
    case 1:
        // Face on shows the text input, deselects the other buttons and opens the face panel,
        // while the input quietly keeps focus.
        if (selected) {
            m_voicePressButton->hide();
            m_inputTextView->show();
            m_moreButton->setSelected(false);
            if (m_questionButton->isSelected())
                m_questionButton->setSelected(false);
            willShowBottomView(m_faceView);
            inputKeepsKeys();
        } else if (m_questionButton->isSelected()) {
            willShowBottomView(nullptr);
        } else {
            // Face off focuses the input, which starts editing and so closes the panel.
            inputBecomeFirstResponder();
        }
        break;
    case 2:
        // More on opens the more panel the same way the face branch does, but leaves the input's
        // visibility alone.
        if (selected) {
            m_faceButton->setSelected(false);
            if (m_questionButton->isSelected())
                m_questionButton->setSelected(false);
            willShowBottomView(m_moreView);
            inputKeepsKeys();
        } else {
            m_questionButton->setSelected(false);
            inputBecomeFirstResponder();
        }
        break;
    default:
        break;
    }
}

void DXMessageToolBar::inputBecomeFirstResponder()
{
    // setFocus runs focus-in, which emits editingBegan and starts editing. The code below starts
    // editing directly only when focus was not taken.
    if (!m_inputTextView->hasFocus() && m_inputTextView->isVisible() && m_inputTextView->window()->isVisible()) {
        // The focus-in runs the start of editing.
        m_inputTextView->setFocus(Qt::OtherFocusReason);
        if (m_inputTextView->hasFocus())
            return;
    }
    // No focus to take (hidden input, hidden window), or the input kept it
    // beside a panel: editing starts all the same, as the keyboard would
    // come up for it.
    if (textViewShouldBeginEditing(m_inputTextView))
        textViewDidBeginEditing(m_inputTextView);
}

void DXMessageToolBar::inputKeepsKeys()
{
    // Nothing to do if the input already has focus or is hidden.
    if (m_inputTextView->hasFocus() || !m_inputTextView->isVisible())
        return;
    // m_focusingQuietly is set only for this setFocus call and restored afterwards. The
    // editingBegan it emits is therefore ignored, and the panel stays open.
    const QScopedValueRollback quiet(m_focusingQuietly, true);
    m_inputTextView->setFocus(Qt::OtherFocusReason);
}

void DXMessageToolBar::inputResignFirstResponder()
{
    if (m_inputTextView->hasFocus())
        m_inputTextView->clearFocus();
}

// The hold-to-talk button.

QString DXMessageToolBar::newRecordFileName()
{
    // Seconds and a random number under 100000 are joined without padding, so 123456 and 789 give
    // "123456789".
    const auto seconds = qint32(platform::Scheduler::instance().nowMs() / 1000);
    const quint32 random = QRandomGenerator::global()->generate() % 100000;
    return QString::number(seconds) + QString::number(random);
}

void DXMessageToolBar::voiceTouchDownAction()
{
    // Nothing to record with: said at once, rather than a "too short" at
    // the release that would have a person try again and again.
    m_holdWithoutMicrophone = !EMCDDeviceManager::sharedInstance().emCheckMicrophoneAvailability();
    if (m_holdWithoutMicrophone) {
        showHint(nullptr, QString::fromUtf8(kNoMicrophoneHint));
        return;
    }
    // Shows the held background while recording; both release handlers reset it.
    m_voicePressButton->setBackgroundColor(kit::theme::kPressedBackground);
    const QString fileName = newRecordFileName();
    postRecordEvent(kVoiceRecordEventStart);
    // Recording starts with no completion; the release handlers stop or cancel it.
    EMCDDeviceManager::sharedInstance().asyncStartRecordingWithFileName_completion(fileName, {});
}

void DXMessageToolBar::voiceTouchDragExitAction()
{
    if (m_holdWithoutMicrophone)
        return;
    // While the finger is dragged out, the Normal title shows the release text; only a release
    // outside puts the original back.
    m_voicePressButton->setTitle(BarButton::State::Normal, QStringLiteral("松手结束"));
    postRecordEvent(kVoiceRecordEventDragOutside);
}

void DXMessageToolBar::voiceTouchDragEnterAction()
{
    if (m_holdWithoutMicrophone)
        return;
    postRecordEvent(kVoiceRecordEventDragInside);
}

void DXMessageToolBar::voiceTouchUpOutsideAction()
{
    // std::exchange reads and clears the flag in one step, so the next hold starts clear.
    if (std::exchange(m_holdWithoutMicrophone, false))
        return;
    m_voicePressButton->setBackgroundColor(Qt::transparent);
    m_voicePressButton->setTitle(BarButton::State::Normal, QStringLiteral("按住说话"));
    EMCDDeviceManager::sharedInstance().cancelCurrentRecording();
    postRecordEvent(kVoiceRecordEventCancel);
}

void DXMessageToolBar::voiceTouchUpInsideAction()
{
    if (std::exchange(m_holdWithoutMicrophone, false))
        return;
    m_voicePressButton->setBackgroundColor(Qt::transparent);
    // The completion may run after the bar is gone, and the QPointer tells which case applies.
    QPointer<DXMessageToolBar> self(this);
    EMCDDeviceManager::sharedInstance().asyncStopRecordingWithCompletion(
        [self](const QString &recordPath, int duration, const VoiceResult &error) {
            // Any error posts the too-short event and sends nothing.
            if (error) {
                postRecordEvent(kVoiceRecordEventTooShort);
                return;
            }
            // The release inside asked for the send: it goes out also when
            // the bar has gone meanwhile.
            if (self)
                self->sendVoice_duration(recordPath, duration);
            else
                sendVoiceMessage(recordPath, duration);
        });
}

void DXMessageToolBar::sendVoice_duration(const QString &recordPath, int duration)
{
    sendVoiceMessage(recordPath, duration);
}

// Faces and questions.

void DXMessageToolBar::selectedFacialView_isDelete(const QString &str, bool isDelete)
{
    QString text = m_inputTextView->text();
    if (isDelete || str.isEmpty()) {
        // Delete removes a trailing grid face as its last two UTF-16 units; otherwise it removes
        // the last grapheme. For "ok", which is not a face, only "k" goes.
        if (text.size() > 1 && m_faceView->stringIsFace(text.right(2))) {
            text.chop(2);
        } else if (!text.isEmpty()) {
            // The last whole character, never half of one.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
            finder.toEnd();
            const qsizetype start = finder.toPreviousBoundary();
            // toPreviousBoundary gives -1 when there is no boundary, and that empties the text.
            text.truncate(start < 0 ? 0 : start);
        }
    } else {
        text.append(str);
    }
    // setText bypasses shouldChangeText. The height is recomputed from textChanged and again
    // below; the second call finds no change and returns.
    m_inputTextView->setText(text);
    m_inputTextView->moveCursor(QTextCursor::End);
    textViewDidChange(m_inputTextView);
}

void DXMessageToolBar::sendFace()
{
    // sendInputText calls the delegate without checking it, so an empty input or a missing
    // delegate stops here.
    if (m_inputTextView->text().isEmpty() || !m_delegate)
        return;
    sendInputText();
}

void DXMessageToolBar::sendInputText()
{
    const QString text = m_inputTextView->text();
    m_delegate->didSendText(text);
    m_inputTextView->setText(QString());
    // The emptied input shrinks the strip back.
    willShowInputTextViewToHeight(getTextViewContentH(m_inputTextView));
}

void DXMessageToolBar::questionViewSeletedTitle(const QString &title)
{
    if (title.isEmpty())
        return;
    // The chosen title replaces any text, and the input takes focus.
    m_inputTextView->setText(title);
    m_inputTextView->moveCursor(QTextCursor::End);
    inputBecomeFirstResponder();
    textViewDidChange(m_inputTextView);
}

// The text input.

bool DXMessageToolBar::textViewShouldBeginEditing(MessageTextView *textView)
{
    if (m_delegate)
        m_delegate->inputTextViewWillBeginEditing(textView);
    m_faceButton->setSelected(false);
    m_questionButton->setSelected(false);
    m_moreButton->setSelected(false);
    // Always allows editing, after every strip button is deselected.
    return true;
}

void DXMessageToolBar::textViewDidBeginEditing(MessageTextView *textView)
{
    // The keyboard's arrival closes an open panel.
    keyboardArrived(0);
    if (m_delegate)
        m_delegate->inputTextViewDidBeginEditing(textView);
}

void DXMessageToolBar::textViewDidEndEditing(MessageTextView *textView)
{
    // The keyboard goes; the bar keeps its height (no keyboard took any).
    Q_UNUSED(textView);
}

bool DXMessageToolBar::textView_shouldChangeTextInRange_replacementText(MessageTextView *textView,
                                                                          const QString &text)
{
    Q_UNUSED(textView);
    // Any offered text other than exactly "\n" is allowed.
    if (text != u"\n")
        return true;
    if (m_delegate)
        sendInputText();
    // The newline is refused even without a delegate, so Return never enters the text.
    return false;
}

void DXMessageToolBar::textViewDidChange(MessageTextView *textView)
{
    willShowInputTextViewToHeight(getTextViewContentH(textView));
}

} // namespace chat
