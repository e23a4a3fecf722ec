/*
 * Drives one payment sheet through loading the trade, paying and finishing. viewDidLoad asks the
 * gateway for the trade and, when retCode matches kOk, fills the rows, keeps the token and enables
 * paying. pay posts the trade number, token, outcome and environment, then hands the reply's text
 * to finish, and cancel finishes with the cancelled text. finish runs once, dismisses the screen
 * and reaches the delegate only if its owner still exists. Every gateway callback holds a
 * QPointer, so a reply that arrives after the controller is destroyed is ignored.
 */
#include "platform/services/web_cashier_view_controller.h"

#include "platform/core/values.h"
#include "platform/net/http_client.h"
#include "platform/services/payment_gateway_address.h"
#include "platform/services/payment_sheet.h"

#include <QJsonObject>
#include <QPushButton>

namespace platform {

namespace {

constexpr char kOk[] = "0000";

QString gateway(const char *action)
{
    // The action is appended as it is; no separator is added between the base and the action.
    return paymentGatewayUrl() + QString::fromLatin1(action);
}

} // namespace

WebCashierViewController::WebCashierViewController(QObject *parent) : kit::ViewController(parent) {}

void WebCashierViewController::setDelegate(WebCashierDelegate *delegate, QObject *owner)
{
    m_delegate = delegate;
    // The owner is held in a QPointer; once the owner is destroyed, finish skips the delegate.
    m_owner = owner;
}

QWidget *WebCashierViewController::loadView()
{
    // The sheet exists only after the view loads; until then pay returns at once, while cancel
    // still finishes.
    m_sheet = new PaymentSheet(QStringLiteral("网银收银台"));
    connect(m_sheet->payButton(), &QPushButton::clicked, this, [this] { pay(); });
    connect(m_sheet->cancelButton(), &QPushButton::clicked, this, [this] { cancel(); });
    // These buttons use the same path as pay and ask the gateway for the named outcome.
    connect(m_sheet->processingButton(), &QPushButton::clicked, this, [this] { pay(QStringLiteral("processing")); });
    connect(m_sheet->failureButton(), &QPushButton::clicked, this, [this] { pay(QStringLiteral("failure")); });
    return m_sheet;
}

void WebCashierViewController::viewDidLoad()
{
    setTitle(QStringLiteral("网银收银台"));
    // The note appears in test mode, which is any switch text other than "true".
    m_sheet->setNote(isTestMode() ? QStringLiteral("测试环境") : QString());
    m_sheet->setRows({{QStringLiteral("交易号"), m_tradeNo}});
    m_sheet->setStatus(QStringLiteral("正在加载交易…"));
    QPointer<WebCashierViewController> self(this);
    HttpClient::shared().get(
        gateway("cashier/trade"), {{QStringLiteral("tradeNo"), m_tradeNo}},
        [self](const QJsonValue &value) {
            if (!self)
                return;
            const QJsonObject reply = value.toObject();
            // Any other retCode shows the gateway's retMsg, and paying is not enabled on this
            // path.
            if (reply.value(QStringLiteral("retCode")).toString() != QLatin1StringView(kOk)) {
                self->m_sheet->setStatus(reply.value(QStringLiteral("retMsg")).toString());
                return;
            }
            self->m_sheet->setRows({{QStringLiteral("商品"), textValue(reply.value(QStringLiteral("goods")))},
                                    {QStringLiteral("金额"), PaymentSheet::amountText(reply.value(QStringLiteral("amount")))},
                                    {QStringLiteral("交易号"), self->m_tradeNo}});
            // The gateway pays only with the token it issued for this trade.
            self->m_token = reply.value(QStringLiteral("token")).toString();
            self->m_sheet->setStatus(QStringLiteral("请确认支付"));
            self->m_sheet->setPayable(true);
        },
        [self](const HttpError &) {
            // A failed request shows the network text; paying is not enabled here either.
            if (self)
                self->m_sheet->setStatus(QString::fromUtf8(kNetworkResult));
        });
}

void WebCashierViewController::pay(const QString &outcome)
{
    // The check on the pay button also covers the processing and failure buttons, and m_done
    // blocks paying after a result has been reported.
    if (m_done || !m_sheet || !m_sheet->payButton()->isEnabled())
        return;
    m_sheet->setPayable(false);
    // Once asked, the payment is the gateway's: no cancel can hide its answer.
    m_sheet->setCancellable(false);
    m_sheet->setStatus(QStringLiteral("正在支付…"));
    QPointer<WebCashierViewController> self(this);
    HttpClient::shared().post(
        gateway("cashier/pay"),
        {{QStringLiteral("tradeNo"), m_tradeNo},
         {QStringLiteral("token"), m_token},
         {QStringLiteral("outcome"), outcome},
         {QStringLiteral("env"), isTestMode() ? QStringLiteral("test") : QStringLiteral("production")}},
        [self](const QJsonValue &value) {
            if (!self)
                return;
            const QJsonObject reply = value.toObject();
            // result takes priority over retMsg; for example, {"retMsg":"x"} reports "x", while {}
            // reports kAnomalyResult.
            QString result = textValue(reply.value(QStringLiteral("result")));
            if (result.isEmpty())
                result = textValue(reply.value(QStringLiteral("retMsg")));
            // An answer that says nothing is no outcome the payer can read.
            self->finish(result.isEmpty() ? QString::fromUtf8(kAnomalyResult) : result);
        },
        [self](const HttpError &) {
            if (self)
                self->finish(QString::fromUtf8(kNetworkResult));
        });
}

void WebCashierViewController::cancel()
{
    // Once pay has disabled cancelling, cancel is refused; without a sheet, it goes straight to
    // finish.
    if (m_sheet && !m_sheet->cancelButton()->isEnabled())
        return;
    finish(QString::fromUtf8(kCancelledResult));
}

void WebCashierViewController::finish(const QString &result)
{
    if (m_done)
        return;
    // Setting the flag before dismissing means a late pay reply and a cancel can never both
    // report.
    m_done = true;
    // Copies are captured so the completion never reads the controller's members, which may be
    // gone by the time the dismissal completes.
    WebCashierDelegate *delegate = m_delegate;
    QPointer<QObject> owner = m_owner;
    dismissViewControllerAnimated_completion(true, [delegate, owner, result] {
        if (delegate && owner)
            delegate->webCashierResult(result);
    });
}

} // namespace platform
