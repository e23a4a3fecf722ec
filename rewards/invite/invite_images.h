#pragma once
// The invitation screens' pictures by name: the application's image when it
// has one, else a round icon painted here with a glyph for the name.

#include <QPixmap>
#include <QString>

namespace rewards::invite {

[[nodiscard]] QPixmap inviteImage(const QString &name);

} // namespace rewards::invite
