/*
 * Lays out a scrollable table of sections and rows that a data source and delegate describe,
 * building only the cells near the viewport and recycling them by reuse identifier. reloadData
 * retires every shown cell. rebuildModel then asks the data source and delegate for counts,
 * heights and section views, and relayout runs placeFixedViews, which stacks refresh header, table
 * header, sections, table footer and load-more footer and sets the scroll range. layoutVisibleRows
 * then fills the rows in view, and scrolling reruns it. KeepFocus guards keyboard focus across
 * these passes, m_inLayout blocks re-entry, and cells report taps back through cellTapped.
 */
#include "platform/ui/table_view.h"

#include "platform/kit/key_navigation.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "platform/ui/refresh_control.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>

namespace platform {

namespace {

// Keeps the keys on a widget of the table that is out of sight only while
// the rows are laid out again (its cell retired and handed back for its row,
// as when Tab scrolls the table), unless something else took them meanwhile.
// Across a reload (`findAgain`) a stop that went with its row's old cell
// hands them on: to the stop at the same place of the row's new cell, else
// to the stop of the table nearest to where it was, else to the nearest of
// the window; what acted by the keys and reloaded the table keeps them.
class KeepFocus final
{
public:
    // Records the focus only when it lies inside the content. Its place is kept in window
    // coordinates, and if a shown cell holds it, its row and its place within that cell are kept
    // too.
    KeepFocus(const TableView *table, const QWidget *content, bool findAgain = false)
        : m_table(table), m_content(content), m_findAgain(findAgain)
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !content->isAncestorOf(focus))
            return;
        m_focus = focus;
        m_window = focus->window();
        // Kept in window coordinates so nearby stops can still be measured against it after the
        // focused widget itself is gone.
        m_place = QRect(focus->mapTo(m_window, QPoint()), focus->size());
        // The walk stops at the content widget and takes the nearest ancestor cell that is shown
        // for a row; a cell not in the visible map fails indexPathForCell and the walk goes on
        // upward.
        for (const QWidget *w = focus; w && w != content; w = w->parentWidget()) {
            const auto *cell = qobject_cast<const TableViewCell *>(w);
            if (cell && table->indexPathForCell(cell, &m_row)) {
                m_inRow = true;
                m_placeInRow = QRect(focus->mapTo(cell, QPoint()), focus->size());
                break;
            }
        }
    }
    // Runs when the guarding scope ends, that is after the layout or reload it wraps has finished.
    ~KeepFocus()
    {
        if (!m_window)
            return;
        QWidget *now = QApplication::focusWidget();
        // Only keys that went nowhere are handed on.
        if (now && now != m_window && now->isVisible())
            return;
        // The widget that had the keys wins if it still shows and is enabled, as when its cell was
        // retired and handed back for the same row.
        if (m_focus && m_focus->isVisible() && m_focus->isEnabled()) {
            m_focus->setFocus(Qt::OtherFocusReason);
            return;
        }
        // A plain layout pass hands nothing on; only a reload searches for a replacement stop.
        if (!m_findAgain)
            return;
        if (QWidget *stop = foundAgain())
            stop->setFocus(Qt::OtherFocusReason);
    }
    Q_DISABLE_COPY_MOVE(KeepFocus)

private:
    // Of `stops`, the one nearest to `place` (in `from`'s coordinates) for
    // which `within` holds.
    static QWidget *nearest(const QList<QWidget *> &stops, const QWidget *from, const QRect &place,
                            const std::function<bool(const QWidget *)> &within)
    {
        // Compares squared distances between centres, so no square root is needed. Example: a gap
        // of (3, 4) gives 25. On a tie the earlier stop in the list stays.
        QWidget *best = nullptr;
        qint64 bestDistance = 0;
        for (QWidget *stop : stops) {
            if (!within(stop))
                continue;
            const QPoint gap = QRect(stop->mapTo(from, QPoint()), stop->size()).center() - place.center();
            // Products are taken in 64 bits so large coordinates cannot overflow the sum.
            const qint64 distance = qint64(gap.x()) * gap.x() + qint64(gap.y()) * gap.y();
            // `!best` admits the first qualifying stop whatever its distance, since bestDistance
            // starts at zero.
            if (!best || distance < bestDistance) {
                best = stop;
                bestDistance = distance;
            }
        }
        return best;
    }

