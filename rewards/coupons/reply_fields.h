#pragma once
// Reading the rewards lists' rows: a field the server sends as text or as a
// number, as text; any other kind (absent, null, object, a number no screen
// can show) as empty text (platform::textValue).

#include "platform/core/values.h"

#include <QJsonObject>
#include <QString>

namespace rewards {

inline QString fieldText(const QJsonObject &element, const char *key)
{
    return platform::textValue(element.value(QLatin1StringView(key)));
}

} // namespace rewards
