// The voice media plugin: Qt Multimedia devices and the chat's AMR/WAV
// converter behind the Qt-only interface of chat/voice/voice_media_plugin.h.
// It carries the converter and opencore-amrnb; nothing else of our own.
//
// Recording: QAudioSource at 8 kHz, 16-bit mono into the chat's WAV header,
// whose sizes are written when the recording stops. Playing: the samples of
// the chat's WAV file through QAudioSink.

#include "chat/voice/voice_converter.h"
#include "chat/voice/voice_media_plugin.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Recorder and player share this format, so a recording plays back at the rate and layout it was
// captured in.
QAudioFormat voiceFormat()
{
    QAudioFormat format;
    format.setSampleRate(chat::voice::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Calls `finished(ok)` on the main thread after the current call returns.
void reportLater(std::function<void(bool)> finished, bool ok)
{
    if (!finished)
        return;
    // The call is queued on qApp rather than on the device, so it still runs if the device is
    // deleted first.
    QMetaObject::invokeMethod(
        qApp, [finished = std::move(finished), ok] { finished(ok); }, Qt::QueuedConnection);
}

// Takes what the audio source pushes: appends it to the file and keeps the
// last buffer's peak.
class WavSink final : public QIODevice
{
public:
    explicit WavSink(QFile *file) : m_file(file) {}

    qint64 written() const { return m_written; }
    double peak() const { return m_peak; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // For example, buffers of 5 and then 3 bytes first write 4 and carry 1, then write 4 and carry
    // none. Returning `size` tells the source that all bytes were taken.
    qint64 writeData(const char *data, qint64 size) override
    {
        // A sample split between two buffers is put together again.
        QByteArray bytes = std::exchange(m_carry, {});
        bytes.append(data, size);
        const qint64 whole = bytes.size() - (bytes.size() & 1);
        m_carry = bytes.mid(whole);
        if (m_file->write(bytes.constData(), whole) != whole)
            return -1;
        m_written += whole;
        int peak = 0;
        for (qint64 i = 0; i < whole; i += 2)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(bytes.constData() + i))));
        // A call that leaves no whole sample keeps the previous peak.
        if (whole > 0)
            m_peak = std::min(1.0, double(peak) / 32768.0);
        return size;
    }

private:
    QByteArray m_carry;
    QFile *m_file;
    qint64 m_written = 0;
    double m_peak = 0;
};

class Recorder final : public QObject, public chat::AudioRecorderDevice
{
public:
    explicit Recorder(const QString &path) : m_file(path), m_sink(&m_file) {}
    // Deleting without stop() still writes the header's sizes.
    ~Recorder() override { finish(); }

    bool open()
    {
        // The user's alone, as every file of the chat (0600); a file left
        // by an earlier recording of the name is made so too.
        const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate, own) || !m_file.setPermissions(own))
            return false;
        // The header is written with no samples; finish() fills in its sizes.
        const QByteArray header = chat::voice::makeWav({});
        return m_file.write(header) == header.size();
    }

    bool record() override
    {
        const QAudioDevice input = QMediaDevices::defaultAudioInput();
        if (input.isNull() || !m_file.isOpen())
            return false;
        // The source is a child of this object, and finish() deletes it.
        m_source = new QAudioSource(input, voiceFormat(), this);
        m_sink.open(QIODevice::WriteOnly);
        m_source->start(&m_sink);
        if (m_source->error() != QAudio::NoError || m_source->state() == QAudio::StoppedState) {
            // finish() closes the file with a data size of 0, so the failed start leaves a WAV
            // header with no samples.
            finish();
            return false;
        }
        m_recording = true;
        return true;
    }

    bool isRecording() const override { return m_recording; }

    // The file is finished now; only the report waits for the next turn of the event loop.
    void stop(std::function<void(bool)> finished) override { reportLater(std::move(finished), finish()); }

    double peak() const override { return m_recording ? m_sink.peak() : 0; }

