// ChatViewController's recording overlay: the input bar's recording events
// ("VoiceMessageSendSuccess") shown as the recording view, the sent voice
// added as a row, and the short-lived "录音时间太短" label.
#include "chat/screen/chat_view_controller.h"

#include "chat/voice/record_view.h"
#include "platform/core/scheduler.h"
#include "platform/kit/application.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"

#include <QLabel>

using namespace Qt::StringLiterals;

// --- voice-recording events -----------------------------------------------------

void ChatViewController::reloadDataForVoiceRefresh(const platform::Notification &notification)
{
    const QString type = notification.userInfo.value(QString::fromLatin1(chat::kVoiceRecordEventTypeKey)).toString();
    const QSize screen = kit::Application::shared().screenSize();
    // Hides the view and hands it to deleteLater, so it is destroyed on a later turn of the event
    // loop; the pointer is cleared at once, so later events of this recording find no view and
    // skip their calls.
    const auto dropRecordView = [this] {
        if (m_recordView) {
            m_recordView->hide();
            m_recordView->deleteLater();
        }
        m_recordView = nullptr;
    };
    // A start first drops any view left from an earlier recording, so only one overlay exists; it
    // is centred, e.g. on a 375×667 screen (375−150)/2 = 112 and (667−170)/2 = 248.
    if (type == QString::fromUtf8(chat::kVoiceRecordEventStart)) {
        dropRecordView();
        m_recordView = new chat::DXRecordView(view());
        m_recordView->setGeometry((screen.width() - 150) / 2, (screen.height() - 170) / 2, 150, 170);
        m_recordView->show();
        m_recordView->raise();
        m_recordView->recordButtonTouchDown();
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventSent)) {
        // The view sees the touch-up before it goes; then the sent voice from the notification's
        // object becomes a row through addMessage, which ignores a null message.
        if (m_recordView)
            m_recordView->recordButtonTouchUpInside();
        dropRecordView();
        addMessage(notification.object.value<platform::ImMessagePtr>());
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventDragOutside)) {
        if (m_recordView)
            m_recordView->recordButtonDragOutside();
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventCancel)) {
        if (m_recordView)
            m_recordView->recordButtonTouchUpOutside();
        dropRecordView();
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventDragInside)) {
        if (m_recordView)
            m_recordView->recordButtonDragInside();
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventTooShort)) {
        // While a label is still up, a second "too short" adds no label and starts no second
        // timer, so one label shows and one removal runs.
        dropRecordView();
        if (m_warmingLabel)
            return;
        QLabel *label = kit::makeLabel({.parent = view(),
                                        .name = "warmingLabel",
                                        .text = u"录音时间太短"_s,
                                        .alignment = Qt::AlignCenter,
                                        .geometry = QRect((screen.width() - 150) / 2, screen.height() - 200, 150, 40)});
        label->setStyleSheet(u"QLabel { color: white; background: %1; border-radius: 20px; }"_s.arg(
            kit::css(kit::theme::kRecordHintBackground)));
        label->show();
        label->raise();
        m_warmingLabel = label;
        platform::Scheduler::instance().after(2000, this, [this] { removeWarmingLabel(); });
    }
}

void ChatViewController::removeWarmingLabel()
{
    // The pointer is cleared whether or not the label still exists; a QPointer reads null already
    // once the label is deleted.
    if (m_warmingLabel)
        m_warmingLabel->deleteLater();
    m_warmingLabel = nullptr;
}
