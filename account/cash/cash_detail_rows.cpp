#include "account/cash/cash_detail_rows.h"

#include "platform/core/format.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"

namespace account {

namespace {

enum class ValueRule {
    Amount,        // "%@元" of the value as sent, "0" in place of none
    IntegerAmount, // "%d元" of its integer value
    NullAsZeroes,  // "%@元" as sent, "0.00" in place of null (or none)
    MissingAsZero, // "%@元" as sent, "0" in place of a missing key
    VoucherCount,  // "%@张" of the count taken at load
};

struct RowLayout
{
    bool header;
    const char *title;
    const char *key;   // reply key (value rows) or image name (header rows)
    ValueRule rule;
};

constexpr RowLayout kAssets[] = {
    {true, "账户资产", "house", ValueRule::Amount},
    {false, "账户总资产", "total", ValueRule::Amount},
    {false, "可用现金", "use_money", ValueRule::Amount},
    {false, "在投金额", "no_use_money", ValueRule::Amount},
    {false, "红包", "red_package", ValueRule::IntegerAmount},
    {false, "可用代金券", nullptr, ValueRule::VoucherCount},
};

constexpr RowLayout kIncome[] = {
    {true, "投资收益", "bigs", ValueRule::Amount},
    {false, "累计投资总计", "total_invest", ValueRule::NullAsZeroes},
    {false, "已收收益总计", "earned", ValueRule::MissingAsZero},
    {false, "待收收益总计", "earning", ValueRule::MissingAsZero},
    {false, "体验金收益总计", "taste_earning", ValueRule::MissingAsZero},
};

// A count the session does not have as an amount (absent, null, a list or
// object, not finite, too long to show) reads as `none` rather than as
// "<null>", "(null)" or raw JSON. The reply's amounts show as sent instead
// (platform::asSentText), with the same empty forms.
QJsonValue orNone(const QJsonValue &value, const char *none)
{
    return platform::amountValue(value) ? value : QJsonValue(QString::fromLatin1(none));
}

QString valueText(const RowLayout &layout, const QJsonObject &content, const QJsonValue &vouchersCount)
{
    const QString yuan = QStringLiteral("%@元");
    if (layout.rule == ValueRule::VoucherCount)
        return platform::format(QStringLiteral("%@张"), orNone(vouchersCount, "0"));
    const QJsonValue value = content.value(QLatin1StringView(layout.key));
    switch (layout.rule) {
    case ValueRule::IntegerAmount:
        return platform::format(QStringLiteral("%d元"), platform::intValue(value));
    case ValueRule::NullAsZeroes:
        return platform::format(yuan, platform::asSentText(value, QStringLiteral("0.00")));
    case ValueRule::MissingAsZero:
    case ValueRule::Amount:
    case ValueRule::VoucherCount:
        break;
    }
    return platform::format(yuan, platform::asSentText(value, QStringLiteral("0")));
}

} // namespace

int cashDetailSectionCount(const QJsonObject &content)
{
    return content.isEmpty() ? 0 : 2;
}

int cashDetailRowCount(int section)
{
    if (section == 0)
        return int(std::size(kAssets));
    if (section == 1)
        return int(std::size(kIncome));
    return 0;
}

CashDetailRow cashDetailRow(int section, int row, const QJsonObject &content, const QJsonValue &vouchersCount)
{
    if (row < 0 || row >= cashDetailRowCount(section))
        return {};
    const RowLayout &layout = section == 0 ? kAssets[row] : kIncome[row];
    CashDetailRow result;
    result.header = layout.header;
    result.title = QString::fromUtf8(layout.title);
    if (layout.header)
        result.image = QString::fromLatin1(layout.key);
    else
        result.value = valueText(layout, content, vouchersCount);
    return result;
}

} // namespace account
