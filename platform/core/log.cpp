#include "platform/core/log.h"

// Debug messages are off until asked for (see log.h).
Q_LOGGING_CATEGORY(lcVlk, "vlk", QtInfoMsg)

namespace platform {

void debugLog(const char *function, int line, const QString &text)
{
    // qCDebug tests the category first, so a disabled log costs no formatting.
    qCDebug(lcVlk).noquote().nospace() << "DEBUG " << function << '(' << line << "): " << text;
}

void applyDebugSetting()
{
    if (qEnvironmentVariable("VLK_DEBUG") == QLatin1String("1"))
        QLoggingCategory::setFilterRules(QStringLiteral("vlk.debug=true\nvlk.*.debug=true"));
    else
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs.info=false\njs.warning=false"));
}

} // namespace platform
