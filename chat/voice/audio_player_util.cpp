/*
 * Plays one WAV file at a time on a player that the media plugin makes, and hands the completion
 * the outcome at most once, since every call takes it out with std::exchange. Each new play, stop
 * and end bumps m_generation. A device report checks the generation it started under and a weak
 * view of m_alive, so a report of a replaced, stopped or destroyed play does nothing.
 */
#include "chat/voice/audio_player_util.h"

#include "chat/voice/voice_media_plugin.h"
#include "platform/core/scheduler.h"

#include <QFileInfo>

#include <utility>

namespace chat {

EMAudioPlayerUtil::EMAudioPlayerUtil(std::function<VoiceMediaPlugin *()> media) : m_media(std::move(media)) {}

EMAudioPlayerUtil::~EMAudioPlayerUtil() = default;

QString EMAudioPlayerUtil::playingFilePath() const
{
    return m_player && m_player->isPlaying() ? m_path : QString();
}

void EMAudioPlayerUtil::asyncPlayingWithPath_completion(const QString &path,
                                                        std::function<void(const VoiceResult &)> completion)
{
    // The earlier player goes first, and its completion is overwritten uncalled two lines down.
    m_player.reset();
    ++m_generation;
    m_playFinish = std::move(completion);
    const auto fail = [this](const VoiceError &error) {
        m_player.reset();
        m_path.clear();
        if (auto finish = std::exchange(m_playFinish, {}))
            finish(error);
    };
    if (!QFileInfo(path).isFile()) {
        fail(voice_errors::filePathMissing());
        return;
    }
    VoiceMediaPlugin *media = m_media ? m_media() : nullptr;
    m_player.reset(media ? media->createPlayer(path) : nullptr);
    if (!m_player) {
        fail(voice_errors::playerFailed());
        return;
    }
    m_path = path;
    const quint64 generation = m_generation;
    std::weak_ptr<int> alive = m_alive;
    const bool started = m_player->play([this, alive, generation](bool ok) {
        if (alive.expired() || generation != m_generation || !m_player)
            return;
        // The report runs from inside the device, so the device is deleted on the main loop
        // afterwards rather than here.
        AudioPlayerDevice *done = m_player.release();
        platform::Scheduler::instance().runOnMain([done] { delete done; });
        m_path.clear();
        ++m_generation;
        if (auto finish = std::exchange(m_playFinish, {}))
            finish(ok ? VoiceResult() : VoiceResult(voice_errors::playFailed()));
    });
    if (!started)
        fail(voice_errors::playerFailed());
}

void EMAudioPlayerUtil::stopCurrentPlaying()
{
    m_player.reset();
    m_path.clear();
    m_playFinish = {};
    ++m_generation;
}

} // namespace chat
