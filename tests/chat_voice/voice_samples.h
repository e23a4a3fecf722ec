#pragma once
// Test audio for the chat's voice tests: tones, WAV files with chosen chunk
// layouts, and AMR frames straight from opencore-amrnb.

#include "chat/voice/voice_converter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <opencore-amrnb/interf_enc.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace voice_test {

// `count` samples of a tone at `hz` (8 kHz).
inline std::vector<int16_t> tone(std::size_t count, double hz = 440, double amplitude = 8000)
{
    std::vector<int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = int16_t(amplitude * std::sin(2 * M_PI * hz * double(i) / 8000.0));
    return samples;
}

inline QByteArray le32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

inline QByteArray chunk(const char *id, const QByteArray &body, quint32 declared = 0xFFFFFFFFu)
{
    QByteArray out(id, 4);
    out += le32(declared == 0xFFFFFFFFu ? quint32(body.size()) : declared);
    out += body;
    return out;
}

inline QByteArray pcmBytes(const std::vector<int16_t> &samples)
{
    QByteArray out(qsizetype(samples.size() * 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], out.data() + 2 * i);
    return out;
}

// A format block of `size` bytes for 8 kHz 16-bit mono.
inline QByteArray fmtBody(int size)
{
    QByteArray body;
    const char base[] = {1, 0, 1, 0, 0x40, 0x1f, 0, 0, char(0x80), 0x3e, 0, 0, 2, 0, 16, 0};
    body.append(base, 16);
    body.append(QByteArray(size - 16, '\0'));
    return body;
}

// "RIFF" <size> "WAVE" and the given chunks.
inline QByteArray riff(const QByteArray &chunks)
{
    return QByteArray("RIFF") + le32(quint32(chunks.size() + 4)) + QByteArray("WAVE") + chunks;
}

// One AMR frame per 160 samples in `mode`, with the storage magic.
inline QByteArray amrInMode(const std::vector<int16_t> &samples, Mode mode, int dtx = 0)
{
    QByteArray out("#!AMR\n");
    void *encoder = Encoder_Interface_init(dtx);
    for (std::size_t f = 0; f + 160 <= samples.size(); f += 160) {
        short speech[160];
        std::copy_n(samples.begin() + std::ptrdiff_t(f), 160, speech);
        unsigned char frame[64];
        const int n = Encoder_Interface_Encode(encoder, mode, speech, frame, 0);
        out.append(reinterpret_cast<const char *>(frame), n);
    }
    Encoder_Interface_exit(encoder);
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace voice_test
