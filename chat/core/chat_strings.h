#pragma once
// The chat's localised strings table: hint, menu and bubble texts by key.
// An unknown key gives "". "NSDateCategory.text8" to "NSDateCategory.text13"
// are date-format patterns (Qt's), for the chat's time rows.

#include <QString>

namespace chat {

[[nodiscard]] QString localizedString(const QString &key);
[[nodiscard]] inline QString localizedString(const char *key)
{
    return localizedString(QString::fromLatin1(key));
}

} // namespace chat
