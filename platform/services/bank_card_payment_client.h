#pragma once
// The bank-card payment client: given a signed order, it lays its own
// payment flow modally over a screen (the screens under it stay as they
// are), has the gateway check the order's
// signature, lets the payer pay or cancel, dismisses the flow and tells its
// delegate how it ended with one result code and a result dictionary.
//
// Result codes:
//   0  the gateway took the payment; "result_pay" says how it stands
//      ("SUCCESS", "PROCESSING", ...)
//   1  the payment failed (the card was refused)
//   2  the payer cancelled (possible only until the payment is asked for;
//      from then on the flow ends with the gateway's answer)
//   3  the flow could not start (the gateway could not be reached)
//   4  the gateway refused the order; "ret_msg" says why
//  -1  anything else (an answer the client does not understand)
//
// The dictionary holds the gateway's answer as texts ("ret_code",
// "ret_msg", "result_pay", "no_order", "money_order"). The order's "key"
// stays in the client: the gateway holds its own copy, so the key is never
// sent, shown or logged, and neither is a card number.

#include "platform/kit/view_controller.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include "platform/services/payment_sheet.h"
#include <QString>
#include <QVariantMap>
#include <functional>

namespace platform {

using PaymentOrder = QMap<QString, QString>;

enum BankCardPayResult : int {
    kBankCardPaySuccess = 0,
    kBankCardPayFail = 1,
    kBankCardPayCancel = 2,
    kBankCardPayInitError = 3,
    kBankCardPayRefused = 4,
    kBankCardPayAnomaly = -1,
};

class BankCardPaymentDelegate
{
public:
    virtual ~BankCardPaymentDelegate() = default;
    virtual void paymentEnd_withResult(int resultCode, const QVariantMap &result) = 0;
};

// The flow's screen (made by the client).
class BankCardPaymentViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankCardPaymentViewController)
public:
    using Finished = std::function<void(int code, const QVariantMap &result)>;

    BankCardPaymentViewController(PaymentOrder order, Finished finished, QObject *parent = nullptr);

    void viewDidLoad() override;

    [[nodiscard]] PaymentSheet *sheet() const { return m_sheet.data(); }

    // The payer's choices: "" pays, "processing" and "failure" ask the
    // gateway for those outcomes.
    void pay(const QString &outcome = {});
    void cancel();

protected:
    QWidget *loadView() override;

private:
    void verify();
    void finish(int code, const QVariantMap &result);

    PaymentOrder m_order;
    QString m_token; // issued by the gateway with the verified order
    Finished m_finished;
    QPointer<PaymentSheet> m_sheet;
    bool m_done = false;
};

class BankCardPaymentClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankCardPaymentClient)
public:
    explicit BankCardPaymentClient(QObject *parent = nullptr);

    // The delegate is held weakly when it is a QObject (`owner`).
    void setDelegate(BankCardPaymentDelegate *delegate, QObject *owner);

    // Presents the flow for `order` over `controller`.
    void presentVerifyPaymentViewController_withPaymentInfo(kit::ViewController *controller,
                                                             const PaymentOrder &order);

    // The flow on screen, if any (tests and the walk).
    [[nodiscard]] BankCardPaymentViewController *flow() const { return m_flow.data(); }

    // A stand-in for the flow, for tests that give the delegate ends no
    // gateway answer leads to (a code such as 7): it gets the screen the
    // flow would cover, the order as the client was given it, and `end`,
    // which reports to the delegate as the flow's end does (the first call
    // only). Installed for every client of the process; an empty one
    // brings the flow back.
    using FlowStandIn = std::function<void(kit::ViewController *over, const PaymentOrder &order,
                                           BankCardPaymentViewController::Finished end)>;
    static void setFlowStandIn(FlowStandIn standIn);

private:
    void report(int code, const QVariantMap &result);

    BankCardPaymentDelegate *m_delegate = nullptr;
    QPointer<QObject> m_owner;
    QPointer<BankCardPaymentViewController> m_flow;
};

} // namespace platform
