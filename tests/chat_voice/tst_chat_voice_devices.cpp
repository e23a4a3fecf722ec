// The audio device manager and its recorder and player wrappers over a fake
// media plugin, in virtual time: recordings long and short, their errors and
// conversions, plays and their errors, the audio session, the new-message
// sound and its built-in file, the level meter and the recording overlay; and
// the application's manager without its plugin.

#include "chat/core/chat_strings.h"
#include "chat/voice/device_manager.h"
#include "chat/voice/record_view.h"
#include "chat/voice/voice_media.h"
#include "platform/core/scheduler.h"
#include "tests/chat_voice/fake_voice_media.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace chat;
using namespace voice_test;

namespace {

// What a stop's completion reported. duration stays −1 and called stays false until it runs.
struct StopResult
{
    bool called = false;
    QString path;
    int duration = -1;
    VoiceResult error;
};

// 0 when the result holds no error, otherwise the error's code.
int codeOf(const VoiceResult &result)
{
    return result ? result->code : 0;
}

} // namespace

// init gives each slot a fresh folder, virtual clock, fake media and manager, and cleanup takes
// them down in reverse order.
class TestChatVoiceDevices : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<platform::VirtualScheduler> m_time;
    // Makes m_time the scheduler for as long as it lives, so the manager's timers and posted tasks
    // run only when the test advances the clock.
    std::unique_ptr<platform::ScopedScheduler> m_scoped;
    std::unique_ptr<FakeVoiceMedia> m_media;
    std::unique_ptr<EMCDDeviceManager> m_manager;

    // A folder under the temporary one, ending in the same path as the default chat buffer folder.
    QString folder() const { return m_dir->filePath(QStringLiteral("Library/appdata/chatbuffer")); }
    QString inFolder(const QString &name) const { return folder() + u'/' + name; }

    // The preset code-1 error shows a completion that never ran. The result is read as soon as the
    // call returns, so only a completion run within the call counts.
    VoiceResult start(const QString &name)
    {
        VoiceResult result = VoiceError{QStringLiteral("not called"), 1};
        m_manager->asyncStartRecordingWithFileName_completion(name, [&](const VoiceResult &r) { result = r; });
        return result;
    }

    // Stops and lets the conversion and the completion run.
    std::shared_ptr<StopResult> stop(bool settle = true)
    {
        auto result = std::make_shared<StopResult>();
        m_manager->asyncStopRecordingWithCompletion([result](const QString &path, int duration, const VoiceResult &error) {
            QVERIFY(!result->called);
            *result = {true, path, duration, error};
        });
        if (settle)
            m_time->runPending();
        return result;
    }

    std::shared_ptr<StopResult> record(const QString &name, qint64 ms)
    {
        // A failed start yields a null result.
        if (start(name))
            return {};
        m_time->advance(ms);
        return stop();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_time = std::make_unique<platform::VirtualScheduler>();
        m_scoped = std::make_unique<platform::ScopedScheduler>(*m_time);
        m_media = std::make_unique<FakeVoiceMedia>();
        // The manager reaches the plugin through this getter, which always hands back the fake.
        m_manager = std::make_unique<EMCDDeviceManager>([media = m_media.get()] { return media; }, folder());
    }
    void cleanup()
    {
        // recordView makes this manager the shared one, and that must not outlive it.
        EMCDDeviceManager::setSharedInstance(nullptr);
        m_manager.reset();
        // Work queued while the manager is destroyed still runs while the fake media, which its
        // devices point to, exists.
        m_time->runPending();
        m_media.reset();
        m_scoped.reset();
        m_time.reset();
        m_dir.reset();
    }

    // How a recording ends, by its length and what the devices do.
    void recordingEnds_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("recorderOk");
        QTest::addColumn<bool>("conversionOk");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("duration");
        QTest::addColumn<bool>("wavStays");
        // The fake writes 8 samples per millisecond held. 2900 ms report 2 whole seconds.
        QTest::newRow("2.9 s") << 2900 << 23200 << true << true << 0 << 2 << false;
        QTest::newRow("exactly 1.0 s") << 1000 << 8000 << true << true << 0 << 1 << false;
        // Anything under one second, even 999 ms, is too short (−100) and is never converted.
        QTest::newRow("0.4 s: too short") << 400 << 3200 << true << true << -100 << 0 << true;
        QTest::newRow("0.999 s: too short") << 999 << 7992 << true << true << -100 << 0 << true;
        QTest::newRow("the conversion fails") << 2000 << 16000 << true << false << -101 << 0 << true;
        // 100 samples are less than a 160-sample frame, so conversion has nothing to write and
        // fails with −101.
        QTest::newRow("less than one frame recorded") << 1500 << 100 << true << true << -101 << 0 << true;
        QTest::newRow("the recorder fails") << 1500 << 12000 << false << true << -101 << 0 << true;
    }
    void recordingEnds()
    {
        QFETCH(int, holdMs);
        QFETCH(int, samples);
        QFETCH(bool, recorderOk);
        QFETCH(bool, conversionOk);
        QFETCH(int, code);
        m_media->recordedSamples = samples;
        m_media->recordingSucceeds = recorderOk;
        m_media->conversionsFail = !conversionOk;
        const QString name = QStringLiteral("14650000001234");
        QCOMPARE(codeOf(start(name)), 0);
        QCOMPARE(m_media->recorders.size(), 1);
        QCOMPARE(m_media->recorders[0]->path, inFolder(name + QStringLiteral(".wav")));
        // The session switches to recording while the recorder runs.
        QCOMPARE(m_manager->currentCategory(), QStringLiteral("Record"));
        QVERIFY(m_manager->isSessionActive());
        m_time->advance(holdMs);

        auto result = stop(false);
        // A too-short recording ends at once; any other after its conversion.
        QCOMPARE(result->called, code == -100);
        m_time->runPending();
        QVERIFY(result->called);
        QCOMPARE(codeOf(result->error), code);
        QTEST(result->duration, "duration");
        QCOMPARE(result->path, code == 0 ? inFolder(name + QStringLiteral(".amr")) : QString());
        QTEST(QFile::exists(inFolder(name + QStringLiteral(".wav"))), "wavStays");
        QCOMPARE(QFile::exists(inFolder(name + QStringLiteral(".amr"))), code == 0);
        // A conversion is tried only when the recorder succeeded and the recording was long
        // enough.
        QCOMPARE(m_media->conversions.size(), code == -100 || !recorderOk ? 0 : 1);
        QVERIFY(!m_manager->isRecording());
        QCOMPARE(m_manager->currentCategory(), QStringLiteral("Ambient"));
        QVERIFY(!m_manager->isSessionActive());
        // Runs whatever is still queued before checking that the recorder was freed.
        m_time->runPending();
        QVERIFY(m_media->recorders[0]->destroyed);
    }

    // A press within a second of a too-short one records into its own file,
    // and only that file is converted and handed over.
    void pressAfterTooShort()
    {
        // 400 ms: too short.
        const auto first = record(QStringLiteral("first"), 400);
        QCOMPARE(codeOf(first->error), -100);
        // 300 ms later, well within a second of the failed press.
        m_time->advance(300);
        QCOMPARE(codeOf(start(QStringLiteral("second"))), 0);
        QCOMPARE(m_media->recorders.size(), 2);
        QVERIFY(m_media->recorders[1]->recording);
        // 1500 ms reports a duration of 1.
        m_time->advance(1500);
        const auto second = stop();
        QCOMPARE(codeOf(second->error), 0);
        QCOMPARE(second->path, inFolder(QStringLiteral("second.amr")));
        QCOMPARE(second->duration, 1);
        QCOMPARE(m_media->conversions, QStringList{QStringLiteral("wav->amr ") + inFolder(QStringLiteral("second.amr"))});
        QVERIFY(QFile::exists(inFolder(QStringLiteral("first.wav"))));
        QVERIFY(!QFile::exists(inFolder(QStringLiteral("first.amr"))));
        // Five more seconds create no third recorder, so the first press leaves nothing queued
        // that records again.
        m_time->advance(5000);
        QCOMPARE(m_media->recorders.size(), 2);
    }

    void recordingErrors()
    {
        // A start while recording leaves the running recording alone.
        QCOMPARE(codeOf(start(QStringLiteral("a"))), 0);
        // The second start creates no recorder; the first goes on.
        const VoiceResult busy = start(QStringLiteral("b"));
        QCOMPARE(busy, VoiceResult(VoiceError{QStringLiteral("Record voice is not over yet"), -102}));
        QCOMPARE(m_media->recorders.size(), 1);
        QVERIFY(m_media->recorders[0]->recording);
        QVERIFY(m_manager->isRecording());

        // Cancel: no report, the WAV stays, the session is left as it is.
        m_manager->cancelCurrentRecording();
        QVERIFY(m_media->recorders[0]->destroyed);
        QVERIFY(QFile::exists(inFolder(QStringLiteral("a.wav"))));
        QCOMPARE(m_manager->currentCategory(), QStringLiteral("Record"));
        // After a cancel there is nothing to stop, and the completion still reports −103.
        QCOMPARE(stop()->error, VoiceResult(VoiceError{QStringLiteral("Recording has not yet begun"), -103}));

        QCOMPARE(start(QString()), VoiceResult(VoiceError{QStringLiteral("File name not exist"), 1010}));
        m_media->recorderCreates = false;
        QCOMPARE(start(QStringLiteral("c")), VoiceResult(VoiceError{QStringLiteral("Failed to initialize AVAudioRecorder"), 1038}));
        QVERIFY(!m_manager->isRecording());
        m_media->recorderCreates = true;
        m_media->recorderStarts = false;
        // This recorder was created but would not start: recorders[0] is "a", "b" and "c" created
        // none, and this one is index 1.
        QCOMPARE(codeOf(start(QStringLiteral("d"))), 1038);
        QVERIFY(!m_manager->isRecording());
        QCOMPARE(m_media->recorders.size(), 2);
        QVERIFY(m_media->recorders[1]->destroyed);

        // A start without a completion, a stop without one.
        m_media->recorderStarts = true;
        // An empty completion is allowed for both start and stop.
        m_manager->asyncStartRecordingWithFileName_completion(QStringLiteral("e"), {});
        QVERIFY(m_manager->isRecording());
        m_time->advance(1200);
        m_manager->asyncStopRecordingWithCompletion({});
        m_time->runPending();
        QVERIFY(!m_manager->isRecording());
        // 1200 ms is over the minimum, so the recording is converted even with no one to tell.
        QVERIFY(QFile::exists(inFolder(QStringLiteral("e.amr"))));
    }

    // The folder is made on the first recording, for the user alone.
    void chatBufferFolder()
    {
        QVERIFY(EMCDDeviceManager::defaultChatBufferFolder().endsWith(QStringLiteral("/Library/appdata/chatbuffer")));
        // The folder does not exist until a recording starts.
        QVERIFY(!QFileInfo::exists(folder()));
        QCOMPARE(codeOf(start(QStringLiteral("123456789012"))), 0);
        // Group read, other read and other execute are all cleared on the new folder.
        QCOMPARE(QFileInfo(folder()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), QFileDevice::Permissions());
        QVERIFY(QFileInfo::exists(inFolder(QStringLiteral("123456789012.wav"))));
    }

    void playOutcomes_data()
    {
        QTest::addColumn<QString>("present"); // which forms of the voice exist
        QTest::addColumn<bool>("playerCreates");
        QTest::addColumn<bool>("playerStarts");
        QTest::addColumn<int>("finish"); // 1 the end, 0 a decode error, -1 not started
        QTest::addColumn<int>("conversions");
        QTest::addColumn<int>("code");
        // The existing WAV is played directly, with no conversion.
        QTest::newRow("WAV sibling present") << "wav amr" << true << true << 1 << 0 << 0;
        QTest::newRow("AMR converted first") << "amr" << true << true << 1 << 1 << 0;
        // The player starts but reports failure: 1040.
        QTest::newRow("decode error") << "wav" << true << true << 0 << 0 << 1040;
        QTest::newRow("neither present") << "" << true << true << -1 << 0 << -101;
        // A file of magic alone is tried once, fails to convert, and nothing plays.
        QTest::newRow("AMR not convertible") << "bad-amr" << true << true << -1 << 1 << -101;
        QTest::newRow("no player") << "wav" << false << true << -1 << 0 << 1038;
        // The AMR converts, but the player will not start: 1038, after one conversion.
        QTest::newRow("player does not start") << "amr" << true << false << -1 << 1 << 1038;
    }
    void playOutcomes()
    {
        QFETCH(QString, present);
        QFETCH(int, finish);
        QFETCH(int, code);
        QVERIFY(QDir().mkpath(folder()));
        // Plays are requested by the AMR path; the player is always given its .wav sibling.
        const QString amr = inFolder(QStringLiteral("voice.amr"));
        const QString wav = inFolder(QStringLiteral("voice.wav"));
        if (present.contains(QStringLiteral("wav")))
            QVERIFY(writeFile(wav, chat::voice::makeWav(tone(1600))));
        if (present.contains(QStringLiteral("amr")))
            QVERIFY(writeFile(amr, present.startsWith(QStringLiteral("bad")) ? QByteArray("#!AMR\n") : amrInMode(tone(1600), MR122)));
        QFETCH(bool, playerCreates);
        QFETCH(bool, playerStarts);
        m_media->playerCreates = playerCreates;
        m_media->playerStarts = playerStarts;

        int calls = 0;
        VoiceResult error;
        m_manager->asyncPlayingWithPath_completion(amr, [&](const VoiceResult &r) {
            ++calls;
            error = r;
        });
        // Lets a queued conversion and play start.
        m_time->runPending();
        QTEST(int(m_media->conversions.size()), "conversions");
        // A play that started reports nothing until the device ends it.
        if (finish >= 0) {
            QCOMPARE(calls, 0);
            QVERIFY(m_manager->isPlaying());
            QCOMPARE(m_media->players.last()->path, wav);
            QCOMPARE(m_manager->playerUtil().playingFilePath(), wav);
            QCOMPARE(m_manager->currentCategory(), QStringLiteral("Playback"));
            QVERIFY(m_manager->isSessionActive());
            m_media->finishPlaying(finish == 1);
            m_time->runPending();
            QVERIFY(m_media->players.last()->destroyed);
            QCOMPARE(m_manager->currentCategory(), QStringLiteral("Ambient"));
            QVERIFY(!m_manager->isSessionActive());
        }
        // Exactly one completion in every row, whether the play started or not.
        QCOMPARE(calls, 1);
        QCOMPARE(codeOf(error), code);
        QVERIFY(!m_manager->isPlaying());
        QCOMPARE(m_manager->playerUtil().playingFilePath(), QString());
    }

    // A second play stops the first without calling its completion; a stop
    // while the AMR is being converted plays nothing.
    void playReplacesAndStops()
    {
        QVERIFY(QDir().mkpath(folder()));
        // Only WAVs exist, so both plays start at once without a conversion.
        for (const char *name : {"one", "two"})
            QVERIFY(writeFile(inFolder(QLatin1String(name) + QStringLiteral(".wav")), chat::voice::makeWav(tone(800))));
        QStringList calls;
        m_manager->asyncPlayingWithPath_completion(inFolder(QStringLiteral("one.amr")), [&](const VoiceResult &) { calls << "one"; });
        m_manager->asyncPlayingWithPath_completion(inFolder(QStringLiteral("two.amr")), [&](const VoiceResult &) { calls << "two"; });
        QCOMPARE(m_media->players.size(), 2);
        // The second play freed the first player.
        QVERIFY(m_media->players[0]->destroyed);
        QVERIFY(m_media->players[1]->playing);
        m_media->finishPlaying(true);
        m_time->runPending();
        QCOMPARE(calls, QStringList{"two"});

        // three has only an AMR file, so its play waits for the queued conversion; stopPlaying
        // cancels it before it runs.
        QVERIFY(writeFile(inFolder(QStringLiteral("three.amr")), amrInMode(tone(800), MR122)));
        m_manager->asyncPlayingWithPath_completion(inFolder(QStringLiteral("three.amr")), [&](const VoiceResult &) { calls << "three"; });
        m_manager->stopPlaying();
        m_time->runPending();
        QCOMPARE(m_media->players.size(), 2);
        QCOMPARE(calls, QStringList{"two"});
        QCOMPARE(m_manager->currentCategory(), QStringLiteral("Ambient"));

        // stopPlayingWithChangeCategory(NO) leaves the session playing.
        m_manager->asyncPlayingWithPath_completion(inFolder(QStringLiteral("one.amr")), [&](const VoiceResult &) { calls << "again"; });
        m_manager->stopPlayingWithChangeCategory(false);
        QVERIFY(!m_manager->isPlaying());
        QCOMPARE(m_manager->currentCategory(), QStringLiteral("Playback"));
        QVERIFY(m_media->players.last()->destroyed);
        m_time->runPending();
        QCOMPARE(calls, QStringList{"two"});
    }

    // The result of a conversion is the converter's, not whether a file of
    // that name happens to exist.
    void conversions()
    {
        QVERIFY(QDir().mkpath(folder()));
        const QString amr = inFolder(QStringLiteral("c.amr"));
        const QString wav = inFolder(QStringLiteral("c.wav"));
        // A missing source fails before the plugin is asked.
        QVERIFY(!m_manager->convertAMR_toWAV(amr, wav));
        QVERIFY(m_media->conversions.isEmpty());
        QVERIFY(writeFile(amr, amrInMode(tone(800), MR122)));
        QVERIFY(m_manager->convertAMR_toWAV(amr, wav));
        QVERIFY(m_manager->convertWAV_toAMR(wav, inFolder(QStringLiteral("d.amr"))));
        m_media->conversionsFail = true;
        // The WAV exists from the earlier conversion, yet the result follows the converter's
        // failure.
        QVERIFY(QFile::exists(wav));
        QVERIFY(!m_manager->convertAMR_toWAV(amr, wav));
        QVERIFY(!m_manager->convertWAV_toAMR(wav, inFolder(QStringLiteral("d.amr"))));
    }

    void sessionAndDesktopStandIns()
    {
        // No category is set before the first session change.
        QCOMPARE(m_manager->currentCategory(), QString());
        QVERIFY(!m_manager->isSessionActive());
        // Type 2 sets Record, 1 sets Playback, and 0 or an unknown type such as 7 sets Ambient;
        // active is taken as given.
        const struct { int type; bool active; const char *category; } cases[] = {
            {2, true, "Record"}, {1, true, "Playback"}, {0, false, "Ambient"}, {7, true, "Ambient"}};
        for (const auto &c : cases) {
            QCOMPARE(m_manager->setupAudioSessionCategory_isActive(c.type, c.active), VoiceResult());
            QCOMPARE(m_manager->currentCategory(), QLatin1String(c.category));
            QCOMPARE(m_manager->isSessionActive(), c.active);
        }
        // A microphone is there when the system lists an audio input.
        QVERIFY(m_manager->emCheckMicrophoneAvailability());
        m_media->audioInputListed = false;
        QVERIFY(!m_manager->emCheckMicrophoneAvailability());
        // Every proximity-sensor call answers false.
        QVERIFY(!m_manager->isSupportProximitySensor());
        QVERIFY(!m_manager->enableProximitySensor());
        QVERIFY(!m_manager->isProximitySensorEnabled());
        QVERIFY(!m_manager->disableProximitySensor());
        QVERIFY(!m_manager->isCloseToUser());
        // The same one-second minimum that makes 999 ms too short.
        QCOMPARE(EMCDDeviceManager::recordMinDuration(), 1.0);
    }

    // Each new-message sound plays the built-in sound on a player of its
    // own, with an id of its own, and is freed when it ends; a voice that
    // plays goes on, and the audio session stays as it was.
    void newMessageSound()
    {
        QVERIFY(QDir().mkpath(folder()));
        const QString voiceWav = inFolder(QStringLiteral("voice.wav"));
        QVERIFY(writeFile(voiceWav, chat::voice::makeWav(tone(800))));
        int voiceCalls = 0;
        // voice.wav exists, so the voice player, players[0], starts at once.
        m_manager->asyncPlayingWithPath_completion(inFolder(QStringLiteral("voice.amr")), [&](const VoiceResult &) { ++voiceCalls; });
        QCOMPARE(m_media->players.size(), 1);
        // The voice plays on, unreported, in the session it set up.
        const auto voiceUntouched = [&] {
            return m_media->players[0]->playing && m_manager->isPlaying()
                   && m_manager->playerUtil().playingFilePath() == voiceWav
                   && m_manager->currentCategory() == QStringLiteral("Playback") && m_manager->isSessionActive()
                   && voiceCalls == 0;
        };

        // Each sound gets its own non-zero id, distinct from the others.
        const quint32 first = m_manager->playNewMessageSound();
        const quint32 second = m_manager->playNewMessageSound();
        QVERIFY(first != 0);
        QVERIFY(second != 0);
        QVERIFY(first != second);
        QCOMPARE(m_media->players.size(), 3);
        for (qsizetype i : {1, 2}) {
            QCOMPARE(m_media->players[i]->path, EMCDDeviceManager::newMessageSoundPath());
            QVERIFY(m_media->players[i]->playing);
        }
        QVERIFY(m_manager->isPlayingSound(first));
        QVERIFY(m_manager->isPlayingSound(second));
        QVERIFY(voiceUntouched());

        // The first sound ends: its player alone is freed.
        m_media->finishPlaying(true, 1);
        m_time->runPending();
        QVERIFY(m_media->players[1]->destroyed);
        QVERIFY(!m_manager->isPlayingSound(first));
        QVERIFY(!m_media->players[2]->destroyed);
        QVERIFY(m_manager->isPlayingSound(second));
        QVERIFY(voiceUntouched());
        // One that fails on the way is freed as well.
        m_media->finishPlaying(false, 2);
        m_time->runPending();
        QVERIFY(m_media->players[2]->destroyed);
        QVERIFY(!m_manager->isPlayingSound(second));
        QVERIFY(voiceUntouched());

        // The voice plays to its end as usual; a sound after it leaves the
        // session as the voice left it.
        m_media->finishPlaying(true, 0);
        m_time->runPending();
        QCOMPARE(voiceCalls, 1);
        QCOMPARE(m_manager->currentCategory(), QStringLiteral("Ambient"));
        // The third sound creates players[3] and does not touch the session.
        const quint32 third = m_manager->playNewMessageSound();
        QVERIFY(third != 0 && third != first && third != second);
        QCOMPARE(m_manager->currentCategory(), QStringLiteral("Ambient"));
        QVERIFY(!m_manager->isSessionActive());
        QVERIFY(!m_manager->isPlaying());

        // A vibration rings the alert sound: no player, the session as it is.
        m_manager->playVibration();
        // Still four players: the vibration created none.
        QCOMPARE(m_media->players.size(), 4);
        QCOMPARE(m_manager->currentCategory(), QStringLiteral("Ambient"));
        QVERIFY(!m_manager->isSessionActive());

        // A sound still playing when the manager goes is stopped with it.
        m_manager.reset();
        // players[3], the third sound, never ended, and goes with the manager.
        QVERIFY(m_media->players[3]->destroyed);
    }

    // Without an audio output, or a sound the plugin cannot read, or the
    // plugin itself, nothing plays and the id is 0; a voice playing goes on.
    void newMessageSoundWithoutOutput()
    {
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(writeFile(inFolder(QStringLiteral("voice.wav")), chat::voice::makeWav(tone(800))));
        m_manager->asyncPlayingWithPath_completion(inFolder(QStringLiteral("voice.amr")), {});
        QCOMPARE(m_media->players.size(), 1);

        // A player is created but will not start; it is freed and the id is 0.
        m_media->playerStarts = false;
        QCOMPARE(m_manager->playNewMessageSound(), 0u);
        QCOMPARE(m_media->players.size(), 2);
        QVERIFY(m_media->players[1]->destroyed);
        QVERIFY(!m_manager->isPlayingSound(0));
        m_media->playerStarts = true;
        // No player can be created; the voice player and its Playback session stay.
        m_media->playerCreates = false;
        QCOMPARE(m_manager->playNewMessageSound(), 0u);
        QVERIFY(m_media->players[0]->playing);
        QCOMPARE(m_manager->currentCategory(), QStringLiteral("Playback"));

        // The output back: the sound plays with an id of its own.
        m_media->playerCreates = true;
        QVERIFY(m_manager->playNewMessageSound() != 0);

        // A manager whose plugin getter gives null.
        EMCDDeviceManager withoutPlugin([] { return static_cast<VoiceMediaPlugin *>(nullptr); }, folder());
        QCOMPARE(withoutPlugin.playNewMessageSound(), 0u);
    }

    // The built-in sound is the chat's WAV: the 48-byte header of 8 kHz,
    // 16-bit mono samples, a short and audible sound.
    void newMessageSoundFile()
    {
        QFile file(EMCDDeviceManager::newMessageSoundPath());
        QVERIFY2(file.open(QIODevice::ReadOnly), "the sound is not among the resources");
        const QByteArray wav = file.readAll();
        // More than the 48-byte header, so some samples follow.
        QVERIFY(wav.size() > chat::voice::kWavHeaderSize);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 16), 20u);
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 20), quint16(1)); // linear PCM
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(1)); // mono
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), 8000u);
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 34), quint16(16));
        QCOMPARE(wav.mid(40, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 44), quint32(wav.size() - chat::voice::kWavHeaderSize));
        const auto samples = chat::voice::wavSamples(wav);
        QVERIFY(samples);
        // Rebuilding the file from its own samples must give the same bytes, so its header is the
        // chat's in every field.
        QCOMPARE(wav, chat::voice::makeWav(*samples));
        // 800 to 8000 samples at 8 kHz.
        QVERIFY2(samples->size() >= 800 && samples->size() <= 8000, "not between 0.1 s and 1 s");
        int peak = 0;
        for (const int16_t sample : *samples)
            peak = std::max(peak, std::abs(int(sample)));
        // Louder than a tenth of full scale, yet never reaching it.
        QVERIFY2(peak > 32767 / 10 && peak < 32767, qPrintable(QString::number(peak)));
    }

    void meterImages_data()
    {
        QTest::addColumn<double>("meter");
        QTest::addColumn<QString>("image");
        // The rows fit one image per 0.05 of meter: number ceil(meter / 0.05) + 1, between 1 and
        // 20. So 0.3 gives 6 + 1 = 007, 0.9001 gives 19 + 1 = 020, and 1.0 is held at 020.
        QTest::newRow("silent") << 0.0 << "VoiceSearchFeedback001";
        QTest::newRow("below zero") << -0.2 << "VoiceSearchFeedback001";
        QTest::newRow("just above zero") << 0.001 << "VoiceSearchFeedback002";
        QTest::newRow("0.05") << 0.05 << "VoiceSearchFeedback002";
        QTest::newRow("0.051") << 0.051 << "VoiceSearchFeedback003";
        QTest::newRow("0.10") << 0.10 << "VoiceSearchFeedback003";
        QTest::newRow("0.3") << 0.3 << "VoiceSearchFeedback007";
        QTest::newRow("0.9") << 0.9 << "VoiceSearchFeedback019";
        QTest::newRow("0.9001") << 0.9001 << "VoiceSearchFeedback020";
        QTest::newRow("0.95") << 0.95 << "VoiceSearchFeedback020";
        QTest::newRow("1") << 1.0 << "VoiceSearchFeedback020";
    }
    void meterImages()
    {
        QFETCH(double, meter);
        QTEST(DXRecordView::imageNameForMeter(meter), "image");
    }

    // The overlay follows the shared manager's meter every 0.05 s while the
    // button is held, and says how to cancel.
    void recordView()
    {
        // The overlay reads the meter through the shared instance.
        EMCDDeviceManager::setSharedInstance(m_manager.get());
        // With no recording the meter reads 0.
        QCOMPARE(m_manager->emPeekRecorderVoiceMeter(), 0.0);
        DXRecordView view;
        QCOMPARE(view.size(), QSize(150, 170));
        auto *label = view.findChild<QLabel *>(QStringLiteral("_textLabel"));
        QVERIFY(label);
        QCOMPARE(view.imageName(), QStringLiteral("VoiceSearchFeedback001"));

        QCOMPARE(codeOf(start(QStringLiteral("m"))), 0);
        m_media->peakLevel = 0.5;
        view.recordButtonTouchDown();
        QVERIFY(view.isAnimating());
        const QString upCancel = label->text();
        QCOMPARE(upCancel, localizedString("message.toolBar.record.upCancel"));
        // One 50 ms tick: meter 0.5 gives image 011.
        m_time->advance(50);
        QCOMPARE(m_manager->emPeekRecorderVoiceMeter(), 0.5);
        QCOMPARE(view.imageName(), QStringLiteral("VoiceSearchFeedback011"));
        m_media->peakLevel = 0.93;
        m_time->advance(50);
        QCOMPARE(view.imageName(), QStringLiteral("VoiceSearchFeedback020"));

        view.recordButtonDragOutside();
        QCOMPARE(label->text(), localizedString("message.toolBar.record.loosenCancel"));
        QVERIFY(label->styleSheet().contains(QStringLiteral("background: rgb(255,0,0)")));
        view.recordButtonDragInside();
        QCOMPARE(label->text(), upCancel);
        QVERIFY(label->styleSheet().contains(QStringLiteral("background: transparent")));

        view.recordButtonTouchUpInside();
        // Releasing the button stops the timer, so the image stays at 020 however quiet the input
        // becomes.
        QVERIFY(!view.isAnimating());
        m_media->peakLevel = 0.01;
        m_time->advance(500);
        QCOMPARE(view.imageName(), QStringLiteral("VoiceSearchFeedback020"));
        m_manager->cancelCurrentRecording();
        // After a cancel the meter reads 0 again, and the next press shows image 001.
        QCOMPARE(m_manager->emPeekRecorderVoiceMeter(), 0.0);
        view.recordButtonTouchDown();
        m_time->advance(50);
        QCOMPARE(view.imageName(), QStringLiteral("VoiceSearchFeedback001"));
        view.recordButtonTouchUpOutside();
        QVERIFY(!view.isAnimating());
    }

    // Without its plugin the application's manager fails each recording and
    // play, and says why once.
    void missingPlugin()
    {
        // Points the plugin variable at a file that does not exist.
        qputenv(kVoiceMediaPluginVariable, m_dir->filePath(QStringLiteral("no-such-plugin.so")).toUtf8());
        // Static, because the message handler is a lambda without captures.
        static int warnings = 0;
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text.startsWith(QStringLiteral("Voice messages cannot be recorded or played")))
                ++warnings;
            else
                previous(type, context, text);
        });
        // Asked twice, but the warning must be given only once.
        QVERIFY(!voiceMediaPlugin());
        QVERIFY(!voiceMediaPlugin());
        EMCDDeviceManager manager(&voiceMediaPlugin, folder());
        QVERIFY(!manager.emCheckMicrophoneAvailability());
        VoiceResult error;
        manager.asyncStartRecordingWithFileName_completion(QStringLiteral("x"), [&](const VoiceResult &r) { error = r; });
        // Recording fails the same way as when no recorder can be made.
        QCOMPARE(codeOf(error), 1038);
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(writeFile(inFolder(QStringLiteral("y.amr")), amrInMode(tone(800), MR122)));
        manager.asyncPlayingWithPath_completion(inFolder(QStringLiteral("y.amr")), [&](const VoiceResult &r) { error = r; });
        m_time->runPending();
        // Without a converter the AMR cannot become WAV, so the play fails with −101.
        QCOMPARE(codeOf(error), -101);
        QVERIFY(!manager.convertAMR_toWAV(inFolder(QStringLiteral("y.amr")), inFolder(QStringLiteral("y.wav"))));
        qInstallMessageHandler(previous);
        QCOMPARE(warnings, 1);
    }
};

// The record view is a widget with labels, so these tests need a full application.
QTEST_MAIN(TestChatVoiceDevices)
#include "tst_chat_voice_devices.moc"