    // A stop of the table as it is now, whether or not something laid over
    // the screen (a toast the action showed) covers it for the moment.
    static bool isStop(const QWidget *widget)
    {
        return kit::takesTabFocus(widget) && widget->isVisible() && widget->isEnabled();
    }

    QWidget *foundAgain() const
    {
        // A closed or hidden window gets no replacement focus.
        if (!m_window || !m_window->isVisible())
            return nullptr;
        if (m_inRow) {
            // The row's cell as laid out now, possibly a different cell than before. The cell
            // itself and all its descendants compete, measured in that cell's coordinates against
            // the old place in the row.
            if (TableViewCell *cell = m_table->cellForRowAtIndexPath(m_row)) {
                QList<QWidget *> inRow = cell->findChildren<QWidget *>();
                inRow.prepend(cell);
                if (QWidget *stop = nearest(inRow, cell, m_placeInRow, isStop))
                    return stop;
            }
        }
        // Next, any stop inside the content, measured in window coordinates.
        if (QWidget *inTable = nearest(m_content->findChildren<QWidget *>(), m_window, m_place, isStop))
            return inTable;
        // Last resort: every widget kit::readingOrder yields for the window qualifies, with no
        // isStop filter.
        return nearest(kit::readingOrder(m_window), m_window, m_place, [](const QWidget *) { return true; });
    }

    const TableView *m_table;
    const QWidget *m_content;
    bool m_findAgain;
    // QPointer, so a widget deleted meanwhile reads as null instead of dangling.
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_window;
    QRect m_place;
    bool m_inRow = false;
    IndexPath m_row;
    QRect m_placeInRow;
};

// Rows within this distance of the viewport are built ahead of time, so a
// short scroll shows no empty gap.
constexpr int kOverscan = 100;
// Width kept free at a cell's right edge for any accessory; the content view shrinks by it.
constexpr int kAccessoryWidth = 30;
constexpr int kMargin = 15;

// Non-finite or non-positive sizes become 0, and large ones are capped at 1e6 before rounding half
// up. Examples: 43.6 gives 44, -1 gives 0, NaN gives 0.
int toPixels(double points)
{
    if (!qIsFinite(points) || points <= 0)
        return 0;
    return int(std::min(points, 1.0e6) + 0.5);
}

// A view that was never given a size is zero high, as a new view is on the
// platform; Qt would otherwise lend it its default 640 x 480.
int viewHeight(const QWidget *view)
{
    // WA_Resized is set once resize or setGeometry has been called on the view.
    return view && view->testAttribute(Qt::WA_Resized) ? view->height() : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// TableViewCell

TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier)
    , m_style(style)
    , m_contentView(new QWidget(this))
{
    // Kept off so Qt paints what lies beneath the cell first, which shows through when the
    // background colour is transparent.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_contentView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// Unhooks the cell from the table's pool, orphan list and visible map so none keeps a dangling
// pointer.
TableViewCell::~TableViewCell()
{
    if (m_table)
        m_table->forgetCell(this);
}

// Built on first use, at a 17 px font, then laid out at once so it has a geometry before the
// caller fills it.
QLabel *TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(m_contentView);
        m_textLabel->setTextFormat(Qt::PlainText);
        QFont font = m_textLabel->font();
        font.setPixelSize(17);
        m_textLabel->setFont(font);
        m_textLabel->show();
        layoutStandardViews();
    }
    return m_textLabel;
}

