#include "server/reply_store.h"

#include "platform/core/values.h"
#include "server/date_stamp.h"

#include <mutex>

namespace {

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
        m_fieldIndex.insert(QString::fromLatin1(f.name), int(m_fieldNames.size()));
        m_fieldNames.push_back(QString::fromLatin1(f.name));
        m_fieldKeys.push_back(f.key ? Key{QLatin1StringView(f.key), true} : Key{});
    }
    for (const StoreColumn &c : columns) {
        m_columnIndex.insert(QString::fromLatin1(c.name), int(m_columnNames.size()));
        m_columnNames.push_back(QString::fromLatin1(c.name));
        m_columnKeys.push_back(c.key ? Key{QLatin1StringView(c.key), true} : Key{});
        m_columnDateCodes.push_back(c.dateCode);
    }
}

ReplyStore::ReplyStore(const StoreSchema &schema)
    : m_schema(schema)
    , m_fields(size_t(schema.fieldCount()), QJsonValue(QJsonValue::Undefined))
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

QList<QJsonValue> ReplyStore::columnNamed(const QString &name) const
{
    const int i = m_schema.columnIndex(name);
    return i < 0 ? QList<QJsonValue>() : column(i);
}

void ReplyStore::clearColumns()
{
    for (auto &column : m_columns)
        column = QList<QJsonValue>();
}

void ReplyStore::appendRows(const QJsonValue &list)
{
    if (!list.isArray())
        return;
    const QJsonArray rows = list.toArray();
    const size_t count = m_columns.size();
    for (size_t c = 0; c < count; ++c) {
        if (m_schema.m_columnKeys[c].present)
            m_columns[c].reserve(m_columns[c].size() + rows.size());
    }
    const QJsonValue missing(QJsonValue::Null);
    for (const QJsonValue &rowValue : rows) {
        const bool isObject = rowValue.isObject();
        const QJsonObject row = isObject ? rowValue.toObject() : QJsonObject();
        for (size_t c = 0; c < count; ++c) {
            const StoreSchema::Key &key = m_schema.m_columnKeys[c];
            if (!key.present)
                continue;
            const auto found = isObject ? row.constFind(key.view) : row.constEnd();
            if (found == row.constEnd()) {
                m_columns[c].append(missing);
                continue;
            }
            const int dateCode = m_schema.m_columnDateCodes[c];
            const QJsonValue value = found.value();
            if (dateCode == 0 || value.isNull()) {
                m_columns[c].append(value);
                continue;
            }
            const double seconds = value.isDouble() ? value.toDouble() : platform::doubleValue(value);
            char buf[32];
            const int length = dateStampLatin1(seconds, dateCode, buf);
            if (length >= 0)
                m_columns[c].append(QJsonValue(QLatin1StringView(buf, length)));
            else
                m_columns[c].append(QJsonValue(dateStampTextOfValue(seconds, dateCode)));
        }
    }
}

void ReplyStore::takeFields(const QJsonObject &source)
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const StoreSchema::Key &key = m_schema.m_fieldKeys[i];
        if (key.present)
            m_fields[i] = source.value(key.view);
    }
}

void ReplyStore::keyValuePass(const QJsonObject &source)
{
    for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
        const int i = m_schema.fieldIndex(it.key());
        if (i >= 0)
            m_fields[size_t(i)] = it.value();
    }
}

void ReplyStore::reset()
{
    m_status = 0;
    m_content = QJsonValue(QJsonValue::Undefined);
    for (auto &f : m_fields)
        f = QJsonValue(QJsonValue::Undefined);
    clearColumns();
}

void ReplyStores::resetAll()
{
    const std::lock_guard lock(sharedStoresMutex());
    for (ReplyStore *store : sharedStores())
        store->reset();
}
