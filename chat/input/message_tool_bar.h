#pragma once
// DXMessageToolBar: the chat screen's input bar. A 46-point strip holds the
// voice/keyboard toggle, the text input (36 to 200 points high, growing with
// its text), the face and more buttons; below it, one at a time, the face
// panel or the more panel. In voice mode a hold-to-talk button stands in for
// the text input: it records through the shared EMCDDeviceManager and sends
// the voice itself through the messaging client to the service account.
//
// The bar tells the chat screen its new height, the text to send and the
// start of editing through DXMessageToolBarDelegate, and every step of a
// recording through the notification "VoiceMessageSendSuccess" with "type"
// (kVoiceRecordEvent*); a sent voice message rides as the notification's
// object (platform::ImMessagePtr). A press of the hold-to-talk button with
// no microphone listed says so (kNoMicrophoneHint) and starts nothing; any
// other failure to start or stop a recording ends as "录音时间太短".
//
// Every click inside the bar or its panels is the bar's own: the screen's
// tap that ends editing never takes it (platform/ui/gesture_arena.h), and the
// keyboard manager leaves the input its keys (platform::setKeepsInputKeys).
//
// The desktop has no on-screen keyboard: only the panels change the bar's
// height, and the text input's focus stands for the keyboard. Where the bar
// raises the keyboard the input takes focus and an open panel closes as the
// keyboard's arrival would close it (also in voice mode, with the input
// hidden). A panel opened from the strip leaves the keys with the input: it
// keeps (or quietly takes) the focus, which starts no editing, so typing goes
// on beside the panel, Enter sends and a chosen face joins the end of the
// text while the panel stays open. A click in the input is the start of
// editing that closes the panel, also when the input had the focus.

#include "chat/core/em_im_helper.h"
#include "chat/input/face_view.h"
#include "chat/input/question_view.h"
#include "chat/rows/uiimage_utils.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace chat {

class BarButton;
class DXChatBarMoreView;
class MessageTextView;

// The notification of the recording events and its "type" values.
inline constexpr char kVoiceMessageSendSuccess[] = "VoiceMessageSendSuccess";
inline constexpr char kVoiceRecordEventTypeKey[] = "type";
inline constexpr char kVoiceRecordEventStart[] = "开始录音";
inline constexpr char kVoiceRecordEventDragOutside[] = "取消录音提示";
inline constexpr char kVoiceRecordEventDragInside[] = "回到原位";
inline constexpr char kVoiceRecordEventCancel[] = "取消录音";
inline constexpr char kVoiceRecordEventTooShort[] = "录音时间太短";
inline constexpr char kVoiceRecordEventSent[] = "发送消息";
// What the press of the hold-to-talk button says when the system lists no
// audio input; nothing is recorded and no recording event is posted.
inline constexpr char kNoMicrophoneHint[] = "没有可用的麦克风";
// Every voice message goes to the service account a fresh install chats
// with, whatever account the chat screen talks to.
inline constexpr const char *kVoiceMessageReceiver = kDefaultChatServiceAccount;
inline constexpr char kVoiceDisplayName[] = "[语音]";

class DXMessageToolBarDelegate
{
public:
    virtual ~DXMessageToolBarDelegate() = default;
    virtual void inputTextViewWillBeginEditing(MessageTextView *messageInputTextView)
    {
        Q_UNUSED(messageInputTextView);
    }
    virtual void inputTextViewDidBeginEditing(MessageTextView *messageInputTextView)
    {
        Q_UNUSED(messageInputTextView);
    }
    virtual void didSendText(const QString &text) { Q_UNUSED(text); }
    // Never called: faces go out as text through didSendText.
    virtual void didSendFace(const QString &faceLocalPath) { Q_UNUSED(faceLocalPath); }
    // The bar's new total height.
    virtual void didChangeFrameToHeight(double toHeight) = 0;
};

class DXMessageToolBar final : public QWidget, public DXFaceDelegate, public DXQuestionViewDelegate
{
    Q_OBJECT
public:
    // The bar without a panel; the strip's height.
    [[nodiscard]] static double defaultHeight() { return 46.0; }
    static constexpr double kMinInputHeight = 36;
    static constexpr double kMaxInputHeight = 200;

    // A frame lower than defaultHeight() is raised to it.
    explicit DXMessageToolBar(const QRectF &frame, QWidget *parent = nullptr);
    ~DXMessageToolBar() override;

    void setFrame(const QRectF &frame);
    [[nodiscard]] QRectF frame() const { return QRectF(geometry()); }

    // Not owned; the chat screen clears it when it goes.
    void setDelegate(DXMessageToolBarDelegate *delegate) { m_delegate = delegate; }
    [[nodiscard]] DXMessageToolBarDelegate *delegate() const { return m_delegate; }