QLabel *TableViewCell::detailTextLabel()
{
    if (!m_detailTextLabel) {
        m_detailTextLabel = new QLabel(m_contentView);
        m_detailTextLabel->setTextFormat(Qt::PlainText);
        QFont font = m_detailTextLabel->font();
        // Subtitle's detail line is smaller (12 px) than the title; the other styles use 17 px.
        font.setPixelSize(m_style == Style::Subtitle ? 12 : 17);
        m_detailTextLabel->setFont(font);
        // Value1 shows the detail right-aligned in grey beside the title.
        if (m_style == Style::Value1) {
            m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_detailTextLabel->setStyleSheet(QStringLiteral("color: rgb(142,142,147);"));
        }
        m_detailTextLabel->show();
        layoutStandardViews();
    }
    return m_detailTextLabel;
}

ImageView *TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView(m_contentView);
        m_imageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        m_imageView->show();
        layoutStandardViews();
    }
    return m_imageView;
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    layoutStandardViews();
    update();
}

void TableViewCell::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color.isValid() ? color : QColor(Qt::white);
    update();
}

// The animation flag is ignored; only the stored flag and a repaint change.
void TableViewCell::setSelected_animated(bool selected, bool)
{
    m_selected = selected;
    update();
}

// Example for h = 44 with an image: the side is 28, placed at y 8, and the text starts at x = 15 +
// 28 + 15 = 58. available is the content width minus that x and the right margin.
void TableViewCell::layoutStandardViews()
{
    const int accessory = m_accessoryType == AccessoryType::None ? 0 : kAccessoryWidth;
    m_contentView->setGeometry(0, 0, std::max(0, width() - accessory), height());
    const int w = m_contentView->width();
    const int h = height();
    int x = kMargin;
    if (m_imageView && !m_imageView->image().isNull()) {
        const int side = std::max(0, h - 16);
        m_imageView->setGeometry(x, (h - side) / 2, side, side);
        x += side + kMargin;
    } else if (m_imageView) {
        // An image view with no picture collapses to nothing so the text starts at the margin.
        m_imageView->setGeometry(x, 0, 0, 0);
    }
    const int available = std::max(0, w - x - kMargin);
    switch (m_style) {
    case Style::Default:
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, available, h);
        if (m_detailTextLabel)
            m_detailTextLabel->setGeometry(x, 0, 0, 0);
        break;
    case Style::Value1:
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, available / 2, h);
        if (m_detailTextLabel)
            m_detailTextLabel->setGeometry(x + available / 2, 0, available - available / 2, h);
        break;
    case Style::Subtitle:
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, available, h * 11 / 20);
        if (m_detailTextLabel)
            m_detailTextLabel->setGeometry(x, h * 11 / 20, available, h - h * 11 / 20);
        break;
    }
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The selection grey takes precedence over the background; a background with zero alpha paints
    // nothing at all.
    if (m_selected && m_selectionStyle != SelectionStyle::None)
        painter.fillRect(rect(), QColor(217, 217, 217));
    else if (m_backgroundColor.alpha() > 0)
        painter.fillRect(rect(), m_backgroundColor);
    // The chevron sits inside the accessory strip, centred 18 px from the right edge, as two 6 px
    // strokes meeting at a point.
    if (m_accessoryType == AccessoryType::DisclosureIndicator) {
        QPen pen(QColor(199, 199, 204), 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        const int cx = width() - kMargin - 3;
        const int cy = height() / 2;
        painter.drawLine(cx - 4, cy - 6, cx + 2, cy);
        painter.drawLine(cx + 2, cy, cx - 4, cy + 6);
    }
    if (m_table && m_table->separatorStyle() == TableView::SeparatorStyle::SingleLine) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(m_table->separatorColor());
        // The separator runs along the bottom pixel row from the left margin to the right edge.
        painter.drawLine(kMargin, height() - 1, width(), height() - 1);
    }
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutStandardViews();
}

