#pragma once
// A sectioned table in the phone platform's manner: the screen implements a
// data source (sections, rows, cells) and a delegate (heights, section views,
// selection); the table asks for the cells of the visible rows only and hands
// cells that scroll out back through dequeueReusableCellWithIdentifier().
// Cells are ordinary widgets, so screens put labels and buttons in them and
// tests find and click them.

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace platform {

class TableView;
class ImageView;
class RefreshHeader;
class LoadMoreFooter;

struct IndexPath
{
    int section = 0;
    int row = 0;
    friend bool operator==(const IndexPath &, const IndexPath &) = default;
    friend auto operator<=>(const IndexPath &, const IndexPath &) = default;
};

class TableViewCell : public QWidget
{
    Q_OBJECT
public:
    // Default: text label at the left. Value1: text left, detail right.
    // Subtitle: text above detail.
    enum class Style { Default, Value1, Subtitle };
    enum class SelectionStyle { None, Default };
    enum class AccessoryType { None, DisclosureIndicator };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                           QWidget *parent = nullptr);
    ~TableViewCell() override;

    [[nodiscard]] QString reuseIdentifier() const { return m_reuseIdentifier; }
    [[nodiscard]] Style style() const { return m_style; }
    // Children go here; it fills the cell less the accessory.
    [[nodiscard]] QWidget *contentView() const { return m_contentView; }
    // Made on first use, plain text.
    QLabel *textLabel();
    QLabel *detailTextLabel();
    ImageView *imageView();

    [[nodiscard]] SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    [[nodiscard]] AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // An invalid colour is white; Qt::transparent is the platform's clear.
    void setBackgroundColor(const QColor &color);
    [[nodiscard]] QColor backgroundColor() const { return m_backgroundColor; }

    [[nodiscard]] bool isSelected() const { return m_selected; }
    virtual void setSelected_animated(bool selected, bool animated);
    // Called when the table hands the cell out again for another row.
    virtual void prepareForReuse() {}

    [[nodiscard]] TableView *tableView() const { return m_table; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class TableView;
    void layoutStandardViews();

    QString m_reuseIdentifier;
    Style m_style;
    QWidget *m_contentView;
    QLabel *m_textLabel = nullptr;
    QLabel *m_detailTextLabel = nullptr;
    ImageView *m_imageView = nullptr;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    AccessoryType m_accessoryType = AccessoryType::None;
    QColor m_backgroundColor = Qt::white;
    bool m_selected = false;
    bool m_pressed = false;
    TableView *m_table = nullptr;
};

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *) { return 1; }
    virtual int tableView_numberOfRowsInSection(TableView *tableView, int section) = 0;
    // Take a cell from tableView->dequeueReusableCellWithIdentifier() or make
    // one; the table owns what it is given.
    virtual TableViewCell *tableView_cellForRowAtIndexPath(TableView *tableView,
                                                           const IndexPath &indexPath) = 0;
};

// Heights below 0 mean "not answered": the table's own value is used.
class TableViewDelegate
{
public:
    virtual ~TableViewDelegate() = default;
    virtual double tableView_heightForRowAtIndexPath(TableView *, const IndexPath &) { return -1; }
    virtual double tableView_heightForHeaderInSection(TableView *, int) { return -1; }
    virtual double tableView_heightForFooterInSection(TableView *, int) { return -1; }
    // The table owns a returned view; returning the same view again keeps it.
    virtual QWidget *tableView_viewForHeaderInSection(TableView *, int) { return nullptr; }
    virtual QWidget *tableView_viewForFooterInSection(TableView *, int) { return nullptr; }
    virtual void tableView_willDisplayCell_forRowAtIndexPath(TableView *, TableViewCell *,
                                                             const IndexPath &) {}
    virtual void tableView_didSelectRowAtIndexPath(TableView *, const IndexPath &) {}
    // Whether a tap on the row does something (opens a screen, sends a
    // request, shows an alert or a panel, changes what the row shows): such a
    // row is a Tab stop whatever its selection style, and Space or Enter on
    // it taps it as a click does. A row whose tap does nothing stays out of
    // the Tab walk. Asked each time a cell is handed out for the row.
    virtual bool tableView_tapActsOnRowAtIndexPath(TableView *, const IndexPath &) { return false; }
    virtual void scrollViewDidScroll(TableView *) {}
};

