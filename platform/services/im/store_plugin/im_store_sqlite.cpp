// The messaging client's store over SQLite (Qt SQL), built as the plugin
// vlk_imstore, and the plain SQLite files it opens for the application's own
// stores. Every value reaches SQL as a bound parameter; the statements
// themselves are fixed texts.

#include "platform/services/im/im_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

// Opens the connection `connection` on the SQLite file `path`, made first
// with mode 0600 when absent; false, with `error` set when given, when the
// file cannot be opened. Opening does not read the file yet.
bool openConnection(const QString &connection, const QString &path, QString *error = nullptr)
{
    {
        // Creating the empty file first lets its mode be owner read/write before any data is
        // written; the mode is also reset on an existing file. The scope closes the QFile before
        // SQLite opens the path.
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner))
            file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Each store or file gets its own uniquely named connection, so several can be open at once.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    if (db.open())
        return true;
    if (error)
        *error = db.lastError().text();
    return false;
}

void closeConnection(const QString &connection)
{
    {
        // The inner scope drops this handle before removeDatabase, which expects no live handle to
        // the connection.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

QString newConnectionName()
{
    // A fresh UUID per call keeps connection names unique across every store and file opened in
    // the process.
    return QStringLiteral("vlk_im_") + QUuid::createUuid().toString(QUuid::Id128);
}

class SqliteImStore final : public platform::ImStore
{
public:
    explicit SqliteImStore(const QString &connection) : m_connection(connection) {}
    ~SqliteImStore() override { closeConnection(m_connection); }

    // Tables are created only if absent, so reopening an existing file keeps its data; the chain
    // stops at the first failing statement. The (chatter, timestamp) index serves messagesBefore.
    bool open(const QString &path)
    {
        if (!openConnection(m_connection, path))
            return false;
        return exec("CREATE TABLE IF NOT EXISTS messages (id TEXT PRIMARY KEY, chatter TEXT NOT NULL,"
                    " timestamp INTEGER NOT NULL, record TEXT NOT NULL)")
            && exec("CREATE INDEX IF NOT EXISTS messages_by_chatter ON messages (chatter, timestamp)")
            && exec("CREATE TABLE IF NOT EXISTS conversations (chatter TEXT PRIMARY KEY)")
            && exec("CREATE TABLE IF NOT EXISTS info (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    }

    bool saveMessage(const QString &chatter, const QJsonObject &record) override
    {
        // Replacing by primary key overwrites an earlier record of the same id. The timestamp
        // column holds the clamped value from recordTimestamp, so ordering can be done in SQL.
        return exec("INSERT OR REPLACE INTO messages (id, chatter, timestamp, record) VALUES (?, ?, ?, ?)",
                    {record.value(QLatin1String("msgId")).toString(), chatter,
                     platform::recordTimestamp(record), text(record)});
    }

    QJsonObject message(const QString &messageId) const override
    {
        QSqlQuery query = prepared("SELECT record FROM messages WHERE id = ?", {messageId});
        // A missing row or text that is not a JSON object yields an empty object.
        return query.next() ? object(query.value(0)) : QJsonObject();
    }

    bool removeMessage(const QString &messageId) override
    {
        return exec("DELETE FROM messages WHERE id = ?", {messageId});
    }

    int removeMessages(const QString &chatter) override
    {
        QSqlQuery query = prepared("DELETE FROM messages WHERE chatter = ?", {chatter});
        // A failed prepare or exec gives 0 rather than a negative count.
        return query.isActive() ? query.numRowsAffected() : 0;
    }

    QList<QJsonObject> messagesBefore(const QString &chatter, qint64 beforeMs, int limit) const override
    {
        QList<QJsonObject> out;
        const std::optional<qint64> latest = platform::latestReadBefore(beforeMs);
        // A non-positive limit, or beforeMs at qint64's minimum, returns nothing without a query.
        if (limit <= 0 || !latest)
            return out;
        // Reads newest first so LIMIT keeps the most recent rows, then prepending restores oldest
        // first. For example, with timestamps 10, 20 and 30, beforeMs 30 and limit 1, latest is
        // 29, the row at 20 is read, and out is [20]. Among equal timestamps, rows with a higher
        // rowid count as newer.
        QSqlQuery query = prepared("SELECT record FROM messages WHERE chatter = ? AND timestamp <= ?"
                                   " ORDER BY timestamp DESC, rowid DESC LIMIT ?",
                                   {chatter, *latest, limit});
        while (query.next())
            out.prepend(object(query.value(0)));
        return out;
    }

    QStringList conversations() const override
    {
        QStringList out;
        QSqlQuery query = prepared("SELECT chatter FROM conversations ORDER BY chatter", {});
        while (query.next())
            out.append(query.value(0).toString());
        return out;
    }

    bool addConversation(const QString &chatter) override
    {
        // IGNORE lets adding an existing conversation succeed without any change.
        return exec("INSERT OR IGNORE INTO conversations (chatter) VALUES (?)", {chatter});
    }

    bool removeConversation(const QString &chatter) override
    {
        return exec("DELETE FROM conversations WHERE chatter = ?", {chatter});
    }

    QJsonObject loginInfo() const override
    {
        // The login info is the single row named "login" in the info table.
        QSqlQuery query = prepared("SELECT value FROM info WHERE name = ?", {QStringLiteral("login")});
        return query.next() ? object(query.value(0)) : QJsonObject();
    }

    bool setLoginInfo(const QJsonObject &info) override
    {
        return exec("INSERT OR REPLACE INTO info (name, value) VALUES (?, ?)", {QStringLiteral("login"), text(info)});
    }

    int failUnfinishedSends() override
    {
        // Records are compact JSON: only those that spell the state 1 can be
        // one; each is read and checked before it is rewritten, all in one
        // transaction.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QList<std::pair<QString, QJsonObject>> failed;
        {
            QSqlQuery query = prepared("SELECT id, record FROM messages WHERE record LIKE ?",
                                       {QStringLiteral("%\"state\":1%")});
            while (query.next()) {
                const QJsonObject record = object(query.value(1));
                if (platform::isUnfinishedSend(record))
                    failed.append({query.value(0).toString(), platform::failedSend(record)});
            }
        }
        if (failed.isEmpty())
            return 0;
        // If no transaction can be started, the updates still run one by one; a failed commit
        // reports 0.
        const bool transaction = db.transaction();
        int changed = 0;
        for (const auto &[id, record] : std::as_const(failed)) {
            if (exec("UPDATE messages SET record = ? WHERE id = ?", {text(record), id}))
                ++changed;
        }
        if (transaction && !db.commit())
            return 0;
        return changed;
    }

private:
    static QString text(const QJsonObject &object)
    {
        // Compact output puts no space after the colon, which the LIKE pattern in
        // failUnfinishedSends depends on.
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    static QJsonObject object(const QVariant &value)
    {
        return QJsonDocument::fromJson(value.toString().toUtf8()).object();
    }

    QSqlQuery prepared(const char *statement, const QVariantList &values) const
    {
        // A failed prepare returns the inactive query without executing it; a failed exec is
        // logged. Callers test isActive or next(), both false after either failure.
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!query.prepare(QString::fromLatin1(statement)))
            return query;
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            qWarning("chat store: a statement failed: %s", qPrintable(query.lastError().text()));
        return query;
    }

    bool exec(const char *statement, const QVariantList &values = {})
    {
        return prepared(statement, values).isActive();
    }

    QString m_connection;
};

// A file of the application's own: open while it lives.
class OpenSqliteFile final : public platform::SqliteFile
{
public:
    OpenSqliteFile(const QString &connection, const QString &path) : m_connection(connection), m_path(path) {}
    ~OpenSqliteFile() override { closeConnection(m_connection); }

    QString path() const override { return m_path; }

    // Reads the file's header: a file that is not SQLite fails here.
    bool check(QString *error) const
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (query.exec(QStringLiteral("PRAGMA schema_version")) && query.next())
            return true;
        if (error)
            *error = query.lastError().text();
        return false;
    }

private:
    QString m_connection;
    QString m_path;
};

class SqliteImStorePlugin final : public QObject, public platform::ImStorePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VLK_IM_STORE_PLUGIN_IID)
    Q_INTERFACES(platform::ImStorePlugin)
public:
    platform::ImStore *openStore(const QString &path) override
    {
        // On failure the unique_ptr deletes the store, and its destructor closes and removes the
        // connection.
        auto store = std::make_unique<SqliteImStore>(newConnectionName());
        if (!store->open(path))
            return nullptr;
        return store.release();
    }

    platform::SqliteFile *openSqliteFile(const QString &path, QString *error) override
    {
        const QString connection = newConnectionName();
        if (!openConnection(connection, path, error)) {
            // No object owns the connection yet, so it is removed here explicitly.
            closeConnection(connection);
            return nullptr;
        }
        auto file = std::make_unique<OpenSqliteFile>(connection, path);
        // On a failed check the unique_ptr deletes the file object, whose destructor closes the
        // connection.
        if (!file->check(error))
            return nullptr;
        return file.release();
    }
};

} // namespace

#include "im_store_sqlite.moc"
