// Makes the application's sounds into a folder at build time, so that the
// repository holds no binary audio: "in.wav", the chat's new-message chime.
// Each is stored as the chat's voice files are (8 kHz, 16-bit, mono, under a
// 48-byte RIFF/WAVE header with a 20-byte format block), which is what the
// voice media plugin's player reads.
// Usage: make_sounds <folder>
#include "platform/core/wav_bytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kSampleRate = 8000;

// A struck note: a sine with its first overtone, a short rise and an
// exponential fall, added into `samples` from `startMs`.
void note(std::vector<int16_t> &samples, double startMs, double lengthMs, double hertz, double level)
{
    const auto first = std::size_t(startMs * kSampleRate / 1000);
    const auto count = std::size_t(lengthMs * kSampleRate / 1000);
    if (samples.size() < first + count)
        samples.resize(first + count, 0);
    const double rise = 0.004 * kSampleRate;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        const double envelope = std::min(1.0, double(i) / rise) * std::exp(-t * 14.0);
        const double wave = std::sin(2 * std::numbers::pi * hertz * t) + 0.25 * std::sin(4 * std::numbers::pi * hertz * t);
        const double mixed = samples[first + i] + level * 32767.0 / 1.25 * envelope * wave;
        samples[first + i] = int16_t(std::lround(std::clamp(mixed, -32768.0, 32767.0)));
    }
}

bool write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile out(folder + u'/' + name);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush()) {
        std::fprintf(stderr, "make_sounds: cannot write %s\n", qPrintable(name));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_sounds: cannot make %s\n", argv[1]);
        return 1;
    }
    // Two rising notes (E6, then A6 over it), a quarter of a second.
    std::vector<int16_t> chime;
    note(chime, 0, 250, 1318.5, 0.35);
    note(chime, 80, 170, 1760.0, 0.35);
    return write(folder, QStringLiteral("in.wav"), platform::wav::monoPcm16(chime, kSampleRate)) ? 0 : 1;
}
