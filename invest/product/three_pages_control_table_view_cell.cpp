/*
 * Shows the product page's tab cell: three checkable tab buttons across the top, a wrapping label
 * for the description or safety text, and a small table listing the investment records. The cell
 * is that table's data source and delegate, so the rows come from the product passed to
 * setProduct. setProduct reloads the table each time it is called. The page that owns the cell
 * picks which of the label and the table is visible from the checked tab. resizeEvent lays out all
 * the children from the content view's size.
 */
#include "invest/product/three_pages_control_table_view_cell.h"

#include "invest/product/invest_record_detail_table_view_cell.h"
#include "invest/product/product_style.h"
#include "platform/core/values.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"

namespace invest {

namespace {

// Builds one tab as a checkable button parented to the content view. The checked state draws the
// title and a 2 px bottom border in the accent color, so whichever tab is checked reads as the
// selected one.
QPushButton *tabButton(QWidget *parent, const char *name, const char *title)
{
    auto *button = new QPushButton(QString::fromUtf8(title), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setStyleSheet(QStringLiteral("QPushButton{background:white;color:%1;border:none;"
                                         "border-bottom:1px solid %2;font-size:15px;}"
                                         "QPushButton:checked{color:%3;border-bottom:2px solid %3;}")
                              .arg(kit::css(kit::theme::kSecondaryText), kit::css(kit::theme::kSeparator),
                                   kit::css(kit::theme::kAccent)));
    return button;
}

} // namespace

ThreePagesControlTableViewCell::ThreePagesControlTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    // The widgets are parented to contentView(), not to the cell itself, which is why resizeEvent
    // measures contentView() for the layout.
    productDetailButton = tabButton(content, "productDetailButton", "项目描述");
    safeProtecterButton = tabButton(content, "safeProtecterButton", "安全保障");
    investRecordButton = tabButton(content, "investRecordButton", "投资记录");
    detailLabel = kit::makeLabel({.parent = content, .name = "detailLabel", .size = 14, .bold = false,
                                  .color = kit::theme::kSecondaryText});
    detailLabel->setWordWrap(true);
    detailLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    investRecordTableview = new platform::TableView(platform::TableView::Style::Plain, content);
    investRecordTableview->setObjectName(QStringLiteral("investRecordTableview"));
    investRecordTableview->setSeparatorColor(Qt::transparent);
    investRecordTableview->setAllowsSelection(false);
    // No empty separator rows below the records.
    investRecordTableview->setTableFooterView(new QWidget);
    // The cell feeds its own inner table, so the record rows follow m_product rather than any
    // page-level model.
    investRecordTableview->setDataSource(this);
    investRecordTableview->setDelegate(this);
    // The description tab starts checked, so a freshly built cell shows the description text until
    // another tab is picked.
    productDetailButton->setChecked(true);
    setSelectionStyle(SelectionStyle::None);
    takeNoClickFocus(this);
}

// The inner table is a child widget and is only deleted by the base class destructors, after this
// body has run. Detaching it here keeps it from calling back into a cell whose derived parts are
// already gone. The QPointer test skips this if the table was deleted earlier.
ThreePagesControlTableViewCell::~ThreePagesControlTableViewCell()
{
    if (investRecordTableview) {
        investRecordTableview->setDataSource(nullptr);
        investRecordTableview->setDelegate(nullptr);
    }
}

void ThreePagesControlTableViewCell::setProduct(const std::optional<ProductFacts> &product)
{
    // Reloading right away makes the row count follow the new value: nullopt empties the table.
    m_product = product;
    investRecordTableview->reloadData();
}

int ThreePagesControlTableViewCell::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    // Row 0 is the heading row and each username adds one record row after it. Two usernames give
    // 3 rows; no product gives 0 rows, not even the heading.
    return m_product ? int(m_product->username.size()) + 1 : 0;
}

platform::TableViewCell *ThreePagesControlTableViewCell::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // A reused record cell is refilled on every call, so nothing from its earlier row survives.
    auto *cell = qobject_cast<InvestRecordDetailTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(InvestRecordDetailTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new InvestRecordDetailTableViewCell(3);
    // The heading row uses the plain text color and the "tittleBorder" style name; record rows use
    // the hint color and "border".
    if (indexPath.row == 0) {
        cell->fill({QStringLiteral("投资用户"), QStringLiteral("投资金额（元）"), QStringLiteral("投资时间")}, kit::theme::kText,
                   QStringLiteral("tittleBorder"));
        return cell;
    }
    // Record rows are offset by the heading: row 2 reads record 1. m_product is only dereferenced
    // here when row count allowed a record row, and that only happens when a product is set.
    const int record = indexPath.row - 1;
    cell->fill({maskedUserName(platform::textValue(m_product->username.value(record))),
                platform::textValue(m_product->user_money.value(record)), platform::textValue(m_product->addtime.value(record))},
               kit::theme::kHintText, QStringLiteral("border"));
    return cell;
}

void ThreePagesControlTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The first two tabs take w/3 each and the last takes the remainder. With w = 320, the tabs
    // are 106, 106 and 108 wide.
    const int tabWidth = w / 3;
    productDetailButton->setGeometry(0, 0, tabWidth, 40);
    safeProtecterButton->setGeometry(tabWidth, 0, tabWidth, 40);
    investRecordButton->setGeometry(2 * tabWidth, 0, w - 2 * tabWidth, 40);
    // The text sits under the 40 px tab strip with 15 px side margins. The records table fills
    // everything below the tabs; the page shows only one of the two at a time.
    detailLabel->setGeometry(15, 50, w - 30, h - 80);
    investRecordTableview->setGeometry(0, 40, w, h - 40);
}

} // namespace invest
