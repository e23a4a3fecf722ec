#pragma once
// The invitation screens' pictures by name: the application's image when it
// has one, else a round icon painted here with a glyph for the name. Icons
// are asked for at the side they are shown at: each is made once at that
// size and the same pixmap is handed out again, so that showing it needs no
// scaled copy (which Qt would cache anew for every fresh pixmap).

#include <QPixmap>
#include <QString>

namespace rewards::invite {

[[nodiscard]] QPixmap inviteImage(const QString &name);
// The picture `side` points square (at the screen's pixel ratio).
[[nodiscard]] QPixmap inviteImage(const QString &name, int side);

} // namespace rewards::invite
