/*
 * Builds the cells of a borrowing record: a three-column row of name, amount and button, a cell
 * that nests a small fixed table of such rows, and an alert cell of icon, title and wrapped text.
 * The nesting cell feeds its inner table itself, putting a column-title model ahead of the given
 * allocations so row 0 is always the header, and restyles each row as header or data every time it
 * is handed out. A data row's button posts the borrower notification with its model's borrow_id.
 */
#include "invest/browse/records/borrow_cells.h"

#include "invest/browse/browse_names.h"
#include "invest/browse/browse_views.h"
#include "platform/core/notification_center.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {
// Used both for the alert label's font and in heightForText, so the measured height matches the
// drawn text.
constexpr int kAlertTextPixels = 14;
} // namespace

VLKBorrowDetailCell::VLKBorrowDetailCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    firstLabel = kit::makeLabel({.parent = content, .name = "firstLabel", .size = 14,
                                 .color = kit::theme::kFigureText, .alignment = Qt::AlignCenter});
    scendLabel = kit::makeLabel({.parent = content, .name = "scendLabel", .size = 14,
                                 .color = kit::theme::kFigureText, .alignment = Qt::AlignCenter});
    threeBtn = invest::outletButton(content, "threeBtn", QString::fromUtf8(kButtonTitle), 14);
    connect(threeBtn, &QPushButton::clicked, this, &VLKBorrowDetailCell::ClickView);
    // A new cell starts as a data row with an enabled button.
    setHeaderRow(false);
}

// A null mode empties both labels and makes ClickView post nothing.
void VLKBorrowDetailCell::setMode(VLKBorrowMode *mode)
{
    m_mode = mode;
    kit::setPlainText(firstLabel, mode ? mode->borrow_name : QString());
    kit::setPlainText(scendLabel, mode ? mode->allocate_money : QString());
}

// The header gets the grouped background, the header title and a disabled button, so clicking it
// can post nothing.
void VLKBorrowDetailCell::setHeaderRow(bool header)
{
    setBackgroundColor(header ? kit::theme::kGroupedBackground : QColor(Qt::white));
    kit::setButtonTitle(threeBtn, QString::fromUtf8(header ? kHeaderButtonTitle : kButtonTitle));
    invest::setTextColor(threeBtn, header ? kit::theme::kHeaderButtonText : kit::theme::kTint);
    threeBtn->setEnabled(!header);
}

void VLKBorrowDetailCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // Integer thirds: width 301 gives 100, so labels span 0–100 and 100–200 and a 60-wide button
    // sits at 200 + 20 = 220; the leftover pixel stays empty.
    const int third = width() / 3;
    firstLabel->setGeometry(0, 0, third, height());
    scendLabel->setGeometry(third, 0, third, height());
    threeBtn->adjustSize();
    threeBtn->move(2 * third + (third - threeBtn->width()) / 2, (height() - threeBtn->height()) / 2);
}

void VLKBorrowDetailCell::ClickView()
{
    if (!m_mode)
        return;
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(invest::kShowBorrowerNotification),
                                                       m_mode->borrow_id);
}

VLKInverstmentBorrowCell::VLKInverstmentBorrowCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_header(new VLKBorrowMode(this))
{
    // Column titles for row 0 ("project name", "investment amount").
    m_header->borrow_name = QStringLiteral("项目名称");
    m_header->allocate_money = QStringLiteral("投资金额");
    tabView = new platform::TableView(platform::TableView::Style::Grouped, contentView());
    tabView->setObjectName(QStringLiteral("tabView"));
    tabView->setAttribute(Qt::WA_StyledBackground);
    tabView->setStyleSheet(QStringLiteral("#tabView { border: 1px solid darkgray; border-radius: 15px; }"));
    tabView->setSectionHeaderHeight(0.1);
    tabView->setSectionFooterHeight(0.1);
    // The inner table never scrolls, so the outer row must be tall enough for every nested row.
    tabView->setScrollEnabled(false);
    tabView->setDataSource(this);
    tabView->setDelegate(this);
    setSelectionStyle(SelectionStyle::None);
}

// Unhooks the inner table first: child widgets are deleted only later, in the base destructor, and
// could otherwise call back into this already destroyed data source and delegate.
VLKInverstmentBorrowCell::~VLKInverstmentBorrowCell()
{
    if (tabView) {
        tabView->setDataSource(nullptr);
        tabView->setDelegate(nullptr);
    }
}

// Row count is the allocations plus one: two allocations give three rows, rows 1 and 2 being data;
// an empty list leaves only the header.
void VLKInverstmentBorrowCell::setDatas(const QList<VLKBorrowMode *> &allocations)
{
    m_datas = allocations;
    m_datas.prepend(m_header);
    tabView->reloadData();
}

void VLKInverstmentBorrowCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    tabView->setGeometry(10, 0, width() - 20, height());
}

int VLKInverstmentBorrowCell::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_datas.size());
}

platform::TableViewCell *VLKInverstmentBorrowCell::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                  const platform::IndexPath &indexPath)
{
    // qobject_cast yields null for no cell or a cell of another type; either way a fresh one is
    // built.
    auto *cell = qobject_cast<VLKBorrowDetailCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKBorrowDetailCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKBorrowDetailCell;
    // QList::value returns null past the end, which setMode turns into empty labels.
    cell->setMode(m_datas.value(indexPath.row));
    // Must run on every reuse, since a recycled cell keeps the style of the row it last showed.
    cell->setHeaderRow(indexPath.row == 0);
    return cell;
}

void VLKInverstmentBorrowCell::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                 const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath_animated(indexPath, true);
}

VLKInverstmentAlertCell::VLKInverstmentAlertCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    tittleImageView = new platform::ImageView(content);
    tittleImageView->setObjectName(QStringLiteral("tittleImageView"));
    titel = invest::outletButton(content, "titel", {}, 14);
    titel->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; }"));
    invest::setTextColor(titel, kit::theme::kSecondaryText);
    text = kit::makeLabel({.parent = content, .name = "text", .size = kAlertTextPixels, .color = kit::theme::kHintText,
                           .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    text->setWordWrap(true);
    // Replaces the centred alignment set above so wrapped lines start at the top.
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSelectionStyle(SelectionStyle::None);
}

// Measures at the text label's width (width - kTextLeft - 10) and adds its 10 top and 10 bottom
// margins; a 17-high single line gives max(40, 37) = 40, three 51-high lines give 71.
int VLKInverstmentAlertCell::heightForText(const QString &value, int width)
{
    QFont font;
    font.setPixelSize(kAlertTextPixels);
    const QFontMetrics metrics(font);
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, qMax(1, width - kTextLeft - 10), 10000), Qt::TextWordWrap, value);
    return qMax(40, bounds.height() + 20);
}

void VLKInverstmentAlertCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    tittleImageView->setGeometry(10, 10, 20, 20);
    titel->setGeometry(36, 6, kTextLeft - 40, 28);
    // These margins must match the ones heightForText adds, or measured rows clip or leave gaps.
    text->setGeometry(kTextLeft, 10, width() - kTextLeft - 10, height() - 20);
}
