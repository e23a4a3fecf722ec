/*
 * Builds a fixed-layout cell of product facts. The constructor creates five labels and a progress
 * bar inside the cell's content view, places each at a hard-coded rectangle and turns off the
 * selection highlight. The pointer fields stay readable so callers can fill the cell after it is
 * built.
 */
#include "invest/product/product_detail_table_view_cell.h"

#include "invest/product/product_progress_view.h"
#include "invest/product/product_style.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"

namespace invest {

// Passes the class's own reuse identifier to the base so a table can recycle cells of this kind.
ProductDetailTableViewCell::ProductDetailTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    // Every label shares one style, 13-pixel regular text in the theme's text colour, and differs
    // only in object name.
    raiseProgressLabel = kit::makeLabel({.parent = content, .name = "raiseProgressLabel", .size = 13, .bold = false,
                                         .color = kit::theme::kText});
    // The progress bar does not come from the label factory, so its object name is set by hand to
    // match the field it fills.
    raiseProgressView = new ProductProgressView(content);
    raiseProgressView->setObjectName(QStringLiteral("raiseProgressView"));
    cashTotalLabel = kit::makeLabel({.parent = content, .name = "cashTotalLabel", .size = 13, .bold = false,
                                     .color = kit::theme::kText});
    releaseTimeLabel = kit::makeLabel({.parent = content, .name = "releaseTimeLabel", .size = 13, .bold = false,
                                       .color = kit::theme::kText});
    repaymentTypeLabel = kit::makeLabel({.parent = content, .name = "repaymentTypeLabel", .size = 13, .bold = false,
                                         .color = kit::theme::kText});
    residualLabel = kit::makeLabel({.parent = content, .name = "residualLabel", .size = 13, .bold = false,
                                    .color = kit::theme::kText});
    // Two rows of three: the progress with its label, then the figures.
    raiseProgressView->setGeometry(15, 12, 200, 8);
    // The bar spans x 15 to 215 and the label starts at 225, a 10-point gap; its 20-point height
    // centres it near the bar's 8-point band at y 12 to 20.
    raiseProgressLabel->setGeometry(225, 5, 80, 20);
    cashTotalLabel->setGeometry(15, 30, 100, 20);
    releaseTimeLabel->setGeometry(115, 30, 100, 20);
    repaymentTypeLabel->setGeometry(15, 55, 100, 20);
    residualLabel->setGeometry(115, 55, 100, 20);
    // Taps do not highlight the cell.
    setSelectionStyle(SelectionStyle::None);
}

} // namespace invest
