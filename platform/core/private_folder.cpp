/*
 * Walks up from the path to the first level that exists, then creates the missing levels top-down,
 * owner-only; a level that appeared meanwhile counts as made.
 */
#include "platform/core/private_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform {

bool makePrivateFolder(const QString &path)
{
    QStringList missing;
    for (QString folder = QFileInfo(path).absoluteFilePath(); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        // The root is its own parent, which ends the walk.
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString &level : std::as_const(missing)) {
        if (!QDir().mkdir(level, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) && !QDir(level).exists())
            return false;
    }
    return QFileInfo(path).isDir();
}

} // namespace platform
