#pragma once
// The interface of the voice media plugin (vlk_voicemedia), in Qt and
// standard types only: the plugin brings Qt Multimedia and opencore-amrnb and
// is loaded the first time the chat records, plays or converts a voice file,
// so neither is mapped at start-up. Tests put fakes of the same interface in
// its place (EMCDDeviceManager takes any VoiceMediaPlugin).
//
// Every call comes from the main thread, except the two conversions, which
// are reentrant and run on worker threads.

#include <QString>
#include <QtPlugin>
#include <functional>

namespace chat {

// The recorder of one voice file: 8 kHz 16-bit mono PCM under the chat's WAV
// header. Destroying it stops it without a report and leaves the file whole.
class AudioRecorderDevice
{
public:
    virtual ~AudioRecorderDevice() = default;
    // Starts capturing; false when no input device can be opened.
    [[nodiscard]] virtual bool record() = 0;
    [[nodiscard]] virtual bool isRecording() const = 0;
    // Stops capturing and completes the file. `finished` is called once, on
    // the main thread after stop() has returned: true when the file holds
    // what was recorded, false when recording failed.
    virtual void stop(std::function<void(bool ok)> finished) = 0;
    // The peak of the last captured buffer, 0 to 1 (0 when not recording).
    [[nodiscard]] virtual double peak() const = 0;
};

// The player of one WAV file. Destroying it stops it without a report.
class AudioPlayerDevice
{
public:
    virtual ~AudioPlayerDevice() = default;
    // Starts playing; false when no output device can be opened. `finished`
    // is called once on the main thread when playing ends by itself: true at
    // the end of the file, false when the device failed on the way.
    [[nodiscard]] virtual bool play(std::function<void(bool ok)> finished) = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
};

class VoiceMediaPlugin
{
public:
    virtual ~VoiceMediaPlugin() = default;
    // Whether the system lists an audio input device to record with.
    [[nodiscard]] virtual bool hasAudioInput() = 0;
    // A recorder writing `wavPath`, owned by the caller; nullptr when the file
    // cannot be created.
    [[nodiscard]] virtual AudioRecorderDevice *createRecorder(const QString &wavPath) = 0;
    // A player of the WAV file at `wavPath`, owned by the caller; nullptr when
    // the file cannot be read as the chat's WAV.
    [[nodiscard]] virtual AudioPlayerDevice *createPlayer(const QString &wavPath) = 0;
    // File conversions (chat/voice/voice_converter.h); true on success, when
    // the target is in place.
    [[nodiscard]] virtual bool wavToAmr(const QString &wavPath, const QString &amrPath) = 0;
    [[nodiscard]] virtual bool amrToWav(const QString &amrPath, const QString &wavPath) = 0;
};

} // namespace chat

#define VLK_VOICE_MEDIA_PLUGIN_IID "vlicai.vlk.VoiceMediaPlugin/1.0"
Q_DECLARE_INTERFACE(chat::VoiceMediaPlugin, VLK_VOICE_MEDIA_PLUGIN_IID)