class TableView : public QScrollArea
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    using CellFactory = std::function<TableViewCell *(const QString &reuseIdentifier)>;

    static constexpr double kDefaultRowHeight = 44;

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    [[nodiscard]] Style style() const { return m_style; }
    // Neither is owned; both must outlive the table or be reset to nullptr.
    void setDataSource(TableViewDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(TableViewDelegate *delegate) { m_delegate = delegate; }
    [[nodiscard]] TableViewDataSource *dataSource() const { return m_dataSource; }
    [[nodiscard]] TableViewDelegate *delegate() const { return m_delegate; }

    // With a factory registered, dequeuing never returns nullptr.
    void registerClass_forCellReuseIdentifier(CellFactory factory, const QString &identifier);
    // A cell that left the screen under that identifier, reset with
    // prepareForReuse(); a new one from a registered factory; else nullptr.
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);

    // Asks the data source and delegate again for everything; no row stays
    // selected. Keys on a row stay on that row (its new cell, or the same
    // stop in it), or go to the nearest stop when the row went.
    void reloadData();

    [[nodiscard]] double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    [[nodiscard]] double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; }
    [[nodiscard]] double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height) { m_sectionFooterHeight = height; }

    // Above and below all sections; owned; its own height is used, and a
    // view never given a size (Qt::WA_Resized unset) is zero high, as are
    // section views the delegate gives no height for.
    void setTableHeaderView(QWidget *view);
    [[nodiscard]] QWidget *tableHeaderView() const { return m_tableHeaderView; }
    void setTableFooterView(QWidget *view);
    [[nodiscard]] QWidget *tableFooterView() const { return m_tableFooterView; }

    [[nodiscard]] SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    [[nodiscard]] QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    [[nodiscard]] bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    // Off: no scroll bar, no pull; the wheel still scrolls content taller
    // than the table (a desktop has no finger drag to switch off).
    [[nodiscard]] bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);

    [[nodiscard]] int numberOfSections() const { return int(m_sections.size()); }
    [[nodiscard]] int numberOfRowsInSection(int section) const;
    // The cell shown for the row, or nullptr when it is not on screen.
    [[nodiscard]] TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    [[nodiscard]] QList<TableViewCell *> visibleCells() const;
    [[nodiscard]] bool indexPathForCell(const TableViewCell *cell, IndexPath *indexPath) const;
    [[nodiscard]] QWidget *headerViewForSection(int section) const;
    [[nodiscard]] QWidget *footerViewForSection(int section) const;
    // In the coordinates of the scrolled content; empty for an unknown row.
    [[nodiscard]] QRect rectForRowAtIndexPath(const IndexPath &indexPath) const;
    [[nodiscard]] QRect rectForHeaderInSection(int section) const;
    [[nodiscard]] QRect rectForFooterInSection(int section) const;

    // Highlight only; the delegate is not told (as on the platform).
    void selectRowAtIndexPath(const IndexPath &indexPath);
    void deselectRowAtIndexPath_animated(const IndexPath &indexPath, bool animated);
    [[nodiscard]] bool indexPathForSelectedRow(IndexPath *indexPath) const;
    // What a finger lifted on the row does: select it and tell the delegate.
    void tapRowAtIndexPath(const IndexPath &indexPath);

    [[nodiscard]] int contentOffset() const;
    void setContentOffset(int y);
    [[nodiscard]] int contentHeight() const;
    void scrollToRowAtIndexPath(const IndexPath &indexPath);

    // Pull-to-refresh header and load-more footer; owned by the table. The
    // callback runs on the main thread after the control starts refreshing.
    RefreshHeader *addRefreshHeader(std::function<void()> refreshing);
    void removeRefreshHeader();
    [[nodiscard]] RefreshHeader *refreshHeader() const { return m_refreshHeader; }
    LoadMoreFooter *addLoadMoreFooter(std::function<void()> refreshing);
    void removeLoadMoreFooter();
    [[nodiscard]] LoadMoreFooter *loadMoreFooter() const { return m_loadMoreFooter; }

    // Lays the content out again (the refresh controls call it).
    void relayout();

Q_SIGNALS:
    void didScroll();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TableViewCell;
    struct Section
    {
        int headerY = 0;
        int headerHeight = 0;
        int footerY = 0;
        int footerHeight = 0;
        QList<int> rowY;
        QList<int> rowHeight;
    };

    void rebuildModel();
    void placeFixedViews();
    void layoutVisibleRows();
    void retireCell(TableViewCell *cell);
    void disposeOrphans();
    void forgetCell(TableViewCell *cell);
    void cellTapped(TableViewCell *cell);
    void offerToKeys(TableViewCell *cell, const IndexPath &indexPath);
    void adoptSectionView(QPointer<QWidget> &slot, QWidget *view);
    int refreshHeaderHeight() const;

    Style m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_delegate = nullptr;
    QWidget *m_content;
    QHash<QString, CellFactory> m_factories;
    QHash<QString, QList<TableViewCell *>> m_pool;
    QList<TableViewCell *> m_orphans;
    QMap<IndexPath, TableViewCell *> m_visible;
    QList<Section> m_sections;
    QList<QPointer<QWidget>> m_headerViews;
    QList<QPointer<QWidget>> m_footerViews;
    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    RefreshHeader *m_refreshHeader = nullptr;
    LoadMoreFooter *m_loadMoreFooter = nullptr;
    int m_sectionsTop = 0;
    int m_contentHeight = 0;
    double m_rowHeight = kDefaultRowHeight;
    double m_sectionHeaderHeight = 0;
    double m_sectionFooterHeight = 0;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(200, 199, 204);
    bool m_allowsSelection = true;
    bool m_scrollEnabled = true;
    bool m_hasSelection = false;
    IndexPath m_selected;
    bool m_inLayout = false;
};

} // namespace platform
