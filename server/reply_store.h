#pragma once
// The common shape of the reply stores: the integer "status", the "content"
// as received, single fields and parallel list columns (server/reply_column.h).
// Each store class lists its fields and columns once (an X-macro) and gets
// named accessors and a schema that the reply handlers fill it through. Values
// read from a reply's bytes stay compact until they are read; a field holding
// a whole object or list is made on its first read.

#include "server/reply_column.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <initializer_list>
#include <string_view>
#include <vector>

class ReplyNode;

// A single field: its name and the reply key it is taken from (nullptr when
// no reply sets it).
struct StoreField
{
    const char *name;
    const char *key;
};

// A list column: its name, the key of each row it takes (nullptr when no
// reply fills it) and the date-stamp code applied to the value (0: none).
struct StoreColumn
{
    const char *name;
    const char *key;
    int dateCode;
};

class StoreSchema final
{
public:
    StoreSchema(std::initializer_list<StoreField> fields, std::initializer_list<StoreColumn> columns);

    [[nodiscard]] int fieldCount() const { return int(m_fieldNames.size()); }
    [[nodiscard]] int columnCount() const { return int(m_columnNames.size()); }
    [[nodiscard]] const QString &fieldName(int i) const { return m_fieldNames[i]; }
    [[nodiscard]] const QString &columnName(int i) const { return m_columnNames[i]; }
    [[nodiscard]] int fieldIndex(const QString &name) const { return m_fieldIndex.value(name, -1); }
    [[nodiscard]] int columnIndex(const QString &name) const { return m_columnIndex.value(name, -1); }
    // By a reply key's UTF-8 bytes (the names are ASCII).
    [[nodiscard]] int fieldIndex(std::string_view name) const;

private:
    friend class ReplyStore;
    struct Key
    {
        std::string_view view; // empty: not taken from replies
        bool present = false;
    };
    std::vector<QString> m_fieldNames;
    std::vector<std::string_view> m_fieldNamesUtf8;
    std::vector<Key> m_fieldKeys;
    std::vector<QString> m_columnNames;
    std::vector<Key> m_columnKeys;
    std::vector<int> m_columnDateCodes;
    QHash<QString, int> m_fieldIndex;
    QHash<QString, int> m_columnIndex;
};

class ReplyStore
{
    Q_DISABLE_COPY_MOVE(ReplyStore)
public:
    virtual ~ReplyStore();

    [[nodiscard]] int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    // Declared as text; holds the payload on endpoints whose "content" is one.
    [[nodiscard]] QJsonValue content() const { return m_content.value(0); }
    void setContent(const QJsonValue &content) { m_content = ReplyColumn{content}; }
    void setContent(const ReplyNode &content);

    [[nodiscard]] const StoreSchema &schema() const { return m_schema; }
    [[nodiscard]] QJsonValue field(int index) const { return m_fields[size_t(index)].value(0); }
    void setField(int index, const QJsonValue &value) { m_fields[size_t(index)] = ReplyColumn{value}; }
    [[nodiscard]] const ReplyColumn &column(int index) const { return m_columns[size_t(index)]; }
    void setColumn(int index, const QList<QJsonValue> &values) { m_columns[size_t(index)] = ReplyColumn(values); }
    // By name (tests and generic readers); absent / empty when unknown.
    [[nodiscard]] QJsonValue fieldNamed(const QString &name) const;
    [[nodiscard]] ReplyColumn columnNamed(const QString &name) const;

    // Handler steps shared by the catalogue; each takes a value of a parsed
    // reply (server/reply_reader_p.h) or, the same way, a QJsonValue.
    // Puts a new empty list into every column.
    void clearColumns();
    // Appends one row per element of `list` to every column that takes a
    // key. A row lacking a key (or not an object) appends a null, so the
    // columns stay parallel. Anything but a list appends nothing.
    void appendRows(const ReplyNode &list);
    void appendRows(const QJsonValue &list);
    // Each field that names a key takes `source`'s value for it (a missing
    // key makes the field absent).
    void takeFields(const ReplyNode &source);
    void takeFields(const QJsonObject &source);
    // By name: each key of `source` with a same-named field sets it. Never
    // touches "status", "content" or a list column: those are the envelope's
    // and the handler's.
    void keyValuePass(const ReplyNode &source);
    void keyValuePass(const QJsonObject &source);