private:
    // Stops capturing and writes the header's sizes; true when the file is
    // whole.
    bool finish()
    {
        m_recording = false;
        if (m_source) {
            m_source->stop();
            delete std::exchange(m_source, nullptr);
        }
        m_sink.close();
        // A second call, such as the destructor's after stop(), finds the file closed and returns
        // the first result without writing again.
        if (!m_file.isOpen())
            return m_complete;
        const auto dataSize = quint32(m_sink.written());
        char riff[4];
        char data[4];
        qToLittleEndian<quint32>(dataSize + 40, riff);
        qToLittleEndian<quint32>(dataSize, data);
        // The RIFF size goes at byte 4 and the data size at byte 44; for 1000 data bytes they read
        // 1040 and 1000. The chain stops at the first failed seek or write.
        m_complete = m_file.seek(4) && m_file.write(riff, 4) == 4 && m_file.seek(44) && m_file.write(data, 4) == 4
                     && m_file.flush();
        m_file.close();
        return m_complete;
    }

    QFile m_file;
    WavSink m_sink;
    QAudioSource *m_source = nullptr;
    bool m_recording = false;
    bool m_complete = false;
};

class Player final : public QObject, public chat::AudioPlayerDevice
{
public:
    // The samples are held in memory and played from the buffer, so the file is not read again.
    explicit Player(QByteArray pcm) { m_buffer.setData(std::move(pcm)); }
    ~Player() override
    {
        if (m_output) {
            // Disconnected first, so the state changes that stopping causes do not reach the
            // handler of an object being destroyed.
            m_output->disconnect(this);
            m_output->stop();
        }
    }

    bool play(std::function<void(bool)> finished) override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        m_output = new QAudioSink(device, voiceFormat(), this);
        m_buffer.open(QIODevice::ReadOnly);
        m_finished = std::move(finished);
        connect(m_output, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            // end() clears m_playing before stopping the sink, so any state change after that is
            // ignored and the completion is reported once.
            if (!m_playing)
                return;
            if (state == QAudio::IdleState) {
                // The buffer has run out: the end of the file.
                end(true);
            } else if (state == QAudio::StoppedState && m_output->error() != QAudio::NoError) {
                end(false);
            }
        });
        m_playing = true;
        m_output->start(&m_buffer);
        // An underrun at start is not taken as failure; any other error drops the completion
        // uncalled.
        if (m_output->error() != QAudio::NoError && m_output->error() != QAudio::UnderrunError) {
            m_playing = false;
            m_finished = {};
            return false;
        }
        return true;
    }

    bool isPlaying() const override { return m_playing; }

private:
    void end(bool ok)
    {
        m_playing = false;
        m_output->stop();
        reportLater(std::exchange(m_finished, {}), ok);
    }

    QBuffer m_buffer;
    QAudioSink *m_output = nullptr;
    std::function<void(bool)> m_finished;
    bool m_playing = false;
};

} // namespace

class VoiceMediaPluginImpl final : public QObject, public chat::VoiceMediaPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VLK_VOICE_MEDIA_PLUGIN_IID)
    Q_INTERFACES(chat::VoiceMediaPlugin)

public:
    // True when any audio input is listed, not only the default one.
    bool hasAudioInput() override { return !QMediaDevices::audioInputs().isEmpty(); }

    chat::AudioRecorderDevice *createRecorder(const QString &wavPath) override
    {
        auto *recorder = new Recorder(wavPath);
        // A file that cannot be opened or given its header yields no recorder.
        if (!recorder->open()) {
            delete recorder;
            return nullptr;
        }
        return recorder;
    }

    chat::AudioPlayerDevice *createPlayer(const QString &wavPath) override
    {
        QFile file(wavPath);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        const std::optional<std::vector<int16_t>> samples = chat::voice::wavSamples(file.readAll());
        // The whole file is read and decoded; a file that is unreadable, that wavSamples rejects,
        // or that holds no samples yields no player.
        if (!samples || samples->empty())
            return nullptr;
        // Each sample becomes two little-endian bytes: 3 samples make a 6-byte buffer.
        QByteArray pcm(qsizetype(samples->size() * 2), Qt::Uninitialized);
        for (std::size_t i = 0; i < samples->size(); ++i)
            qToLittleEndian<qint16>((*samples)[i], pcm.data() + 2 * i);
        return new Player(std::move(pcm));
    }

    bool wavToAmr(const QString &wavPath, const QString &amrPath) override
    {
        // The converter's 0 is taken as success, and any other value as failure.
        return chat::EMVoiceConverter::wavToAmr_amrSavePath(wavPath, amrPath) == 0;
    }

    bool amrToWav(const QString &amrPath, const QString &wavPath) override
    {
        return chat::EMVoiceConverter::amrToWav_wavSavePath(amrPath, wavPath) == 0;
    }
};

#include "voice_media_plugin.moc"
