#include "invest/browse/product_texts.h"

#include "platform/core/format.h"
#include "platform/core/values.h"

namespace invest {

QString yieldText(const QJsonValue &rate, const QJsonValue &addRate)
{
    const float added = float(platform::doubleValue(addRate)) * 100.0f;
    if (added == 0.0f)
        return platform::format(QStringLiteral("%.1f"), platform::doubleValue(rate) * 100);
    const float base = float(platform::doubleValue(rate)) * 100.0f - added;
    return platform::format(QStringLiteral("%.1f + %.1f"), double(base), double(added));
}

double raisedPercent(const QJsonValue &raised, const QJsonValue &total)
{
    return platform::doubleValue(raised) / platform::doubleValue(total) * 100;
}

} // namespace invest
