#pragma once
// One product of the product list, filled from one element of the reply's
// "data" list; keys it does not know are ignored. Texts are kept as the
// server's values print ("%@"); a missing key leaves an empty text.

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

class investModel final
{
public:
    QString pid;
    QString product_name;
    QString rate;
    QString add_rate;
    QString full_status;
    QString limit_time;
    double min_money = 0;
    QString total_money;
    QString total_money_yes;

    [[nodiscard]] static investModel fromJson(const QJsonObject &product);
    // The products of a reply body: its "data" list; a body that is not JSON
    // or carries no list gives none.
    [[nodiscard]] static QList<investModel> listFromReply(const QByteArray &body);
    [[nodiscard]] bool isRaising() const { return full_status == QLatin1String("0"); }
};

Q_DECLARE_METATYPE(investModel)
