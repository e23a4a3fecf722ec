#pragma once
// The application's own version and the address of its store page.

#include <QString>

namespace version {

// The store page opened by "升级" (the reply's "address" is not used).
inline constexpr char kAppStorePageUrl[] = "https://www.vlicai.example/app";

// The running application's short version ("1.0.0"): the application
// object's version when one is set, else the version built in.
[[nodiscard]] QString appShortVersion();
// The version built in.
[[nodiscard]] QString builtInVersion();

} // namespace version
