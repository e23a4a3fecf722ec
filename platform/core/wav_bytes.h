#pragma once
// The 16-bit mono WAV form this system writes: a 48-byte RIFF/WAVE header
// with a 20-byte format block (linear PCM), then the samples, little-endian.
// Header-only, so that a build-time tool and the chat's voice files write
// the one form without a library between them.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <vector>

namespace platform::wav {

inline constexpr int kHeaderSize = 48;

inline void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

inline void appendLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

[[nodiscard]] inline QByteArray monoPcm16(const std::vector<int16_t> &samples, int sampleRate)
{
    const auto dataSize = quint32(samples.size() * 2);
    QByteArray out;
    out.reserve(qsizetype(kHeaderSize + dataSize));
    out.append("RIFF", 4);
    appendLe32(out, dataSize + 40);
    out.append("WAVEfmt ", 8);
    appendLe32(out, 20);
    appendLe16(out, 1); // linear PCM
    appendLe16(out, 1); // channels
    appendLe32(out, quint32(sampleRate));
    appendLe32(out, quint32(sampleRate) * 2);
    appendLe16(out, 2);
    appendLe16(out, 16);
    appendLe32(out, 0);
    out.append("data", 4);
    appendLe32(out, dataSize);
    const qsizetype header = out.size();
    out.resize(header + qsizetype(dataSize));
    if (!samples.empty())
        qToLittleEndian<qint16>(samples.data(), qsizetype(samples.size()), out.data() + header);
    return out;
}

} // namespace platform::wav