void TableViewCell::mousePressEvent(QMouseEvent *event)
{
    // Accepting the left press makes Qt send its release here, where the tap is decided.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TableViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A tap needs both press and release on this cell; releasing outside it cancels. m_pressed is
    // cleared first in every case.
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint())) {
        event->accept();
        if (m_table)
            m_table->cellTapped(this);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------
// TableView

TableView::TableView(Style style, QWidget *parent)
    : QScrollArea(parent)
    , m_style(style)
    , m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not widget-resizable: placeFixedViews sizes the content itself from the laid-out rows.
    setWidgetResizable(false);
    m_content->setAutoFillBackground(false);
    setWidget(m_content);
    setBackgroundColor(style == Style::Grouped ? QColor(239, 239, 244) : QColor(Qt::white));
    // Zero high until the first relayout gives it rows.
    m_content->resize(viewport()->width(), 0);
}

TableView::~TableView()
{
    // Cells are children of the content widget and die with it; they must
    // not reach back into a half-destroyed table.
    for (auto *cell : m_content->findChildren<TableViewCell *>())
        cell->m_table = nullptr;
}

void TableView::setBackgroundColor(const QColor &color)
{
    kit::setBackgroundColor(viewport(), color);
    // The content takes the viewport's palette so both show the same background.
    m_content->setPalette(viewport()->palette());
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    // Only cells on screen are repainted; pooled cells repaint when they are shown again.
    for (auto *cell : std::as_const(m_visible))
        cell->update();
}

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    for (auto *cell : std::as_const(m_visible))
        cell->update();
}

void TableView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TableView::registerClass_forCellReuseIdentifier(CellFactory factory, const QString &identifier)
{
    // Registering an identifier again replaces its factory.
    m_factories.insert(identifier, std::move(factory));
}

// The pool is tried first, taking the most recently retired cell and clearing its selection and
// reuse state. Otherwise the factory builds one and stamps the identifier if the cell set none.
// With neither, the result is null.
TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    auto it = m_pool.find(identifier);
    if (it != m_pool.end() && !it->isEmpty()) {
        TableViewCell *cell = it->takeLast();
        cell->setSelected_animated(false, false);
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_factories.constFind(identifier);
    if (factory != m_factories.cend() && *factory) {
        TableViewCell *cell = (*factory)(identifier);
        if (cell && cell->m_reuseIdentifier.isEmpty())
            cell->m_reuseIdentifier = identifier;
        return cell;
    }
    return nullptr;
}

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return 0;
    // Counts come from the model built by the last rebuildModel, not from the data source.
    return int(m_sections[section].rowY.size());
}

TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    // Only rows with a laid-out cell give one; others, and invalid paths, give null.
    return m_visible.value(indexPath, nullptr);
}

QList<TableViewCell *> TableView::visibleCells() const
{
    return m_visible.values();
}

bool TableView::indexPathForCell(const TableViewCell *cell, IndexPath *indexPath) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == cell) {
            if (indexPath)
                *indexPath = it.key();
            return true;
        }
    }
    return false;
}

QWidget *TableView::headerViewForSection(int section) const
{
    return section >= 0 && section < m_headerViews.size() ? m_headerViews[section].data() : nullptr;
}

QWidget *TableView::footerViewForSection(int section) const
{
    return section >= 0 && section < m_footerViews.size() ? m_footerViews[section].data() : nullptr;
}

QRect TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return {};
    const Section &s = m_sections[indexPath.section];
    if (indexPath.row < 0 || indexPath.row >= s.rowY.size())
        return {};
    // In content coordinates, as placeFixedViews last laid it out and as wide as the viewport; an
    // invalid path gives a null rect.
    return QRect(0, s.rowY[indexPath.row], viewport()->width(), s.rowHeight[indexPath.row]);
}

QRect TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    return QRect(0, m_sections[section].headerY, viewport()->width(), m_sections[section].headerHeight);
}

