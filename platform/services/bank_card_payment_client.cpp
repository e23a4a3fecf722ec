/*
 * The view controller shows the order and posts it to the gateway's "card/verify". Only after a
 * reply with kOk does it keep the token and make the sheet payable. pay() posts the order number,
 * the token and an outcome to "card/pay", and finish() maps the reply to a result code once,
 * dismisses the flow and then calls the Finished callback. BankCardPaymentClient presents one such
 * flow at a time, or hands the order to an installed FlowStandIn, and passes each end to its
 * delegate.
 */
#include "platform/services/bank_card_payment_client.h"

#include "platform/net/http_client.h"
#include "platform/services/payment_gateway_address.h"
#include "platform/services/payment_sheet.h"

#include <QJsonObject>
#include <QPushButton>

#include <memory>

namespace platform {

namespace {

// The ret_code texts the gateway answers are compared with; kRefusedCard alone maps to
// kBankCardPayFail.
constexpr char kOk[] = "0000";
constexpr char kRefusedCard[] = "2001";

QString gateway(const char *action)
{
    return paymentGatewayUrl() + QString::fromLatin1(action);
}

// The gateway's answer as the delegate gets it: every field as text.
QVariantMap resultOf(const QJsonObject &reply)
{
    QVariantMap result;
    // Every value is turned into text, so a number 12.5 in the reply reaches the delegate as
    // "12.5".
    for (auto it = reply.begin(); it != reply.end(); ++it)
        result.insert(it.key(), it.value().toVariant().toString());
    return result;
}

} // namespace

BankCardPaymentViewController::BankCardPaymentViewController(PaymentOrder order, Finished finished, QObject *parent)
    : kit::ViewController(parent), m_order(std::move(order)), m_finished(std::move(finished))
{
    // The key signed the order; the gateway has its own copy.
    m_order.remove(QStringLiteral("key"));
}

QWidget *BankCardPaymentViewController::loadView()
{
    m_sheet = new PaymentSheet(QStringLiteral("银行卡快捷支付"));
    connect(m_sheet->payButton(), &QPushButton::clicked, this, [this] { pay(); });
    connect(m_sheet->cancelButton(), &QPushButton::clicked, this, [this] { cancel(); });
    // These two buttons run the same pay path and differ only in the outcome sent to the gateway.
    connect(m_sheet->processingButton(), &QPushButton::clicked, this, [this] { pay(QStringLiteral("processing")); });
    connect(m_sheet->failureButton(), &QPushButton::clicked, this, [this] { pay(QStringLiteral("failure")); });
    return m_sheet;
}

void BankCardPaymentViewController::viewDidLoad()
{
    setTitle(QStringLiteral("银行卡快捷支付"));
    m_sheet->setRows({{QStringLiteral("商品"), m_order.value(QStringLiteral("name_goods"))},
                      {QStringLiteral("金额"), PaymentSheet::amountText(m_order.value(QStringLiteral("money_order")))},
                      {QStringLiteral("订单号"), m_order.value(QStringLiteral("no_order"))}});
    m_sheet->setStatus(QStringLiteral("正在验证订单…"));
    // Runs after the rows are filled; pay() does nothing until this reply enables the pay button.
    verify();
}

void BankCardPaymentViewController::verify()
{
    // A reply that arrives after the controller is destroyed finds self null and is dropped.
    QPointer<BankCardPaymentViewController> self(this);
    HttpClient::shared().post(
        gateway("card/verify"), m_order,
        [self](const QJsonValue &value) {
            if (!self)
                return;
            const QJsonObject reply = value.toObject();
            // Any ret_code other than kOk, including a missing one, ends the flow as refused with
            // the gateway's fields.
            if (reply.value(QStringLiteral("ret_code")).toString() != QLatin1StringView(kOk)) {
                self->finish(kBankCardPayRefused, resultOf(reply));
                return;
            }
            // The gateway pays only with the token it issued for this order.
            self->m_token = reply.value(QStringLiteral("token")).toString();
            self->m_sheet->setStatus(QStringLiteral("请确认支付"));
            self->m_sheet->setPayable(true);
        },
        [self](const HttpError &) {
            // A transport failure before verification ends with kBankCardPayInitError and an empty
            // dictionary.
            if (self)
                self->finish(kBankCardPayInitError, {});
        });
}

void BankCardPaymentViewController::pay(const QString &outcome)
{
    // Disabling the button at once on the next line makes a second click, or a late call after
    // finish(), post nothing.
    if (m_done || !m_sheet->payButton()->isEnabled())
        return;
    m_sheet->setPayable(false);
    // Once asked, the payment is the gateway's: no cancel can hide its answer.
    m_sheet->setCancellable(false);
    m_sheet->setStatus(QStringLiteral("正在支付…"));
    QPointer<BankCardPaymentViewController> self(this);
    HttpClient::shared().post(
        gateway("card/pay"), {{QStringLiteral("no_order"), m_order.value(QStringLiteral("no_order"))},
                              {QStringLiteral("token"), m_token},
                              {QStringLiteral("outcome"), outcome}},
        [self](const QJsonValue &value) {
            if (!self)
                return;
            const QJsonObject reply = value.toObject();
            const QString code = reply.value(QStringLiteral("ret_code")).toString();
            // For example, {"ret_code":"2001"} gives kBankCardPayFail (1), "0000" gives
            // kBankCardPaySuccess (0), any other non-empty code gives kBankCardPayRefused (4), and
            // an empty or missing code gives kBankCardPayAnomaly (-1).
            if (code == QLatin1StringView(kOk))
                self->finish(kBankCardPaySuccess, resultOf(reply));
            else if (code == QLatin1StringView(kRefusedCard))
                self->finish(kBankCardPayFail, resultOf(reply));
            else if (!code.isEmpty())
                self->finish(kBankCardPayRefused, resultOf(reply));
            else
                self->finish(kBankCardPayAnomaly, resultOf(reply));
        },
        [self](const HttpError &) {
            // A transport failure after the payment was asked for ends as an anomaly, not as an
            // init error.
            if (self)
                self->finish(kBankCardPayAnomaly, {});
        });
}

void BankCardPaymentViewController::cancel()
{
    // Cancel is refused once pay() has disabled the cancel button; with no sheet loaded, it goes
    // ahead.
    if (m_sheet && !m_sheet->cancelButton()->isEnabled())
        return;
    finish(kBankCardPayCancel, {{QStringLiteral("ret_msg"), QStringLiteral("用户取消支付")}});
}

void BankCardPaymentViewController::finish(int code, const QVariantMap &result)
{
    // m_done makes the first end final: later replies, clicks or cancels reach no callback.
    if (m_done)
        return;
    m_done = true;
    // Moved out so it cannot run twice; the completion lambda holds its own copy and does not read
    // this object.
    Finished finished = std::move(m_finished);
    // The delegate hears of the end once the flow is gone.
    dismissViewControllerAnimated_completion(true, [finished, code, result] {
        if (finished)
            finished(code, result);
    });
}

namespace {

BankCardPaymentClient::FlowStandIn &flowStandIn()
{
    // A function-local static, so one FlowStandIn is shared by every client in the process.
    static BankCardPaymentClient::FlowStandIn standIn;
    return standIn;
}

} // namespace

BankCardPaymentClient::BankCardPaymentClient(QObject *parent) : QObject(parent) {}

void BankCardPaymentClient::setFlowStandIn(FlowStandIn standIn)
{
    flowStandIn() = std::move(standIn);
}

void BankCardPaymentClient::report(int code, const QVariantMap &result)
{
    // Reports only while the owner is alive: a destroyed owner clears the QPointer, and a null
    // owner given to setDelegate means nothing is ever reported.
    if (m_delegate && m_owner)
        m_delegate->paymentEnd_withResult(code, result);
}

void BankCardPaymentClient::setDelegate(BankCardPaymentDelegate *delegate, QObject *owner)
{
    m_delegate = delegate;
    m_owner = owner;
}

void BankCardPaymentClient::presentVerifyPaymentViewController_withPaymentInfo(kit::ViewController *controller,
                                                                                 const PaymentOrder &order)
{
    // A second request while a flow is still alive, or a request with no controller to present
    // over, is ignored.
    if (!controller || m_flow)
        return;
    QPointer<BankCardPaymentClient> self(this);
    if (flowStandIn()) {
        // The shared flag lets only the first end reach the delegate, however often the
        // FlowStandIn calls it.
        auto ended = std::make_shared<bool>(false);
        flowStandIn()(controller, order, [self, ended](int code, const QVariantMap &result) {
            if (*ended)
                return;
            *ended = true;
            if (self)
                self->report(code, result);
        });
        return;
    }
    auto *flow = new BankCardPaymentViewController(order, [self](int code, const QVariantMap &result) {
        if (self)
            self->report(code, result);
    });
    // Laid over what is on screen: the screens under it get no appearance
    // calls, so the payer comes back to the screen that paid.
    flow->setModalPresentationStyle(kit::ModalPresentationStyle::OverFullScreen);
    // Kept as a QPointer, so the guard above clears itself once the flow object is destroyed.
    m_flow = flow;
    controller->presentViewController_animated_completion(flow, true);
}

} // namespace platform
