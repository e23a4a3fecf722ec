/*
 * Reads the trade values out of the confirm dictionary and gates the confirm tap so only one
 * password check or order is in flight at a time.
 */
#include "invest/product/trade_steps.h"

#include "platform/core/values.h"

namespace invest {

namespace {

// Missing, invalid and null entries all come back as nullopt; any other value is turned into text
// by platform::describe.
std::optional<QString> entry(const QVariantMap &dic, const char *key)
{
    const auto it = dic.constFind(QString::fromLatin1(key));
    if (it == dic.constEnd() || !it->isValid() || it->isNull())
        return std::nullopt;
    return platform::describe(*it);
}

} // namespace

TradeValues TradeValues::fromVoucherDic(const QVariantMap &voucherdic)
{
    TradeValues values;
    values.pid = entry(voucherdic, "pid");
    values.money = entry(voucherdic, "startAmount");
    values.moneys_0 = entry(voucherdic, "voucher");
    values.voucher_ids = entry(voucherdic, "voucher_ids");
    values.voucher_money = entry(voucherdic, "zorquanORcoupon");
    return values;
}

// The busy test comes first, so a tap during an outstanding check or order shows no empty-password
// message. m_check is only set when a check is actually to be sent.
TradeSteps::Tap TradeSteps::confirmTapped(const QString &password)
{
    if (m_check || m_order)
        return Tap::Busy;
    if (password.isEmpty())
        return Tap::EmptyPassword;
    m_check = true;
    return Tap::Check;
}

} // namespace invest
