/*
 * Holds the rules of the recharge and withdrawal screens: masking of identity and card numbers,
 * which cards are offered, checks of both forms with their messages, the order's parameters and
 * signature, the reading of the order reply, the meaning of a payment result and the withdrawal
 * code's countdown. Only WithdrawCountdown keeps state. checkRecharge and checkWithdraw return a
 * verdict that the matching message function turns into text, and paymentResultMessage goes
 * through paymentOutcome. partnerSignDic hashes with signString.
 */
#include "funds/recharge/recharge_rules.h"

#include "funds/recharge/recharge_names.h"
#include "platform/core/values.h"

#include <QCryptographicHash>

namespace funds {

namespace {

constexpr char kIdentityStars[] = "***********";
constexpr char kCardStars[] = "*********";

// The order fields the signature covers, in signing order ("key" last).
constexpr const char *kSignedFields[] = {"busi_partner", "dt_order",  "info_order", "money_order",
                                         "name_goods",   "no_order",  "notify_url", "oid_partner",
                                         "risk_item",    "sign_type", "valid_order", "key"};

} // namespace

QString maskedIdentity(const QString &identity)
{
    if (identity.size() <= 3)
        return QString::fromLatin1(kIdentityStars);
    // An identity of 18 characters becomes its first 3 characters, 11 stars and the characters
    // from index 14 on, so 18 characters in all. For an identity of 14 characters or fewer,
    // nothing is kept after the stars.
    return identity.left(3) + QLatin1StringView(kIdentityStars) + identity.mid(14);
}

QString maskedCardText(const QString &cardNumber, const QString &bankName)
{
    const QString digits = cardNumber.size() <= 7
                               ? QString::fromLatin1(kCardStars)
                               : cardNumber.left(4) + QLatin1StringView(kCardStars) + cardNumber.right(3);
    return digits + QStringLiteral("  ") + bankName;
}

QString pickerRowText(const VLKRechargeCardMode &card)
{
    return card.bankcard() + QLatin1Char(' ') + card.bankname();
}

QList<VLKRechargeCardMode> offeredRechargeCards(const QList<VLKRechargeCardMode> &cards)
{
    for (const VLKRechargeCardMode &card : cards) {
        // The first card with status "2" is offered alone. When no card has that status, every
        // card is offered.
        if (card.status() == QLatin1StringView("2"))
            return {card};
    }
    return cards;
}

qsizetype cardRowOf(const QList<VLKRechargeCardMode> &cards, const QString &cardNumber)
{
    for (qsizetype row = 0; row < cards.size(); ++row) {
        // An empty card number never matches, so it always gives -1.
        if (!cardNumber.isEmpty() && cards.at(row).bankcard() == cardNumber)
            return row;
    }
    return -1;
}

RechargeCheck checkRecharge(const RechargeForm &form)
{
    // Signing in is checked first, so a signed-out user sees only that message, whatever else is
    // missing.
    if (!form.signedIn)
        return RechargeCheck::SignIn;
    if (!form.agreed || form.card.isEmpty() || form.amount.isEmpty() || form.identity.isEmpty()
        || form.name.isEmpty())
        return RechargeCheck::Incomplete;
    // Written as "not greater than 0", so zero and negative amounts are refused.
    if (!(platform::doubleValueOfText(form.amount) > 0))
        return RechargeCheck::Amount;
    if (!isPayableChannel(form.channelId))
        return RechargeCheck::Channel;
    return RechargeCheck::Send;
}

QString rechargeCheckMessage(RechargeCheck check)
{
    switch (check) {
    case RechargeCheck::SignIn:
        return QStringLiteral("请先登录！");
    case RechargeCheck::Incomplete:
        return QStringLiteral("你输入的信息不完整");
    case RechargeCheck::Amount:
        return QStringLiteral("充值金额请大于0");
    case RechargeCheck::Channel:
        return QStringLiteral("请选择支付方式");
    case RechargeCheck::Send:
        break;
    }
    return {};
}

bool isPayableChannel(const QString &channelId)
{
    return channelId == QLatin1StringView(kBankCardChannel) || channelId == QLatin1StringView(kWebCashierChannel);
}

QMap<QString, QString> RechargeOrderParameters::toMap() const
{
    return {{QStringLiteral("payment_type"), paymentType},
            {QStringLiteral("recharge_money"), rechargeMoney},
            {QStringLiteral("realname"), realname},
            {QStringLiteral("usercardid"), usercardid},
            {QStringLiteral("bankcard"), bankcard}};
}

RechargeOrderParameters rechargeOrderParameters(const QString &channelId, const QString &amount,
                                                const QString &realName, const QString &identity,
                                                const QString &cardNumber)
{
    RechargeOrderParameters p;
    // Only the web cashier channel keeps its own code; any other channel is sent as "1".
    p.paymentType = channelId == QLatin1StringView(kWebCashierChannel) ? QString::fromLatin1(kWebCashierChannel)
                                                                        : QStringLiteral("1");
    p.rechargeMoney = amount;
    p.realname = realName;
    p.usercardid = identity;
    p.bankcard = cardNumber;
    return p;
}

QString signString(const QString &text)
{
    // The MD5 digest of the UTF-8 bytes, as lowercase hex.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QMap<QString, QString> partnerSignDic(const QJsonObject &parameter, const QString &key)
{
    QMap<QString, QString> dic;
    for (auto it = parameter.begin(); it != parameter.end(); ++it) {
        const QString text = platform::describe(it.value());
        // Values that describe to empty text are left out of the map, and so out of the signature
        // too.
        if (!text.isEmpty())
            dic.insert(it.key(), text);
    }
    dic.insert(QStringLiteral("key"), key);
    // A blank sign is present while the string is built. It is replaced at the end.
    dic.insert(QStringLiteral("sign"), QString());

    QString toHash;
    for (const char *name : kSignedFields) {
        const QString value = dic.value(QLatin1StringView(name));
        // Joins the non-empty fields in kSignedFields order. For example, busi_partner X,
        // money_order 10 and key K give "&busi_partner=X&money_order=10&key=K". Fields outside the
        // list stay in the map but are not signed.
        if (!value.isEmpty())
            toHash += QLatin1Char('&') + QLatin1StringView(name) + QLatin1Char('=') + value;
    }
    if (toHash.size() >= 2)
        toHash.remove(0, 1);
    dic.insert(QStringLiteral("sign"), signString(toHash));
    return dic;
}

BankCardOrderReply readBankCardOrder(const QJsonObject &reply)
{
    const QJsonValue content = reply.value(QStringLiteral("content"));
    const QJsonValue parameter = content.toObject().value(QStringLiteral("parameter"));
    const QJsonValue key = content.toObject().value(QStringLiteral("llpay_config")).toObject().value(QStringLiteral("key"));
    BankCardOrderReply order;
    // The reply counts only when content and parameter are objects and the key is non-empty text;
    // otherwise parameter and key keep their defaults.
    order.valid = content.isObject() && parameter.isObject() && platform::isNonEmptyText(key);
    if (order.valid) {
        order.parameter = parameter.toObject();
        order.key = platform::describe(key);
    }
    return order;
}

PaymentOutcome paymentOutcome(int resultCode, const QVariantMap &result)
{
    switch (resultCode) {
    case 0: {
        const QString pay = result.value(QStringLiteral("result_pay")).toString();
        if (pay == QLatin1StringView("PROCESSING"))
            return PaymentOutcome::Processing;
        if (pay == QLatin1StringView("FAILURE"))
            return PaymentOutcome::OrderFailed;
        if (pay == QLatin1StringView("REFUND"))
            return PaymentOutcome::Refunded;
        // A result_pay that is missing or not one of the three texts above counts as success.
        return PaymentOutcome::Succeeded;
    }
    case 1:
        return PaymentOutcome::Failed;
    case 2:
        return PaymentOutcome::Cancelled;
    case 3:
        return PaymentOutcome::WalletError;
    case 4:
        return PaymentOutcome::Refused;
    default:
        return PaymentOutcome::Anomaly;
    }
}

QString paymentResultMessage(int resultCode, const QVariantMap &result)
{
    switch (paymentOutcome(resultCode, result)) {
    case PaymentOutcome::Succeeded:
        return QString::fromUtf8(kRechargeSucceededText);
    case PaymentOutcome::Processing:
        return QStringLiteral("支付单处理中");
    case PaymentOutcome::OrderFailed:
        return QStringLiteral("支付单失败");
    case PaymentOutcome::Refunded:
        return QStringLiteral("支付单已退款");
    case PaymentOutcome::Failed:
        return QStringLiteral("支付失败");
    case PaymentOutcome::Cancelled:
        return QStringLiteral("支付取消");
    case PaymentOutcome::WalletError:
        return QStringLiteral("钱包初始化异常");
    case PaymentOutcome::Refused:
        // The payment's own refusal text is shown as it came.
        return result.value(QStringLiteral("ret_msg")).toString();
    case PaymentOutcome::Anomaly:
        break;
    }
    return QString::fromUtf8(kPaymentAnomalyText);
}

WithdrawCheck checkWithdraw(const WithdrawForm &form)
{
    const double amount = platform::doubleValueOfText(form.amount);
    // The balance is checked before completeness. An amount of 500 against a balance of 200 is
    // refused for the balance even when the code is empty.
    if (amount > platform::doubleValueOfText(form.balance))
        return WithdrawCheck::Balance;
    // The card number is refused only when it is null, not when it is merely empty.
    if (form.amount.isEmpty() || form.code.isEmpty() || form.card.isEmpty() || form.cardNumber.isNull())
        return WithdrawCheck::Incomplete;
    // With everything filled in, an amount of 0.5 is refused here.
    if (amount < 1)
        return WithdrawCheck::Minimum;
    return WithdrawCheck::Send;
}

QString withdrawCheckMessage(WithdrawCheck check)
{
    switch (check) {
    case WithdrawCheck::Balance:
        return QStringLiteral("您的可用余额不足");
    case WithdrawCheck::Incomplete:
        return QStringLiteral("您输入的信息不完整");
    case WithdrawCheck::Minimum:
        return QStringLiteral("提现金额不得小于1元");
    case WithdrawCheck::Send:
        break;
    }
    return {};
}

bool WithdrawCountdown::tick()
{
    const int before = m_scend;
    --m_scend;
    // The count keeps running while it did not start this tick at 1. Starting from 2, one tick
    // gives 1 and true; the next tick resets the count to kSeconds and gives false.
    if (before != 1)
        return true;
    m_scend = kSeconds;
    return false;
}

QString WithdrawCountdown::labelText() const
{
    // The seconds left, followed by "秒".
    return QStringLiteral("%1秒").arg(m_scend);
}

} // namespace funds
