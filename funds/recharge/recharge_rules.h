#pragma once
// The rules of the recharge and withdrawal screens without widgets: the
// masked texts, the cards the recharge screen offers, the checks of both
// forms in their order, the signing of the bank-card payment order and the
// texts of the payment results.

#include "server/record_model.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace funds {

// ---- Masked texts ----

// "%@***********%@": the first three characters and those from index 14 on.
// A text of three characters or fewer, which the first part would show
// whole, shows the stars only.
[[nodiscard]] QString maskedIdentity(const QString &identity);
// "%@*********%@  %@": the first four digits, the last three, two blanks and
// the bank. A number of seven digits or fewer, which the two parts would
// show whole, shows the stars only before the bank.
[[nodiscard]] QString maskedCardText(const QString &cardNumber, const QString &bankName);
// "%@ %@": the full number and the bank, a picker row.
[[nodiscard]] QString pickerRowText(const VLKRechargeCardMode &card);

// The recharge screen's cards: the first quick-pay card (status "2") alone
// when there is one, else every card in reply order.
[[nodiscard]] QList<VLKRechargeCardMode> offeredRechargeCards(const QList<VLKRechargeCardMode> &cards);
// The row of the card with that number among `cards`; -1 when none has it.
[[nodiscard]] qsizetype cardRowOf(const QList<VLKRechargeCardMode> &cards, const QString &cardNumber);

// ---- The recharge form ----

struct RechargeForm
{
    bool signedIn = false;
    bool agreed = false;
    QString card;      // the card field's text
    QString amount;    // as typed
    QString identity;  // the ID field's text
    QString name;      // the name field's text
    QString channelId; // payMethdoID; null until the channel list arrives
};

enum class RechargeCheck { SignIn, Incomplete, Amount, Channel, Send };

// The checks in their order; the first that fails.
[[nodiscard]] RechargeCheck checkRecharge(const RechargeForm &form);
// The message of a failed check ("" for Send).
[[nodiscard]] QString rechargeCheckMessage(RechargeCheck check);
// The channels this build pays through: "1" (bank card) and "8" (web cashier).
[[nodiscard]] bool isPayableChannel(const QString &channelId);

// The order request's parameters in the order the screen builds them.
struct RechargeOrderParameters
{
    QString paymentType; // "1", or "8" for the web cashier
    QString rechargeMoney;
    QString realname;
    QString usercardid;
    QString bankcard;
    [[nodiscard]] QMap<QString, QString> toMap() const;
};
[[nodiscard]] RechargeOrderParameters rechargeOrderParameters(const QString &channelId, const QString &amount,
                                                              const QString &realName, const QString &identity,
                                                              const QString &cardNumber);

// ---- The bank-card order (RechargeOrderSignature) ----

// MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
[[nodiscard]] QString signString(const QString &text);
// The signed order: every field of `parameter` whose text form is not
// empty, "key" = `key` and "sign" = the MD5 over "name=value" pairs of the
// twelve signed fields that have a value, joined by "&".
[[nodiscard]] QMap<QString, QString> partnerSignDic(const QJsonObject &parameter, const QString &key);

// What a bank-card recharge reply with status 1 hands over: its order
// fields and signing key; nullopt-like `valid` false when either is missing.
struct BankCardOrderReply
{
    bool valid = false;
    QJsonObject parameter;
    QString key;
};
[[nodiscard]] BankCardOrderReply readBankCardOrder(const QJsonObject &reply);

// ---- Payment results ----

inline constexpr char kRechargeSucceededText[] = "充值成功,是否去投资？";
inline constexpr char kPaymentAnomalyText[] = "支付异常";

// How a bank-card payment ended, by the client's result code and, for code
// 0, the order's "result_pay".
enum class PaymentOutcome {
    Succeeded,   // 0 with "SUCCESS", another or no "result_pay"
    Processing,  // 0 with "PROCESSING"
    OrderFailed, // 0 with "FAILURE"
    Refunded,    // 0 with "REFUND"
    Failed,      // 1
    Cancelled,   // 2
    WalletError, // 3
    Refused,     // 4: the result's "ret_msg" says why
    Anomaly,     // any other code
};
[[nodiscard]] PaymentOutcome paymentOutcome(int resultCode, const QVariantMap &result);

// The message of the bank-card client's result.
[[nodiscard]] QString paymentResultMessage(int resultCode, const QVariantMap &result);

// ---- The withdrawal form ----

inline constexpr char kWithdrawFeeNotice[] = "【若您未进行投资，该次提现将收取0.5%的手续费】";
inline constexpr char kWithdrawSubmittedText[] = "提现申请已提交成功，是否去投资列表？";

struct WithdrawForm
{
    QString amount;
    QString balance; // the usable balance shown
    QString code;
    QString card;        // the card field's text
    QString cardNumber;  // the chosen card's number; null when none
};

enum class WithdrawCheck { Balance, Incomplete, Minimum, Send };

[[nodiscard]] WithdrawCheck checkWithdraw(const WithdrawForm &form);
[[nodiscard]] QString withdrawCheckMessage(WithdrawCheck check);

// The withdrawal countdown: 60 seconds at rest; each tick takes one.
class WithdrawCountdown final
{
public:
    static constexpr int kSeconds = 60;

    // One tick: true while the countdown goes on (the label shows
    // "%ld秒" of seconds()), false at its end (back to rest).
    bool tick();
    // Back to rest at once, as the last tick leaves it.
    void reset() { m_scend = kSeconds; }
    [[nodiscard]] int seconds() const { return m_scend; }
    [[nodiscard]] QString labelText() const;

private:
    int m_scend = kSeconds;
};

} // namespace funds
