#include "invest/product/product_detail_table_view_cell.h"

#include "invest/product/product_progress_view.h"
#include "invest/product/product_style.h"

namespace invest {

ProductDetailTableViewCell::ProductDetailTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    raiseProgressLabel = outletLabel(content, "raiseProgressLabel", 13);
    raiseProgressView = new ProductProgressView(content);
    raiseProgressView->setObjectName(QStringLiteral("raiseProgressView"));
    cashTotalLabel = outletLabel(content, "cashTotalLabel", 13);
    releaseTimeLabel = outletLabel(content, "releaseTimeLabel", 13);
    repaymentTypeLabel = outletLabel(content, "repaymentTypeLabel", 13);
    residualLabel = outletLabel(content, "residualLabel", 13);
    // Two rows of three: the progress with its label, then the figures.
    raiseProgressView->setGeometry(15, 12, 200, 8);
    raiseProgressLabel->setGeometry(225, 5, 80, 20);
    cashTotalLabel->setGeometry(15, 30, 100, 20);
    releaseTimeLabel->setGeometry(115, 30, 100, 20);
    repaymentTypeLabel->setGeometry(15, 55, 100, 20);
    residualLabel->setGeometry(115, 55, 100, 20);
    setSelectionStyle(SelectionStyle::None);
}

} // namespace invest
