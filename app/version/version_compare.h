#pragma once
// Dotted version comparison shared by the launch check and the More tab's
// version row. Components are compared one by one as integers, each read by
// its leading digits ("3beta" is 3, "x" is 0); a missing component counts 0,
// so "1.2" equals "1.2.0" and "2.0.0" is above "1.10.0".

#include <QString>
#include <QStringView>

namespace version {

// Negative when `a` is below `b`, 0 when equal, positive when above.
[[nodiscard]] int compareVersions(QStringView a, QStringView b);

// The version number of a dotted version: the first two components joined
// when there are exactly two, else the first three ("1.2.3" 123, "1.2" 12,
// "1.10.0" 1100, "1.2.3.4" 123), read as an integer (leading digits, 0 for
// none or for no version). The number alone cannot order versions ("2.0" is
// 20, below "1.10.0"), so the checks compare with compareVersions.
[[nodiscard]] qint64 getversion(const QString &version);

// True when the server's version is above the application's own. A missing
// or empty server version (a reply without "version") is never newer.
[[nodiscard]] bool isNewerVersion(const QString &own, const QString &server);

} // namespace version
