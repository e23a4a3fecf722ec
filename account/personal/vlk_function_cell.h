#pragma once
// The account tab's grid of nine function buttons (three rows of three).
// The buttons have no behaviour of their own: the screen wires them.

#include "platform/ui/table_view.h"

#include <QPointer>
#include <QToolButton>

class VLKFunctionCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKFunctionCell)
public:
    static inline constexpr char kReuseIdentifier[] = "myCell";

    explicit VLKFunctionCell(QWidget *parent = nullptr);

    QPointer<QToolButton> rechargeButton;
    QPointer<QToolButton> withDrawsButton;
    QPointer<QToolButton> cashDetailsButton;
    QPointer<QToolButton> investmentRecordButton;
    QPointer<QToolButton> safeCenterButton;
    QPointer<QToolButton> addFriendsButton;
    QPointer<QToolButton> bankCardButton;
    QPointer<QToolButton> loanRecordButton;
    QPointer<QToolButton> InvitationButton;

    // The nine in grid order.
    [[nodiscard]] QList<QToolButton *> buttons() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
