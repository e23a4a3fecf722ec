/*
 * Resolves the payment gateway's base address from three sources, first match wins: an address
 * installed for the process, then "paygate/" under an overridden API base, then the built-in
 * address.
 */
#include "platform/services/payment_gateway_address.h"

#include "platform/net/base_url.h"

namespace platform {

namespace {

// The gateway the platform's production build pays through.
constexpr char kBuiltInGateway[] = "https://pay.vlicai.example/paygate/";

QString &installed()
{
    static QString url;
    return url;
}

QString withSlash(QString url)
{
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

} // namespace

QString paymentGatewayUrl()
{
    if (!installed().isEmpty())
        return installed();
    // The base gets a trailing slash first, so a base without one and the path never run together.
    if (const std::optional<QString> base = installedBaseUrlOverride())
        return withSlash(*base) + QString::fromLatin1(kPaymentGatewayPath);
    return QString::fromLatin1(kBuiltInGateway);
}

void setPaymentGatewayUrl(const QString &url)
{
    // Stored already ending in "/"; an empty string clears it, so paymentGatewayUrl falls back to
    // the other two sources.
    installed() = url.isEmpty() ? QString() : withSlash(url);
}

} // namespace platform
