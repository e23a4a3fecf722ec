#include "chat/voice/voice_converter.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace chat {

namespace voice {

namespace {

// Storage sizes by frame type, header byte included: the speech modes from
// their bit rates, 6 for comfort noise (SID), 1 for no data.
constexpr std::array<int, 16> kFrameSizes{13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};
// Larger than any frame: the decoder gets a zero-padded copy, so that
// whatever it reads of a short frame stays inside our buffer.
constexpr int kFrameBuffer = 64;

struct DecoderDeleter
{
    void operator()(void *state) const { Decoder_Interface_exit(state); }
};
struct EncoderDeleter
{
    void operator()(void *state) const { Encoder_Interface_exit(state); }
};

quint32 readLe32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Writes `bytes` to `path` through a temporary file renamed into place,
// readable by the user alone (a voice is a conversation's).
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QByteArray readPrefix(const QString &path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(size);
}

// Decodes frame after frame, each sized by its own header, handing each
// frame's 160 samples to `sink`; stops at the end, at a frame cut short or
// at one that cannot be sized. The number of frames, or -1 without the
// magic.
template <typename Sink>
int decodeFrames(QByteArrayView amr, Sink &&sink)
{
    if (!amr.startsWith(QByteArrayView(kAmrMagic, kAmrMagicSize)))
        return -1;
    std::unique_ptr<void, DecoderDeleter> decoder(Decoder_Interface_init());
    if (!decoder)
        return -1;
    const auto *data = reinterpret_cast<const unsigned char *>(amr.data());
    const qsizetype size = amr.size();
    qsizetype pos = kAmrMagicSize;
    int frames = 0;
    while (pos < size) {
        const int frameSize = amrFrameSize((data[pos] >> 3) & 15);
        if (frameSize == 0 || frameSize > size - pos)
            break;
        std::array<unsigned char, kFrameBuffer> frame{};
        std::memcpy(frame.data(), data + pos, std::size_t(frameSize));
        std::array<short, kSamplesPerFrame> out;
        Decoder_Interface_Decode(decoder.get(), frame.data(), out.data(), 0);
        sink(out.data());
        ++frames;
        pos += frameSize;
    }
    return frames;
}

// "#!AMR\n" and `count` MR122 frames; `fetch(f, speech)` fills frame f's
// 160 samples into the encoder's own copy (it writes into its input).
template <typename Fetch>
QByteArray encodeFrames(std::size_t count, Fetch &&fetch, int *frames)
{
    QByteArray out(kAmrMagic, kAmrMagicSize);
    if (frames)
        *frames = 0;
    if (count == 0)
        return out;
    std::unique_ptr<void, EncoderDeleter> encoder(Encoder_Interface_init(0));
    if (!encoder)
        return out;
    out.reserve(qsizetype(kAmrMagicSize + count * 32));
    for (std::size_t f = 0; f < count; ++f) {
        std::array<short, kSamplesPerFrame> speech;
        fetch(f, speech.data());
        std::array<unsigned char, kFrameBuffer> frame{};
        const int written = Encoder_Interface_Encode(encoder.get(), MR122, speech.data(), frame.data(), 0);
        if (written > 0)
            out.append(reinterpret_cast<const char *>(frame.data()), std::min(written, kFrameBuffer));
    }
    if (frames)
        *frames = int(count);
    return out;
}

// The contents of the "data" chunk of a RIFF/WAVE file, walking the chunks
// by declared size (unsigned, padded to even; offsets in 64 bits, so no
// declared size can wrap them). A data chunk cut short (a recording that
// never got its final header) gives what is there.
std::optional<QByteArrayView> wavDataChunk(QByteArrayView wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.sliced(8, 4) != QByteArrayView("WAVE"))
        return std::nullopt;
    const qint64 size = wav.size();
    qint64 pos = 12;
    while (pos <= size - 8) {
        const qint64 chunkSize = readLe32(wav.data() + pos + 4);
        const qint64 body = pos + 8;
        if (wav.sliced(pos, 4) == QByteArrayView("data"))
            return wav.sliced(body, std::min(chunkSize, size - body));
        pos = body + chunkSize + (chunkSize & 1);
    }
    return std::nullopt;
}

} // namespace

int amrFrameSize(int frameType)
{
    if (frameType < 0 || frameType >= int(kFrameSizes.size()))
        return 0;
    return kFrameSizes[std::size_t(frameType)];
}

std::optional<std::vector<int16_t>> decodeAmr(QByteArrayView amr)
{
    std::vector<int16_t> samples;
    // Room for a file of MR122 frames; other files grow it as they need.
    samples.reserve(std::size_t(std::max<qsizetype>(amr.size() - kAmrMagicSize, 0) / 32 + 1) * kSamplesPerFrame);
    const int frames = decodeFrames(amr, [&](const short *frame) { samples.insert(samples.end(), frame, frame + kSamplesPerFrame); });
    if (frames <= 0)
        return std::nullopt;
    return samples;
}

