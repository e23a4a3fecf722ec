#include "platform/core/log.h"

Q_LOGGING_CATEGORY(lcVlk, "vlk")

namespace platform {

void debugLog(const char *function, int line, const QString &text)
{
    // qCDebug tests the category first, so a disabled log costs no formatting.
    qCDebug(lcVlk).noquote().nospace() << "DEBUG " << function << '(' << line << "): " << text;
}

} // namespace platform
