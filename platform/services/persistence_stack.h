#pragma once
// The phone platform's object-persistence stack, as far as the application
// uses it: a model named after its resource, a coordinator that adds one
// SQLite store file, and a context on the main thread. Nothing creates,
// fetches or stores an object, so the model has no entities and a context
// never has changes to save.
//
// The store file is opened through the chat's store plugin (im_store.h), so
// SQLite and Qt SQL are loaded only when a store is first added.

#include <QString>
#include <QUrl>

#include <memory>

namespace platform {

class SqliteFile;

// An error as the platform's APIs report one: a domain, a code and the texts
// of its user info.
struct PersistenceError
{
    QString domain;
    int code = 0;
    QString localizedDescription;   // the user info's localised description
    QString localizedFailureReason; // its localised failure reason
    QString underlyingError;        // the error of the failed attempt, as text

    // The one-line form a log shows.
    [[nodiscard]] QString description() const;
};

class ManagedObjectModel final
{
public:
    // The model of the compiled resource `name`.`extension` ("moravdel", "momd").
    ManagedObjectModel(const QString &name, const QString &extension);

    [[nodiscard]] QString resourceName() const { return m_name + u'.' + m_extension; }

private:
    QString m_name;
    QString m_extension;
};

class PersistentStoreCoordinator final
{
    Q_DISABLE_COPY_MOVE(PersistentStoreCoordinator)
public:
    explicit PersistentStoreCoordinator(const ManagedObjectModel &model);
    ~PersistentStoreCoordinator();

    // Adds the SQLite store at `url` (a local file, made with mode 0600 when
    // absent, its folder with 0700). False, with `error` set to why, when
    // the folder cannot be made, the store plugin is missing or the file is
    // no SQLite store.
    bool addSqliteStore(const QUrl &url, QString *error);
    // The file of the store added; empty when none was.
    [[nodiscard]] QString storePath() const;
    [[nodiscard]] const ManagedObjectModel &managedObjectModel() const { return m_model; }

private:
    ManagedObjectModel m_model;
    std::unique_ptr<SqliteFile> m_store;
};

class ManagedObjectContext final
{
    Q_DISABLE_COPY_MOVE(ManagedObjectContext)
public:
    enum class Concurrency { MainQueue };

    explicit ManagedObjectContext(Concurrency concurrency) : m_concurrency(concurrency) {}

    void setPersistentStoreCoordinator(PersistentStoreCoordinator *coordinator) { m_coordinator = coordinator; }
    [[nodiscard]] PersistentStoreCoordinator *persistentStoreCoordinator() const { return m_coordinator; }
    [[nodiscard]] Concurrency concurrency() const { return m_concurrency; }

    // Nothing inserts, changes or deletes objects: never any changes.
    [[nodiscard]] bool hasChanges() const { return false; }
    // Writes the changes; with none there is nothing to write.
    bool save(QString *error);

private:
    Concurrency m_concurrency;
    PersistentStoreCoordinator *m_coordinator = nullptr;
};

} // namespace platform