std::optional<std::vector<int16_t>> wavSamples(QByteArrayView wav, int channels, int bitsPerSample)
{
    if ((channels != 1 && channels != 2) || (bitsPerSample != 8 && bitsPerSample != 16))
        return std::nullopt;
    const std::optional<QByteArrayView> data = wavDataChunk(wav);
    if (!data)
        return std::nullopt;
    const int bytesPerFrame = channels * bitsPerSample / 8;
    const qsizetype count = data->size() / bytesPerFrame;
    std::vector<int16_t> samples(std::size_t(count), 0);
    const char *p = data->data();
    if (channels == 1 && bitsPerSample == 16) {
        if (count > 0)
            qFromLittleEndian<qint16>(p, count, samples.data());
        return samples;
    }
    for (qsizetype i = 0; i < count; ++i, p += bytesPerFrame) {
        int value;
        if (bitsPerSample == 8) {
            // Unsigned 8-bit samples centre on 128.
            value = (int(static_cast<unsigned char>(p[0])) - 128) * 256;
        } else if (channels == 1) {
            value = qFromLittleEndian<qint16>(p);
        } else {
            // Summed in int: two loud channels do not wrap round.
            value = (int(qFromLittleEndian<qint16>(p)) + int(qFromLittleEndian<qint16>(p + 2))) / 2;
        }
        samples[std::size_t(i)] = int16_t(value);
    }
    return samples;
}

QByteArray encodeAmr(const std::vector<int16_t> &samples, int *frames)
{
    return encodeFrames(samples.size() / kSamplesPerFrame, [&](std::size_t f, short *speech) {
        std::copy_n(samples.begin() + std::ptrdiff_t(f * kSamplesPerFrame), kSamplesPerFrame, speech);
    }, frames);
}

std::optional<QByteArray> wavToAmrBytes(QByteArrayView wav)
{
    // 16-bit mono straight from the file's bytes.
    const std::optional<QByteArrayView> data = wavDataChunk(wav);
    if (!data)
        return std::nullopt;
    int frames = 0;
    QByteArray amr = encodeFrames(std::size_t(data->size() / (2 * kSamplesPerFrame)),
                                  [&](std::size_t f, short *speech) {
                                      qFromLittleEndian<qint16>(data->data() + f * 2 * kSamplesPerFrame, kSamplesPerFrame,
                                                                speech);
                                  },
                                  &frames);
    if (frames == 0)
        return std::nullopt;
    return amr;
}

std::optional<QByteArray> amrToWavBytes(QByteArrayView amr)
{
    // The header for no frames, the samples appended as they are decoded,
    // then the header's sizes.
    QByteArray wav = makeWav({});
    wav.reserve(kWavHeaderSize + (std::max<qsizetype>(amr.size() - kAmrMagicSize, 0) / 32 + 1) * 2 * kSamplesPerFrame);
    const int frames = decodeFrames(amr, [&](const short *frame) {
        const qsizetype at = wav.size();
        wav.resize(at + 2 * kSamplesPerFrame);
        qToLittleEndian<qint16>(frame, kSamplesPerFrame, wav.data() + at);
    });
    if (frames <= 0)
        return std::nullopt;
    const auto dataSize = quint32(wav.size() - kWavHeaderSize);
    qToLittleEndian<quint32>(dataSize + 40, wav.data() + 4);
    qToLittleEndian<quint32>(dataSize, wav.data() + 44);
    return wav;
}

} // namespace voice

int EMVoiceConverter::wavToAmr_amrSavePath(const QString &wavPath, const QString &aSavePath)
{
    const std::optional<QByteArray> wav = voice::readWhole(wavPath);
    if (!wav)
        return 1;
    const std::optional<QByteArray> amr = voice::wavToAmrBytes(*wav);
    return amr && voice::writeWhole(aSavePath, *amr) ? 0 : 1;
}

int EMVoiceConverter::amrToWav_wavSavePath(const QString &amrPath, const QString &savePath)
{
    const std::optional<QByteArray> amr = voice::readWhole(amrPath);
    if (!amr)
        return 1;
    const std::optional<QByteArray> wav = voice::amrToWavBytes(*amr);
    return wav && voice::writeWhole(savePath, *wav) ? 0 : 1;
}

int EMVoiceConverter::isAMRFile(const QString &filePath)
{
    return voice::readPrefix(filePath, voice::kAmrMagicSize) == QByteArrayView(voice::kAmrMagic, voice::kAmrMagicSize) ? 1 : 0;
}

int EMVoiceConverter::isMP3File(const QString &filePath)
{
    return voice::readPrefix(filePath, 3) == QByteArrayView("ID3") ? 1 : 0;
}

} // namespace chat
