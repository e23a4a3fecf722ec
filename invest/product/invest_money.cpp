/*
 * Keeps the product page's money state between calls and turns each user step into an instruction
 * for the screen. checkAmount stores the typed amount, or the minimum in its place, and
 * earningsRequest, couponStep, couponSender and investButtonRules then read it. couponSender and
 * preparePicker feed the coupon picker. Its answers come back through takeRedPacket and
 * takeVoucherChoice, which rewrite voucher, zorquanORcoupon, couponID and the picker lists.
 * investButtonRules builds confirmDictionary only when every earlier rule passes.
 */
#include "invest/product/invest_money.h"

#include "invest/product/product_names.h"
#include "platform/core/format.h"
#include "platform/core/values.h"

namespace invest {

namespace {

// These keys name entries of the dictionaries passed to and from the coupon picker, so
// couponSender, preparePicker and takeVoucherChoice must agree on their spelling.
constexpr QLatin1StringView kStartAmountKey{"startAmount"};
constexpr QLatin1StringView kTypeKey{"type"};
constexpr QLatin1StringView kCouponIDKey{"couponID"};
constexpr QLatin1StringView kZorquanKey{"zorquanORcoupon"};
constexpr QLatin1StringView kSelFlagsKey{"selFlags"};
constexpr QLatin1StringView kUploadDataArrKey{"uploadDataArr"};
constexpr QLatin1StringView kUserCouponKey{"userCoupon"};

// Reads the text through the double reader and narrows it to float, the type the product's minimum
// and surplus are compared in.
float floatOfText(const QString &text)
{
    return float(platform::doubleValueOfText(text));
}

// Unset and empty texts both give false.
bool isSetAndNotEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

AmountCheck InvestMoney::checkAmount(const QString &typed, const ProductFacts &facts)
{
    AmountCheck check;
    // A tail product invests its remaining amount, so the typed text is neither checked nor
    // stored.
    if (facts.isTail()) {
        check.tailAlert = true;
        return check;
    }
    if (typed != startAmount && zorquanORcoupon) {
        // A new amount invalidates the coupon chosen for the old one; the
        // picker's lists stay so that it reopens with the same vouchers.
        zorquanORcoupon.reset();
        couponID.reset();
        voucher.reset();
        check.droppedCoupon = true;
    }
    const QString minimum = facts.minimumText();
    const float amount = floatOfText(typed);
    // Example: minimum 100 and surplus 3000. "50" falls back to "100" with the minimum toast,
    // "5000" falls back to "100" with the surplus toast, and "200" is stored as typed.
    if (amount < facts.minimum()) {
        check.resetFieldTo = minimum;
        check.errorToast = platform::format(QStringLiteral("请输入投资金额%@"), minimum);
    } else if (amount > facts.surplus()) {
        check.resetFieldTo = minimum;
        check.errorToast = QStringLiteral("投资金额大于剩余可投金额");
    }
    // When a fallback was set, later steps see the minimum rather than the rejected text.
    startAmount = check.resetFieldTo.value_or(typed);
    return check;
}

std::optional<EarningsRequest> InvestMoney::earningsRequest(const ProductFacts &facts)
{
    if (!startAmount)
        return std::nullopt;
    // Writing "0" leaves voucher set, so later calls and the confirm dictionary carry "0" rather
    // than nothing.
    if (!voucher)
        voucher = QStringLiteral("0");
    // Summed in 64 bits: two amounts near the 32-bit limit must not wrap.
    const qint64 amount = qint64(platform::intValueOfText(*startAmount)) + platform::intValueOfText(*voucher);
    EarningsRequest request;
    request.product_type = platform::textValue(facts.product_type);
    request.earn_type = platform::textValue(facts.earn_type);
    request.rate = platform::textValue(facts.rate);
    request.limit_time = platform::textValue(facts.limit_time);
    // Example: startAmount "1000" and a red packet of "20" ask for the earnings on "1020".
    request.amount = platform::format(QStringLiteral("%d"), amount);
    return request;
}

CouponStep InvestMoney::couponStep(bool signedIn) const
{
    // Sign-in is checked before the amount, so a signed-out user never gets the amount prompt.
    if (!signedIn)
        return CouponStep::Login;
    if (!startAmount)
        return CouponStep::NeedAmount;
    return CouponStep::OpenPicker;
}

QVariantMap InvestMoney::couponSender() const
{
    QVariantMap sender{{kStartAmountKey, startAmount.value_or(QString())}};
    // There are three forms. A voucher choice sends type "0" with the ids and the picker lists, a
    // red packet sends type "1" with its amount, and no choice sends a bare type "0".
    if (couponID) {
        sender.insert(kTypeKey, QStringLiteral("0"));
        sender.insert(kCouponIDKey, *couponID);
        if (zorquanORcoupon)
            sender.insert(kZorquanKey, *zorquanORcoupon);
        sender.insert(kSelFlagsKey, selFlags);
        sender.insert(kUploadDataArrKey, uploadDataArr);
        sender.insert(kUserCouponKey, userCoupon);
    } else if (zorquanORcoupon) {
        sender.insert(kTypeKey, QStringLiteral("1"));
        sender.insert(kZorquanKey, *zorquanORcoupon);
    } else {
        sender.insert(kTypeKey, QStringLiteral("0"));
    }
    return sender;
}

void InvestMoney::preparePicker(screens::CouponPickerInput *picker, const QVariantMap &sender)
{
    if (!picker)
        return;
    const QString type = sender.value(kTypeKey).toString();
    picker->setInvestMoney(sender.value(kStartAmountKey).toString());
    picker->setInvestType(type);
    // A red-packet choice passes no amount back; an earlier voucher choice
    // reopens with its selection.
    if (type == QLatin1String("0") && sender.contains(kSelFlagsKey)) {
        const QVariant money = sender.value(kZorquanKey);
        // An absent or null amount reaches the picker as nullopt, not as an empty text.
        picker->setMoney(money.isValid() && !money.isNull() ? std::optional(money.toString()) : std::nullopt);
        picker->setSelFlags(sender.value(kSelFlagsKey).toList());
        picker->setUserCoupon(sender.value(kUserCouponKey).toStringList());
        picker->setUploadDataArr(sender.value(kUploadDataArrKey).toStringList());
    }
}

void InvestMoney::takeRedPacket(const QVariant &object)
{
    // An empty answer clears only the amounts; the voucher ids and lists stay for the voucher
    // choice that follows it.
    if (!object.isValid() || object.isNull()) {
        zorquanORcoupon.reset();
        voucher.reset();
        return;
    }
    const QString amount = object.toString();
    zorquanORcoupon = amount;
    voucher = amount;
    // A red packet replaces vouchers: their ids must not go out with the
    // red-packet amount as their sum.
    couponID.reset();
    selFlags.clear();
    uploadDataArr.clear();
    userCoupon.clear();
}

void InvestMoney::takeVoucherChoice(const QVariantMap &choice)
{
    // Missing keys give empty texts and lists, so couponID becomes set even when the choice names
    // no ids; voucher is left unchanged.
    couponID = choice.value(kCouponIDKey).toString();
    zorquanORcoupon = choice.value(QStringLiteral("coupon")).toString();
    selFlags = choice.value(kSelFlagsKey).toList();
    uploadDataArr = choice.value(kUploadDataArrKey).toStringList();
    userCoupon = choice.value(kUserCouponKey).toStringList();
}

QString InvestMoney::couponButtonTitle() const
{
    return zorquanORcoupon ? platform::format(QStringLiteral("  %@"), *zorquanORcoupon)
                           : QStringLiteral("  请选择优惠券");
}

InvestDecision InvestMoney::investButtonRules(const ProductFacts &facts, bool signedIn, bool agreementTicked,
                                              int accountStep, const QJsonValue &ableCount)
{
    using Kind = InvestDecision::Kind;
    InvestDecision decision;
    const double balance = platform::doubleValue(ableCount);
    const float surplus = facts.surplus();
    if (!signedIn) {
        decision.kind = Kind::Login;
    } else if (!agreementTicked) {
        decision.kind = Kind::AgreementToast;
    } else if (facts.isSoldOut()) {
        decision.kind = Kind::Nothing;
    } else if (accountStep != 3) {
        decision.kind = Kind::AccountStepAlert;
    } else if (!isSetAndNotEmpty(startAmount)) {
        decision.kind = Kind::AmountToast;
    } else if (facts.isTail() ? double(surplus) > balance : balance < platform::doubleValue(facts.min_money)) {
        // The balance is held against the tail or the minimum, not against
        // the amount typed: an amount above the balance passes here.
        decision.kind = Kind::BalanceAlert;
    } else if (!facts.isTail() && floatOfText(*startAmount) < facts.minimum() && surplus > facts.minimum()) {
        decision.kind = Kind::MinimumToast;
    } else {
        if (!isSetAndNotEmpty(voucher))
            voucher = QStringLiteral("0");
        decision.kind = Kind::Confirm;
        decision.confirm = confirmDictionary(facts);
    }
    return decision;
}

QVariantMap InvestMoney::confirmDictionary(const ProductFacts &facts) const
{
    QVariantMap confirm{{kStartAmountKey, startAmount.value_or(QString())},
                        {QStringLiteral("voucher"), voucher.value_or(QString())},
                        {QStringLiteral("pid"), facts.pid}};
    // The voucher ids and their sum go only with a voucher choice; a red packet travels in voucher
    // alone.
    if (couponID) {
        confirm.insert(QStringLiteral("voucher_ids"), *couponID);
        if (isSetAndNotEmpty(zorquanORcoupon))
            confirm.insert(kZorquanKey, *zorquanORcoupon);
    }
    return confirm;
}

std::optional<QString> InvestMoney::accountStepSegue(int step)
{
    // Steps 0 to 2 each open their own completion screen; any other value, 3 included, gets none.
    switch (step) {
    case 0:
        return QString::fromLatin1(kStepFirstSegue);
    case 1:
        return QString::fromLatin1(kStepSecondSegue);
    case 2:
        return QString::fromLatin1(kStepThirdSegue);
    default:
        return std::nullopt;
    }
}

} // namespace invest
