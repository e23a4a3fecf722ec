#include "invest/browse/list/invest_model.h"

#include "platform/core/format.h"
#include "platform/core/values.h"

#include <QJsonArray>

namespace {
QString text(const QJsonObject &product, const char *key)
{
    const QJsonValue value = product.value(QLatin1StringView(key));
    return platform::textValue(value);
}
} // namespace

investModel investModel::fromJson(const QJsonObject &product)
{
    investModel model;
    model.pid = text(product, "pid");
    model.product_name = text(product, "product_name");
    model.rate = text(product, "rate");
    model.add_rate = text(product, "add_rate");
    model.full_status = text(product, "full_status");
    // A term is a number of months: one it cannot show reads "0".
    model.limit_time = platform::amountText(QStringLiteral("%@"), product.value(QLatin1StringView("limit_time")));
    model.min_money = platform::amountValue(product.value(QLatin1StringView("min_money"))).value_or(0);
    model.total_money = text(product, "total_money");
    model.total_money_yes = text(product, "total_money_yes");
    return model;
}

QList<investModel> investModel::listFromReply(const QByteArray &body)
{
    QList<investModel> models;
    const std::optional<QJsonValue> reply = platform::parseJson(body);
    if (!reply)
        return models;
    const QJsonArray data = reply->toObject().value(QLatin1StringView("data")).toArray();
    for (const QJsonValue &element : data) {
        if (element.isObject())
            models.append(fromJson(element.toObject()));
    }
    return models;
}
