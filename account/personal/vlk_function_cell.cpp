/*
 * Builds a table cell holding a three-by-three grid of icon-over-text tool buttons, and draws thin
 * rules between the grid's cells. The constructor walks a table of items and makes one button per
 * item. It places each button by its position in that table and stores it in the cell field the
 * item points to. The outlet fields are therefore set only once construction ends, and the owning
 * screen connects their clicks. buttons() hands them back in the same order. paintEvent paints the
 * base cell first and then draws the rules on top.
 */
#include "account/personal/vlk_function_cell.h"

#include "platform/kit/image_named.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QGridLayout>
#include <QPainter>

namespace {

struct GridItem
{
    // A pointer to the cell field that receives this item's button; the constructor assigns
    // through it, so each item fills exactly the field it names.
    QPointer<QToolButton> VLKFunctionCell::*outlet;
    const char *name;
    const char *title; // named after what the button opens
    const char *image;
};

// Shared by the layout and by paintEvent. With nine items, index / kColumns gives rows 0 to 2 and
// index % kColumns gives columns 0 to 2.
constexpr int kColumns = 3;

} // namespace

VLKFunctionCell::VLKFunctionCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    // No selection highlight: taps are meant for the buttons, not the row.
    setSelectionStyle(SelectionStyle::None);
    const GridItem items[] = {
        {&VLKFunctionCell::rechargeButton, "rechargeButton", "充值", "gridRecharge"},
        {&VLKFunctionCell::withDrawsButton, "withDrawsButton", "提现", "gridWithdraw"},
        {&VLKFunctionCell::cashDetailsButton, "cashDetailsButton", "银行卡", "gridBankCard"},
        {&VLKFunctionCell::investmentRecordButton, "investmentRecordButton", "资金详览", "gridFunds"},
        {&VLKFunctionCell::safeCenterButton, "safeCenterButton", "投资记录", "gridInvestment"},
        {&VLKFunctionCell::addFriendsButton, "addFriendsButton", "安全中心", "gridSecurity"},
        {&VLKFunctionCell::bankCardButton, "bankCardButton", "邀请好友", "gridFriends"},
        {&VLKFunctionCell::loanRecordButton, "loanRecordButton", "体验金", "gridExperienceGold"},
        {&VLKFunctionCell::InvitationButton, "InvitationButton", "我的推荐人", "gridReferrer"},
    };
    auto *grid = new QGridLayout(contentView());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    int index = 0;
    for (const GridItem &item : items) {
        auto *button = new QToolButton(contentView());
        button->setObjectName(QString::fromLatin1(item.name));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setIcon(QIcon(kit::imageNamed(QString::fromLatin1(item.image))));
        button->setIconSize(QSize(36, 36));
        kit::setButtonTitle(button, QString::fromUtf8(item.title));
        // Expanding in both directions lets the buttons fill the zero-margin, zero-spacing grid,
        // so the cells meet at the lines paintEvent rules.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; color: %1; font-size: 14px; }"
                                             "QToolButton:pressed { background: %2; }")
                                  .arg(kit::css(kit::theme::kMenuText), kit::css(kit::theme::kPressedBackground)));
        // Example: the sixth item has index 5, so it goes to row 5 / 3 = 1 and column 5 % 3 = 2.
        grid->addWidget(button, index / kColumns, index % kColumns);
        // Until this runs, the named field is still a null QPointer.
        this->*item.outlet = button;
        ++index;
    }
}

QList<QToolButton *> VLKFunctionCell::buttons() const
{
    // Same order as the constructor's items. A button destroyed since then converts to a null
    // entry here.
    return {rechargeButton,   withDrawsButton, cashDetailsButton, investmentRecordButton, safeCenterButton,
            addFriendsButton, bankCardButton,  loanRecordButton,  InvitationButton};
}

void VLKFunctionCell::paintEvent(QPaintEvent *event)
{
    platform::TableViewCell::paintEvent(event);
    // Hairlines between the grid's cells.
    QPainter painter(this);
    // paintEvent draws kColumns - 1 lines in each direction, at thirds of the current size.
    painter.setPen(kit::theme::kGridRule);
    const int w = width();
    const int h = height();
    for (int i = 1; i < kColumns; ++i) {
        // Example: for a 300 by 300 cell, the vertical lines fall at x = 100 and x = 200, and the
        // horizontal lines at y = 100 and y = 200.
        painter.drawLine(w * i / kColumns, 0, w * i / kColumns, h);
        painter.drawLine(0, h * i / kColumns, w, h * i / kColumns);
    }
}
