#pragma once
// The fund overview's two blocks as data: which rows there are and what each
// shows, from the reply's "content" and the voucher count taken when the
// screen opened. Amounts show as the reply gives them ("1,000.00") followed
// by "元", except the red packets ("%d元" of their integer value, 12.50 shows
// 12元); a null or unusable "total_invest" shows 0.00, any other amount that
// no screen may show (missing, null, "nan", "(null)") 0.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace account {

struct CashDetailRow
{
    bool header = false; // a block's title row (with an image) rather than a value row
    QString title;
    QString image;       // header rows only
    QString value;       // value rows only

    friend bool operator==(const CashDetailRow &, const CashDetailRow &) = default;
};

// No block before the reply has arrived (an empty content), then two.
[[nodiscard]] int cashDetailSectionCount(const QJsonObject &content);
// 6 rows in the first block, 5 in the second.
[[nodiscard]] int cashDetailRowCount(int section);
[[nodiscard]] CashDetailRow cashDetailRow(int section, int row, const QJsonObject &content,
                                          const QJsonValue &vouchersCount);

} // namespace account
