#pragma once
// EMCDDeviceManager: the chat's one entry point for recording and playing
// voice messages, converting them between WAV and AMR, the audio session and
// the proximity sensor.
//
// Recording goes to "<chat buffer>/<name>.wav"; a finished recording is
// converted to "<name>.amr" off the main thread and the WAV removed; every
// completion is called on the main thread. A recording shorter than
// recordMinDuration() ends at once with -100 (its WAV stays), so the next
// press records afresh; a recording whose conversion fails ends with -101,
// keeps its WAV and hands over no path.
//
// The devices and the codec come from the voice media plugin, loaded on first
// use; without it every recording and play fails (1038, -101) and the rest of
// the application goes on. The audio session is this object's own state: the
// desktop has no session to configure, no proximity sensor, no vibration.
//
// The new-message sound (":/sounds/in.wav", made at build time in the chat's
// WAV form) plays through the same plugin on a player of its own for each
// sound, freed when it ends: it neither stops a voice that plays nor touches
// the audio session.

#include "chat/voice/audio_player_util.h"
#include "chat/voice/audio_recorder_util.h"
#include "chat/voice/voice_error.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

namespace chat {

class AudioPlayerDevice;
class VoiceMediaPlugin;

class EMCDDeviceManagerDelegate
{
public:
    virtual ~EMCDDeviceManagerDelegate() = default;
    virtual void proximitySensorChanged(bool isCloseToUser) { Q_UNUSED(isCloseToUser); }
};

class EMCDDeviceManager
{
    Q_DISABLE_COPY_MOVE(EMCDDeviceManager)
public:
    using MediaSource = std::function<VoiceMediaPlugin *()>;
    using StartCompletion = std::function<void(const VoiceResult &)>;
    using StopCompletion = std::function<void(const QString &recordPath, int duration, const VoiceResult &)>;
    using PlayCompletion = std::function<void(const VoiceResult &)>;

    // Records into `chatBufferFolder`, with devices and codec from `media`.
    EMCDDeviceManager(MediaSource media, QString chatBufferFolder);
    ~EMCDDeviceManager();

    // The application's manager: the media plugin and the chat buffer folder
    // of the application's data folder; made on first use.
    static EMCDDeviceManager &sharedInstance();
    // Puts `manager` (not owned) in place of the application's; nullptr
    // brings it back (tests).
    static void setSharedInstance(EMCDDeviceManager *manager);
    // "<application data folder>/Library/appdata/chatbuffer".
    [[nodiscard]] static QString defaultChatBufferFolder();
    [[nodiscard]] static double recordMinDuration() { return 1.0; }

    [[nodiscard]] QString chatBufferFolder() const { return m_folder; }

    // Media: recording.
    void asyncStartRecordingWithFileName_completion(const QString &fileName, const StartCompletion &completion);
    void asyncStopRecordingWithCompletion(StopCompletion completion);
    void cancelCurrentRecording();
    [[nodiscard]] bool isRecording() const { return m_recorder.isRecording(); }

    // Media: playing. The WAV sibling of `aFilePath` is played, made from the
    // AMR file first when it does not exist yet.
    void asyncPlayingWithPath_completion(const QString &aFilePath, PlayCompletion completion);
    void stopPlaying();
    void stopPlayingWithChangeCategory(bool isChange);
    [[nodiscard]] bool isPlaying() const { return m_player.isPlaying(); }

    // Media: the audio session. 2 Record, 1 Playback, anything else Ambient.
    VoiceResult setupAudioSessionCategory_isActive(int audioSessionCategory, bool isActive);
    [[nodiscard]] QString currentCategory() const { return _currCategory; }
    [[nodiscard]] bool isSessionActive() const { return _currActive; }

    // Media: conversions; true when the source exists and was converted.
    [[nodiscard]] bool convertAMR_toWAV(const QString &amrFilePath, const QString &wavFilePath);
    [[nodiscard]] bool convertWAV_toAMR(const QString &wavFilePath, const QString &amrFilePath);

    // Microphone.
    [[nodiscard]] double emPeekRecorderVoiceMeter() const;
    // Whether there is a microphone to record with: the desktop asks no
    // permission, so whether the media plugin lists an audio input (false
    // without the plugin, which records nothing).
    [[nodiscard]] bool emCheckMicrophoneAvailability() const;

    // ProximitySensor: the desktop has none.
    [[nodiscard]] bool enableProximitySensor();
    [[nodiscard]] bool disableProximitySensor();
    [[nodiscard]] bool isProximitySensorEnabled() const { return false; }
    [[nodiscard]] bool isSupportProximitySensor() const { return _isSupportProximitySensor; }
    [[nodiscard]] bool isCloseToUser() const { return _isCloseToUser; }
    void setDelegate(EMCDDeviceManagerDelegate *delegate) { m_delegate = delegate; }

    // Remind. Plays the new-message sound and returns its id, a new non-zero
    // one for each sound; 0, and nothing plays, without an audio output (or
    // without the plugin). The sound's player is freed when it ends.
    quint32 playNewMessageSound();
    // Whether the sound of `soundId` is still playing.
    [[nodiscard]] bool isPlayingSound(quint32 soundId) const { return m_sounds.contains(soundId); }
    // The built-in sound that playNewMessageSound plays.
    [[nodiscard]] static QString newMessageSoundPath();
    // The desktop cannot vibrate: it rings the desktop's alert sound instead.
    void playVibration();

    // The wrappers, for what the chat asks of them directly.
    [[nodiscard]] EMAudioRecorderUtil &recorderUtil() { return m_recorder; }
    [[nodiscard]] EMAudioPlayerUtil &playerUtil() { return m_player; }

private:
    MediaSource m_media;
    QString m_folder;
    EMAudioRecorderUtil m_recorder;
    EMAudioPlayerUtil m_player;
    qint64 _recorderStartDate = 0;
    qint64 _recorderEndDate = 0;
    QString _currCategory;
    bool _currActive = false;
    bool _isSupportProximitySensor = false;
    bool _isCloseToUser = false;
    EMCDDeviceManagerDelegate *m_delegate = nullptr;
    // The new-message sounds playing, by id.
    std::map<quint32, std::unique_ptr<AudioPlayerDevice>> m_sounds;
    quint32 m_lastSoundId = 0;
    // Tells a conversion finishing for an earlier play from the current one.
    quint64 m_playGeneration = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace chat
