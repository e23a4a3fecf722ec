#pragma once
// The money logic of the product page, without widgets: the amount check,
// the earnings request, the coupon choice and the exchange with the coupon
// picker, the invest button rules and the confirm dictionary. Each operation
// changes the state it owns and returns what the screen must show or do.
//
// Amounts are texts as typed or received; each test reads them as numbers at
// that moment. A text left unset (nullopt) differs from an empty one: the
// picker's "红包" with the empty text is a choice, one without object is not.

#include "app/shell/screen_inputs.h"
#include "invest/product/product_facts.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace invest {

// What the amount check asks of the screen.
struct AmountCheck
{
    bool tailAlert = false;              // tail product: only the tail alert
    bool droppedCoupon = false;          // the coupon choice went (reload the table)
    std::optional<QString> resetFieldTo; // the field falls back to the minimum
    QString errorToast;                  // empty: none
};

// The parameters of one earnings request.
struct EarningsRequest
{
    QString product_type;
    QString earn_type;
    QString rate;
    QString limit_time;
    QString amount; // both "original" and "use_money"
};

enum class CouponStep {
    Login,      // signed out: the sign-in screen
    NeedAmount, // no amount yet: "请先填写投资金额"
    OpenPicker, // the "Coupon" segue with couponSender()
};

// The outcome of the invest button.
struct InvestDecision
{
    enum class Kind {
        Login,            // rule 1: segue "login"
        AgreementToast,   // rule 2: "请先同意协议范本"
        Nothing,          // rule 3: sold out
        AccountStepAlert, // rule 4: alert tag 2
        AmountToast,      // rule 5: "请输入投资金额"
        BalanceAlert,     // rules 6 and 7: alert tag 1
        MinimumToast,     // rule 8: "投资金额必须大于起投金额"
        Confirm,          // rule 9: segue "confirm" with `confirm`
    };
    Kind kind = Kind::Nothing;
    QVariantMap confirm;
};

class InvestMoney final
{
public:
    // The amount to invest as typed, or a tail product's remaining amount.
    std::optional<QString> startAmount;
    // The chosen red-packet amount; "0" once an earnings request or an
    // invest went without one.
    std::optional<QString> voucher;
    // The red-packet amount, or the sum of the chosen vouchers.
    std::optional<QString> zorquanORcoupon;
    // The chosen voucher ids, each followed by ",".
    std::optional<QString> couponID;
    // The picker's selection state, handed back when it opens again.
    QVariantList selFlags;
    QStringList uploadDataArr;
    QStringList userCoupon;
    // The last expected earnings shown.
    std::optional<QString> earn;

    // The amount field's text checked against the product; stores the amount.
    AmountCheck checkAmount(const QString &typed, const ProductFacts &facts);

    // The earnings request for the stored amount (nullopt while none); a red
    // packet raises the amount earnings are computed on, vouchers do not.
    [[nodiscard]] std::optional<EarningsRequest> earningsRequest(const ProductFacts &facts);

    // The coupon button, after the amount check.
    [[nodiscard]] CouponStep couponStep(bool signedIn) const;
    // The sender of the "Coupon" segue, in the form of the choice held.
    [[nodiscard]] QVariantMap couponSender() const;
    // What the page hands the picker (nullptr: nothing): its investMoney and
    // investType and, for an earlier voucher choice, its money, selFlags,
    // userCoupon and uploadDataArr.
    static void preparePicker(screens::CouponPickerInput *picker, const QVariantMap &sender);

    // The picker's "红包": the amount text, or nothing (the first half of a
    // voucher answer). A red-packet choice drops an earlier voucher choice.
    void takeRedPacket(const QVariant &object);
    // The picker's "代金券" with its choice dictionary.
    void takeVoucherChoice(const QVariantMap &choice);
    // "  %@" of the choice, or the prompt to choose.
    [[nodiscard]] QString couponButtonTitle() const;

    // The invest button's rules, in order; the first that applies decides.
    [[nodiscard]] InvestDecision investButtonRules(const ProductFacts &facts, bool signedIn, bool agreementTicked,
                                                   int accountStep, const QJsonValue &ableCount);
    // The dictionary the confirmation gets.
    [[nodiscard]] QVariantMap confirmDictionary(const ProductFacts &facts) const;

    // The completion step a "确定" on the account-step alert opens (nullopt:
    // none for this step).
    [[nodiscard]] static std::optional<QString> accountStepSegue(int step);
};

} // namespace invest