    // Back to the freshly created state.
    virtual void reset();

protected:
    explicit ReplyStore(const StoreSchema &schema);
    // Singletons register themselves so that tests can reset them all.
    void registerShared();

private:
    const StoreSchema &m_schema;
    int m_status = 0;
    // Single values are one-row columns: empty means absent.
    ReplyColumn m_content;
    std::vector<ReplyColumn> m_fields;
    std::vector<ReplyColumn> m_columns;
};

class ReplyStores final
{
public:
    ReplyStores() = delete;
    // Tests: every shared store back to empty.
    static void resetAll();
};

// Declaring a store: LIST(F, C) calls F(name, Setter, "key") per field and
// C(name, Setter, "key", dateCode) per column, in declared order.
#define VLK_STORE_NONE(...)
#define VLK_STORE_FIELD_ENUM(n, S, k) n##Field,
#define VLK_STORE_COLUMN_ENUM(n, S, k, d) n##Column,
#define VLK_STORE_FIELD_ACCESSORS(n, S, k)                                         \
    [[nodiscard]] QJsonValue n() const { return field(n##Field); }                  \
    void set##S(const QJsonValue &value) { setField(n##Field, value); }
#define VLK_STORE_COLUMN_ACCESSORS(n, S, k, d)                                      \
    [[nodiscard]] const ReplyColumn &n() const { return column(n##Column); }        \
    void set##S(const QList<QJsonValue> &values) { setColumn(n##Column, values); }
#define VLK_STORE_FIELD_ENTRY(n, S, k) StoreField{#n, k},
#define VLK_STORE_COLUMN_ENTRY(n, S, k, d) StoreColumn{#n, k, d},

#define VLK_STORE_MEMBERS(LIST)                                                     \
public:                                                                             \
    enum FieldIndex : int { LIST(VLK_STORE_FIELD_ENUM, VLK_STORE_NONE) };           \
    enum ColumnIndex : int { LIST(VLK_STORE_NONE, VLK_STORE_COLUMN_ENUM) };         \
    LIST(VLK_STORE_FIELD_ACCESSORS, VLK_STORE_COLUMN_ACCESSORS)                     \
    static const StoreSchema &storeSchema();

#define VLK_STORE_SCHEMA(Class, LIST)                                               \
    const StoreSchema &Class::storeSchema()                                         \
    {                                                                               \
        static const StoreSchema schema({LIST(VLK_STORE_FIELD_ENTRY, VLK_STORE_NONE)}, \
                                        {LIST(VLK_STORE_NONE, VLK_STORE_COLUMN_ENTRY)}); \
        return schema;                                                              \
    }

// A process-wide store reached through `Accessor` (sharedManager, or
// shareManager for the one store that names it so).
#define VLK_SHARED_STORE(Class, Accessor, LIST)                                     \
    class Class final : public ReplyStore                                           \
    {                                                                               \
        VLK_STORE_MEMBERS(LIST)                                                     \
        static Class *Accessor();                                                   \
                                                                                    \
    private:                                                                        \
        Class() : ReplyStore(storeSchema()) {}                                      \
    };

#define VLK_DEFINE_SHARED_STORE(Class, Accessor, LIST)                              \
    VLK_STORE_SCHEMA(Class, LIST)                                                   \
    Class *Class::Accessor()                                                        \
    {                                                                               \
        static Class *const store = [] {                                            \
            auto *created = new Class();                                            \
            created->registerShared();                                              \
            return created;                                                         \
        }();                                                                        \
        return store;                                                               \
    }

// Stores with status and content only.
#define VLK_STATUS_ONLY(F, C)
