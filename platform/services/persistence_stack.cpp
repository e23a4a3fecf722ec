/*
 * Implements the minimal persistence stack. The coordinator opens one SQLite file through the
 * chat's store plugin and keeps it for as long as it lives, while a context's save has nothing to
 * write. Failures come back as text through an out-parameter, which must not be null when a call
 * can fail.
 */
#include "platform/services/persistence_stack.h"

#include "platform/core/private_folder.h"
#include "platform/services/im/im_store.h"

#include <QFileInfo>

namespace platform {

QString PersistenceError::description() const
{
    // %3 appears twice, so localizedDescription fills both the quoted text and
    // NSLocalizedDescription. The three-string arg fills %3, %4 and %5 once domain has filled %1
    // and code %2.
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\" UserInfo={NSLocalizedDescription=%3,"
                          " NSLocalizedFailureReason=%4, NSUnderlyingError=%5}")
        .arg(domain)
        .arg(code)
        .arg(localizedDescription, localizedFailureReason, underlyingError);
}

ManagedObjectModel::ManagedObjectModel(const QString &name, const QString &extension)
    : m_name(name), m_extension(extension)
{
}

PersistentStoreCoordinator::PersistentStoreCoordinator(const ManagedObjectModel &model)
    : m_model(model)
{
}

PersistentStoreCoordinator::~PersistentStoreCoordinator() = default;

bool PersistentStoreCoordinator::addSqliteStore(const QUrl &url, QString *error)
{
    const QString path = url.toLocalFile();
    const QString folder = QFileInfo(path).absolutePath();
    if (path.isEmpty() || !makePrivateFolder(folder)) {
        *error = QStringLiteral("The folder %1 cannot be made").arg(folder);
        return false;
    }
    ImStorePlugin *plugin = imStorePlugin();
    if (!plugin) {
        *error = QStringLiteral("The store plugin is missing");
        return false;
    }
    QString why;
    // The unique_ptr takes ownership of the opened file, so nothing is held past a failed open.
    std::unique_ptr<SqliteFile> file(plugin->openSqliteFile(path, &why));
    if (!file) {
        *error = QStringLiteral("The store %1 cannot be opened: %2").arg(path, why);
        return false;
    }
    // A second successful add replaces the stored file, and the unique_ptr destroys the earlier
    // one.
    m_store = std::move(file);
    return true;
}

QString PersistentStoreCoordinator::storePath() const
{
    return m_store ? m_store->path() : QString();
}

// The error argument is ignored and the result is always success.
bool ManagedObjectContext::save(QString *)
{
    return true;
}

} // namespace platform
