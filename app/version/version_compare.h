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

// True when the server's version is above the application's own. A missing
// or empty server version (a reply without "version") is never newer.
[[nodiscard]] bool isNewerVersion(const QString &own, const QString &server);

} // namespace version
