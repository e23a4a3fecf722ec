#pragma once
// The messaging client's message store, in Qt types only: the SQLite form
// lives in a plugin (vlk_imstore) loaded the first time a client opens its
// store, so Qt SQL stays out of start-up; an in-memory form stands in when
// the plugin is missing. Messages are JSON records keyed by their id (the
// client's own format, im_message.h); conversations are chatter names; the
// login info is one JSON object.
//
// The same plugin opens the application's other SQLite file (the launch's
// persistence stack, platform/services/persistence_stack.h), so that SQLite
// is loaded once, and only when a store is first used.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <cmath>
#include <limits>
#include <optional>

namespace platform {

// A record's time in ms, its "timestamp" held to the range of qint64: a
// record carries what the wire brought, and a double beyond that range has
// no integer form (NaN counts as 0).
[[nodiscard]] inline qint64 recordTimestamp(const QJsonObject &record)
{
    const double ms = record.value(QLatin1String("timestamp")).toDouble();
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(ms))
        return 0;
    if (ms >= kTwoTo63)
        return std::numeric_limits<qint64>::max();
    if (ms < -kTwoTo63)
        return std::numeric_limits<qint64>::min();
    return qint64(ms);
}

// The latest time stamp that messagesBefore(`beforeMs`) reads; none when
// nothing can be earlier.
[[nodiscard]] inline std::optional<qint64> latestReadBefore(qint64 beforeMs)
{
    if (beforeMs == std::numeric_limits<qint64>::max())
        return beforeMs;
    if (beforeMs == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return beforeMs - 1;
}

// Whether a stored record is a send that never ended (delivery state 1, read
// as messageFromRecord reads it: a number truncated toward zero), and the
// record with that send failed (state 3) so that it can be sent again.
[[nodiscard]] inline bool isUnfinishedSend(const QJsonObject &record)
{
    const QJsonValue state = record.value(QLatin1String("state"));
    return state.isDouble() && std::trunc(state.toDouble()) == 1;
}
[[nodiscard]] inline QJsonObject failedSend(QJsonObject record)
{
    record.insert(QLatin1String("state"), 3);
    return record;
}

class ImStore
{
public:
    virtual ~ImStore() = default;

    // Inserts or replaces the record of `record["msgId"]`; `chatter` is the
    // conversation it belongs to, `timestamp` its time in ms.
    virtual bool saveMessage(const QString &chatter, const QJsonObject &record) = 0;
    [[nodiscard]] virtual QJsonObject message(const QString &messageId) const = 0; // empty when none
    virtual bool removeMessage(const QString &messageId) = 0;
    // Removes every message of `chatter`; the number removed.
    virtual int removeMessages(const QString &chatter) = 0;
    // Up to `limit` messages of `chatter` older than `beforeMs`, oldest first;
    // a `beforeMs` of qint64's largest value reads up to the latest message,
    // also one stamped with that value (a time stamp may be anything).
    [[nodiscard]] virtual QList<QJsonObject> messagesBefore(const QString &chatter, qint64 beforeMs,
                                                            int limit) const = 0;

    [[nodiscard]] virtual QStringList conversations() const = 0;
    virtual bool addConversation(const QString &chatter) = 0;
    virtual bool removeConversation(const QString &chatter) = 0;

    [[nodiscard]] virtual QJsonObject loginInfo() const = 0;
    virtual bool setLoginInfo(const QJsonObject &info) = 0;

    // Every stored send that never ended (isUnfinishedSend) becomes failed
    // (failedSend); the number changed. The client calls it once, right
    // after opening the store: what is then in state 1 was left by an
    // earlier run, whose connection is gone.
    virtual int failUnfinishedSends() = 0;
};

// An SQLite file held open; closed when deleted.
class SqliteFile
{
public:
    virtual ~SqliteFile() = default;
    [[nodiscard]] virtual QString path() const = 0;
};

class ImStorePlugin
{
public:
    virtual ~ImStorePlugin() = default;
    // Opens (creating when absent) the store file `path` with mode 0600;
    // null when it cannot be opened. The caller owns the store.
    [[nodiscard]] virtual ImStore *openStore(const QString &path) = 0;
    // Opens (creating when absent, mode 0600) the SQLite file `path` and
    // reads its header; null, with `error` saying why, when it cannot be
    // opened or is no SQLite file. The caller owns the file.
    [[nodiscard]] virtual SqliteFile *openSqliteFile(const QString &path, QString *error) = 0;
};

// The environment variable that names the plugin file (tests); otherwise it
// is looked for next to the program.
inline constexpr char kImStorePluginVariable[] = "VLK_IMSTORE_PLUGIN";

// The plugin, loaded by the first call; nullptr when it is missing (said once
// as a warning).
[[nodiscard]] ImStorePlugin *imStorePlugin();

} // namespace platform

#define VLK_IM_STORE_PLUGIN_IID "vlicai.vlk.ImStorePlugin/1.2"
Q_DECLARE_INTERFACE(platform::ImStorePlugin, VLK_IM_STORE_PLUGIN_IID)
