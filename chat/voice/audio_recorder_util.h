#pragma once
// EMAudioRecorderUtil: the chat's wrapper around the platform recorder of one
// voice file at a time (an AudioRecorderDevice of the voice media plugin).

#include "chat/voice/voice_error.h"

#include <QtGlobal>
#include <functional>
#include <memory>

namespace chat {

class AudioRecorderDevice;
class VoiceMediaPlugin;

class EMAudioRecorderUtil
{
    Q_DISABLE_COPY_MOVE(EMAudioRecorderUtil)
public:
    // `media` is asked for the plugin each time a recorder is made (nullptr:
    // none can be).
    explicit EMAudioRecorderUtil(std::function<VoiceMediaPlugin *()> media);
    ~EMAudioRecorderUtil();

    // Whether a recording is held (running or being stopped).
    [[nodiscard]] bool isRecording() const { return m_recorder != nullptr; }
    // Records into `path` with its extension replaced by "wav"; the
    // completion gets nothing, or error 1038 when no recorder can be made or
    // started.
    void asyncStartRecordingWithPreparePath_completion(const QString &path,
                                                       const std::function<void(const VoiceResult &)> &completion);
    // Stops the recording; once the file is complete the completion gets its
    // path (empty when recording failed). Without a recording nothing happens.
    void asyncStopRecordingWithCompletion(std::function<void(const QString &recordPath)> completion);
    // Ends the recording at once without any report; the file stays.
    void cancelCurrentRecording();
    [[nodiscard]] AudioRecorderDevice *recorder() const { return m_recorder.get(); }
    // When the running recording began (ms since 1970), 0 when none runs.
    [[nodiscard]] qint64 startDate() const { return m_startDate; }

private:
    std::function<VoiceMediaPlugin *()> m_media;
    std::unique_ptr<AudioRecorderDevice> m_recorder;
    QString m_path;
    qint64 m_startDate = 0;
    std::function<void(const QString &)> m_recordFinish;
    // Tells a stop report of an earlier recording from the current one's.
    quint64 m_generation = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace chat
