#pragma once
// Where the messaging client finds its service. A build that talks to the
// real platform uses the built-in address; when the API base is aimed at a
// local server (the run command and the tests), the service that server runs
// beside the API ("im/" under the same base) is used, over ws for an http
// base and wss for https.

#include <QString>

namespace platform {

inline constexpr char kImServicePath[] = "im/";
inline constexpr char kImSocketName[] = "socket";

// The service's base address with a ws or wss scheme, ending in "/".
[[nodiscard]] QString imServiceUrl();
// The same address with the http or https scheme: where attachments live.
[[nodiscard]] QString imServiceHttpUrl();

} // namespace platform
