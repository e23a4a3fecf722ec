#pragma once
// The page both payment flows show: a bar with the gateway's name, the
// order's rows, a status line, the pay and cancel buttons and, under a
// dividing line, the outcomes a tester can ask the gateway for ("处理中",
// "支付失败"). Every widget is named after its role for tests. Esc (the
// window's way out of an overlay: not while an alert is up) is the
// cancel button, and does nothing while that button takes no touches.

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QFormLayout;

namespace platform {

class PaymentSheet final : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentSheet(const QString &title, QWidget *parent = nullptr);

    // Replaces the order's rows (label, value).
    void setRows(const QList<QPair<QString, QString>> &rows);
    void setStatus(const QString &text);
    // The pay and outcome buttons take touches only while the order may be
    // paid.
    void setPayable(bool payable);
    // Cancel takes touches until a payment is asked for: from then on only
    // the gateway's answer ends the flow.
    void setCancellable(bool cancellable);
    // A line under the title (the web cashier's test mode).
    void setNote(const QString &text);

    // An amount as the payer reads it: two decimals and "元" ("100" and 100
    // -> "100.00 元"); a value that is no amount a screen may print
    // (platform::amountValue) shows as its text, if any.
    [[nodiscard]] static QString amountText(const QJsonValue &amount);

    [[nodiscard]] QPushButton *payButton() const { return m_pay; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QPushButton *processingButton() const { return m_processing; }
    [[nodiscard]] QPushButton *failureButton() const { return m_failure; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_note;
    QWidget *m_rows;
    QFormLayout *m_form;
    QLabel *m_status;
    QPushButton *m_pay;
    QPushButton *m_cancel;
    QPushButton *m_processing;
    QPushButton *m_failure;
};

} // namespace platform
