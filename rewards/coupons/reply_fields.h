#pragma once
// Reading the rewards lists' rows: a field the server sends as text or as a
// number, as text; any other kind (absent, null, object) as empty text.

#include "platform/core/values.h"

#include <QJsonObject>
#include <QString>

namespace rewards {

inline QString fieldText(const QJsonObject &element, const char *key)
{
    const QJsonValue value = element.value(QLatin1StringView(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return platform::describe(value);
    return {};
}

} // namespace rewards
