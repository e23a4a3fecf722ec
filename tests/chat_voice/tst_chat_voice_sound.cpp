// One real recording and play, and the new-message sound, through the voice
// media plugin, on PulseAudio null devices: the test starts its own sound
// server in a runtime folder of its own (ctest runs programs side by side)
// and stops it at the end.

#include "chat/voice/device_manager.h"
#include "chat/voice/voice_converter.h"
#include "chat/voice/voice_media.h"
#include "chat/voice/voice_media_plugin.h"
#include "tests/chat_voice/voice_samples.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace chat;

namespace {

// A PulseAudio daemon with a null sink and a null source as the defaults,
// private to this program.
class NullSoundServer
{
public:
    explicit NullSoundServer(const QString &folder) : m_folder(folder)
    {
        qputenv("HOME", folder.toUtf8());
        qputenv("XDG_RUNTIME_DIR", folder.toUtf8());
        qputenv("PULSE_RUNTIME_PATH", (folder + QStringLiteral("/pulse")).toUtf8());
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + folder + QStringLiteral("/pulse/native")).toUtf8());
        m_started = run(QStringLiteral("pulseaudio"),
                        {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--use-pid-file=yes"), QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"),
                         QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=null_out")})
                    && run(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                                                     QStringLiteral("source_name=null_in")})
                    && run(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QStringLiteral("null_in")})
                    && run(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), QStringLiteral("null_out")});
    }
    ~NullSoundServer() { run(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")}); }

    bool started() const { return m_started; }

private:
    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString m_folder;
    bool m_started = false;
};

// A voice is a conversation's: its files are the user's alone (0600).
bool isUsersAlone(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() && (file.permissions() & 0x0077) == QFileDevice::Permissions();
}

} // namespace

class TestChatVoiceSound : public QObject
{
    Q_OBJECT

public:
    explicit TestChatVoiceSound(bool serverStarted) : m_serverStarted(serverStarted) {}

private:
    bool m_serverStarted;
    QTemporaryDir m_dir;

private slots:
    void recordAndPlay()
    {
        QVERIFY2(m_serverStarted, "the PulseAudio null devices did not start (is pulseaudio installed?)");
        QVERIFY2(voiceMediaPlugin(), "the voice media plugin did not load");
        EMCDDeviceManager manager(&voiceMediaPlugin, m_dir.filePath(QStringLiteral("chatbuffer")));

        // A too-short recording leaves a whole WAV file behind.
        VoiceResult started = VoiceError{};
        manager.asyncStartRecordingWithFileName_completion(QStringLiteral("short"), [&](const VoiceResult &r) { started = r; });
        QCOMPARE(started, VoiceResult());
        QTest::qWait(300);
        VoiceResult shortError;
        manager.asyncStopRecordingWithCompletion([&](const QString &, int, const VoiceResult &r) { shortError = r; });
        QCOMPARE(shortError ? shortError->code : 0, -100);
        const QByteArray shortWav = voice_test::readFile(m_dir.filePath(QStringLiteral("chatbuffer/short.wav")));
        QVERIFY(shortWav.size() >= 48);
        QCOMPARE(qFromLittleEndian<quint32>(shortWav.constData() + 44), quint32(shortWav.size() - 48));
        QVERIFY(isUsersAlone(m_dir.filePath(QStringLiteral("chatbuffer/short.wav"))));

        manager.asyncStartRecordingWithFileName_completion(QStringLiteral("14650000001"), [&](const VoiceResult &r) { started = r; });
        QCOMPARE(started, VoiceResult());
        QTest::qWait(1400);
        const double meter = manager.emPeekRecorderVoiceMeter();
        QVERIFY(meter >= 0 && meter <= 1);
        bool stopped = false;
        QString path;
        int duration = -1;
        VoiceResult error;
        manager.asyncStopRecordingWithCompletion([&](const QString &p, int d, const VoiceResult &e) {
            stopped = true;
            path = p;
            duration = d;
            error = e;
        });
        QTRY_VERIFY_WITH_TIMEOUT(stopped, 10000);
        QCOMPARE(error, VoiceResult());
        QCOMPARE(duration, 1);
        QCOMPARE(path, m_dir.filePath(QStringLiteral("chatbuffer/14650000001.amr")));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("chatbuffer/14650000001.wav"))));
        const QByteArray amr = voice_test::readFile(path);
        const int frames = int((amr.size() - 6) / 32);
        QVERIFY2(frames >= 40 && frames <= 90, qPrintable(QStringLiteral("%1 frames for 1.4 s").arg(frames)));
        QCOMPARE(manager.currentCategory(), QStringLiteral("Ambient"));
        QVERIFY(isUsersAlone(path));

        bool played = false;
        manager.asyncPlayingWithPath_completion(path, [&](const VoiceResult &e) {
            played = true;
            error = e;
        });
        QTRY_VERIFY_WITH_TIMEOUT(manager.isPlaying(), 5000);
        QCOMPARE(manager.currentCategory(), QStringLiteral("Playback"));
        QTRY_VERIFY_WITH_TIMEOUT(played, 15000);
        QCOMPARE(error, VoiceResult());
        QVERIFY(!manager.isPlaying());
        QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("chatbuffer/14650000001.wav"))).size(), 48 + frames * 320);
        QVERIFY(isUsersAlone(m_dir.filePath(QStringLiteral("chatbuffer/14650000001.wav"))));
    }

    // The plugin reads the built-in new-message sound and plays it to its
    // end, when its player is freed; the audio session is not touched.
    void newMessageSound()
    {
        QVERIFY2(m_serverStarted, "the PulseAudio null devices did not start (is pulseaudio installed?)");
        EMCDDeviceManager manager(&voiceMediaPlugin, m_dir.filePath(QStringLiteral("chatbuffer")));
        const quint32 sound = manager.playNewMessageSound();
        QVERIFY(sound != 0);
        QVERIFY(manager.isPlayingSound(sound));
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isPlayingSound(sound), 10000);
        QCOMPARE(manager.currentCategory(), QString());
        QVERIFY(!manager.isSessionActive());
        const quint32 next = manager.playNewMessageSound();
        QVERIFY(next != 0 && next != sound);
    }
};

int main(int argc, char **argv)
{
    // Static, so that the sound server is stopped (and its folder removed)
    // only after the audio backend's own globals have gone at exit: a server
    // stopped under a client that is still connected makes the client abort.
    static QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/vlk-sound-XXXXXX"));
    static const NullSoundServer server(runtime.path());
    // The usual mask, under which files are made readable by others unless
    // their writer says otherwise.
    umask(022);
    QApplication app(argc, argv);
    TestChatVoiceSound test(server.started());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chat_voice_sound.moc"
