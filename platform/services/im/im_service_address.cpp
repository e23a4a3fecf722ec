/*
 * Picks the messaging service address: either the built-in one, or one built from an installed API
 * base override by appending the service path and mapping http(s) to ws(s).
 */
#include "platform/services/im/im_service_address.h"

#include "platform/net/base_url.h"

namespace platform {

namespace {
constexpr char kBuiltInService[] = "wss://im.vlicai.example/Vlk/im/";
}

QString imServiceUrl()
{
    const std::optional<QString> base = installedBaseUrlOverride();
    if (!base)
        return QString::fromLatin1(kBuiltInService);
    QString url = *base;
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    url += QString::fromLatin1(kImServicePath);
    if (url.startsWith(QLatin1String("https://")))
        return QStringLiteral("wss://") + url.mid(8);
    if (url.startsWith(QLatin1String("http://")))
        return QStringLiteral("ws://") + url.mid(7);
    return url;
}

QString imServiceHttpUrl()
{
    const QString url = imServiceUrl();
    if (url.startsWith(QLatin1String("wss://")))
        return QStringLiteral("https://") + url.mid(6);
    if (url.startsWith(QLatin1String("ws://")))
        return QStringLiteral("http://") + url.mid(5);
    return url;
}

} // namespace platform
