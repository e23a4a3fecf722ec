/*
 * Shows one of the money-movement lists as a four-column table. The controller fetches pages
 * through m_manager and appends them to m_dataArray, and the table asks it for row counts, heights
 * and filled cells. viewDidLoad builds the title header and starts the footer's refresh, whose
 * callback is requestData. Each reply comes back through appendPage, which keeps only the page
 * right after the last one kept. The cell and the title header share one layout, four quarters
 * between the side margins, so the titles line up with their columns; fund-detail rows are as high
 * as their texts, while the other lists use an eighth of the table's height.
 */
#include "funds/cards/vlk_recharge_record_table_view_controller.h"

#include "app/shell/hud_toast.h"
#include "platform/core/values.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/refresh_control.h"

#include <QLabel>
#include <algorithm>

using funds::cards::RecordList;

namespace {

// The same margin is used for the header titles and the cells, so both lay out their columns from
// the same x positions.
constexpr int kMargin = VLKRechargeRecordTableViewController::kSideMargin;

// The width of one of the four columns in a row `width` wide.
int quarterOf(int width)
{
    // A width narrower than both margins gives 0 rather than a negative width. For example, 375
    // gives (375 - 30) / 4 = 86.
    return std::max(0, width - 2 * kMargin) / 4;
}

// Four columns between the side margins; the last takes what the division
// leaves.
void layOutQuarters(const QList<QLabel *> &labels, int width, int height)
{
    const int inner = std::max(0, width - 2 * kMargin);
    const int quarter = quarterOf(width);
    for (int i = 0; i < labels.size(); ++i) {
        // The last column gets the remainder of the integer division. At a width of 375 the inner
        // width is 345 and the quarter is 86, so the columns are 86, 86, 86 and 345 - 258 = 87.
        labels.at(i)->setGeometry(kMargin + i * quarter, 0, i == labels.size() - 1 ? inner - 3 * quarter : quarter,
                                  height);
    }
}

// The space left above and below the tallest text of a row.
constexpr int kRowPadding = 10;
// The least height of any row, and the height used before the table has a size.
constexpr int kEstimatedRowHeight = 44;

// The four titles above the table.
class ColumnTitles final : public QWidget
{
public:
    // The labels are also written back through `labels`, so the controller can retitle them in
    // viewWillAppear without owning the header.
    explicit ColumnTitles(QList<QLabel *> *labels)
    {
        kit::setBackgroundColor(this, kit::theme::kHeaderBackground);
        // The layout's titles, kept for a list the screen does not know.
        for (const char *title : {"类型", "金额", "时间", "状态"}) {
            QLabel *label = kit::makeLabel({.parent = this, .size = 15, .color = kit::theme::kColumnTitleText,
                                            .alignment = Qt::AlignCenter, .wordWrap = true});
            kit::setPlainText(label, QString::fromUtf8(title));
            m_labels.append(label);
        }
        *labels = m_labels;
    }

protected:
    // Lays out the titles again at each resize, so they follow the table's width.
    void resizeEvent(QResizeEvent *) override { layOutQuarters(m_labels, width(), height()); }

private:
    QList<QLabel *> m_labels;
};

} // namespace

VLKRechargeRecordTableViewCell::VLKRechargeRecordTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent),
      paymentLabel(kit::makeLabel({.parent = contentView(), .size = 13, .color = kit::theme::kRecordText,
                                   .alignment = Qt::AlignCenter, .wordWrap = true})),
      rechargeAccountLabel(kit::makeLabel({.parent = contentView(), .size = 13, .color = kit::theme::kRecordText,
                                           .alignment = Qt::AlignCenter, .wordWrap = true})),
      timeLabel(kit::makeLabel({.parent = contentView(), .size = 12, .color = kit::theme::kNoteText,
                                .alignment = Qt::AlignCenter, .wordWrap = true})),
      statusLabel(kit::makeLabel({.parent = contentView(), .size = 13, .color = kit::theme::kRecordText,
                                  .alignment = Qt::AlignCenter, .wordWrap = true}))
{
    paymentLabel->setObjectName(QStringLiteral("paymentLabel"));
    rechargeAccountLabel->setObjectName(QStringLiteral("rechargeAccountLabel"));
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // Rows show no highlight when tapped.
    setSelectionStyle(SelectionStyle::None);
}

