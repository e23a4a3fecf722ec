#pragma once
// A voice media plugin for tests: recorders that write a chosen number of
// tone samples under the chat's WAV header when stopped, players that end
// when the test says so, and the real converter with a switch to fail it.
// Every device made is logged, so tests see what the manager did.

#include "chat/voice/voice_converter.h"
#include "chat/voice/voice_media_plugin.h"
#include "platform/core/scheduler.h"
#include "tests/chat_voice/voice_samples.h"

#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace voice_test {

class FakeVoiceMedia final : public chat::VoiceMediaPlugin
{
public:
    struct RecorderState
    {
        QString path;
        bool recording = false;
        bool stopped = false;
        bool destroyed = false;
    };
    struct PlayerState
    {
        QString path;
        bool playing = false;
        bool destroyed = false;
        std::function<void(bool)> finished;
    };

    // Whether an audio input is listed, and what the next devices do.
    bool audioInputListed = true;
    bool recorderCreates = true;
    bool recorderStarts = true;
    bool recordingSucceeds = true;
    int recordedSamples = 16000; // written at stop
    double peakLevel = 0.5;
    bool playerCreates = true;
    bool playerStarts = true;
    bool conversionsFail = false;

    QList<std::shared_ptr<RecorderState>> recorders;
    QList<std::shared_ptr<PlayerState>> players;
    QStringList conversions; // "wav->amr <target>", "amr->wav <target>"

    bool hasAudioInput() override { return audioInputListed; }

    chat::AudioRecorderDevice *createRecorder(const QString &wavPath) override
    {
        if (!recorderCreates)
            return nullptr;
        auto state = std::make_shared<RecorderState>();
        state->path = wavPath;
        recorders << state;
        return new Recorder(this, state);
    }

    chat::AudioPlayerDevice *createPlayer(const QString &wavPath) override
    {
        if (!playerCreates)
            return nullptr;
        auto state = std::make_shared<PlayerState>();
        state->path = wavPath;
        players << state;
        return new Player(this, state);
    }

    bool wavToAmr(const QString &wavPath, const QString &amrPath) override
    {
        conversions << QStringLiteral("wav->amr ") + amrPath;
        return !conversionsFail && chat::EMVoiceConverter::wavToAmr_amrSavePath(wavPath, amrPath) == 0;
    }

    bool amrToWav(const QString &amrPath, const QString &wavPath) override
    {
        conversions << QStringLiteral("amr->wav ") + wavPath;
        return !conversionsFail && chat::EMVoiceConverter::amrToWav_wavSavePath(amrPath, wavPath) == 0;
    }

    // Ends a player's play as the device would: the last player's, or the
    // one made `index`-th.
    void finishPlaying(bool ok, qsizetype index = -1)
    {
        if (index < 0)
            index = players.size() - 1;
        QVERIFY(index >= 0 && index < players.size() && players[index]->finished);
        auto finished = std::exchange(players[index]->finished, {});
        players[index]->playing = false;
        finished(ok);
    }

private:
    class Recorder final : public chat::AudioRecorderDevice
    {
    public:
        Recorder(FakeVoiceMedia *media, std::shared_ptr<RecorderState> state) : m_media(media), m_state(std::move(state))
        {
            // The header goes out at once, as the real recorder writes it.
            writeFile(m_state->path, chat::voice::makeWav({}));
        }
        ~Recorder() override
        {
            m_state->recording = false;
            m_state->destroyed = true;
        }
        bool record() override { return m_state->recording = m_media->recorderStarts; }
        bool isRecording() const override { return m_state->recording; }
        void stop(std::function<void(bool)> finished) override
        {
            m_state->recording = false;
            m_state->stopped = true;
            const bool ok = m_media->recordingSucceeds;
            writeFile(m_state->path, chat::voice::makeWav(tone(std::size_t(m_media->recordedSamples))));
            platform::Scheduler::instance().runOnMain([finished, ok] { finished(ok); });
        }
        double peak() const override { return m_media->peakLevel; }

    private:
        FakeVoiceMedia *m_media;
        std::shared_ptr<RecorderState> m_state;
    };

    class Player final : public chat::AudioPlayerDevice
    {
    public:
        Player(FakeVoiceMedia *media, std::shared_ptr<PlayerState> state) : m_media(media), m_state(std::move(state)) {}
        ~Player() override
        {
            m_state->playing = false;
            m_state->destroyed = true;
        }
        bool play(std::function<void(bool)> finished) override
        {
            if (!m_media->playerStarts)
                return false;
            m_state->playing = true;
            m_state->finished = std::move(finished);
            return true;
        }
        bool isPlaying() const override { return m_state->playing; }

    private:
        FakeVoiceMedia *m_media;
        std::shared_ptr<PlayerState> m_state;
    };
};

} // namespace voice_test
