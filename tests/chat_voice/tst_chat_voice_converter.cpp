// The AMR/WAV converter: sizes of converted files, the WAV chunk walk, AMR
// frames of every kind (other modes, comfort noise, no data, mixed headers),
// malformed files, another decoder and reader (ffmpeg), and what a failure
// leaves on disk.

#include "chat/voice/voice_converter.h"
#include "tests/chat_voice/voice_samples.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace chat;
using namespace voice_test;

namespace {

// Reads the four bytes at offset as a little-endian unsigned value. Callers compare the file's
// size first, so offsets up to 44 fall inside a 48-byte header.
quint32 le32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Splits raw little-endian 16-bit PCM into samples. An odd trailing byte is dropped by the integer
// division, so 5 bytes give 2 samples.
std::vector<int16_t> samplesOf(const QByteArray &pcm)
{
    std::vector<int16_t> out(std::size_t(pcm.size() / 2));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
    return out;
}

// Root mean square of the samples. An empty vector gives 0 rather than dividing 0 by 0.
double rms(const std::vector<int16_t> &s)
{
    double sum = 0;
    for (const int16_t v : s)
        sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// Runs ffmpeg with only errors logged and returns what it wrote to standard output. A run that
// passes 30 s or exits non-zero logs its standard error and returns an empty array, which later
// shows up as a length mismatch.
QByteArray runFfmpeg(const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-v"), QStringLiteral("error")} + arguments);
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) {
        qWarning() << "ffmpeg:" << ffmpeg.readAllStandardError();
        return {};
    }
    return ffmpeg.readAllStandardOutput();
}

} // namespace

