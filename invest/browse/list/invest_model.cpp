#include "invest/browse/list/invest_model.h"

#include "platform/core/sent_text.h"
#include "platform/core/values.h"

namespace {

// The keys a product reads, in the order of ReplyRows' key numbers.
enum Key : int { Pid, ProductName, Rate, AddRate, FullStatus, LimitTime, MinMoney, TotalMoney, TotalMoneyYes };

} // namespace

investModelList::investModelList()
    : m_rows{"pid",         "product_name", "rate",        "add_rate",       "full_status",
             "limit_time",  "min_money",    "total_money", "total_money_yes"}
{
}

void investModelList::appendReply(const QByteArray &body)
{
    (void)m_rows.appendReply(body, "data");
}

investModel investModelList::at(qsizetype index) const
{
    investModel model;
    if (index < 0 || index >= size())
        return model;
    const auto text = [&](Key key) { return m_rows.text(index, key); };
    model.pid = text(Pid);
    model.product_name = text(ProductName);
    model.rate = text(Rate);
    model.add_rate = text(AddRate);
    model.full_status = text(FullStatus);
    // The term as the server sent it; one no screen shows reads "0".
    model.limit_time = platform::asSentText(m_rows.value(index, LimitTime), QStringLiteral("0"));
    model.min_money = platform::amountValue(m_rows.value(index, MinMoney)).value_or(0);
    model.total_money = text(TotalMoney);
    model.total_money_yes = text(TotalMoneyYes);
    return model;
}