QRect TableView::rectForFooterInSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    return QRect(0, m_sections[section].footerY, viewport()->width(), m_sections[section].footerHeight);
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath)
{
    if (m_hasSelection && m_selected != indexPath) {
        if (auto *old = cellForRowAtIndexPath(m_selected))
            old->setSelected_animated(false, false);
    }
    m_hasSelection = true;
    m_selected = indexPath;
    if (auto *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected_animated(true, false);
}

void TableView::deselectRowAtIndexPath_animated(const IndexPath &indexPath, bool animated)
{
    // The cell is unhighlighted even when the path was not the stored selection.
    if (m_hasSelection && m_selected == indexPath)
        m_hasSelection = false;
    if (auto *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected_animated(false, animated);
}

bool TableView::indexPathForSelectedRow(IndexPath *indexPath) const
{
    if (m_hasSelection && indexPath)
        *indexPath = m_selected;
    return m_hasSelection;
}

void TableView::tapRowAtIndexPath(const IndexPath &indexPath)
{
    // Ignored when selection is off or the path lies outside the model.
    if (!m_allowsSelection || rectForRowAtIndexPath(indexPath).isNull())
        return;
    selectRowAtIndexPath(indexPath);
    if (m_delegate)
        m_delegate->tableView_didSelectRowAtIndexPath(this, indexPath);
}

void TableView::offerToKeys(TableViewCell *cell, const IndexPath &indexPath)
{
    // A row whose tap acts, as the delegate says, is a Tab stop, and Space or
    // Enter taps it; how it looks when selected plays no part.
    if (m_allowsSelection && m_delegate && m_delegate->tableView_tapActsOnRowAtIndexPath(this, indexPath)) {
        // The key action holds the cell weakly, and it checks m_table, which retired-and-disposed
        // cells lose, so a stale action does nothing.
        QPointer<TableViewCell> row(cell);
        kit::setClickableByKeys(cell, [row] {
            if (row && row->m_table)
                row->m_table->cellTapped(row);
        });
    } else if (kit::isClickableByKeys(cell)) {
        kit::clearClickableByKeys(cell);
    }
}

void TableView::cellTapped(TableViewCell *cell)
{
    IndexPath indexPath;
    // A cell not shown for any row is ignored.
    if (indexPathForCell(cell, &indexPath))
        tapRowAtIndexPath(indexPath);
}

int TableView::contentOffset() const
{
    return verticalScrollBar()->value();
}

void TableView::setContentOffset(int y)
{
    verticalScrollBar()->setValue(y);
}

int TableView::contentHeight() const
{
    return m_contentHeight;
}

void TableView::scrollToRowAtIndexPath(const IndexPath &indexPath)
{
    const QRect r = rectForRowAtIndexPath(indexPath);
    // Puts the row's top at the viewport top; the scroll bar clamps it to its range.
    if (!r.isNull())
        setContentOffset(r.top());
}

RefreshHeader *TableView::addRefreshHeader(std::function<void()> refreshing)
{
    // Any earlier header is deleted first; the relayout then gives the new header its place.
    removeRefreshHeader();
    m_refreshHeader = new RefreshHeader(this, std::move(refreshing));
    m_refreshHeader->setParent(m_content);
    m_refreshHeader->show();
    relayout();
    return m_refreshHeader;
}

void TableView::removeRefreshHeader()
{
    // Deleting a null pointer does nothing, so removing twice is harmless.
    delete m_refreshHeader;
    m_refreshHeader = nullptr;
    relayout();
}

LoadMoreFooter *TableView::addLoadMoreFooter(std::function<void()> refreshing)
{
    removeLoadMoreFooter();
    m_loadMoreFooter = new LoadMoreFooter(this, std::move(refreshing));
    m_loadMoreFooter->setParent(m_content);
    m_loadMoreFooter->show();
    relayout();
    return m_loadMoreFooter;
}

void TableView::removeLoadMoreFooter()
{
    delete m_loadMoreFooter;
    m_loadMoreFooter = nullptr;
    relayout();
}

void TableView::setTableHeaderView(QWidget *view)
{
    // The old view is deleted later unless the same view is set again; passing null just removes
    // it.
    if (m_tableHeaderView && m_tableHeaderView != view)
        m_tableHeaderView->deleteLater();
    m_tableHeaderView = view;
    if (view) {
        view->setParent(m_content);
        view->show();
    }
    relayout();
}

void TableView::setTableFooterView(QWidget *view)
{
    if (m_tableFooterView && m_tableFooterView != view)
        m_tableFooterView->deleteLater();
    m_tableFooterView = view;
    if (view) {
        view->setParent(m_content);
        view->show();
    }
    relayout();
}

int TableView::refreshHeaderHeight() const
{
    // Depends on the header's state and pull distance, so it is read on every layout.
    return m_refreshHeader ? m_refreshHeader->visibleHeight() : 0;
}

void TableView::adoptSectionView(QPointer<QWidget> &slot, QWidget *view)
{
    if (slot && slot != view)
        slot->deleteLater();
    slot = view;
    if (view) {
        view->setParent(m_content);
        view->show();
    }
}

void TableView::reloadData()
{
    // A reload requested from a data source or delegate callback during layout is dropped.
    if (m_inLayout)
        return;
    // Every visible cell becomes reusable before the data source is asked
    // again, and the selection goes with the old rows, as on the platform.
    m_hasSelection = false;
    // With findAgain set, its destructor runs after the relayout below and hands the keys on if
    // their widget went with an old cell.
    const KeepFocus keep(this, m_content, true);
    // A copy is taken because the map is cleared before the cells are retired, so the data source
    // can dequeue every one of them.
    const auto visible = m_visible;
    m_visible.clear();
    for (auto *cell : visible)
        retireCell(cell);
    rebuildModel();
    relayout();
}

void TableView::rebuildModel()
{
    // Negative counts from the data source clamp to zero.
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSectionsInTableView(this)) : 0;
    QList<Section> model;
    model.reserve(sections);
    QList<QPointer<QWidget>> headers(sections);
    QList<QPointer<QWidget>> footers(sections);
    for (int s = 0; s < sections; ++s) {
        Section section;
        const int rows = std::max(0, m_dataSource->tableView_numberOfRowsInSection(this, s));
        QWidget *headerView = m_delegate ? m_delegate->tableView_viewForHeaderInSection(this, s) : nullptr;
        QWidget *footerView = m_delegate ? m_delegate->tableView_viewForFooterInSection(this, s) : nullptr;
        // A negative delegate height means none was given. Then the view's height is used, and
        // without a view the table default. Example: -1 with a header view resized to 30 gives 30;
        // a view never resized gives 0.
        double headerHeight = m_delegate ? m_delegate->tableView_heightForHeaderInSection(this, s) : -1;
        if (headerHeight < 0)
            headerHeight = headerView ? viewHeight(headerView) : m_sectionHeaderHeight;
        double footerHeight = m_delegate ? m_delegate->tableView_heightForFooterInSection(this, s) : -1;
        if (footerHeight < 0)
            footerHeight = footerView ? viewHeight(footerView) : m_sectionFooterHeight;
        section.headerHeight = toPixels(headerHeight);
        section.footerHeight = toPixels(footerHeight);
        section.rowY.resize(rows);
        section.rowHeight.resize(rows);
        for (int r = 0; r < rows; ++r) {
            double h = m_delegate ? m_delegate->tableView_heightForRowAtIndexPath(this, {s, r}) : -1;
            section.rowHeight[r] = toPixels(h < 0 ? m_rowHeight : h);
        }
        // Views handed back again stay; the others are released below.
        if (s < m_headerViews.size() && m_headerViews[s] == headerView)
            m_headerViews[s] = nullptr;
        // Clearing the entries that were handed back again keeps the release loops below and
        // adoptSectionView from deleting them.
        if (s < m_footerViews.size() && m_footerViews[s] == footerView)
            m_footerViews[s] = nullptr;
        headers[s] = headerView;
        footers[s] = footerView;
        model.append(section);
    }
    // Each old view that is no longer a header or footer of any section is deleted later; both
    // lists are checked because a view may move between them or between sections.
    for (const auto &old : std::as_const(m_headerViews)) {
        if (old && !headers.contains(old) && !footers.contains(old))
            old->deleteLater();
    }
    for (const auto &old : std::as_const(m_footerViews)) {
        if (old && !headers.contains(old) && !footers.contains(old))
            old->deleteLater();
    }
    m_headerViews.clear();
    m_footerViews.clear();
    for (int s = 0; s < sections; ++s) {
        m_headerViews.append(QPointer<QWidget>());
        m_footerViews.append(QPointer<QWidget>());
        // The slots are empty here, so adoptSectionView only reparents and shows the views.
        adoptSectionView(m_headerViews[s], headers[s]);
        adoptSectionView(m_footerViews[s], footers[s]);
    }
    // The y positions in the new model stay unset until placeFixedViews fills them.
    m_sections = model;
}

void TableView::relayout()
{
    if (m_inLayout)
        return;
    // A table that was never shown has not laid its viewport out yet; this
    // does, so rows and offsets are right before the first show.
    if (!isVisible())
        setViewportMargins(0, 0, 0, 0);
    placeFixedViews();
    layoutVisibleRows();
}

void TableView::placeFixedViews()
{
    // Example: idle refresh header 0, table header 100, section header 28, two 44 px rows: the
    // rows sit at 128 and 172 and the section footer starts at 216.
    const int w = viewport()->width();
    int y = 0;
    if (m_refreshHeader) {
        const int h = refreshHeaderHeight();
        m_refreshHeader->setGeometry(0, 0, w, h);
        // A header taking no height is hidden.
        m_refreshHeader->setVisible(h > 0);
        y += h;
    }
    if (m_tableHeaderView) {
        const int h = viewHeight(m_tableHeaderView);
        m_tableHeaderView->setGeometry(0, y, w, h);
        y += h;
    }
    // Marks where the first section begins, below the refresh and table headers.
    m_sectionsTop = y;
    for (int s = 0; s < m_sections.size(); ++s) {
        Section &section = m_sections[s];
        section.headerY = y;
        if (auto *view = headerViewForSection(s))
            view->setGeometry(0, y, w, section.headerHeight);
        y += section.headerHeight;
        for (int r = 0; r < section.rowY.size(); ++r) {
            section.rowY[r] = y;
            y += section.rowHeight[r];
        }
        section.footerY = y;
        if (auto *view = footerViewForSection(s))
            view->setGeometry(0, y, w, section.footerHeight);
        y += section.footerHeight;
    }
    if (m_tableFooterView) {
        const int h = viewHeight(m_tableFooterView);
        m_tableFooterView->setGeometry(0, y, w, h);
        y += h;
    }
    if (m_loadMoreFooter) {
        m_loadMoreFooter->setGeometry(0, y, w, LoadMoreFooter::kHeight);
        y += LoadMoreFooter::kHeight;
    }
    m_contentHeight = y;
    m_content->resize(w, std::max(y, 0));
    // A hidden content widget gets its resize event only when shown; the
    // range must be right before that.
    verticalScrollBar()->setRange(0, std::max(0, y - viewport()->height()));
    // One page is one viewport height.
    verticalScrollBar()->setPageStep(viewport()->height());
}

// Hidden cells with no identifier wait in the orphan list, deleted at the end of layout unless
// handed back; the others join their identifier's pool. Both checks keep any cell from being
// listed twice.
void TableView::retireCell(TableViewCell *cell)
{
    cell->hide();
    if (cell->m_reuseIdentifier.isEmpty()) {
        if (!m_orphans.contains(cell))
            m_orphans.append(cell);
    } else {
        auto &pool = m_pool[cell->m_reuseIdentifier];
        if (!pool.contains(cell))
            pool.append(cell);
    }
}

void TableView::forgetCell(TableViewCell *cell)
{
    m_orphans.removeAll(cell);
    for (auto &pool : m_pool)
        pool.removeAll(cell);
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (it.value() == cell)
            it = m_visible.erase(it);
        else
            ++it;
    }
}

