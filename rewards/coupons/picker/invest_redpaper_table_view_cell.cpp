/*
 * Builds the red-packet row's widgets in the constructor and places them by hand in resizeEvent,
 * since no layout is used. The four public pointers are what the picker fills and connects. The
 * three captions hold fixed text and are kept only so resizeEvent can place them.
 */
#include "rewards/coupons/picker/invest_redpaper_table_view_cell.h"

#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

} // namespace

InvestRedpaperTableViewCell::InvestRedpaperTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kNibName), parent)
{
    // Tapping the row shows no selection; the field and button take input themselves.
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_balanceCaption = kit::makeLabel({.parent = content, .text = QStringLiteral("红包余额(元)"), .size = 15,
                                       .color = kit::theme::kText});
    RedEnvelopeMoneyLabel = kit::makeLabel({.parent = content, .name = "RedEnvelopeMoneyLabel", .size = 28,
                                            .color = kit::theme::kAmount});
    m_amountCaption = kit::makeLabel({.parent = content, .text = QStringLiteral("使用金额"), .size = 15,
                                      .color = kit::theme::kText});
    MoneyTextField = new QLineEdit(content);
    MoneyTextField->setObjectName(QStringLiteral("MoneyTextField"));
    MoneyTextField->setPlaceholderText(QStringLiteral("请输入红包金额"));
    // The picker replaces these hints with formatted-number hints on every cell it makes.
    MoneyTextField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    MoneyTextField->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px;"
                                                 " padding: 0 8px; font-size: 15px; background: white; }")
                                      .arg(kit::css(kit::theme::kBorder)));
    defineButton = new QPushButton(content);
    defineButton->setObjectName(QStringLiteral("defineButton"));
    kit::setButtonTitle(defineButton, QStringLiteral("确定"));
    defineButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                               " border-radius: 5px; font-size: 15px; }")
                                    .arg(kit::css(kit::theme::kAccent)));
    m_rulesCaption = kit::makeLabel({.parent = content, .text = QStringLiteral("红包使用说明:"), .size = 14,
                                     .color = kit::theme::kHintText});
    messageLabel = kit::makeLabel({.parent = content, .name = "messageLabel", .size = 13,
                                   .color = kit::theme::kHintText});
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void InvestRedpaperTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // On a 375-wide cell, the field spans x 100 to 355 and the button x 20 to 355.
    const int w = width();
    m_balanceCaption->setGeometry(20, 20, w - 40, 20);
    RedEnvelopeMoneyLabel->setGeometry(20, 44, w - 40, 36);
    m_amountCaption->setGeometry(20, 96, 80, 40);
    MoneyTextField->setGeometry(100, 96, w - 120, 40);
    defineButton->setGeometry(20, 152, w - 40, 44);
    m_rulesCaption->setGeometry(20, 216, w - 40, 20);
    // The rules text gets the height left below y 240 less a 10 margin, never under 40; a 547-tall
    // row gives it 297.
    messageLabel->setGeometry(20, 240, w - 40, qMax(40, height() - 250));
}
