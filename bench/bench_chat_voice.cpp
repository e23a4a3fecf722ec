// A 60 s voice message (8 kHz 16-bit mono) converted WAV -> AMR and back,
// side by side with the bare opencore-amrnb calls on the same samples:
// - BM_RawCodec: encode every 160-sample frame in MR122 and decode every
//   frame again, in memory, with nothing around the codec;
// - BM_ConverterRoundTrip: EMVoiceConverter from the WAV file to an AMR file
//   and from that to a WAV file: reading, chunk walk, frame table, headers
//   and files included (at most 1.1x the bare calls).
#include "chat/voice/voice_converter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSeconds = 60;

// Speech-like: a few partials whose loudness comes and goes, and some noise.
const std::vector<int16_t> &voiceSamples()
{
    static const std::vector<int16_t> samples = [] {
        std::vector<int16_t> out(std::size_t(kSeconds * chat::voice::kSampleRate));
        std::srand(7);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / chat::voice::kSampleRate;
            const double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 3 * t);
            const double v = 4000 * std::sin(2 * M_PI * 220 * t) + 2000 * std::sin(2 * M_PI * 660 * t)
                             + 1000 * std::sin(2 * M_PI * 1250 * t) + (std::rand() % 600 - 300);
            out[i] = int16_t(envelope * v);
        }
        return out;
    }();
    return samples;
}

void BM_RawCodec(benchmark::State &state)
{
    const std::vector<int16_t> &samples = voiceSamples();
    const std::size_t frames = samples.size() / chat::voice::kSamplesPerFrame;
    for (auto _ : state) {
        QByteArray amr;
        amr.reserve(qsizetype(frames * 32));
        void *encoder = Encoder_Interface_init(0);
        for (std::size_t f = 0; f < frames; ++f) {
            short speech[chat::voice::kSamplesPerFrame];
            std::copy_n(samples.begin() + std::ptrdiff_t(f * chat::voice::kSamplesPerFrame), chat::voice::kSamplesPerFrame, speech);
            unsigned char out[64];
            const int n = Encoder_Interface_Encode(encoder, MR122, speech, out, 0);
            amr.append(reinterpret_cast<const char *>(out), n);
        }
        Encoder_Interface_exit(encoder);
        std::vector<int16_t> decoded(frames * chat::voice::kSamplesPerFrame);
        void *decoder = Decoder_Interface_init();
        for (std::size_t f = 0; f < frames; ++f)
            Decoder_Interface_Decode(decoder, reinterpret_cast<const unsigned char *>(amr.constData()) + f * 32,
                                     decoded.data() + f * chat::voice::kSamplesPerFrame, 0);
        Decoder_Interface_exit(decoder);
        benchmark::DoNotOptimize(decoded.data());
    }
}
BENCHMARK(BM_RawCodec)->Unit(benchmark::kMillisecond);

void BM_ConverterRoundTrip(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("voice.wav"));
    const QString amr = dir.filePath(QStringLiteral("voice.amr"));
    const QString back = dir.filePath(QStringLiteral("back.wav"));
    {
        QFile file(wav);
        if (!file.open(QIODevice::WriteOnly) || file.write(chat::voice::makeWav(voiceSamples())) < 0) {
            state.SkipWithError("cannot write the WAV file");
            return;
        }
    }
    for (auto _ : state) {
        if (chat::EMVoiceConverter::wavToAmr_amrSavePath(wav, amr) != 0
            || chat::EMVoiceConverter::amrToWav_wavSavePath(amr, back) != 0) {
            state.SkipWithError("conversion failed");
            return;
        }
    }
}
BENCHMARK(BM_ConverterRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
