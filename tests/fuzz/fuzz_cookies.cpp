// The session-cookie archive decoder fed arbitrary bytes. Beyond crashes:
// what it decodes survives a round trip (archived again and decoded, the
// same cookies).
#include "platform/net/cookie_store.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QList<platform::NetCookie>> cookies = platform::CookieStore::unarchive(bytes);
    if (!cookies)
        return 0;
    const std::optional<QList<platform::NetCookie>> again = platform::CookieStore::unarchive(platform::CookieStore::archive(*cookies));
    if (!again || *again != *cookies)
        std::abort();
    return 0;
}
