#pragma once
// What the application asks of the device: its system version, dotted. The
// desktop reports the phone system version the application was last built
// against; tests set another.

#include <QString>

namespace platform {

inline constexpr char kDefaultSystemVersion[] = "10.3";

[[nodiscard]] QString systemVersion();
void setSystemVersion(const QString &version); // an empty text restores the default

} // namespace platform