// Every slot writes into the one temporary folder kept for the whole object. Because rows reuse
// the same file names, each test removes its targets first so a stale file cannot pass an
// existence check.
class TestChatVoiceConverter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Names a file inside the shared temporary folder.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // A frame is 160 samples, 20 ms at 8 kHz. So 8000 samples make 50 frames, 8100 also make 50
    // with 100 samples left over, and 159 make none.
    void wavToAmrSizes_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("frames");
        QTest::newRow("1.0 s") << 8000 << 50;
        QTest::newRow("8100 samples: the tail is dropped") << 8100 << 50;
        QTest::newRow("one frame") << 160 << 1;
        QTest::newRow("less than a frame") << 159 << 0;
        QTest::newRow("no samples") << 0 << 0;
    }
    void wavToAmrSizes()
    {
        QFETCH(int, samples);
        QFETCH(int, frames);
        const QString wav = path(QStringLiteral("in.wav"));
        const QString amr = path(QStringLiteral("out.amr"));
        const QString back = path(QStringLiteral("back.wav"));
        QFile::remove(amr);
        QFile::remove(back);
        QVERIFY(writeFile(wav, voice::makeWav(tone(std::size_t(samples)))));

        // The converter returns 0 when it wrote at least one frame and 1 when there was none to
        // write; the no-frame case must also leave no file behind.
        QCOMPARE(EMVoiceConverter::wavToAmr_amrSavePath(wav, amr), frames > 0 ? 0 : 1);
        if (frames == 0) {
            QVERIFY(!QFile::exists(amr));
            return;
        }
        const QByteArray amrBytes = readFile(amr);
        // 6 bytes of "#!AMR\n" magic, then 32 bytes per frame: 50 frames give 1606 bytes.
        QCOMPARE(amrBytes.size(), 6 + frames * 32);
        QVERIFY(amrBytes.startsWith("#!AMR\n"));
        // 0x3C is 7 << 3 | 4, the same header form the amrFiles rows build with type << 3 | 4, so
        // every frame written is of type 7.
        for (int f = 0; f < frames; ++f)
            QCOMPARE(quint8(amrBytes[6 + f * 32]), quint8(0x3C));

        // Decoding gives 160 samples of 2 bytes, 320 bytes, per frame after a 48-byte header: 50
        // frames give 16048 bytes.
        QCOMPARE(EMVoiceConverter::amrToWav_wavSavePath(amr, back), 0);
        const QByteArray wavBytes = readFile(back);
        QCOMPARE(wavBytes.size(), 48 + frames * 320);
        QVERIFY(wavBytes.startsWith("RIFF"));
        // The RIFF size is the file size less its first 8 bytes: 48 + n * 320 − 8 = n * 320 + 40.
        QCOMPARE(le32At(wavBytes, 4), quint32(frames * 320 + 40));
        QCOMPARE(wavBytes.mid(8, 8), QByteArray("WAVEfmt "));
        // A 20-byte fmt chunk instead of the usual 16 puts "data" at 12 + 8 + 20 = 40, its size at
        // 44, and the samples at 48.
        QCOMPARE(le32At(wavBytes, 16), 20u);
        // 8000 Hz at offset 24, and a byte rate of 8000 × 2 bytes of mono 16-bit sound at 28.
        QCOMPARE(le32At(wavBytes, 24), 8000u);
        QCOMPARE(le32At(wavBytes, 28), 16000u);
        QCOMPARE(wavBytes.mid(40, 4), QByteArray("data"));
        QCOMPARE(le32At(wavBytes, 44), quint32(frames * 320));
    }

    // The chunk walk: by declared size, odd sizes padded, any chunks before
    // "data"; the caller states the layout.
    void wavChunks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("frames"); // 0: the conversion fails
        // 8000 samples, so every row that reaches the data expects 50 frames.
        const QByteArray pcm = pcmBytes(tone(8000));
        const QByteArray data = chunk("data", pcm);
        QTest::newRow("fmt 16, LIST and fact before data")
            << riff(chunk("fmt ", fmtBody(16)) + chunk("LIST", QByteArray(26, 'x')) + chunk("fact", le32(8000)) + data)
            << 50;
        QTest::newRow("fmt 18") << riff(chunk("fmt ", fmtBody(18)) + data) << 50;
        QTest::newRow("fmt 40") << riff(chunk("fmt ", fmtBody(40)) + data) << 50;
        QTest::newRow("our own 20-byte header") << voice::makeWav(tone(8000)) << 50;
        // "junk" declares 3 bytes; the reader must skip the pad byte after it to land on "data".
        QTest::newRow("odd chunk and its pad byte")
            << riff(chunk("fmt ", fmtBody(16)) + chunk("junk", "abc") + QByteArray(1, '\0') + data) << 50;
        // A data size declared past the end is read only up to the end of the file, which still
        // holds all 50 frames.
        QTest::newRow("data declared past the end (cut short)")
            << riff(chunk("fmt ", fmtBody(16)) + chunk("data", pcm, 0xFFFFFFF0u)) << 50;
        // 3300 bytes are 1650 samples: 10 whole frames, with the last 50 samples dropped.
        QTest::newRow("data cut inside a frame")
            << riff(chunk("fmt ", fmtBody(16)) + chunk("data", pcm.left(3300), 16000)) << 10;
        // Skipping a chunk declared near 4 GiB runs past the end of the file, so no "data" chunk
        // is found and the conversion fails.
        QTest::newRow("huge chunk before data")
            << riff(chunk("fmt ", fmtBody(16)) + chunk("huge", "abcd", 0xFFFFFFFEu) + data) << 0;
        QTest::newRow("no data chunk") << riff(chunk("fmt ", fmtBody(16)) + chunk("LIST", pcm)) << 0;
        QTest::newRow("chunk header cut short") << riff(chunk("fmt ", fmtBody(16)) + QByteArray("dat")) << 0;
        // Only the "RIFF" magic is replaced; the rest of the file is valid.
        QTest::newRow("not RIFF") << QByteArray("RIFX") + riff(data).mid(4) << 0;
        // The form type at byte 8 is replaced, so the file is RIFF but not WAVE.
        QTest::newRow("not WAVE") << riff(data).replace(8, 4, "AVI ") << 0;
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("an AMR file") << amrInMode(tone(800), MR122) << 0;
    }
    void wavChunks()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, frames);
        // Writing the row's bytes over the same name each time; the AMR target is removed so its
        // existence reflects this row alone.
        const QString wav = path(QStringLiteral("chunks.wav"));
        const QString amr = path(QStringLiteral("chunks.amr"));
        QFile::remove(amr);
        QVERIFY(writeFile(wav, file));
        QCOMPARE(EMVoiceConverter::wavToAmr_amrSavePath(wav, amr), frames > 0 ? 0 : 1);
        QCOMPARE(QFile::exists(amr), frames > 0);
        if (frames > 0)
            QCOMPARE(readFile(amr).size(), 6 + frames * 32);
    }

    // The layouts a caller may state, as 16-bit mono.
    void wavLayouts()
    {
        // 8-bit silence is 128: it stays silence.
        const QByteArray silence8 = riff(chunk("fmt ", fmtBody(16)) + chunk("data", QByteArray(4, char(0x80))));
        // 8-bit samples are unsigned around 128: 0x80 gives 0, 0x00 gives (0 − 128) × 256 =
        // −32768, and 0xff gives (255 − 128) × 256 = 32512.
        QCOMPARE(*voice::wavSamples(silence8, 1, 8), (std::vector<int16_t>{0, 0, 0, 0}));
        const QByteArray extremes8 = riff(chunk("data", QByteArray("\x00\xff", 2)));
        QCOMPARE(*voice::wavSamples(extremes8, 1, 8), (std::vector<int16_t>{-32768, 32512}));
        // Two loud channels average without wrapping round.
        const QByteArray stereo = riff(chunk("data", pcmBytes({30000, 30000, -30000, -20000})));
        // Pairs are averaged: (30000 + 30000) / 2 = 30000 and (−30000 − 20000) / 2 = −25000. The
        // 60000 in between does not fit in 16 bits.
        QCOMPARE(*voice::wavSamples(stereo, 2, 16), (std::vector<int16_t>{30000, -25000}));
        QCOMPARE(*voice::wavSamples(stereo, 1, 16), (std::vector<int16_t>{30000, 30000, -30000, -20000}));
        // Three channels do not divide four samples into whole frames, and 24 bits is not one of
        // the stated sizes; both give no samples.
        QVERIFY(!voice::wavSamples(stereo, 3, 16));
        QVERIFY(!voice::wavSamples(stereo, 1, 24));
    }

    // Reading AMR: each frame by its own header; what cannot be sized ends
    // the read; no frame, no WAV.
    void amrFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("frames"); // 0: the conversion fails
        // 1600 samples make 10 frames. Each MR122 frame is 32 bytes, so body122.left(32) is
        // exactly one frame without the magic.
        const QByteArray mr122 = amrInMode(tone(1600), MR122); // 10 frames
        const QByteArray body122 = mr122.mid(6);
        QTest::newRow("MR122") << mr122 << 10;
        QTest::newRow("MR475, 13-byte frames") << amrInMode(tone(8000), MR475) << 50;
        for (const Mode mode : {MR515, MR59, MR67, MR74, MR795, MR102})
            QTest::addRow("mode %d", int(mode)) << amrInMode(tone(800), mode) << 5;
        // One MR122 frame, two MR475 frames from 320 samples, another MR122 frame and one MR67
        // frame from 160 samples: 5 in all.
        QTest::newRow("modes mixed frame by frame")
            << QByteArray("#!AMR\n") + body122.left(32) + amrInMode(tone(320), MR475).mid(6) + body122.mid(32, 32)
                   + amrInMode(tone(160), MR67).mid(6)
            << 5;
        // A type-8 header with 5 more bytes, then a lone type-15 header, between two MR122 frames;
        // the reader must size each by its type, giving 4 frames.
        QTest::newRow("comfort noise and no-data frames")
            << QByteArray("#!AMR\n") + body122.left(32) + QByteArray(1, char(8 << 3 | 4)) + QByteArray(5, '\x11')
                   + QByteArray(1, char(15 << 3 | 4)) + body122.mid(32, 32)
            << 4;
        // The 31 bytes after the header each look like a header. A reader that steps by frame
        // size, not by scanning bytes, counts just 2 frames.
        QTest::newRow("a frame whose bytes repeat its header")
            << QByteArray("#!AMR\n") + QByteArray(1, '\x3C') + QByteArray(31, '\x3C') + body122.left(32) << 2;
        QTest::newRow("no magic") << body122 << 0;
        QTest::newRow("magic misspelt") << QByteArray("#!AMR-WB\n") + body122 << 0;
        QTest::newRow("magic only") << QByteArray("#!AMR\n") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        // 20 of a frame's 32 bytes: no whole frame, so the conversion fails.
        QTest::newRow("first frame cut short") << mr122.left(6 + 20) << 0;
        // Three whole frames and 5 bytes of a fourth: the partial frame is dropped.
        QTest::newRow("last frame cut short") << mr122.left(6 + 3 * 32 + 5) << 3;
        for (int type = 9; type <= 14; ++type) {
            // Types 9 to 14 have no size. As the first frame they leave nothing to convert; after
            // two frames they end the read there, and the later frames are ignored.
            QTest::addRow("type %d first", type) << QByteArray("#!AMR\n") + QByteArray(1, char(type << 3 | 4)) + body122 << 0;
            QTest::addRow("type %d after two frames", type)
                << QByteArray("#!AMR\n") + body122.left(64) + QByteArray(1, char(type << 3 | 4)) + body122 << 2;
        }
    }
    void amrFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, frames);
        const QString amr = path(QStringLiteral("in.amr"));
        const QString wav = path(QStringLiteral("out.wav"));
        // The old output is removed so its existence check reflects this row.
        QFile::remove(wav);
        QVERIFY(writeFile(amr, file));
        QCOMPARE(EMVoiceConverter::amrToWav_wavSavePath(amr, wav), frames > 0 ? 0 : 1);
        QCOMPARE(QFile::exists(wav), frames > 0);
        if (frames > 0) {
            const QByteArray out = readFile(wav);
            QCOMPARE(out.size(), 48 + frames * 320);
            QCOMPARE(le32At(out, 44), quint32(frames * 320));
        }
    }

    // Silence through a DTX encoder gives comfort-noise and no-data frames;
    // each still decodes to 20 ms.
    void dtxFrames()
    {
        std::vector<int16_t> samples = tone(1600);
        // The tone is padded with 14400 zeros to 16000 samples, 100 frames, so the encoder sees a
        // long silence.
        samples.resize(16000, 0);
        const QByteArray amr = amrInMode(samples, MR122, 1);
        QSet<int> types;
        int frames = 0;
        // Walks the frames as the reader does, each by the size its header's type gives.
        for (qsizetype pos = 6; pos < amr.size(); ++frames) {
            const int type = (quint8(amr[pos]) >> 3) & 15;
            types.insert(type);
            // A size of 0 would never move pos; failing here also ends the loop.
            QVERIFY(voice::amrFrameSize(type) > 0);
            pos += voice::amrFrameSize(type);
        }
        QCOMPARE(frames, 100);
        QVERIFY2(types.contains(8) && types.contains(15), "the encoder made no comfort-noise or no-data frame");
        const auto decoded = voice::decodeAmr(amr);
        QVERIFY(decoded);
        // Every frame, comfort noise and no-data frames included, decodes to 160 samples: 100 ×
        // 160.
        QCOMPARE(decoded->size(), std::size_t(100 * 160));
    }

    // Another decoder reads our AMR as ours does, and another reader takes
    // our WAV sample for sample.
    void ffmpegAgrees()
    {
        // A missing ffmpeg fails this test rather than skipping it.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(), "ffmpeg is not installed");
        const std::vector<int16_t> original = tone(8000, 440, 9000);
        const QString wav = path(QStringLiteral("tone.wav"));
        const QString amr = path(QStringLiteral("tone.amr"));
        const QString back = path(QStringLiteral("tone-back.wav"));
        QVERIFY(writeFile(wav, voice::makeWav(original)));
        QCOMPARE(EMVoiceConverter::wavToAmr_amrSavePath(wav, amr), 0);
        QCOMPARE(EMVoiceConverter::amrToWav_wavSavePath(amr, back), 0);
        const std::vector<int16_t> ours = *voice::wavSamples(readFile(back));

        // ffmpeg's AMR-NB decoder writes raw mono 16-bit samples at 8 kHz to standard output.
        const std::vector<int16_t> theirs = samplesOf(runFfmpeg(
            {QStringLiteral("-c:a"), QStringLiteral("amrnb"), QStringLiteral("-i"), amr, QStringLiteral("-f"),
             QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("8000"),
             QStringLiteral("-")}));
        QCOMPARE(theirs.size(), ours.size());
        // Decoders need not be bit-exact: each is compared with the tone
        // (past the first frames, at the codec's delay) and with the other.
        const auto agreement = [](const std::vector<int16_t> &a, const std::vector<int16_t> &b) {
            double best = -1e9;
            for (int lag = 0; lag <= 40; ++lag) {
                double signal = 0;
                double noise = 0;
                for (std::size_t i = 800; i + 800 < a.size(); ++i) {
                    const double x = a[i];
                    const double y = b[i + std::size_t(lag)];
                    signal += x * x;
                    noise += (x - y) * (x - y);
                }
                best = std::max(best, 10 * std::log10(signal / std::max(noise, 1.0)));
            }
            return best;
        };
        const double oursToTone = agreement(original, ours);
        const double theirsToTone = agreement(original, theirs);
        // The lag only delays the second argument, so both orders are tried and the better one is
        // taken.
        const double between = std::max(agreement(ours, theirs), agreement(theirs, ours));
        qInfo("against the tone: ours %.1f dB, ffmpeg's %.1f dB; between them %.1f dB", oursToTone, theirsToTone, between);
        QVERIFY(oursToTone > 15);
        QVERIFY(theirsToTone > 8);
        QVERIFY(between > 8);
        // The tone survives the codec at about its level.
        QVERIFY(rms(ours) > 0.6 * rms(original) && rms(ours) < 1.4 * rms(original));

        const std::vector<int16_t> read = samplesOf(
            runFfmpeg({QStringLiteral("-i"), back, QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")}));
        // ffmpeg reading our WAV must give exactly the samples our own reader took from it.
        QVERIFY(read == ours);
    }

    // A failed conversion puts nothing in place: an earlier target stays as
    // it was and no temporary file is left.
    void failureLeavesNoTarget()
    {
        // A folder of its own, so the file count below covers only this test.
        QTemporaryDir dir;
        const QString amr = dir.filePath(QStringLiteral("bad.amr"));
        const QString wav = dir.filePath(QStringLiteral("bad.wav"));
        // Magic alone has no frame, so decoding fails.
        QVERIFY(writeFile(amr, "#!AMR\n"));
        // "earlier" is not a WAV file, so the reverse conversion fails as well.
        QVERIFY(writeFile(wav, "earlier"));
        QCOMPARE(EMVoiceConverter::amrToWav_wavSavePath(amr, wav), 1);
        QCOMPARE(readFile(wav), QByteArray("earlier"));
        QCOMPARE(EMVoiceConverter::wavToAmr_amrSavePath(wav, amr), 1);
        QCOMPARE(readFile(amr), QByteArray("#!AMR\n"));
        // Hidden files are counted too, so a leftover temporary file of any name would raise the
        // count above 2.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        // Missing sources and a target in a folder that does not exist.
        QCOMPARE(EMVoiceConverter::amrToWav_wavSavePath(dir.filePath(QStringLiteral("none.amr")), wav), 1);
        QVERIFY(writeFile(amr, amrInMode(tone(800), MR122)));
        // The converter must not make the missing folders.
        QCOMPARE(EMVoiceConverter::amrToWav_wavSavePath(amr, dir.filePath(QStringLiteral("no/such/x.wav"))), 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no"))));
    }

    // What a conversion writes is the user's alone (0600), a new target and
    // one that replaces a file readable by others alike.
    void targetsAreTheUsersAlone()
    {
        // With umask 022 a plainly created file would be readable by group and others, so 0600 can
        // only come from the converter. The scope guard restores the mask even when a check
        // returns early.
        const mode_t mask = umask(022);
        const auto restore = qScopeGuard([mask] { umask(mask); });
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("rec.wav"));
        const QString amr = dir.filePath(QStringLiteral("rec.amr"));
        const QString back = dir.filePath(QStringLiteral("back.wav"));
        QVERIFY(writeFile(wav, voice::makeWav(tone(1600))));
        QVERIFY(writeFile(back, "earlier"));
        // The target to be replaced starts as 0644.
        QFile::setPermissions(back, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QCOMPARE(EMVoiceConverter::wavToAmr_amrSavePath(wav, amr), 0);
        QCOMPARE(EMVoiceConverter::amrToWav_wavSavePath(amr, back), 0);
        for (const QString &target : {amr, back})
            QCOMPARE(QFileInfo(target).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // Folder and file names outside ASCII, with a space in them. 1600 samples come back as 10
    // frames: 48 + 3200 bytes.
    void chineseFolder()
    {
        const QString folder = path(QStringLiteral("聊天 缓存/语音"));
        QVERIFY(QDir().mkpath(folder));
        const QString wav = folder + QStringLiteral("/录音.wav");
        const QString amr = folder + QStringLiteral("/录音.amr");
        const QString back = folder + QStringLiteral("/回放.wav");
        QVERIFY(writeFile(wav, voice::makeWav(tone(1600))));
        QCOMPARE(EMVoiceConverter::wavToAmr_amrSavePath(wav, amr), 0);
        QCOMPARE(EMVoiceConverter::isAMRFile(amr), 1);
        QCOMPARE(EMVoiceConverter::amrToWav_wavSavePath(amr, back), 0);
        QCOMPARE(readFile(back).size(), 48 + 10 * 320);
    }

    void fileKinds_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("amr");
        QTest::addColumn<int>("mp3");
        // The magic alone counts as AMR even with no frame after it. Four bytes of it do not, and
        // neither does "ID" without the "3".
        QTest::newRow("AMR") << QByteArray("#!AMR\n\x3c") << 1 << 0;
        QTest::newRow("magic alone") << QByteArray("#!AMR\n") << 1 << 0;
        QTest::newRow("short") << QByteArray("#!AM") << 0 << 0;
        QTest::newRow("MP3") << QByteArray("ID3\x03\x00") << 0 << 1;
        QTest::newRow("ID") << QByteArray("ID") << 0 << 0;
        QTest::newRow("WAV") << voice::makeWav({}) << 0 << 0;
    }
    void fileKinds()
    {
        QFETCH(QByteArray, head);
        const QString file = path(QStringLiteral("kind"));
        QVERIFY(writeFile(file, head));
        QTEST(EMVoiceConverter::isAMRFile(file), "amr");
        QTEST(EMVoiceConverter::isMP3File(file), "mp3");
        // A missing file is neither kind.
        QCOMPARE(EMVoiceConverter::isAMRFile(path(QStringLiteral("missing"))), 0);
        QCOMPARE(EMVoiceConverter::isMP3File(path(QStringLiteral("missing"))), 0);
    }
};

QTEST_GUILESS_MAIN(TestChatVoiceConverter)
#include "tst_chat_voice_converter.moc"
