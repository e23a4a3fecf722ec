#pragma once
// Folders that hold the user's data (settings, cached pictures): readable by
// the user alone.

#include <QString>

namespace platform {

// Creates each missing level of `path` with mode 0700. Levels that already
// exist are left as they are: a parent such as ~/.cache is not ours to
// change. False when the folder does not exist afterwards.
[[nodiscard]] bool makePrivateFolder(const QString &path);

} // namespace platform
