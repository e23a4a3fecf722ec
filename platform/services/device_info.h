#pragma once
// What the application asks of the device: its system version, dotted, and
// the identifier it has per device and vendor. The desktop reports the phone
// system version the application was last built against; tests set another.
//
// The vendor identifier is a random UUID kept in "~/.config/vlicai/vendor_id"
// (mode 0600, folder 0700), made on first use: a reinstall that keeps the
// file keeps the identifier, and no other account can compute it. The chat
// visitor's password is made with it, once, and kept in the same file.

#include <QString>

namespace platform {

inline constexpr char kDefaultSystemVersion[] = "10.3";

[[nodiscard]] QString systemVersion();
void setSystemVersion(const QString &version); // an empty text restores the default

// The identifier in its upper-case textual UUID form ("E621E1F8-C36C-...");
// empty when the file can be neither read nor made. The file is read (or
// made) once; the identity then holds for the run, and setVendorIdFilePath()
// starts again.
[[nodiscard]] QString identifierForVendor();
// 32 random lower-case hexadecimal digits made together with the identifier;
// empty when the identifier is. Never log it.
[[nodiscard]] QString vendorVisitorPassword();
// The identifier file; tests and the walk aim it elsewhere (an empty text
// restores the default).
[[nodiscard]] QString vendorIdFilePath();
void setVendorIdFilePath(const QString &path);

} // namespace platform
