/*
 * Implements the coupon picker's rules without widgets. A static field table lets the reply layer
 * fill voucher records by key. `VoucherCap` turns the invested amount into a whole-yuan limit.
 * `CouponSelection` keeps three lists in step: flags per row, ticked ids, and their face values.
 * `takeList` realigns them to a new reply, `toggle` changes one row against the cap, and `choice`
 * reports them. `RedPacketAmount` checks and normalises typed amounts and limits them to the
 * balance. `rulesText` adapts rules text for display.
 */
#include "rewards/coupons/picker/coupon_rules.h"

#include "platform/core/format.h"
#include "platform/core/values.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

// The day of a moment given as whole Unix seconds (any fraction dropped), in
// the device's time zone.
QString dayOf(const QString &seconds)
{
    // The seconds text is read as an integer before conversion. The result uses a "yyyy.MM.dd"
    // layout.
    return QDateTime::fromSecsSinceEpoch(platform::integerValueOfText(seconds)).toString(QStringLiteral("yyyy.MM.dd"));
}

int integerOf(const QString &text)
{
    return platform::intValueOfText(text);
}

} // namespace

std::span<const ReplyField<InvestCouponInformation>> InvestCouponInformation::fields()
{
    using V = InvestCouponInformation;
    // Static, so the table outlives the returned span. Only "id" differs from its member name.
    static constexpr ReplyField<V> kFields[] = {
        {"id", &V::award_id},
        {"award_value", &V::award_value},
        {"content", &V::content},
        {"voucher_remark", &V::voucher_remark},
        {"addtime", &V::addtime},
        {"endtime", &V::endtime},
        {"activity_id", &V::activity_id},
        {"deltime", &V::deltime},
        {"status", &V::status},
        {"user_id", &V::user_id},
        {"userfriend_id", &V::userfriend_id},
    };
    return kFields;
}

QString InvestCouponInformation::faceValueText() const
{
    return platform::format(QStringLiteral("%d"), integerOf(award_value));
}

QString InvestCouponInformation::validityText() const
{
    return platform::format(QStringLiteral("%@-%@"), dayOf(addtime), dayOf(endtime));
}

VoucherCap::VoucherCap(const QString &investMoney)
{
    // Example: "1000" gives 1000 / 1000 * 20 = 20, text "20" and limit 20.
    const float amount = float(platform::doubleValueOfText(investMoney));
    const float cap = amount / 1000.0f * 20.0f;
    m_text = platform::format(QStringLiteral("%.f"), double(cap));
    // The limit is read back from the printed text, so `limit()` always agrees with `text()`.
    m_limit = platform::intValueOfText(m_text);
}

QVariantMap CouponChoiceInfo::toMap() const
{
    return {{QStringLiteral("couponID"), couponID},
            {QStringLiteral("coupon"), coupon},
            {QStringLiteral("selFlags"), selFlags},
            {QStringLiteral("userCoupon"), userCoupon},
            {QStringLiteral("uploadDataArr"), uploadDataArr}};
}

void CouponSelection::takeList(const QList<InvestCouponInformation> &vouchers)
{
    QStringList ids;
    QStringList values;
    // Chosen ids are walked in ticking order, so the order survives a reload. Ids missing from the
    // new list and repeated ids are dropped, and each value is taken from the new list. Example:
    // chosen [a, b] with a list of b and c gives ids [b].
    for (const QString &id : std::as_const(uploadDataArr)) {
        for (const InvestCouponInformation &voucher : vouchers) {
            if (voucher.award_id == id && !ids.contains(id)) {
                ids.append(id);
                values.append(voucher.award_value);
                break;
            }
        }
    }
    uploadDataArr = ids;
    userCoupon = values;
    // Rebuilt with one flag per list row, so flag indices match the new rows.
    selFlags.clear();
    for (const InvestCouponInformation &voucher : vouchers)
        selFlags.append(uploadDataArr.contains(voucher.award_id));
}

bool CouponSelection::isTicked(int row) const
{
    // Rows out of range count as unticked.
    return row >= 0 && row < selFlags.size() && selFlags.at(row).toBool();
}

CouponSelection::Tick CouponSelection::toggle(const QList<InvestCouponInformation> &vouchers, int row,
                                              const VoucherCap &cap)
{
    // The row has to exist in both the list and the flags. Before any `takeList` the flags are
    // empty, so every row gives `NoRow`.
    if (row < 0 || row >= vouchers.size() || row >= selFlags.size())
        return Tick::NoRow;
    const InvestCouponInformation &voucher = vouchers.at(row);
    if (isTicked(row)) {
        selFlags[row] = false;
        // `removeOne` drops the first equal value, which may belong to another voucher of the same
        // face value. The sum stays the same either way.
        uploadDataArr.removeOne(voucher.award_id);
        userCoupon.removeOne(voucher.award_value);
        return Tick::Unticked;
    }
    // Example with a cap of 20 and 10 already ticked: adding 15 gives 25, which is over the cap.
    // Adding 10 gives exactly 20, which is allowed.
    qint64 sum = 0;
    for (const QString &value : std::as_const(userCoupon))
        sum += integerOf(value);
    if (sum + integerOf(voucher.award_value) > cap.limit())
        return Tick::OverCap;
    selFlags[row] = true;
    uploadDataArr.append(voucher.award_id);
    userCoupon.append(voucher.award_value);
    return Tick::Ticked;
}

CouponChoiceInfo CouponSelection::choice(const QList<InvestCouponInformation> &vouchers) const
{
    qint64 sum = 0;
    // Ids that are no longer listed add nothing to the sum.
    for (const QString &id : uploadDataArr) {
        for (const InvestCouponInformation &voucher : vouchers) {
            if (voucher.award_id == id)
                sum += integerOf(voucher.award_value);
        }
    }
    CouponChoiceInfo info;
    // Example: ids ["7", "9"] give "7,9,".
    info.couponID = uploadDataArr.join(QLatin1Char(',')) + QLatin1Char(',');
    info.coupon = platform::format(QStringLiteral("%d"), sum);
    info.selFlags = selFlags;
    info.userCoupon = userCoupon;
    info.uploadDataArr = uploadDataArr;
    return info;
}

const QRegularExpression &RedPacketAmount::pattern()
{
    // Anchored at both ends, so the whole text must match; an empty text matches.
    static const QRegularExpression amount(QStringLiteral("^[0-9]*(\\.[0-9]{0,2})?$"));
    return amount;
}

bool RedPacketAmount::isAmountText(const QString &text)
{
    return pattern().match(text).hasMatch();
}

QString RedPacketAmount::plainText(const QString &amount)
{
    QString plain = amount;
    // The point is chopped before the leading-"0" check, so "." becomes "" and not "0".
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    if (plain.startsWith(QLatin1Char('.')))
        plain.prepend(QLatin1Char('0'));
    return plain;
}

RedPacketAmount RedPacketAmount::check(const QString &typed, const QJsonValue &balance)
{
    RedPacketAmount result;
    // Compared as doubles; an amount equal to the balance is accepted. Example: typed "80" with a
    // balance of 50 gives `overBalance` and money "50".
    if (platform::doubleValueOfText(typed) > platform::doubleValue(balance)) {
        result.overBalance = true;
        result.money = platform::format(QStringLiteral("%d"), platform::intValue(balance));
    } else {
        result.money = typed;
    }
    return result;
}

QString rulesText(const QJsonValue &content, const QString &lineBreak)
{
    // Content that is not a string yields empty text.
    QString text = content.isString() ? content.toString() : QString();
    return text.replace(QStringLiteral("<br>"), lineBreak);
}
