/*
 * Builds the two investment-record rows. Each has a product name over a separator line, then equal
 * columns of a value over its caption: three columns for an investment in progress, two for a
 * finished one. setMode copies the record's texts unchanged and clears them for a null record, so
 * a reused cell keeps no old values.
 */
#include "invest/browse/records/investment_record_cells.h"

#include "invest/browse/browse_views.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QLabel>

namespace {

// The row's common frame: the product name on top, then columns of a value
// over its caption.
QLabel *column(QWidget *parent, const char *name, const QString &caption, int index, int columns, bool red = false)
{
    // Columns split the screen width less 10 on each side. On a 375-wide screen with 3 columns,
    // each is 118 wide, at x 10, 128 and 246.
    const int width = invest::screenSize().width();
    const int columnWidth = (width - 20) / columns;
    // Values sit at y 50 and captions at y 80, below the separator at y 40. `red` picks the amount
    // colour used for the earnings column.
    QLabel *value = kit::makeLabel({.parent = parent, .name = name, .size = 18,
                                    .color = red ? kit::theme::kAmount : kit::theme::kValueText,
                                    .alignment = Qt::AlignCenter});
    value->setGeometry(10 + index * columnWidth, 50, columnWidth, 28);
    QLabel *title = kit::makeLabel({.parent = parent, .name = "caption", .text = caption, .size = 12,
                                    .color = kit::theme::kHintText, .alignment = Qt::AlignCenter});
    title->setGeometry(10 + index * columnWidth, 80, columnWidth, 18);
    return value;
}

QLabel *nameLabel(QWidget *parent, const char *name)
{
    QLabel *label = kit::makeLabel({.parent = parent, .name = name, .size = 16, .color = kit::theme::kValueText,
                                    .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    // The name spans the width less 15 on each side, with a one-point separator under it at y 40.
    label->setGeometry(15, 10, invest::screenSize().width() - 30, 26);
    invest::lineView(parent, QRect(15, 40, invest::screenSize().width() - 30, 1), kit::theme::kLightSeparator);
    return label;
}

} // namespace

VLKInverstmentDoingCell::VLKInverstmentDoingCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    title = nameLabel(content, "title");
    sumMoney = column(content, "sumMoney", QStringLiteral("投资金额(元)"), 0, 3);
    earned = column(content, "earned", QStringLiteral("已收收益(元)"), 1, 3, true);
    time = column(content, "time", QStringLiteral("到期时间"), 2, 3);
    // Only the in-progress row sets a selection style here.
    setSelectionStyle(SelectionStyle::Default);
}

void VLKInverstmentDoingCell::setMode(const InvestDetailMode *mode)
{
    kit::setPlainText(title, mode ? mode->product_name : QString());
    kit::setPlainText(earned, mode ? mode->earned : QString());
    kit::setPlainText(sumMoney, mode ? mode->total_money : QString());
    kit::setPlainText(time, mode ? mode->end_time : QString());
}

VLKInverstmentDidCell::VLKInverstmentDidCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    titel = nameLabel(content, "titel");
    sumMoney = column(content, "sumMoney", QStringLiteral("投资金额(元)"), 0, 2);
    earned = column(content, "earned", QStringLiteral("已收收益(元)"), 1, 2, true);
}

void VLKInverstmentDidCell::setMode(const InvestDetailMode *mode)
{
    kit::setPlainText(titel, mode ? mode->product_name : QString());
    kit::setPlainText(earned, mode ? mode->earned : QString());
    kit::setPlainText(sumMoney, mode ? mode->total_money : QString());
}