int VLKRechargeRecordTableViewCell::fittingHeight(int width) const
{
    // Never passes a width below 1 to heightForWidth, even when the row is narrower than its
    // margins.
    const int quarter = std::max(1, quarterOf(width));
    std::array<int, 4> heights{};
    const std::array<QLabel *, 4> labels = columns();
    for (size_t i = 0; i < labels.size(); ++i)
        heights[i] = labels[i]->heightForWidth(quarter);
    return rowHeight(heights);
}

int VLKRechargeRecordTableViewCell::rowHeight(const std::array<int, 4> &textHeights)
{
    // The tallest text plus 10 above and 10 below, but never less than 44. Heights {17, 34, 15,
    // 17} give 54, and {17, 17, 15, 17} give 37, which is raised to 44.
    return std::max(kEstimatedRowHeight, *std::max_element(textHeights.begin(), textHeights.end()) + 2 * kRowPadding);
}

int VLKRechargeRecordTableViewCell::textHeight(int column, const QString &text, int width)
{
    QLabel *label = columns().at(size_t(column));
    // The label keeps this text afterwards, so this is meant for the sizing cell and not for a
    // cell on screen.
    kit::setPlainText(label, text);
    return label->heightForWidth(std::max(1, quarterOf(width)));
}

void VLKRechargeRecordTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const std::array<QLabel *, 4> labels = columns();
    // Uses the content view's size, not the cell's, so the columns match what fittingHeight
    // measures.
    layOutQuarters(QList<QLabel *>(labels.begin(), labels.end()), contentView()->width(), contentView()->height());
}

VLKRechargeRecordTableViewController::VLKRechargeRecordTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Plain, parent)
{
}

VLKRechargeRecordTableViewController::~VLKRechargeRecordTableViewController() = default;

void VLKRechargeRecordTableViewController::viewDidLoad()
{
    // The mode text given by the opening screen doubles as the title.
    setTitle(m_from);
    setExtendsUnderTopBar(false);
    setHidesBottomBarWhenPushed(true);

    QList<QLabel *> titles;
    auto *header = new ColumnTitles(&titles);
    header->resize(tableView()->width(), kTitlesHeight);
    tableView()->setTableHeaderView(header);
    // The header has just made exactly four labels, so indexes 0 to 3 exist.
    firstTittleLabel = titles.at(0);
    secondTittleLabel = titles.at(1);
    thirdTittleLabel = titles.at(2);
    forthTittleLabel = titles.at(3);

    setupRefreshView();
    // Starts from nothing so that the first reply is taken as page 1 by appendPage.
    m_dataArray.clear();
    m_pageNum = 0;
    // The footer runs its callback once it refreshes: the first page is 1.
    tableView()->loadMoreFooter()->beginRefreshing();
    views::setBackTitle(this);
}

void VLKRechargeRecordTableViewController::viewWillAppear(bool)
{
    // A list that does not give four titles leaves the layout's own titles in place.
    const QStringList titles = funds::cards::recordColumnTitles(funds::cards::recordListFor(m_from));
    if (titles.size() != 4)
        return;
    const QList<QLabel *> labels{firstTittleLabel, secondTittleLabel, thirdTittleLabel, forthTittleLabel};
    for (int i = 0; i < 4; ++i) {
        // The labels are guarded pointers, so a title whose label is gone is skipped.
        if (labels.at(i))
            kit::setPlainText(labels.at(i), titles.at(i));
    }
}

void VLKRechargeRecordTableViewController::setupRefreshView()
{
    // The footer may outlive the screen; a callback that runs after the screen is gone does
    // nothing.
    QPointer<VLKRechargeRecordTableViewController> screen(this);
    tableView()->addLoadMoreFooter([screen] {
        if (screen)
            screen->requestData();
    });
}

