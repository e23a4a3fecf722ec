// Fuzz entry for the chat's AMR reader: any bytes as an AMR voice file,
// decoded to samples and converted to the chat's WAV as a received voice is
// before it plays; what decodes is encoded again.

#include "chat/voice/voice_converter.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto samples = chat::voice::decodeAmr(bytes);
    const auto wav = chat::voice::amrToWavBytes(bytes);
    if (bool(samples) != bool(wav))
        __builtin_trap();
    if (!samples)
        return 0;
    if (samples->empty() || samples->size() % chat::voice::kSamplesPerFrame != 0)
        __builtin_trap();
    if (wav->size() != qsizetype(chat::voice::kWavHeaderSize + 2 * samples->size())
        || qFromLittleEndian<quint32>(wav->constData() + 44) != quint32(2 * samples->size()))
        __builtin_trap();
    // Encoding costs three times decoding: a short voice is enough to show
    // that what was decoded encodes again.
    if (samples->size() <= 50 * chat::voice::kSamplesPerFrame && !chat::voice::wavToAmrBytes(*wav))
        __builtin_trap();
    return 0;
}
