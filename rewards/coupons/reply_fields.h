#pragma once
// Reading the rewards lists' rows: a field the server sends as text or as a
// number, as text; any other kind (absent, null, object) as empty text; and
// a list reply's records, one per element, each read by its Record::fromJson.

#include "platform/core/values.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace rewards {

inline QString fieldText(const QJsonObject &element, const char *key)
{
    return platform::textValue(element.value(QLatin1StringView(key)));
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
