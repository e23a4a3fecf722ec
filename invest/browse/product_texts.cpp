/*
 * Turns product JSON values into display text: a yield string and a raised percentage.
 */
#include "invest/browse/product_texts.h"

#include "platform/core/format.h"
#include "platform/core/values.h"

namespace invest {

QString yieldText(const QJsonValue &rate, const QJsonValue &addRate)
{
    // A rate that is no usable amount shows as 0.
    const double rateValue = platform::amountValue(rate).value_or(0);
    const float added = float(platform::amountValue(addRate).value_or(0)) * 100.0f;
    if (added == 0.0f)
        return platform::format(QStringLiteral("%.1f"), rateValue * 100);
    // rate holds the total, so the base is the total less the added part: rate 0.1, addRate 0.015
    // gives 10.0 - 1.5, shown "8.5 + 1.5".
    const float base = float(rateValue) * 100.0f - added;
    return platform::format(QStringLiteral("%.1f + %.1f"), double(base), double(added));
}

double raisedPercent(const QJsonValue &raised, const QJsonValue &total)
{
    return platform::doubleValue(raised) / platform::doubleValue(total) * 100;
}

} // namespace invest
