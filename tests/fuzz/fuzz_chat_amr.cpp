// Fuzz entry for the chat's AMR reader: any bytes as an AMR voice file. What
// decodes is encoded again, as a received voice would be after playing.

#include "chat/voice/voice_converter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto samples = chat::voice::decodeAmr(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!samples)
        return 0;
    if (samples->empty() || samples->size() % chat::voice::kSamplesPerFrame != 0)
        __builtin_trap();
    (void)chat::voice::makeWav(*samples);
    return 0;
}