void TableView::disposeOrphans()
{
    // A cell without an identifier cannot be handed out again; unless the
    // data source gave it back for a row it goes.
    const auto orphans = m_orphans;
    m_orphans.clear();
    for (auto *cell : orphans) {
        // Cleared so the cell reaches back into the table neither from its destructor nor from a
        // key action.
        cell->m_table = nullptr;
        cell->deleteLater();
    }
}

void TableView::layoutVisibleRows()
{
    // Without a data source no rows are built; leftover orphans still go.
    if (!m_dataSource) {
        disposeOrphans();
        return;
    }
    // Plain guard: the keys stay on their widget only if it is still shown afterwards.
    const KeepFocus keep(this, m_content);
    // Blocks reloadData and relayout from inside the data source and delegate callbacks below.
    m_inLayout = true;
    const int w = viewport()->width();
    // Example: offset 200 and viewport 400 want every row touching 100 to 700.
    const int top = contentOffset() - kOverscan;
    const int bottom = contentOffset() + viewport()->height() + kOverscan;

    QMap<IndexPath, TableViewCell *> stillVisible;
    QList<IndexPath> wanted;
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section &section = m_sections[s];
        for (int r = 0; r < section.rowY.size(); ++r) {
            const int y = section.rowY[r];
            const int h = section.rowHeight[r];
            // A row just touching either edge still counts.
            if (y + h < top || y > bottom)
                continue;
            wanted.append({s, r});
        }
    }
    // Rows that scrolled out free their cells first, so the rows that came in
    // can reuse them.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!wanted.contains(it.key())) {
            retireCell(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    // Every wanted row keeps its cell or asks the data source for one, after the retired cells
    // above became available for dequeuing.
    for (const IndexPath &ip : std::as_const(wanted)) {
        TableViewCell *cell = m_visible.value(ip, nullptr);
        if (!cell) {
            cell = m_dataSource->tableView_cellForRowAtIndexPath(this, ip);
            if (!cell)
                continue;
            // A cell already shown for another row is not taken twice; this row stays empty.
            bool shownElsewhere = false;
            for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
                shownElsewhere = shownElsewhere || it.value() == cell;
            if (shownElsewhere)
                continue;
            // Taken out of the pool and orphan list so neither dequeue nor disposeOrphans can
            // touch a shown cell.
            m_orphans.removeAll(cell);
            for (auto &pool : m_pool)
                pool.removeAll(cell);
            cell->m_table = this;
            cell->setParent(m_content);
            m_visible.insert(ip, cell);
            // The stored selection is applied to the new cell.
            cell->setSelected_animated(m_hasSelection && m_selected == ip, false);
            if (m_delegate)
                m_delegate->tableView_willDisplayCell_forRowAtIndexPath(this, cell, ip);
            offerToKeys(cell, ip);
        }
        const Section &section = m_sections[ip.section];
        // Geometry is set on every pass because row positions change after a relayout or resize.
        cell->setGeometry(0, section.rowY[ip.row], w, section.rowHeight[ip.row]);
        cell->show();
    }
    m_inLayout = false;
    // Run after the flag is cleared, so orphans the data source did not reuse are deleted.
    disposeOrphans();
}

void TableView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A width change alters row widths and the scroll range, so everything is laid out again.
    relayout();
}

void TableView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // Rows are filled for the new offset before the signal and delegate see it.
    layoutVisibleRows();
    Q_EMIT didScroll();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void TableView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        // Switched off, the table takes no drag; the wheel, which no finger
        // gives, still shows what it hides and otherwise goes on to what
        // lies around it. It pulls and loads nothing.
        QScrollArea::wheelEvent(event);
        return;
    }
    const int dy = event->angleDelta().y();
    // Wheel up at the top pulls the header by a quarter of the angle delta, so one 120-unit notch
    // pulls 30 px.
    if (m_refreshHeader && dy > 0 && contentOffset() <= 0) {
        m_refreshHeader->pullBy(dy / 4);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
    // Only after the scroll, at the bottom, and only when the content overflows the viewport; the
    // footer's beginRefreshing acts only from idle.
    if (m_loadMoreFooter && dy < 0 && contentOffset() >= verticalScrollBar()->maximum()
        && m_contentHeight > viewport()->height()) {
        m_loadMoreFooter->beginRefreshing();
    }
}

} // namespace platform
