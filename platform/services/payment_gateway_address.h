#pragma once
// Where the two payment clients find their payment gateway. A build that
// talks to the real platform uses the built-in address; when the API base
// is aimed at a local server (the run command and the tests), the gateway
// that server runs beside the API ("paygate/" under the same base) is used,
// unless a test installs another address.

#include <QString>

namespace platform {

inline constexpr char kPaymentGatewayPath[] = "paygate/";

// The gateway's base address, ending in "/".
[[nodiscard]] QString paymentGatewayUrl();
// Installs an address for this process (tests); an empty one restores the
// default.
void setPaymentGatewayUrl(const QString &url);

} // namespace platform
