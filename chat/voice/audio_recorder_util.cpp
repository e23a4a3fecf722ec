/*
 * Records one voice file at a time through a recorder from the media plugin. Starting always
 * cancels a held recording first. Stopping waits for the device's report, which carries the
 * generation it began under, so a report after a cancel, a newer start or the owner's destruction
 * is ignored.
 */
#include "chat/voice/audio_recorder_util.h"

#include "chat/voice/voice_media_plugin.h"
#include "platform/core/scheduler.h"

#include <QFileInfo>

#include <utility>

namespace chat {

// Only the file name's last suffix is replaced: "a/b.amr" gives "a/b.wav", "a/b" gives "a/b.wav",
// and "a.b/c" gives "a.b/c.wav".
QString voicePathWithExtension(const QString &path, const QString &extension)
{
    const QString suffix = QFileInfo(path).suffix();
    QString base = path;
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    return base + u'.' + extension;
}

EMAudioRecorderUtil::EMAudioRecorderUtil(std::function<VoiceMediaPlugin *()> media) : m_media(std::move(media)) {}

EMAudioRecorderUtil::~EMAudioRecorderUtil() = default;

void EMAudioRecorderUtil::asyncStartRecordingWithPreparePath_completion(
    const QString &path, const std::function<void(const VoiceResult &)> &completion)
{
    // A recording still held is dropped unreported.
    cancelCurrentRecording();
    const QString wavPath = voicePathWithExtension(path, QStringLiteral("wav"));
    VoiceMediaPlugin *media = m_media ? m_media() : nullptr;
    std::unique_ptr<AudioRecorderDevice> recorder(media ? media->createRecorder(wavPath) : nullptr);
    // A recorder that was made but did not start is destroyed with the unique_ptr.
    if (!recorder || !recorder->record()) {
        if (completion)
            completion(voice_errors::recorderFailed());
        return;
    }
    m_recorder = std::move(recorder);
    m_path = wavPath;
    m_startDate = platform::Scheduler::instance().nowMs();
    ++m_generation;
    if (completion)
        completion(std::nullopt);
}

void EMAudioRecorderUtil::asyncStopRecordingWithCompletion(std::function<void(const QString &)> completion)
{
    if (!m_recorder)
        return;
    // Stop does not bump the generation, so a second stop before the report only swaps the
    // completion: the first report that arrives goes to the newer completion, and any later one
    // finds the generation moved on.
    m_recordFinish = std::move(completion);
    const quint64 generation = m_generation;
    std::weak_ptr<int> alive = m_alive;
    m_recorder->stop([this, alive, generation](bool ok) {
        if (alive.expired() || generation != m_generation || !m_recorder)
            return;
        const QString path = ok ? m_path : QString();
        // Cleared before the completion runs, which may start a new recording.
        auto finish = std::exchange(m_recordFinish, {});
        // The device reports from its own call stack: it goes after it.
        AudioRecorderDevice *done = m_recorder.release();
        platform::Scheduler::instance().runOnMain([done] { delete done; });
        m_startDate = 0;
        ++m_generation;
        if (finish)
            finish(path);
    });
}

void EMAudioRecorderUtil::cancelCurrentRecording()
{
    m_recorder.reset();
    m_recordFinish = {};
    m_startDate = 0;
    ++m_generation;
}

} // namespace chat
