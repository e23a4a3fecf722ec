#pragma once
// The page both payment flows show: a bar with the gateway's name, the
// order's rows, a status line, the pay and cancel buttons and, under a
// dividing line, the outcomes a tester can ask the gateway for ("处理中",
// "支付失败"). Every widget is named after its role for tests.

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
    // paid; cancel always does.
    void setPayable(bool payable);
    // A line under the title (the web cashier's test mode).
    void setNote(const QString &text);

    [[nodiscard]] QPushButton *payButton() const { return m_pay; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QPushButton *processingButton() const { return m_processing; }
    [[nodiscard]] QPushButton *failureButton() const { return m_failure; }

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
