#include "funds/cards/cards_rules.h"

#include "platform/core/sent_text.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace funds::cards {

namespace {

// The leading whole number of a text as the platform reads it: blanks
// skipped, an optional sign, digits up to the first other character; 0
// without digits; held at the bounds of a 32-bit integer.
int leadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    constexpr qint64 kBound = qint64(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        value = std::min(kBound, value * 10 + (text.at(i).unicode() - u'0'));
    value = negative ? -value : value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}


struct BankImagesRow
{
    const char *bank;
    const char *cardPicture;
    const char *logo;
};

constexpr BankImagesRow kBankCardImageTable[] = {
    {"农业银行", "nonghangbg", "nonghang"},
    {"交通银行", "jiaohangbg", "jiaohang"},
    {"工商银行", "gongshangbg", "gongshang"},
    {"中国邮政储蓄银行", "youzhengbg", "youzheng"},
    {"广发银行", "guangfabg", "guangfa"},
    {"民生银行", "minshengbg", "minsheng"},
    {"平安银行", "pinganbg", "pingan"},
    {"招商银行", "zhaoshangbg", "zhaoshang"},
    {"中国银行", "zhonghangbg", "zhonghang"},
    {"建设银行", "jianhangbg", "jianhang"},
    {"光大银行", "guangdabg", "guangda"},
    {"兴业银行", "xingyebg", "xingye"},
    {"中信银行", "zhongxinbg", "zhongxin"},
    {"华夏银行", "huaxiabg", "huaxia"},
    {"北京银行", "beijingbg", "beijing"},
    {"上海浦东发展银行", "pufabg", "pufa"},
    {"杭州银行", "hangzhoubg", "hangzhou"},
    // This bank shows the logo of "招商银行".
    {"浙商银行", "zheshangbg", "zhaoshang"},
};

} // namespace

QString limitText(const QString &value)
{
    const int n = leadingInteger(value);
    if (n < 10000)
        return QString::number(n);
    return QString::number(n / 10000) + QStringLiteral("万");
}

RecordList recordListFor(const QString &from)
{
    if (from == QString::fromUtf8(kRechargeRecords))
        return RecordList::Recharge;
    if (from == QString::fromUtf8(kWithdrawalRecords))
        return RecordList::Withdrawal;
    if (from == QString::fromUtf8(kFundDetails))
        return RecordList::FundDetails;
    return RecordList::Unknown;
}

QStringList recordColumnTitles(RecordList list)
{
    switch (list) {
    case RecordList::Recharge:
        return {QStringLiteral("支付方式"), QStringLiteral("充值金额"), QStringLiteral("充值时间"),
                QStringLiteral("充值状态")};
    case RecordList::Withdrawal:
        return {QStringLiteral("提现银行"), QStringLiteral("提现金额"), QStringLiteral("提现时间"),
                QStringLiteral("提现状态")};
    case RecordList::FundDetails:
        return {QStringLiteral("类型"), QStringLiteral("操作金额(元)"), QStringLiteral("交易时间"),
                QStringLiteral("备注")};
    case RecordList::Unknown:
        break;
    }
    return {};
}

QStringList recordRowTexts(RecordList list, const VLKRecordMode &record)
{
    // The reply's texts as received; nothing for one no screen may show.
    const auto sent = [](const QString &text) { return platform::asSentText(QJsonValue(text), QString()); };
    switch (list) {
    case RecordList::Recharge:
        return {sent(record.remark()), sent(record.recharge_money()), stringWithDateString(record.addtime()),
                record.payment_status()};
    case RecordList::Withdrawal:
        return {sent(record.bankname()), sent(record.total()), stringWithDateString(record.addtime()),
                record.status()};
    case RecordList::FundDetails:
        return {sent(record.typeName()), sent(record.money()), sent(record.created_time()), sent(record.remark())};
    case RecordList::Unknown:
        break;
    }
    return {QString(), QString(), QString(), QString()};
}

QString stringWithDateString(const QString &seconds)
{
    return stringWithDateString(seconds, QTimeZone::systemTimeZone());
}

QString stringWithDateString(const QString &seconds, const QTimeZone &zone)
{
    // The decimal value of the text (its leading number, as the platform
    // reads a double), whole seconds.
    bool isNumber = false;
    double value = seconds.trimmed().toDouble(&isNumber);
    if (!isNumber)
        value = leadingInteger(seconds);
    // A time that is not finite or lies past the year 9999 is no time.
    constexpr double kLastSecond = 253402300799.0; // 9999-12-31 23:59:59 UTC
    if (!std::isfinite(value) || std::abs(value) > kLastSecond)
        return {};
    // Within those bounds the plain conversion truncates as the platform does.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(value), zone);
    return time.toString(QStringLiteral("yyyy-MM-dd\n   HH:mm:ss"));
}

std::optional<BankCardImages> bankCardImages(const QString &bankName)
{
    for (const BankImagesRow &row : kBankCardImageTable) {
        if (bankName == QString::fromUtf8(row.bank))
            return BankCardImages{QString::fromLatin1(row.cardPicture), QString::fromLatin1(row.logo)};
    }
    return std::nullopt;
}

QString tailNumber(const QString &cardNumber)
{
    return cardNumber.right(4);
}

bool codeButtonEnabled(const CardForm &form)
{
    return form.aid != 0 && form.cid != 0 && form.pid != 0 && !form.branch.isEmpty()
        && form.bankTitle != QString::fromUtf8(kChooseBankTitle) && !form.cardNumber.isEmpty();
}

bool formComplete(const CardForm &form)
{
    return !form.cardNumber.isEmpty() && !form.branch.isEmpty() && !form.code.isEmpty()
        && form.bankTitle != QString::fromUtf8(kChooseBankTitle) && form.provinceTitle != QString::fromUtf8(kChooseProvinceTitle)
        && form.cityTitle != QString::fromUtf8(kChooseCityTitle) && form.areaTitle != QString::fromUtf8(kChooseAreaTitle);
}

bool cardFieldAccepts(int currentLength, int replacedLength, int replacementLength)
{
    if (replacementLength == 0)
        return true;
    return currentLength + replacementLength - replacedLength <= kCardNumberMaxLength;
}

std::optional<QString> cardFieldEdit(const QString &before, const QString &after)
{
    // The edited range: what lies between the common start and end.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const qsizetype replaced = before.size() - prefix - suffix;
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    if (inserted.isEmpty())
        return after;
    // What was typed or pasted, as ASCII digits: blanks dropped, full-width
    // digits converted; anything else refuses the edit whole.
    QString digits;
    for (const QChar c : inserted) {
        if (c.isSpace())
            continue;
        if (c >= u'0' && c <= u'9')
            digits.append(c);
        else if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            digits.append(QChar(u'0' + (c.unicode() - 0xFF10)));
        else
            return std::nullopt;
    }
    if (!cardFieldAccepts(int(before.size()), int(replaced), int(digits.size())))
        return std::nullopt;
    return before.left(prefix) + digits + before.right(suffix);
}

bool cardFieldAcceptsEdit(const QString &before, const QString &after)
{
    return cardFieldEdit(before, after).has_value();
}

} // namespace funds::cards
