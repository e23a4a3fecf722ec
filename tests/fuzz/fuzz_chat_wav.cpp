// Fuzz entry for the chat's WAV reader: any bytes as a WAV voice file, read
// in each layout a caller may state, and converted to AMR as a recording is
// before it is sent.

#include "chat/voice/voice_converter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const int channels : {1, 2}) {
        for (const int bits : {8, 16}) {
            const auto samples = chat::voice::wavSamples(bytes, channels, bits);
            if (samples && samples->size() > size)
                __builtin_trap();
        }
    }
    const auto samples = chat::voice::wavSamples(bytes, 1, 16);
    const auto amr = chat::voice::wavToAmrBytes(bytes);
    const std::size_t frames = samples ? samples->size() / chat::voice::kSamplesPerFrame : 0;
    if (bool(amr) != (frames > 0))
        __builtin_trap();
    if (amr && (amr->size() != qsizetype(6 + frames * 32) || *amr != chat::voice::encodeAmr(*samples)))
        __builtin_trap();
    return 0;
}
