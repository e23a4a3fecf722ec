#pragma once
// One product of the product list, filled from one row of the reply's
// "data" list; keys it does not know are ignored. Texts are kept as the
// server's values print ("%@"); a missing key leaves an empty text.
//
// investModelList holds the list's replies page after page in the compact
// columns of the server's reader (server/reply_rows.h); a product is made
// when a row is read.

#include "server/reply_rows.h"

#include <QByteArray>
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

    [[nodiscard]] bool isRaising() const { return full_status == QLatin1String("0"); }
};

Q_DECLARE_METATYPE(investModel)

class investModelList final
{
public:
    investModelList();

    // Appends the products of a reply body: its "data" list; a body that is
    // not JSON or carries no list adds none.
    void appendReply(const QByteArray &body);
    void clear() { m_rows.clear(); }

    [[nodiscard]] qsizetype size() const { return m_rows.size(); }
    [[nodiscard]] bool isEmpty() const { return m_rows.isEmpty(); }
    // The product of row `index` (an empty one outside the rows).
    [[nodiscard]] investModel at(qsizetype index) const;

private:
    ReplyRows m_rows;
};
