/*
 * Builds the chat's steps of the walk in order, each a closure over the walk context; they share
 * the static walk devices (a tone-writing microphone and a device manager) and the chat screen
 * found on top of the More tab. The first step must run first: it installs the device manager and
 * opens the chat, and the later steps fail without the chat screen. The recording step starts the
 * hold clock the voice-row step waits on, the rating step pushes the screen the next step fills
 * in, and the last step returns to the root and unregisters the device manager. Bot answers are
 * found by scanning the chat's rows from the newest and pumping the event loop until a new
 * matching received row appears.
 */
#include "chat/chat_walk.h"

#include "app/shell/shell_names.h"
#include "chat/input/message_text_view.h"
#include "chat/input/message_tool_bar.h"
#include "chat/model/chat_message_ext_keys.h"
#include "chat/rows/router.h"
#include "chat/screen/chat_view_controller.h"
#include "chat/side/cw_star_rate_view.h"
#include "chat/side/satisfaction_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "chat/voice/device_manager.h"
#include "chat/voice/voice_converter.h"
#include "chat/voice/voice_media.h"
#include "chat/voice/voice_media_plugin.h"
#include "platform/core/scheduler.h"
#include "platform/services/im/im_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <memory>

namespace chat {

using namespace Qt::StringLiterals;

namespace {

// How long the walk holds the hold-to-talk button: above the shortest
// recording the device manager sends.
constexpr qint64 kHoldMs = 1300;

// A tone of `samples` in the chat's WAV form.
QByteArray toneWav(int samples)
{
    // A negative count gives an empty tone; toneWav(0) is the empty WAV written when a recorder is
    // created.
    std::vector<int16_t> tone(std::size_t(std::max(0, samples)));
    // Sample i is 6000·sin(2π·440·i / kSampleRate): a 440 Hz sine at about 18% of the 16-bit
    // range.
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(6000 * std::sin(2 * M_PI * 440 * double(i) / voice::kSampleRate));
    return voice::makeWav(tone);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The user's alone, as the real recorder writes it.
    QFile file(path);
    // The owner-only permissions apply when the file is created; false when it will not open or
    // fewer bytes than given are written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
           && file.write(bytes) == bytes.size();
}

// The walk's microphone: a tone as long as the hold, with the real plugin's
// converter and player (a walk has no sound input).
class WalkRecorder final : public AudioRecorderDevice
{
public:
    explicit WalkRecorder(QString path) : m_path(std::move(path)) {}
    bool record() override
    {
        m_started.start();
        return m_recording = true;
    }
    bool isRecording() const override { return m_recording; }
    void stop(std::function<void(bool ok)> finished) override
    {
        m_recording = false;
        // Elapsed milliseconds times the rate over 1000: a 1300 ms hold gives 1.3 × kSampleRate
        // samples.
        const int samples = int(m_started.elapsed() * voice::kSampleRate / 1000);
        const bool ok = writeFile(m_path, toneWav(samples));
        // finished goes through the scheduler's main-thread runner rather than being called
        // directly from stop.
        platform::Scheduler::instance().runOnMain([finished, ok] { finished(ok); });
    }
    // A fixed level while recording, so any level display sees input.
    double peak() const override { return m_recording ? 0.6 : 0; }

private:
    QString m_path;
    bool m_recording = false;
    QElapsedTimer m_started;
};

class WalkVoiceMedia final : public VoiceMediaPlugin
{
public:
    bool hasAudioInput() override { return true; }
    AudioRecorderDevice *createRecorder(const QString &wavPath) override
    {
        // An empty WAV is written at the path first; null when it cannot be written.
        return writeFile(wavPath, toneWav(0)) ? new WalkRecorder(wavPath) : nullptr;
    }
    AudioPlayerDevice *createPlayer(const QString &wavPath) override
    {
        // Playing and the AMR conversions go to voiceMediaPlugin(); without one there is no player
        // and both conversions return false.
        VoiceMediaPlugin *real = voiceMediaPlugin();
        return real ? real->createPlayer(wavPath) : nullptr;
    }
    bool wavToAmr(const QString &wavPath, const QString &amrPath) override
    {
        VoiceMediaPlugin *real = voiceMediaPlugin();
        return real && real->wavToAmr(wavPath, amrPath);
    }
    bool amrToWav(const QString &amrPath, const QString &wavPath) override
    {
        VoiceMediaPlugin *real = voiceMediaPlugin();
        return real && real->amrToWav(amrPath, wavPath);
    }
};

// The walk's device manager, in the walk's chat folder; made by the first
// chat step and put back at the last.
struct WalkDevices
{
    WalkVoiceMedia media;
    // Its plugin callback returns this struct's media, so both live as long as the function-local
    // static.
    std::unique_ptr<EMCDDeviceManager> manager;
    QElapsedTimer held;
};

WalkDevices &walkDevices()
{
    static WalkDevices devices;
    return devices;
}

void useWalkDevices()
{
    WalkDevices &devices = walkDevices();
    // Made on the first call only, in chatbuffer under the messaging client's data folder as it is
    // at that moment; later calls only register it again.
    if (!devices.manager) {
        devices.manager = std::make_unique<EMCDDeviceManager>(
            [] { return static_cast<VoiceMediaPlugin *>(&walkDevices().media); },
            platform::ImClient::shared().dataFolder() + u"/chatbuffer"_s);
    }
    // Stays registered until the chat-end step sets it back to null.
    EMCDDeviceManager::setSharedInstance(devices.manager.get());
}

ChatViewController *chatScreen(const launch::WalkContext &walk)
{
    return walk.topScreenAs<ChatViewController>();
}

// Runs the event loop until `done` or `ms` have passed: the bot answers
// after the acknowledgement of what it answers.
bool waitFor(const std::function<bool()> &done, qint64 ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    // Each pass spends at most 20 ms on events before done is checked again.
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Checked once more, so a condition met during the last pass still counts after the time is
    // up.
    return done();
}

// The last row whose model `test` accepts, or null.
MessageModelPtr lastRow(ChatViewController *screen, const std::function<bool(const MessageModel &)> &test)
{
    if (!screen)
        return nullptr;
    const QList<ChatRow> &rows = screen->dataSource();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // Time rows are skipped, so test only sees message rows.
        if (!it->isTime() && test(*it->model))
            return it->model;
    }
    return nullptr;
}

MessageModelPtr lastMenu(ChatViewController *screen)
{
    return lastRow(screen, [](const MessageModel &m) {
        // Only received rows whose message extension marks a menu.
        return !m.isSender && m.message && ChatMessageExtKeys::isMenuMessage(m.message->ext);
    });
}

// Taps item `index` of the bot's last menu (the greeting lists every kind
// the bot sends: text, picture, voice, video, place, order, track, transfer,
// rating) and waits for a received row that `answer` accepts.
bool tapMenuItem(ChatViewController *screen, int index, const std::function<bool(const MessageModel &)> &answer)
{
    const MessageModelPtr menu = lastMenu(screen);
    const QStringList items = menu ? ChatMessageExtKeys::menuItems(menu->message->ext) : QStringList();
    // With no menu the list is empty and every index fails here.
    if (index >= items.size())
        return false;
    // The newest matching row before the tap, so an older answer to the same item does not count.
    const MessageModelPtr before = lastRow(screen, answer);
    QVariantMap info = routerUserInfo(menu);
    // The router info is the menu row's own, plus the tapped item's text, and is sent as the
    // menu-tap router event.
    info.insert(QString::fromLatin1(kTextKey), items.at(index));
    screen->routerEventWithName_userInfo(QString::fromLatin1(kRouterEventMenuTapEventName), info);
    return waitFor([&] {
        const MessageModelPtr now = lastRow(screen, answer);
        // It must be a new row and a received one, not a row the user sent.
        return now && now != before && !now->isSender;
    });
}

// Indices into the greeting menu's items, in its order: tapMenuItem with kPlaceItem taps
// items.at(4), and kRatingItem, the ninth, taps items.at(8).
enum BotItem { kTextItem, kPictureItem, kVoiceItem, kVideoItem, kPlaceItem, kOrderItem, kTrackItem, kTransferItem,
               kRatingItem };

// Runs `action` on the chat screen's bar; false without the screen.
bool withBar(const launch::WalkContext &walk, const std::function<void(DXMessageToolBar *)> &action)
{
    ChatViewController *screen = chatScreen(walk);
    if (!screen)
        return false;
    action(screen->chatToolBar());
    return true;
}

} // namespace

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    // Waits up to 8 seconds for the greeting menu; no menu fails the step.
    steps.append({u"chat-greeting-menu"_s, [walk] {
                      walk.resetToRoot();
                      useWalkDevices();
                      if (!walk.selectTab(shell::kMoreTab) || !walk.openRow(shell::kMoreTab, 0, 2))
                          return false;
                      // The bot greets a new visitor once signed in.
                      return waitFor([walk] { return lastMenu(chatScreen(walk)) != nullptr; }, 8000);
                  }});
    // Presses the face button once, so the panel is open when this step ends.
    steps.append({u"chat-face-panel"_s,
                  [walk] { return withBar(walk, [](DXMessageToolBar *bar) { bar->buttonAction(bar->faceButton()); }); }});
    steps.append({u"chat-text-answer"_s, [walk] {
                      return withBar(walk, [](DXMessageToolBar *bar) {
                          // Presses the face button again before typing, then reports the change
                          // and offers a newline through the same delegate call a typed return
                          // reaches; the step does not wait for the bot's answer.
                          bar->buttonAction(bar->faceButton());
                          bar->inputTextView()->setPlainText(u"看一段文字"_s);
                          bar->textViewDidChange(bar->inputTextView());
                          bar->textView_shouldChangeTextInRange_replacementText(bar->inputTextView(), u"\n"_s);
                          bar->endEditing(true);
                      });
                  }});
    steps.append({u"chat-recording"_s, [walk] {
                      return withBar(walk, [](DXMessageToolBar *bar) {
                          bar->buttonAction(bar->questionButton());
                          // The hold clock starts before the touch-down, so the next step measures
                          // the hold from here.
                          walkDevices().held.start();
                          bar->voiceTouchDownAction();
                      });
                  }});
    steps.append({u"chat-voice-row"_s, [walk] {
                      return withBar(walk, [](DXMessageToolBar *bar) {
                          // Held long enough to be sent.
                          while (walkDevices().held.elapsed() < kHoldMs)
                              QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                          bar->voiceTouchUpInsideAction();
                          bar->buttonAction(bar->questionButton());
                          bar->endEditing(true);
                      });
                  }});
    steps.append({u"chat-transfer-hint"_s, [walk] {
                      ChatViewController *screen = chatScreen(walk);
                      const auto isHint = [](const MessageModel &m) {
                          return m.message && ChatMessageExtKeys::isTransferMessage(m.message->ext);
                      };
                      if (!screen || !tapMenuItem(screen, kTransferItem, isHint))
                          return false;
                      const MessageModelPtr hint = lastRow(screen, isHint);
                      // The same model is checked after the tap, so its extension must be updated
                      // in place for the wait to succeed within 5 seconds.
                      screen->transferTapped(hint);
                      return waitFor([hint] { return ChatMessageExtKeys::hasTransfer(hint->message->ext); });
                  }});
    steps.append({u"chat-rating"_s, [walk] {
                      ChatViewController *screen = chatScreen(walk);
                      const auto isInvitation = [](const MessageModel &m) {
                          return m.message && ChatMessageExtKeys::isSatisfactionMessage(m.message->ext);
                      };
                      if (!screen || !tapMenuItem(screen, kRatingItem, isInvitation))
                          return false;
                      screen->satisfactionTapped(lastRow(screen, isInvitation));
                      // Checked at once, without waiting, so the rating screen must already be on
                      // top when satisfactionTapped returns.
                      return walk.topScreenAs<SatisfactionViewController>() != nullptr;
                  }});
    steps.append({u"chat-invitation-answered"_s, [walk] {
                      auto *rating = walk.topScreenAs<SatisfactionViewController>();
                      if (!rating)
                          return false;
                      CWStarRateView *stars = rating->starRateView();
                      // A tap just inside the fifth star: four whole stars.
                      stars->userTapRateView(stars->width() * 0.8 + 1);
                      rating->textView()->setPlainText(u"回答很及时"_s);
                      rating->commit();
                      // The chat screen below the rating screen, found in the
                      // stack whether or not the pop has run yet.
                      ChatViewController *screen = nullptr;
                      if (kit::NavigationController *stack = walk.tabStack(shell::kMoreTab)) {
                          // If the stack holds more than one chat screen, the last one found, the
                          // nearest the top, is used.
                          for (kit::ViewController *each : stack->viewControllers()) {
                              if (auto *chat = qobject_cast<ChatViewController *>(each))
                                  screen = chat;
                          }
                      }
                      // Waits up to 10 seconds for the invitation row to be marked answered.
                      return screen && waitFor([screen] {
                          const MessageModelPtr invitation = lastRow(screen, [](const MessageModel &m) {
                              return m.message && ChatMessageExtKeys::isSatisfactionMessage(m.message->ext);
                          });
                          return invitation && ChatMessageExtKeys::isInvitationAnswered(invitation->message->ext);
                      }, 10000);
                  }});
    steps.append({u"chat-location"_s, [walk] {
                      ChatViewController *screen = chatScreen(walk);
                      // A place is recognised by its body type, not by its extension.
                      const auto isPlace = [](const MessageModel &m) { return m.type == platform::kImBodyLocation; };
                      if (!screen || !tapMenuItem(screen, kPlaceItem, isPlace))
                          return false;
                      screen->chatLocationCellBubblePressed(lastRow(screen, isPlace));
                      // Passes when pressing the bubble put another screen on top.
                      return walk.topScreen() != screen;
                  }});
    steps.append({u"chat-picture-viewer"_s, [walk] {
                      // If the chat is not on top (the place screen from the last step), one
                      // screen is popped to return to it.
                      if (kit::NavigationController *stack = walk.tabStack(shell::kMoreTab); stack && !chatScreen(walk))
                          stack->popViewControllerAnimated(false);
                      ChatViewController *screen = chatScreen(walk);
                      const auto isPicture = [](const MessageModel &m) { return m.type == platform::kImBodyImage; };
                      if (!screen || !tapMenuItem(screen, kPictureItem, isPicture))
                          return false;
                      const MessageModelPtr picture = lastRow(screen, isPicture);
                      // Its thumbnail first, then the full picture in the viewer.
                      waitFor([picture] {
                          return picture->message->firstBody()->thumbnailDownloadState == platform::kImDownloaded;
                      });
                      // Looked up again, so the press goes to the newest picture row as it is now.
                      screen->chatImageCellBubblePressed(lastRow(screen, isPicture));
                      // Passes once the viewer has replaced the chat screen on top.
                      return waitFor([walk, screen] { return walk.topScreen() != screen; });
                  }});
    steps.append({u"chat-end"_s, [walk] {
                      walk.resetToRoot();
                      // Only the registration is cleared; the manager stays in the static holder
                      // and the next walk's first step reuses it.
                      EMCDDeviceManager::setSharedInstance(nullptr);
                      return true;
                  },
                  false});
    return steps;
}

} // namespace chat
