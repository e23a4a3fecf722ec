#pragma once
// The single row of the coupon picker's red-packet segment: the balance, the
// amount field, the confirm button and the rules text. The picker fills it
// and wires it; it has no behaviour of its own.

#include "platform/ui/table_view.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

class InvestRedpaperTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvestRedpaperTableViewCell)
public:
    static inline constexpr char kNibName[] = "InvestRedpaperTableViewCell";

    explicit InvestRedpaperTableViewCell(QWidget *parent = nullptr);

    QPointer<QLabel> RedEnvelopeMoneyLabel;
    QPointer<QLineEdit> MoneyTextField;
    QPointer<QPushButton> defineButton;
    QPointer<QLabel> messageLabel;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_balanceCaption;
    QLabel *m_amountCaption;
    QLabel *m_rulesCaption;
};
