// Fuzz entry for the chat's WAV reader: any bytes as a WAV voice file, read
// in each layout a caller may state; what reads as 16-bit mono is encoded.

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
    if (const auto samples = chat::voice::wavSamples(bytes, 1, 16)) {
        int frames = -1;
        const QByteArray amr = chat::voice::encodeAmr(*samples, &frames);
        if (frames != int(samples->size() / chat::voice::kSamplesPerFrame))
            __builtin_trap();
        if (amr.size() != 6 + frames * 32)
            __builtin_trap();
    }
    return 0;
}
