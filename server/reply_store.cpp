/*
 * Builds store schemas and implements the handler steps that fill a store. StoreSchema numbers
 * fields and columns in declared order, and a store sizes m_fields and m_columns to those counts,
 * so a schema index or enum value addresses the matching slot. Each single value sits in a
 * one-cell ReplyColumn, empty meaning absent. Stores that call registerShared are kept in a
 * process-wide list, which resetAll walks under a mutex.
 */
#include "server/reply_store.h"

#include "server/reply_reader_p.h"

#include <algorithm>
#include <mutex>

namespace {

// Created on first call; holds raw pointers to the registered stores.
std::vector<ReplyStore *> &sharedStores()
{
    static std::vector<ReplyStore *> stores;
    return stores;
}

std::mutex &sharedStoresMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

StoreSchema::StoreSchema(std::initializer_list<StoreField> fields, std::initializer_list<StoreColumn> columns)
{
    for (const StoreField &f : fields) {
        // The index is taken before the push, so it equals the name's position in m_fieldNames.
        m_fieldIndex.insert(QString::fromLatin1(f.name), int(m_fieldNames.size()));
        m_fieldNames.push_back(QString::fromLatin1(f.name));
        // The views point at the given name strings, not copies, so those must outlive the schema.
        m_fieldNamesUtf8.emplace_back(f.name);
        // A null key gives a Key with present false.
        m_fieldKeys.push_back(f.key ? Key{std::string_view(f.key), true} : Key{});
    }
    for (const StoreColumn &c : columns) {
        m_columnIndex.insert(QString::fromLatin1(c.name), int(m_columnNames.size()));
        m_columnNames.push_back(QString::fromLatin1(c.name));
        m_columnKeys.push_back(c.key ? Key{std::string_view(c.key), true} : Key{});
        m_columnDateCodes.push_back(c.dateCode);
    }
}

// A byte comparison, first match wins; -1 when no field has the name.
int StoreSchema::fieldIndex(std::string_view name) const
{
    for (size_t i = 0; i < m_fieldNamesUtf8.size(); ++i) {
        if (m_fieldNamesUtf8[i] == name)
            return int(i);
    }
    return -1;
}

// The schema is held by reference and must outlive the store.
ReplyStore::ReplyStore(const StoreSchema &schema)
    : m_schema(schema)
    , m_fields(size_t(schema.fieldCount()))
    , m_columns(size_t(schema.columnCount()))
{
}

ReplyStore::~ReplyStore() = default;

void ReplyStore::registerShared()
{
    const std::lock_guard lock(sharedStoresMutex());
    sharedStores().push_back(this);
}

QJsonValue ReplyStore::fieldNamed(const QString &name) const
{
    const int i = m_schema.fieldIndex(name);
    return i < 0 ? QJsonValue(QJsonValue::Undefined) : field(i);
}

ReplyColumn ReplyStore::columnNamed(const QString &name) const
{
    const int i = m_schema.columnIndex(name);
    return i < 0 ? ReplyColumn() : column(i);
}

namespace {

// A single value: one cell, or none when absent.
void storeValue(ReplyColumn &slot, const ReplyNode &value)
{
    // Cleared first so a new value replaces the old one instead of adding a second cell; an absent
    // value leaves the slot empty.
    slot.clear();
    if (!value.isAbsent())
        slot.append(value);
}

} // namespace

void ReplyStore::setContent(const ReplyNode &content)
{
    storeValue(m_content, content);
}

void ReplyStore::clearColumns()
{
    for (auto &column : m_columns)
        column.clear();
}

void ReplyStore::appendRows(const ReplyNode &list)
{
    if (!list.isArray())
        return;
    // Only keyed columns grow; the others keep their length.
    const size_t count = m_columns.size();
    // The columns that take a key; a row's value for each, the last of equal
    // keys winning as in Qt's reading.
    std::vector<size_t> keyed;
    for (size_t c = 0; c < count; ++c) {
        if (m_schema.m_columnKeys[c].present)
            keyed.push_back(c);
    }
    std::vector<ReplyNode> row(keyed.size());
    const ReplyNode missing{QJsonValue(QJsonValue::Null)};
    list.forEachElement([&](const ReplyNode &item) {
        // Every element starts all null, so a missing key still appends a cell and the keyed
        // columns stay parallel.
        std::fill(row.begin(), row.end(), missing);
        item.forEachMember([&](std::string_view key, const ReplyNode &value) {
            for (size_t k = 0; k < keyed.size(); ++k) {
                // Not stopped at the first match: two columns with the same key both take the
                // value.
                if (m_schema.m_columnKeys[keyed[k]].view == key)
                    row[k] = value;
            }
        });
        for (size_t k = 0; k < keyed.size(); ++k)
            m_columns[keyed[k]].append(row[k], m_schema.m_columnDateCodes[keyed[k]]);
    });
}

void ReplyStore::appendRows(const QJsonValue &list)
{
    appendRows(ReplyNode(list));
}

void ReplyStore::takeFields(const ReplyNode &source)
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const StoreSchema::Key &key = m_schema.m_fieldKeys[i];
        // Fields without a key are left untouched; a keyed field whose key is missing becomes
        // absent.
        if (key.present)
            storeValue(m_fields[i], source.member(key.view));
    }
}

void ReplyStore::takeFields(const QJsonObject &source)
{
    takeFields(ReplyNode(QJsonValue(source)));
}

void ReplyStore::keyValuePass(const ReplyNode &source)
{
    source.forEachMember([this](std::string_view key, const ReplyNode &value) {
        // Matched by field name, not by reply key; members with no such field are ignored.
        const int i = m_schema.fieldIndex(key);
        if (i >= 0)
            storeValue(m_fields[size_t(i)], value);
    });
}

void ReplyStore::keyValuePass(const QJsonObject &source)
{
    keyValuePass(ReplyNode(QJsonValue(source)));
}

void ReplyStore::reset()
{
    m_status = 0;
    m_content.clear();
    for (auto &f : m_fields)
        f.clear();
    clearColumns();
}

void ReplyStores::resetAll()
{
    // The lock is held through every reset.
    const std::lock_guard lock(sharedStoresMutex());
    for (ReplyStore *store : sharedStores())
        store->reset();
}