void VLKRechargeRecordTableViewController::requestData()
{
    // The page after the last one that arrived: a page refused or lost is
    // asked for again at the next pull.
    const qint64 page = m_pageNum + 1;
    // Every reply callback checks this guard, because the request can answer after the screen has
    // closed.
    QPointer<VLKRechargeRecordTableViewController> screen(this);
    const auto appendPage = [screen, page](const VLKRecordList &records) {
        if (screen)
            screen->appendPage(page, records);
    };
    const auto pageFailed = [screen] {
        if (screen)
            screen->tableView()->loadMoreFooter()->endRefreshing();
    };
    // A refused page says why, in the server's words.
    const auto pageRefused = [screen](const QJsonValue &message) {
        if (!screen)
            return;
        screen->tableView()->loadMoreFooter()->endRefreshing();
        HudToast::showError(platform::alertMessage(message));
    };
    // Only the mode chosen by m_from decides which request is made. The fund details come in one
    // list, not page by page.
    switch (funds::cards::recordListFor(m_from)) {
    case RecordList::Recharge:
        m_manager.rechargeListWithPage_Seccess(page, appendPage, pageFailed, pageRefused);
        break;
    case RecordList::Withdrawal:
        m_manager.cashListWithPage_Seccess(page, appendPage, pageFailed, pageRefused);
        break;
    case RecordList::FundDetails:
        m_manager.mingXiListSeccess([screen](const VLKRecordList &records) {
            if (!screen)
                return;
            // Replaces the rows instead of appending to them, and leaves m_pageNum alone.
            screen->m_dataArray = records;
            screen->tableView()->reloadData();
            // Tells the footer there is nothing more to load, so no later pull asks again.
            screen->tableView()->loadMoreFooter()->endRefreshingWithNoMoreData();
        });
        break;
    case RecordList::Unknown:
        break;
    }
}

void VLKRechargeRecordTableViewController::appendPage(qint64 page, const VLKRecordList &records)
{
    // A page that arrives twice, or after a later one, adds nothing again.
    if (page != m_pageNum + 1)
        return;
    // With m_pageNum at 2, a page 3 is kept and m_pageNum becomes 3, so the next pull asks for 4.
    // A late page 2 is dropped by the check above.
    m_pageNum = page;
    m_dataArray += records;
    tableView()->reloadData();
    tableView()->loadMoreFooter()->endRefreshing();
}

QString VLKRechargeRecordTableViewController::stringWithDateString(const QString &seconds)
{
    // Delegates to the cards rules, so the date text is shared with the other card screens.
    return funds::cards::stringWithDateString(seconds);
}

double VLKRechargeRecordTableViewController::tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    if (funds::cards::recordListFor(m_from) != RecordList::FundDetails) {
        // Eight rows fill the table.
        const int height = tableView->height();
        // A table 600 high gives rows of 75. Before the table has a height, the row height falls
        // back to 44.
        return height > 0 ? double(height) / kRecordsPerScreen : kEstimatedRowHeight;
    }
    // The fund details: as high as the row's texts need. A label's height
    // depends only on its text at a given width, so each text is measured
    // once for the width.
    if (!m_sizingCell)
        m_sizingCell = std::make_unique<VLKRechargeRecordTableViewCell>();
    const int width = tableView->viewport()->width();
    // Text heights depend on the width, so any change in width empties all four caches.
    if (width != m_measuredWidth) {
        m_measuredWidth = width;
        for (QHash<QString, int> &heights : m_textHeights)
            heights.clear();
    }
    const QStringList texts = funds::cards::recordRowTexts(RecordList::FundDetails, m_dataArray.at(indexPath.row));
    std::array<int, 4> heights{};
    for (int column = 0; column < 4; ++column) {
        const QString text = texts.value(column);
        // Each column has its own cache, because the columns use different fonts.
        const auto known = m_textHeights[column].constFind(text);
        heights[column] = known != m_textHeights[column].constEnd()
                              ? known.value()
                              : *m_textHeights[column].insert(text, m_sizingCell->textHeight(column, text, width));
    }
    return VLKRechargeRecordTableViewCell::rowHeight(heights);
}

platform::TableViewCell *VLKRechargeRecordTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Reuses a cell with the same identifier when the table has one, and makes a new one
    // otherwise.
    auto *cell = qobject_cast<VLKRechargeRecordTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKRechargeRecordTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKRechargeRecordTableViewCell;
    fill(cell, m_dataArray.at(indexPath.row));
    return cell;
}

void VLKRechargeRecordTableViewController::fill(VLKRechargeRecordTableViewCell *cell, const VLKRecordMode &record) const
{
    // QStringList::value gives an empty string for a missing column, so a short list leaves the
    // remaining labels blank.
    const QStringList texts = funds::cards::recordRowTexts(funds::cards::recordListFor(m_from), record);
    kit::setPlainText(cell->paymentLabel, texts.value(0));
    kit::setPlainText(cell->rechargeAccountLabel, texts.value(1));
    kit::setPlainText(cell->timeLabel, texts.value(2));
    kit::setPlainText(cell->statusLabel, texts.value(3));
}
