#pragma once
// EMAudioPlayerUtil: the chat's wrapper around the platform player of one WAV
// file at a time (an AudioPlayerDevice of the voice media plugin).

#include "chat/voice/voice_error.h"

#include <QtGlobal>
#include <functional>
#include <memory>

namespace chat {

class AudioPlayerDevice;
class VoiceMediaPlugin;

class EMAudioPlayerUtil
{
    Q_DISABLE_COPY_MOVE(EMAudioPlayerUtil)
public:
    explicit EMAudioPlayerUtil(std::function<VoiceMediaPlugin *()> media);
    ~EMAudioPlayerUtil();

    [[nodiscard]] bool isPlaying() const { return m_player != nullptr; }
    // The file being played; empty when nothing plays.
    [[nodiscard]] QString playingFilePath() const;
    // Plays the WAV file at `path`, replacing any earlier completion without
    // calling it. The completion gets 1010 for a missing file, 1038 when no
    // player can be made or started, 1040 when the player fails on the way,
    // and nothing at the end of the file.
    void asyncPlayingWithPath_completion(const QString &path, std::function<void(const VoiceResult &)> completion);
    // Stops playing; the completion is dropped uncalled.
    void stopCurrentPlaying();

private:
    std::function<VoiceMediaPlugin *()> m_media;
    std::unique_ptr<AudioPlayerDevice> m_player;
    QString m_path;
    std::function<void(const VoiceResult &)> m_playFinish;
    quint64 m_generation = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace chat
