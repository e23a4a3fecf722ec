/*
 * Creates the voucher cell's labels and images under its content view and places them on every
 * resize. A fixed column of kAmountWidth on the left holds the amount and unit. Three text lines
 * stack around the vertical centre to its right. The state image sits at the right edge, and the
 * selection mark sits in the top-right corner. The cell starts at the screen's width and kHeight.
 */
#include "rewards/coupons/vouchers/invest_vouchers_table_view_cell.h"

#include "platform/kit/application.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QLabel>

namespace {
// Width of the amount column; the text lines begin 10 points to its right.
constexpr int kAmountWidth = 110;
} // namespace

InvestVouchersTableViewCell::InvestVouchersTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    moneyLabel = kit::makeLabel({.parent = content, .name = "moneyLabel", .size = 30, .bold = false,
                                 .color = kit::theme::kVoucherAmount, .alignment = Qt::AlignRight | Qt::AlignVCenter});
    yuanLabel = kit::makeLabel({.parent = content, .name = "yuanLabel", .text = QStringLiteral("元"), .size = 14,
                                .bold = false, .color = kit::theme::kVoucherAmount});
    useConditionLabel = kit::makeLabel({.parent = content, .name = "useConditionLabel", .size = 14, .bold = false,
                                        .color = kit::theme::kValueText});
    usePlatformsLabel = kit::makeLabel({.parent = content, .name = "usePlatformsLabel", .size = 12, .bold = false,
                                        .color = kit::theme::kCaptionText});
    timeLabel = kit::makeLabel({.parent = content, .name = "timeLabel", .size = 12, .bold = false,
                                .color = kit::theme::kCaptionText});
    vouchersImage = new platform::ImageView(content);
    vouchersImage->setObjectName(QStringLiteral("vouchersImage"));
    vouchersImage->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    selectImage = new platform::ImageView(content);
    selectImage->setObjectName(QStringLiteral("selectImage"));
    selectImage->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    resize(kit::Application::shared().screenSize().width(), kHeight);
}

InvestVouchersTableViewCell *InvestVouchersTableViewCell::fromNib()
{
    // Built by class, with the nib name used as the reuse identifier.
    return new InvestVouchersTableViewCell(Style::Default, QString::fromLatin1(kNibName));
}

void InvestVouchersTableViewCell::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize before the children are placed.
    platform::TableViewCell::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The amount is right-aligned across x 10 to 86, ending just before the unit label at x 88.
    moneyLabel->setGeometry(10, h / 2 - 22, kAmountWidth - 34, 44);
    yuanLabel->setGeometry(kAmountWidth - 22, h / 2 - 4, 20, 20);
    // A smaller state image on the small screen leaves the validity period
    // ("yyyy.MM.dd-yyyy.MM.dd") its whole width.
    const int imageSide = w <= 320 ? 48 : 56;
    const int imageLeft = w - 18 - imageSide;
    const int textLeft = kAmountWidth + 10;
    // Example: w = 375 gives side 56, imageLeft 301, textLeft 120, textWidth 177. At w = 320 the
    // values are side 48, imageLeft 254, textWidth 130.
    const int textWidth = imageLeft - 4 - textLeft;
    // With h = 100 the three lines sit at y 16, 40 and 62.
    useConditionLabel->setGeometry(textLeft, h / 2 - 34, textWidth, 20);
    usePlatformsLabel->setGeometry(textLeft, h / 2 - 10, textWidth, 18);
    timeLabel->setGeometry(textLeft, h / 2 + 12, textWidth, 18);
    vouchersImage->setGeometry(imageLeft, h / 2 - imageSide / 2, imageSide, imageSide);
    // The selection mark is a fixed 24-point square, 16 points from the right edge and 8 from the
    // top, whatever the cell's height.
    selectImage->setGeometry(w - 40, 8, 24, 24);
}
