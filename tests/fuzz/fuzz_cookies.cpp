// The session-cookie archive decoder fed arbitrary bytes. Beyond crashes:
// what it decodes survives a round trip (archived again and decoded, the
// same cookies).
#include "platform/net/cookie_store.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameCookies(const QList<QNetworkCookie> &a, const QList<QNetworkCookie> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].name() != b[i].name() || a[i].value() != b[i].value() || a[i].domain() != b[i].domain()
            || a[i].path() != b[i].path() || a[i].isSecure() != b[i].isSecure()
            || a[i].isHttpOnly() != b[i].isHttpOnly() || a[i].isSessionCookie() != b[i].isSessionCookie()
            || a[i].expirationDate() != b[i].expirationDate() || a[i].sameSitePolicy() != b[i].sameSitePolicy())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QList<QNetworkCookie>> cookies = platform::CookieStore::unarchive(bytes);
    if (!cookies)
        return 0;
    const std::optional<QList<QNetworkCookie>> again = platform::CookieStore::unarchive(platform::CookieStore::archive(*cookies));
    if (!again || !sameCookies(*cookies, *again))
        std::abort();
    return 0;
}
