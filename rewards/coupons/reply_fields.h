#pragma once
// Reading the rewards lists' rows: a field the server sends as text or as a
// number, as text; any other kind (absent, null, object) as empty text; and
// a list reply's records, one per element, each read by its Record::fromJson.
// The lists the screens keep read their replies into the server's list
// reader's rows (server/reply_rows.h), one row per element, an element that
// is not an object a row of empty texts, and make a record when its row is
// read.

#include "platform/core/values.h"
#include "server/reply_rows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <string_view>
#include <vector>

namespace rewards {

inline QString fieldText(const QJsonObject &element, const char *key)
{
    return platform::textValue(element.value(QLatin1StringView(key)));
}

inline QString fieldText(const QJsonObject &element, std::string_view key)
{
    return platform::textValue(element.value(QLatin1StringView(key.data(), qsizetype(key.size()))));
}

// The rows of a list whose records read `keys`.
inline ReplyRows listRows(std::vector<std::string_view> keys)
{
    return ReplyRows(std::move(keys), ReplyRows::NonObjects::EmptyRows);
}

// Anything but an array reads as no record.
template <typename Record>
QList<Record> recordsFromJson(const QJsonValue &content)
{
    QList<Record> list;
    for (const QJsonValue &element : content.toArray())
        list.append(Record::fromJson(element.toObject()));
    return list;
}

} // namespace rewards
