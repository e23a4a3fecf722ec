/*
 * Builds investment records from a reply's list: each object element becomes an InvestDetailMode
 * filled by the dictionary mapper, with the reply's "id" mapped to ID.
 */
#include "invest/browse/records/invest_detail_mode.h"

#include <QJsonArray>
#include <QJsonObject>

QHash<QString, QString> InvestDetailMode::renamedProperties() const
{
    return {{QStringLiteral("id"), QStringLiteral("ID")}};
}

QList<InvestDetailMode *> InvestDetailMode::listFromContent(const QJsonValue &content, QObject *parent)
{
    QList<InvestDetailMode *> records;
    if (!content.isArray())
        return records;
    // Elements that are not objects are skipped, so the result can be shorter than the array.
    for (const QJsonValue &element : content.toArray()) {
        if (!element.isObject())
            continue;
        auto *record = new InvestDetailMode(parent);
        WKModel::configurePropertyWithDictionary(record, element.toObject().toVariantMap());
        records.append(record);
    }
    return records;
}
