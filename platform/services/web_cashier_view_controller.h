#pragma once
// The web-cashier payment client: a screen the caller makes for one trade,
// gives the trade number, the production switch and a delegate, and
// presents. It shows the trade as the gateway knows it, lets the payer pay
// or cancel, then dismisses itself and reports one result text to its
// delegate: the gateway's own text for a payment ("支付成功", "支付处理中",
// "银行卡余额不足", ...), "支付已取消" for a cancel (possible only until the
// payment is asked for), "网络异常" when the gateway cannot be reached or
// its answer is lost, "支付异常" for an answer without a text (how the
// payment stands is then unknown).
//
// The switch is the text "true" for the production environment; any other
// text (the platform passes "fals") runs the cashier in test mode, which
// the page shows and the gateway is told.

#include "platform/kit/view_controller.h"

#include <QObject>
#include <QPointer>
#include "platform/services/payment_sheet.h"
#include <QString>

namespace platform {

class WebCashierDelegate
{
public:
    virtual ~WebCashierDelegate() = default;
    virtual void webCashierResult(const QString &result) = 0;
};

class WebCashierViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebCashierViewController)
public:
    static inline constexpr char kCancelledResult[] = "支付已取消";
    static inline constexpr char kNetworkResult[] = "网络异常";
    static inline constexpr char kAnomalyResult[] = "支付异常";

    explicit WebCashierViewController(QObject *parent = nullptr);

    [[nodiscard]] QString tradeNo() const { return m_tradeNo; }
    void setTradeNo(const QString &tradeNo) { m_tradeNo = tradeNo; }
    [[nodiscard]] QString productionSwitch() const { return m_switch; }
    void setProductionSwitch(const QString &value) { m_switch = value; }
    [[nodiscard]] bool isTestMode() const { return m_switch != QLatin1StringView("true"); }
    // Held weakly through `owner`.
    void setDelegate(WebCashierDelegate *delegate, QObject *owner);

    void viewDidLoad() override;

    [[nodiscard]] PaymentSheet *sheet() const { return m_sheet.data(); }

    // "" pays; "processing" and "failure" ask the gateway for those outcomes.
    void pay(const QString &outcome = {});
    void cancel();

protected:
    QWidget *loadView() override;

private:
    void finish(const QString &result);

    QString m_tradeNo;
    QString m_token; // issued by the gateway with the trade
    QString m_switch;
    WebCashierDelegate *m_delegate = nullptr;
    QPointer<QObject> m_owner;
    QPointer<PaymentSheet> m_sheet;
    bool m_done = false;
};

} // namespace platform