    // Views.
    [[nodiscard]] QWidget *toolbarView() const { return m_toolbarView; }
    [[nodiscard]] QWidget *backgroundImageView() const { return m_backgroundImageView; }
    [[nodiscard]] QWidget *toolbarBackgroundImageView() const { return m_toolbarBackgroundImageView; }
    [[nodiscard]] BarButton *questionButton() const { return m_questionButton; }
    [[nodiscard]] BarButton *faceButton() const { return m_faceButton; }
    [[nodiscard]] BarButton *moreButton() const { return m_moreButton; }
    [[nodiscard]] MessageTextView *inputTextView() const { return m_inputTextView; }
    [[nodiscard]] BarButton *voicePressButton() const { return m_voicePressButton; }
    [[nodiscard]] DXFaceView *faceView() const { return m_faceView; }
    [[nodiscard]] DXChatBarMoreView *moreView() const { return m_moreView; }
    [[nodiscard]] DXQuestionView *questionView() const { return m_questionView; }
    // The panel shown under the strip, or null.
    [[nodiscard]] QWidget *activityButtomView() const { return m_activityButtomView; }
    [[nodiscard]] bool isShowButtomView() const { return m_isShowButtomView; }

    void setBackgroundImage(const QImage &image);
    [[nodiscard]] QImage backgroundImage() const;
    void setToolbarBackgroundImage(const QImage &image);
    [[nodiscard]] QImage toolbarBackgroundImage() const;

    // At most 200.
    void setMaxTextInputViewHeight(double height);
    [[nodiscard]] double maxTextInputViewHeight() const { return m_maxTextInputViewHeight; }
    [[nodiscard]] double version() const { return m_version; }

    // Ends editing in the bar: the input loses focus, the three buttons are
    // deselected and the panel closes.
    void endEditing(bool force);

    // Heights.
    void willShowBottomView(QWidget *bottomView);
    void willShowBottomHeight(double bottomHeight);
    // A keyboard moving from `beginFrame` to `endFrame` on a screen
    // `screenHeight` high (the desktop has none; kept for hosts that do).
    void willShowKeyboardFromFrame_toFrame(const QRectF &beginFrame, const QRectF &toFrame, double screenHeight);
    // The keyboard-will-change-frame observer: the change's begin and end
    // frames go to willShowKeyboardFromFrame_toFrame (at once: the desktop
    // animates no keyboard and posts no such change).
    void keyboardWillChangeFrame(const QRectF &beginFrame, const QRectF &endFrame, double screenHeight);
    void willShowInputTextViewToHeight(double toHeight);
    [[nodiscard]] double getTextViewContentH(const MessageTextView *textView) const;

    // The buttons of the strip: the toggle (tag 0), face (1), more (2).
    void buttonAction(BarButton *button);

    // The hold-to-talk button.
    void voiceTouchDownAction();
    void voiceTouchDragExitAction();
    void voiceTouchDragEnterAction();
    void voiceTouchUpOutsideAction();
    void voiceTouchUpInsideAction();
    void sendVoice_duration(const QString &recordPath, int duration);
    // The name of the next recording: whole seconds since 1970 and a random
    // number below 100000, in decimal, run together.
    [[nodiscard]] static QString newRecordFileName();

    // The face panel.
    void selectedFacialView_isDelete(const QString &str, bool isDelete) override;
    void sendFace() override;
    // The question panel.
    void questionViewSeletedTitle(const QString &title) override;

    // The text input.
    bool textViewShouldBeginEditing(MessageTextView *textView);
    void textViewDidBeginEditing(MessageTextView *textView);
    void textViewDidEndEditing(MessageTextView *textView);
    bool textView_shouldChangeTextInRange_replacementText(MessageTextView *textView, const QString &text);
    void textViewDidChange(MessageTextView *textView);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupConfigure();
    void setupSubviews();
    void layoutStrip();
    // The input takes focus (as far as it can) and an open panel closes.
    void inputBecomeFirstResponder();
    void inputResignFirstResponder();
    // The input takes the focus, when it is shown, without starting editing
    // (the panel just opened stays).
    void inputKeepsKeys();
    void keyboardArrived(double keyboardHeight);
    void sendInputText();
    void setBarHeight(double height);

    DXMessageToolBarDelegate *m_delegate = nullptr;
    StretchableImageView *m_backgroundImageView = nullptr;
    QWidget *m_toolbarView = nullptr;
    StretchableImageView *m_toolbarBackgroundImageView = nullptr;
    BarButton *m_questionButton = nullptr;
    BarButton *m_faceButton = nullptr;
    BarButton *m_moreButton = nullptr;
    MessageTextView *m_inputTextView = nullptr;
    BarButton *m_voicePressButton = nullptr;
    DXFaceView *m_faceView = nullptr;
    DXChatBarMoreView *m_moreView = nullptr;
    DXQuestionView *m_questionView = nullptr;
    QWidget *m_activityButtomView = nullptr;
    bool m_isShowButtomView = false;
    double m_maxTextInputViewHeight = kMaxInputHeight;
    double m_version = 0;
    double m_previousTextViewContentHeight = kMinInputHeight;
    double m_toolbarHeight = 46;
    // The hold now on the hold-to-talk button began without a microphone:
    // it records nothing and posts nothing.
    bool m_holdWithoutMicrophone = false;
    // Set while inputKeepsKeys() moves the focus: its focus-in is no start
    // of editing.
    bool m_focusingQuietly = false;
};

} // namespace chat
