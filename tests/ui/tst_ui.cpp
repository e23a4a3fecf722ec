// The table, its refresh controls, the tap gesture, the image loader and the
// web view fake.

#include "platform/core/scheduler.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/window.h"
#include "platform/net/http_client.h"
#include "platform/ui/fake_web_view.h"
#include "platform/ui/gesture_arena.h"
#include "platform/ui/image_loader.h"
#include "platform/ui/image_view.h"
#include "platform/ui/long_press_gesture.h"
#include "platform/ui/refresh_control.h"
#include "platform/ui/table_view.h"
#include "platform/ui/tap_gesture.h"
#include "platform/ui/web_view.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <sys/stat.h>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// A cell with a label and a button, as screens build them.
class NoteCell final : public TableViewCell
{
public:
    explicit NoteCell(const QString &identifier)
        : TableViewCell(Style::Default, identifier)
        , label(new QLabel(contentView()))
        , button(new QPushButton(QStringLiteral("act"), contentView()))
    {
        label->setGeometry(0, 0, 100, 20);
        button->setGeometry(150, 0, 60, 20);
        ++created;
    }
    ~NoteCell() override { ++destroyed; }
    void prepareForReuse() override { ++reused; }

    QLabel *label;
    QPushButton *button;
    static inline int created = 0;
    static inline int destroyed = 0;
    static inline int reused = 0;
};

// Rows per section, fixed heights, a recorded call log.
class Screen final : public TableViewDataSource, public TableViewDelegate
{
public:
    QList<int> rows{2, 3};
    QString identifier = QStringLiteral("myCell");
    double rowHeight = 30;
    QList<IndexPath> asked;
    QList<IndexPath> selected;
    // The rows whose tap acts, and those shown without a highlight.
    QList<IndexPath> acting;
    QList<IndexPath> unhighlighted;
    bool buttons = true;
    QList<QPointer<QWidget>> headers;
    bool newHeaders = false;
    // What a tap on a row, and a click on a row's button, do besides being
    // noted.
    std::function<void(TableView *)> onSelect;
    std::function<void(TableView *)> onButton;

    int numberOfSectionsInTableView(TableView *) override { return int(rows.size()); }
    int tableView_numberOfRowsInSection(TableView *, int section) override { return rows[section]; }
    TableViewCell *tableView_cellForRowAtIndexPath(TableView *table, const IndexPath &ip) override
    {
        asked.append(ip);
        auto *cell = static_cast<NoteCell *>(table->dequeueReusableCellWithIdentifier(identifier));
        if (!cell) {
            cell = new NoteCell(identifier);
            QObject::connect(cell->button, &QPushButton::clicked, cell, [this, table] {
                if (onButton)
                    onButton(table);
            });
        }
        cell->label->setText(QStringLiteral("%1-%2").arg(ip.section).arg(ip.row));
        cell->setSelectionStyle(unhighlighted.contains(ip) ? TableViewCell::SelectionStyle::None
                                                           : TableViewCell::SelectionStyle::Default);
        cell->button->setVisible(buttons);
        return cell;
    }
    double tableView_heightForRowAtIndexPath(TableView *, const IndexPath &) override { return rowHeight; }
    double tableView_heightForHeaderInSection(TableView *, int section) override { return section == 0 ? 10 : -1; }
    double tableView_heightForFooterInSection(TableView *, int) override { return 5; }
    QWidget *tableView_viewForHeaderInSection(TableView *, int section) override
    {
        if (section != 1)
            return nullptr;
        if (headers.isEmpty() || newHeaders || !headers.last()) {
            auto *view = new QLabel(QStringLiteral("header"));
            view->resize(100, 25);
            headers.append(view);
        }
        return headers.last();
    }
    void tableView_didSelectRowAtIndexPath(TableView *table, const IndexPath &ip) override
    {
        selected.append(ip);
        if (onSelect)
            onSelect(table);
    }
    bool tableView_tapActsOnRowAtIndexPath(TableView *, const IndexPath &ip) override { return acting.contains(ip); }
};

QByteArray pngBytes(const QColor &colour, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TstUi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableAsksForSectionsRowsHeightsAndViews();
    void tableBuildsOnlyVisibleRowsAndReusesCells();
    void unsizedTableViewsAreZeroHigh();
    void tableReloadKeepsReturnedViewsAndReleasesOthers();
    void tapOnRowSelectsButButtonsKeepTheirClicks();
    void refreshHeaderStates();
    void refreshHeaderFollowsTheWheel();
    void loadMoreFooterTexts();
    void tapGestureSeesTapsNotDrags();
    void keysReachRowsAndTapViews();
    void keysStayWhereAReloadActed();
    void keysLoadMoreUntilAllIsLoaded();
    void keysEnterAListWhoseStopsLieFurtherOn();
    void longPressBeginsAfterHalfASecond();
    void clickBelongsToItsInnermostOwner_data();
    void clickBelongsToItsInnermostOwner();
    void refreshHeaderFollowsAMouseDrag_data();
    void refreshHeaderFollowsAMouseDrag();
    void wheelMovesATableWithScrollingOff();

    void imageLoaderPlaceholderThenDownload();
    void imageLoaderServesFromMemoryThenDisk();
    void imageLoaderKeepsPlaceholderOnFailure();
    void imageLoaderKeepsTheNewestUrlOfAReusedView();
    void imageLoaderRevalidatesWithTheServersValidators();
    void imageLoaderCacheIsPrivateAndCapped();
    void imageLoaderRefusesOversizedDownloads();

    void fakeWebViewAsksForEveryNavigation();
    void loadTimeoutStopsASlowLoadOnce();

private:
    VirtualScheduler *m_clock = nullptr;
    ScopedScheduler *m_installed = nullptr;
};

void TstUi::init()
{
    m_clock = new VirtualScheduler;
    m_installed = new ScopedScheduler(*m_clock);
    NoteCell::created = NoteCell::destroyed = NoteCell::reused = 0;
}

void TstUi::cleanup()
{
    delete m_installed;
    delete m_clock;
}

void TstUi::tableAsksForSectionsRowsHeightsAndViews()
{
    Screen screen;
    TableView table;
    table.resize(320, 400);
    table.setDataSource(&screen);
    table.setDelegate(&screen);
    auto *tableHeader = new QWidget;
    tableHeader->resize(10, 40);
    table.setTableHeaderView(tableHeader);
    table.reloadData();

    QCOMPARE(table.numberOfSections(), 2);
    QCOMPARE(table.numberOfRowsInSection(1), 3);
    // Table header 40, section 0 header 10, two rows of 30, footer 5; section
    // 1 header takes its view's height (25).
    QCOMPARE(table.rectForRowAtIndexPath({0, 0}), QRect(0, 50, table.viewport()->width(), 30));
    QCOMPARE(table.rectForRowAtIndexPath({0, 1}).top(), 80);
    QCOMPARE(table.rectForFooterInSection(0), QRect(0, 110, table.viewport()->width(), 5));
    QCOMPARE(table.rectForHeaderInSection(1).height(), 25);
    QCOMPARE(table.rectForRowAtIndexPath({1, 0}).top(), 140);
    QCOMPARE(table.contentHeight(), 140 + 3 * 30 + 5);
    QVERIFY(table.rectForRowAtIndexPath({1, 3}).isNull());

    auto *cell = static_cast<NoteCell *>(table.cellForRowAtIndexPath({1, 2}));
    QVERIFY(cell);
    QCOMPARE(cell->label->text(), QStringLiteral("1-2"));
    QCOMPARE(cell->geometry(), table.rectForRowAtIndexPath({1, 2}));
    QCOMPARE(table.headerViewForSection(1)->geometry().top(), 115);
    QCOMPARE(table.headerViewForSection(0), nullptr);
    QCOMPARE(table.visibleCells().size(), 5);
    IndexPath where;
    QVERIFY(table.indexPathForCell(cell, &where));
    QCOMPARE(where, (IndexPath{1, 2}));
}

void TstUi::tableBuildsOnlyVisibleRowsAndReusesCells()
{
    Screen screen;
    screen.rows = {200};
    screen.rowHeight = 50;
    TableView table;
    table.resize(320, 300);
    table.setDataSource(&screen);
    table.setDelegate(&screen);
    table.reloadData();

    const int firstBuilt = NoteCell::created;
    QVERIFY2(firstBuilt > 0 && firstBuilt < 20, qPrintable(QString::number(firstBuilt)));
    QVERIFY(!table.cellForRowAtIndexPath({0, 150}));

    // Scrolling far down hands the cells of the rows that left back out.
    table.setContentOffset(150 * 50);
    QVERIFY(table.cellForRowAtIndexPath({0, 150}));
    QCOMPARE(static_cast<NoteCell *>(table.cellForRowAtIndexPath({0, 150}))->label->text(), QStringLiteral("0-150"));
    // No more cells than one viewport and its margins above and below hold.
    QVERIFY2(NoteCell::created <= (300 + 2 * 100) / 50 + 1, qPrintable(QString::number(NoteCell::created)));
    QVERIFY(NoteCell::reused > 0);

    // A reload makes every visible cell reusable before asking again.
    const int before = NoteCell::created;
    screen.asked.clear();
    table.reloadData();
    QCOMPARE(NoteCell::created, before);
    QVERIFY(screen.asked.contains(IndexPath{0, 150}));

    // Cells without an identifier cannot be reused and are released.
    screen.identifier.clear();
    table.reloadData();
    table.setContentOffset(0);
    QTRY_VERIFY(NoteCell::destroyed > 0);
    QCOMPARE(static_cast<NoteCell *>(table.cellForRowAtIndexPath({0, 0}))->label->text(), QStringLiteral("0-0"));
}

// A view above or below the rows that was never given a size adds no height
// (a bare QWidget would bring Qt's 640 x 480); one sized by its screen keeps
// its height.
void TstUi::unsizedTableViewsAreZeroHigh()
{
    Screen screen;
    screen.rows = {4};
    TableView table;
    table.resize(320, 600);
    table.setDataSource(&screen);
    table.setDelegate(&screen);
    table.setTableFooterView(new QWidget);
    table.reloadData();
    // Section header 10, four rows of 30, section footer 5.
    QCOMPARE(table.contentHeight(), 10 + 4 * 30 + 5);
    QCOMPARE(table.verticalScrollBar()->maximum(), 0);

    auto *header = new QWidget;
    header->resize(320, 130);
    table.setTableHeaderView(header);
    QCOMPARE(table.rectForRowAtIndexPath({0, 0}).top(), 130 + 10);
    QCOMPARE(table.contentHeight(), 130 + 10 + 4 * 30 + 5);
    table.reloadData();
    QCOMPARE(table.contentHeight(), 130 + 10 + 4 * 30 + 5);
}

void TstUi::tableReloadKeepsReturnedViewsAndReleasesOthers()
{
    Screen screen;
    TableView table;
    table.resize(320, 400);
    table.setDataSource(&screen);
    table.setDelegate(&screen);
    table.reloadData();
    QPointer<QWidget> first = screen.headers.last();

    table.reloadData();
    QCOMPARE(table.headerViewForSection(1), first.data());

    screen.newHeaders = true;
    screen.rows = {1, 1, 4};
    table.reloadData();
    QCOMPARE(table.numberOfSections(), 3);
    QCOMPARE(table.numberOfRowsInSection(2), 4);
    QCOMPARE(static_cast<NoteCell *>(table.cellForRowAtIndexPath({2, 3}))->label->text(), QStringLiteral("2-3"));
    QVERIFY(!table.cellForRowAtIndexPath({0, 1}));
    QVERIFY(table.headerViewForSection(1) != first.data());
    QTRY_VERIFY(first.isNull());

    screen.rows = {};
    table.reloadData();
    QCOMPARE(table.visibleCells().size(), 0);
    QCOMPARE(table.contentHeight(), 0);
}

void TstUi::tapOnRowSelectsButButtonsKeepTheirClicks()
{
    Screen screen;
    TableView table;
    table.resize(320, 400);
    table.setDataSource(&screen);
    table.setDelegate(&screen);
    table.reloadData();
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    auto *cell = static_cast<NoteCell *>(table.cellForRowAtIndexPath({1, 1}));
    QTest::mouseClick(cell->label, Qt::LeftButton);
    QCOMPARE(screen.selected, (QList<IndexPath>{{1, 1}}));
    QVERIFY(cell->isSelected());
    IndexPath selected;
    QVERIFY(table.indexPathForSelectedRow(&selected));
    QCOMPARE(selected, (IndexPath{1, 1}));

    QSignalSpy clicks(cell->button, &QPushButton::clicked);
    QTest::mouseClick(cell->button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(screen.selected.size(), 1);

    table.deselectRowAtIndexPath_animated({1, 1}, true);
    QVERIFY(!cell->isSelected());
    QVERIFY(!table.indexPathForSelectedRow(nullptr));

    // A reload leaves no row selected, whichever cell shows it afterwards.
    table.selectRowAtIndexPath({1, 1});
    QVERIFY(cell->isSelected());
    table.reloadData();
    QVERIFY(!table.indexPathForSelectedRow(nullptr));
    QVERIFY(!table.cellForRowAtIndexPath({1, 1})->isSelected());

    table.setAllowsSelection(false);
    QTest::mouseClick(table.cellForRowAtIndexPath({0, 0}), Qt::LeftButton);
    QCOMPARE(screen.selected.size(), 1);
}

void TstUi::refreshHeaderStates()
{
    Screen screen;
    TableView table;
    table.resize(320, 400);
    table.setDataSource(&screen);
    table.reloadData();
    int refreshes = 0;
    RefreshHeader *header = table.addRefreshHeader([&refreshes] { ++refreshes; });
    const int rowTop = table.rectForRowAtIndexPath({0, 0}).top();

    QCOMPARE(header->state(), RefreshHeader::State::Idle);
    QCOMPARE(header->text(), QStringLiteral("下拉可以刷新"));
    header->pullBy(RefreshHeader::kHeight / 2);
    QCOMPARE(header->text(), QStringLiteral("下拉可以刷新"));
    header->pullBy(RefreshHeader::kHeight);
    QCOMPARE(header->state(), RefreshHeader::State::Pulling);
    QCOMPARE(header->text(), QStringLiteral("松开立即刷新"));

    header->release();
    QCOMPARE(header->text(), QStringLiteral("正在刷新数据中..."));
    QCOMPARE(table.rectForRowAtIndexPath({0, 0}).top(), rowTop + RefreshHeader::kHeight);
    // The callback runs after the current event, once.
    QCOMPARE(refreshes, 0);
    m_clock->runPending();
    QCOMPARE(refreshes, 1);
    header->beginRefreshing();
    m_clock->runPending();
    QCOMPARE(refreshes, 1);

    header->endRefreshing();
    QCOMPARE(header->text(), QStringLiteral("下拉可以刷新"));
    QCOMPARE(table.rectForRowAtIndexPath({0, 0}).top(), rowTop);

    // A short pull springs back without refreshing.
    header->pullBy(10);
    header->release();
    m_clock->runPending();
    QCOMPARE(header->state(), RefreshHeader::State::Idle);
    QCOMPARE(refreshes, 1);

    // A screen's own title for a state; ending before the callback ran
    // cancels it.
    header->setTitle_forState(QStringLiteral("正在更新"), RefreshHeader::State::Refreshing);
    header->beginRefreshing();
    QCOMPARE(header->text(), QStringLiteral("正在更新"));
    header->endRefreshing();
    m_clock->runPending();
    QCOMPARE(refreshes, 1);

    table.removeRefreshHeader();
    QCOMPARE(table.refreshHeader(), nullptr);
    QCOMPARE(table.rectForRowAtIndexPath({0, 0}).top(), rowTop);
}

void TstUi::refreshHeaderFollowsTheWheel()
{
    Screen screen;
    TableView table;
    table.resize(320, 400);
    table.setDataSource(&screen);
    table.reloadData();
    int refreshes = 0;
    RefreshHeader *header = table.addRefreshHeader([&refreshes] { ++refreshes; });
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    const QPointF at(50, 50);
    for (int i = 0; i < 3; ++i) {
        QWheelEvent wheel(at, table.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(table.viewport(), &wheel);
    }
    QCOMPARE(header->text(), QStringLiteral("松开立即刷新"));
    // The pause after the last wheel step is the release.
    m_clock->advance(300);
    QCOMPARE(header->state(), RefreshHeader::State::Refreshing);
    QCOMPARE(refreshes, 1);
}

void TstUi::loadMoreFooterTexts()
{
    Screen screen;
    TableView table;
    table.resize(320, 400);
    table.setDataSource(&screen);
    table.reloadData();
    int loads = 0;
    LoadMoreFooter *footer = table.addLoadMoreFooter([&loads] { ++loads; });
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    QCOMPARE(footer->text(), QStringLiteral("点击加载更多"));
    QCOMPARE(footer->geometry().top(), table.contentHeight() - LoadMoreFooter::kHeight);
    QTest::mouseClick(footer, Qt::LeftButton);
    QCOMPARE(footer->text(), QStringLiteral("正在加载更多的数据..."));
    QTest::mouseClick(footer, Qt::LeftButton);
    m_clock->runPending();
    QCOMPARE(loads, 1);

    footer->endRefreshing();
    QCOMPARE(footer->text(), QStringLiteral("点击加载更多"));
    footer->beginRefreshing();
    footer->endRefreshingWithNoMoreData();
    QCOMPARE(footer->text(), QStringLiteral("已经全部加载完毕"));
    m_clock->runPending();
    QCOMPARE(loads, 1);
    QTest::mouseClick(footer, Qt::LeftButton);
    m_clock->runPending();
    QCOMPARE(footer->state(), LoadMoreFooter::State::NoMoreData);
    QCOMPARE(loads, 1);

    footer->resetNoMoreData();
    footer->setTitle_forState(QString(), LoadMoreFooter::State::Idle);
    QCOMPARE(footer->text(), QString());
    footer->beginRefreshing();
    QCOMPARE(footer->text(), QStringLiteral("正在加载更多的数据..."));
    m_clock->runPending();
    QCOMPARE(loads, 2);
}

void TstUi::tapGestureSeesTapsNotDrags()
{
    QWidget view;
    view.resize(200, 200);
    auto *label = new QLabel(QStringLiteral("text"), &view);
    label->setGeometry(10, 10, 80, 30);
    auto *button = new QPushButton(QStringLiteral("b"), &view);
    button->setGeometry(100, 100, 60, 30);
    QList<QPoint> taps;
    auto *tap = new TapGestureRecognizer(&view, [&taps](TapGestureRecognizer *t) { taps.append(t->locationInView()); });
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(taps, (QList<QPoint>{QPoint(15, 15)}));

    // A click on the button is the button's (gesture_arena.h).
    QSignalSpy clicks(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(taps.size(), 1);

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(20, 150));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(120, 150));
    QCOMPARE(taps.size(), 1);

    tap->setEnabled(false);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(20, 150));
    QCOMPARE(taps.size(), 1);
}

// Held 0.5 s without moving: Began then Ended, and the release is no tap; a
// shorter press is a tap; a press that moves fails quietly.
// Tab reaches the rows whose tap acts, as the delegate says, whether they
// show a highlight or not, and a view with a tap recogniser, each with the
// focus mark, but not a row whose tap does nothing nor a background whose
// tap only dismisses; Space or Enter on a row taps it, on the view runs its
// tap.
void TstUi::keysReachRowsAndTapViews()
{
    kit::test::KitFixture phone;
    Screen screen;
    screen.rows = {3};
    screen.acting = {{0, 0}, {0, 2}};
    screen.unhighlighted = {{0, 0}};
    auto *table = new TableView(TableView::Style::Plain, &phone.window());
    table->setGeometry(0, 0, 320, 200);
    table->setDataSource(&screen);
    table->setDelegate(&screen);
    table->reloadData();
    int taps = 0;
    auto *view = new QWidget(&phone.window());
    view->setGeometry(0, 300, 100, 40);
    new TapGestureRecognizer(view, [&taps](TapGestureRecognizer *) { ++taps; });
    int dismissed = 0;
    auto *background = new QWidget(&phone.window());
    background->setGeometry(0, 400, 100, 40);
    (new TapGestureRecognizer(background, [&dismissed](TapGestureRecognizer *) { ++dismissed; }))
        ->setReachedByKeys(false);
    for (QWidget *w : {static_cast<QWidget *>(table), view, background})
        w->show();
    kit::test::processEvents();
    phone.window().setFocus(Qt::OtherFocusReason);

    QList<QWidget *> reached;
    for (int i = 0; i < 10; ++i) {
        kit::test::keyThroughWindow(Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        if (reached.contains(focus))
            break;
        reached.append(focus);
        QVERIFY(kit::showsFocusMark(focus));
        QVERIFY(focus != background);
        if (qobject_cast<TableViewCell *>(focus))
            kit::test::keyThroughWindow(reached.size() == 1 ? Qt::Key_Space : Qt::Key_Return);
        else if (focus == view)
            kit::test::keyThroughWindow(Qt::Key_Space);
    }
    // Each acting row, then its button; the other row's button; the view.
    QCOMPARE(reached.size(), 6);
    QVERIFY(!reached.contains(table->cellForRowAtIndexPath({0, 1})));
    QCOMPARE(screen.selected, (QList<IndexPath>{{0, 0}, {0, 2}}));
    QCOMPARE(taps, 1);
    QCOMPARE(dismissed, 0);
}

// An action by the keys that reloads the table leaves the keys where it
// acted, though the reload made every row anew: on the row's new cell, on
// the same button of it, and, when the row went, on the nearest row; with
// the focus mark, and Tab goes on from there.
void TstUi::keysStayWhereAReloadActed()
{
    kit::test::KitFixture phone;
    Screen screen;
    screen.rows = {3};
    screen.acting = {{0, 0}, {0, 1}, {0, 2}};
    // No identifier: no cell is handed out again.
    screen.identifier.clear();
    screen.onSelect = [](TableView *table) { table->reloadData(); };
    screen.onButton = [](TableView *table) { table->reloadData(); };
    auto *table = new TableView(TableView::Style::Plain, &phone.window());
    table->setGeometry(0, 0, 320, 200);
    table->setDataSource(&screen);
    table->setDelegate(&screen);
    table->reloadData();
    table->show();
    kit::test::processEvents();
    phone.window().setFocus(Qt::OtherFocusReason);
    const auto row = [table](int r) { return static_cast<NoteCell *>(table->cellForRowAtIndexPath({0, r})); };

    // Row 0, its button, row 1.
    for (int i = 0; i < 3; ++i)
        kit::test::keyThroughWindow(Qt::Key_Tab);
    QPointer<NoteCell> before = row(1);
    QCOMPARE(QApplication::focusWidget(), before.data());
    kit::test::keyThroughWindow(Qt::Key_Space);
    QCOMPARE(screen.selected, (QList<IndexPath>{{0, 1}}));
    QVERIFY(row(1) != before);
    QCOMPARE(QApplication::focusWidget(), row(1));
    QVERIFY(kit::showsFocusMark(row(1)));

    kit::test::keyThroughWindow(Qt::Key_Tab);
    QPushButton *button = row(1)->button;
    QCOMPARE(QApplication::focusWidget(), button);
    kit::test::keyThroughWindow(Qt::Key_Return);
    QVERIFY(row(1)->button != button);
    QCOMPARE(QApplication::focusWidget(), row(1)->button);
    QVERIFY(kit::showsFocusMark(row(1)->button));
    kit::test::keyThroughWindow(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), row(2));

    // The row acted on goes: the keys go to the nearest row.
    screen.onSelect = [&screen](TableView *table) {
        screen.rows = {2};
        table->reloadData();
    };
    kit::test::keyThroughWindow(Qt::Key_Space);
    QVERIFY(!row(2));
    QCOMPARE(QApplication::focusWidget(), row(1));
    QVERIFY(kit::showsFocusMark(row(1)));
    kit::test::keyThroughWindow(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), row(1)->button);
}

// The load-more footer is a Tab stop after the rows, with the focus mark,
// even with an empty title; Enter or Space loads more as a click does. Once
// everything is loaded it leaves the ring, and the keys that were on it go
// to the stop before it.
void TstUi::keysLoadMoreUntilAllIsLoaded()
{
    kit::test::KitFixture phone;
    Screen screen;
    screen.rows = {2};
    auto *table = new TableView(TableView::Style::Plain, &phone.window());
    table->setGeometry(0, 0, 320, 300);
    table->setDataSource(&screen);
    table->setDelegate(&screen);
    table->reloadData();
    int loads = 0;
    LoadMoreFooter *footer = table->addLoadMoreFooter([&loads] { ++loads; });
    footer->setTitle_forState(QString(), LoadMoreFooter::State::Idle);
    table->show();
    kit::test::processEvents();
    phone.window().setFocus(Qt::OtherFocusReason);

    // The two rows' buttons, then the footer.
    QWidget *before = nullptr;
    for (int i = 0; i < 10 && QApplication::focusWidget() != footer; ++i) {
        before = QApplication::focusWidget();
        kit::test::keyThroughWindow(Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), footer);
    QCOMPARE(before, static_cast<NoteCell *>(table->cellForRowAtIndexPath({0, 1}))->button);
    QVERIFY(kit::showsFocusMark(footer));
    kit::test::keyThroughWindow(Qt::Key_Return);
    phone.clock().runPending();
    QCOMPARE(loads, 1);
    QVERIFY(footer->isRefreshing());
    footer->endRefreshing();
    kit::test::keyThroughWindow(Qt::Key_Space);
    phone.clock().runPending();
    QCOMPARE(loads, 2);

    footer->endRefreshingWithNoMoreData();
    QCOMPARE(QApplication::focusWidget(), before);
    QVERIFY(!kit::readingOrder(&phone.window()).contains(footer));
}

// Tab into a list whose only row that acts lies far from its start lands
// on that row, where the list was scrolled to, not on a row made at the
// start that does not act; Shift+Tab from after the list the same.
void TstUi::keysEnterAListWhoseStopsLieFurtherOn()
{
    kit::test::KitFixture phone;
    Screen screen;
    screen.rows = {30};
    screen.acting = {{0, 25}};
    screen.buttons = false;
    auto *before = new QPushButton(QStringLiteral("before"), &phone.window());
    before->setGeometry(0, 0, 100, 30);
    auto *table = new TableView(TableView::Style::Plain, &phone.window());
    table->setGeometry(0, 40, 320, 200);
    table->setDataSource(&screen);
    table->setDelegate(&screen);
    table->reloadData();
    auto *after = new QPushButton(QStringLiteral("after"), &phone.window());
    after->setGeometry(0, 260, 100, 30);
    for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(table), static_cast<QWidget *>(after)})
        w->show();
    table->scrollToRowAtIndexPath({0, 24});
    kit::test::processEvents();
    const int offset = table->contentOffset();

    before->setFocus(Qt::TabFocusReason);
    kit::test::keyThroughWindow(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), table->cellForRowAtIndexPath({0, 25}));
    QVERIFY(kit::showsFocusMark(QApplication::focusWidget()));
    QCOMPARE(table->contentOffset(), offset);

    after->setFocus(Qt::TabFocusReason);
    kit::test::keyThroughWindow(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), table->cellForRowAtIndexPath({0, 25}));
    kit::test::keyThroughWindow(Qt::Key_Return);
    QCOMPARE(screen.selected, (QList<IndexPath>{IndexPath{0, 25}}));
}

void TstUi::longPressBeginsAfterHalfASecond()
{
    QWidget view;
    view.resize(200, 200);
    auto *label = new QLabel(QStringLiteral("text"), &view);
    label->setGeometry(10, 10, 80, 30);
    QStringList events;
    auto *press = new LongPressGestureRecognizer(&view, [&events](LongPressGestureRecognizer *g) {
        const QPoint at = g->locationInView();
        events.append((g->state() == LongPressGestureRecognizer::State::Began ? u"began "_s : u"ended "_s)
                      + QString::number(at.x()) + u',' + QString::number(at.y()));
    });
    QCOMPARE(press->minimumPressDuration(), 0.5);
    int taps = 0;
    new TapGestureRecognizer(&view, [&taps](TapGestureRecognizer *) { ++taps; });
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    m_clock->advance(499);
    QVERIFY(events.isEmpty());
    m_clock->advance(1);
    QCOMPARE(events, QStringList{u"began 15,15"_s});
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(6, 5));
    QCOMPARE(events, (QStringList{u"began 15,15"_s, u"ended 16,15"_s}));
    QCOMPARE(taps, 0);

    events.clear();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    m_clock->advance(300);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 100));
    m_clock->advance(1000);
    QVERIFY(events.isEmpty());
    QCOMPARE(taps, 1);

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(130, 100));
    m_clock->advance(1000);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(130, 100));
    QVERIFY(events.isEmpty());
    QCOMPARE(press->state(), LongPressGestureRecognizer::State::Possible);

    // Once the long press has gone, taps count again.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    m_clock->advance(600);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(taps, 1);
    delete press;
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(taps, 2);
}

// Through the window, a click belongs to the innermost widget that takes
// clicks itself (a control, a widget that says so, a view with a tap of its
// own): the view's tap counts only the clicks nothing inside it owns.
void TstUi::clickBelongsToItsInnermostOwner_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("outerTaps");
    QTest::addColumn<int>("innerTaps");
    QTest::addColumn<int>("buttonClicks");
    QTest::newRow("label") << u"label"_s << 1 << 0 << 0;
    QTest::newRow("button") << u"button"_s << 0 << 0 << 1;
    QTest::newRow("disabled button") << u"disabled"_s << 1 << 0 << 0;
    QTest::newRow("text input") << u"edit"_s << 0 << 0 << 0;
    QTest::newRow("a widget that takes its clicks") << u"own"_s << 0 << 0 << 0;
    QTest::newRow("a label inside it") << u"ownLabel"_s << 0 << 0 << 0;
    QTest::newRow("a view with its own tap") << u"inner"_s << 0 << 1 << 0;
    QTest::newRow("a label inside that") << u"innerLabel"_s << 0 << 1 << 0;
    QTest::newRow("its tap switched off") << u"innerOff"_s << 1 << 0 << 0;
}

void TstUi::clickBelongsToItsInnermostOwner()
{
    QFETCH(QString, target);
    QFETCH(int, outerTaps);
    QFETCH(int, innerTaps);
    QFETCH(int, buttonClicks);
    QWidget view;
    view.resize(300, 300);
    const auto place = [&view](QWidget *widget, const char *name, QRect frame) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(frame);
        return widget;
    };
    place(new QLabel(u"text"_s, &view), "label", {10, 10, 80, 30});
    auto *button = static_cast<QPushButton *>(place(new QPushButton(u"b"_s, &view), "button", {100, 10, 60, 30}));
    place(new QPushButton(u"off"_s, &view), "disabled", {170, 10, 60, 30})->setEnabled(false);
    place(new QLineEdit(&view), "edit", {10, 50, 120, 30});
    QWidget *own = place(new QWidget(&view), "own", {10, 100, 120, 60});
    gestures::setHandlesOwnClicks(own);
    place(new QLabel(u"in own"_s, own), "ownLabel", {5, 5, 60, 20});
    QWidget *inner = place(new QWidget(&view), "inner", {150, 100, 120, 60});
    place(new QLabel(u"in inner"_s, inner), "innerLabel", {5, 5, 60, 20});
    QWidget *innerOff = place(new QWidget(&view), "innerOff", {10, 200, 120, 60});
    int outer = 0;
    int innerCount = 0;
    new TapGestureRecognizer(&view, [&outer](TapGestureRecognizer *) { ++outer; });
    new TapGestureRecognizer(inner, [&innerCount](TapGestureRecognizer *) { ++innerCount; });
    (new TapGestureRecognizer(innerOff, [&innerCount](TapGestureRecognizer *) { ++innerCount; }))->setEnabled(false);
    QSignalSpy clicks(button, &QPushButton::clicked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QWidget *clicked = view.findChild<QWidget *>(target);
    QVERIFY(clicked);
    QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, clicked->mapTo(&view, clicked->rect().center()));
    QCOMPARE(outer, outerTaps);
    QCOMPARE(innerCount, innerTaps);
    QCOMPARE(clicks.size(), buttonClicks);
}

void TstUi::refreshHeaderFollowsAMouseDrag_data()
{
    QTest::addColumn<QString>("pressOn");
    QTest::addColumn<int>("scrolledBy");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<bool>("back");    // back to where the press was before the release
    QTest::addColumn<int>("heldMs");   // before the drag
    QTest::addColumn<int>("holdMs");   // after it
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("rowClicks"); // of the row, its button or the footer
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("longPresses");
    QTest::newRow("down from a row") << u"row"_s << 0 << QPoint(0, 90) << false << 0 << 0 << 1 << 0 << 0 << 0;
    QTest::newRow("down from a button") << u"button"_s << 0 << QPoint(0, 90) << false << 0 << 0 << 1 << 0 << 0 << 0;
    QTest::newRow("down, then held") << u"row"_s << 0 << QPoint(0, 90) << false << 0 << 600 << 1 << 0 << 0 << 0;
    QTest::newRow("down and back") << u"row"_s << 0 << QPoint(0, 90) << true << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("too short to refresh") << u"row"_s << 0 << QPoint(0, 30) << false << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("short, from the footer") << u"footer"_s << 0 << QPoint(0, 14) << false << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("within the threshold: a click") << u"row"_s << 0 << QPoint(0, 6) << false << 0 << 0 << 0 << 1 << 1 << 0;
    QTest::newRow("up") << u"row"_s << 0 << QPoint(0, -90) << false << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("not at the top") << u"row"_s << 40 << QPoint(0, 90) << false << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("after a long press") << u"row"_s << 0 << QPoint(0, 90) << false << 600 << 0 << 0 << 0 << 0 << 1;
}

// A press on the table at its top dragged down past the drag threshold
// pulls the header as a finger would and refreshes on release when pulled
// far enough; the row, its button, the footer, the tap and the long press
// get nothing more of it, also when their filters come before the pull's (as
// on the chat screen) and never see its moves. A press already held into a
// long press pulls nothing.
void TstUi::refreshHeaderFollowsAMouseDrag()
{
    QFETCH(QString, pressOn);
    QFETCH(int, scrolledBy);
    QFETCH(QPoint, drag);
    QFETCH(bool, back);
    QFETCH(int, heldMs);
    QFETCH(int, holdMs);
    QFETCH(int, refreshes);
    QFETCH(int, rowClicks);
    QFETCH(int, taps);
    QFETCH(int, longPresses);
    Screen screen;
    screen.rows = {pressOn == u"footer"_s ? 2 : 30};
    screen.rowHeight = 60;
    TableView table;
    table.resize(320, 400);
    table.setDataSource(&screen);
    table.setDelegate(&screen);
    table.reloadData();
    int tapped = 0;
    new TapGestureRecognizer(table.viewport(), [&tapped](TapGestureRecognizer *) { ++tapped; });
    int longPressed = 0;
    new LongPressGestureRecognizer(table.viewport(), [&longPressed](LongPressGestureRecognizer *g) {
        longPressed += g->state() == LongPressGestureRecognizer::State::Began;
    });
    int refreshed = 0;
    RefreshHeader *header = table.addRefreshHeader([&refreshed] { ++refreshed; });
    int loads = 0;
    LoadMoreFooter *footer = table.addLoadMoreFooter([&loads] { ++loads; });
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.setContentOffset(scrolledBy);
    auto *cell = static_cast<NoteCell *>(table.cellForRowAtIndexPath({0, 1}));
    QVERIFY(cell);
    QSignalSpy buttonClicks(cell->button, &QPushButton::clicked);
    QWidget *pressed = pressOn == u"button"_s ? static_cast<QWidget *>(cell->button)
                       : pressOn == u"footer"_s ? static_cast<QWidget *>(footer)
                                                : cell->label;

    QWindow *window = table.windowHandle();
    const QPoint from = pressed->mapTo(&table, QPoint(pressed->width() / 2, 10));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    m_clock->advance(heldMs);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(window, from + drag * step / 6);
    if (refreshes)
        QCOMPARE(header->state(), RefreshHeader::State::Pulling);
    if (back)
        QTest::mouseMove(window, from);
    m_clock->advance(holdMs);
    QTest::mouseRelease(window, Qt::LeftButton, {}, back ? from : from + drag);
    m_clock->runPending();
    QCOMPARE(refreshed, refreshes);
    QCOMPARE(header->isRefreshing(), refreshes > 0);
    QCOMPARE(int(screen.selected.size() + buttonClicks.size()) + loads, rowClicks);
    QCOMPARE(tapped, taps);
    QCOMPARE(longPressed, longPresses);
    QCOMPARE(table.contentOffset(), refreshes ? 0 : scrolledBy);
    if (refreshes)
        return;
    QCOMPARE(header->pullDistance(), 0);
    QCOMPARE(header->visibleHeight(), 0);
}

// With its scrolling switched off a table takes no drag, but the wheel still
// shows what it hides; a table that shows everything passes the wheel on.
void TstUi::wheelMovesATableWithScrollingOff()
{
    Screen screen;
    screen.rows = {30};
    TableView table;
    table.resize(320, 400);
    table.setDataSource(&screen);
    table.setScrollEnabled(false);
    table.reloadData();
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const auto wheel = [&table](int delta) {
        const QPointF at(50, 50);
        QWheelEvent event(at, table.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(table.viewport(), &event);
        return event.isAccepted();
    };
    QVERIFY(wheel(-120));
    QVERIFY(table.contentOffset() > 0);
    QVERIFY(wheel(120));
    QCOMPARE(table.contentOffset(), 0);
    QVERIFY(!wheel(120));

    screen.rows = {2};
    table.reloadData();
    QVERIFY(!wheel(-120));
    QCOMPARE(table.contentOffset(), 0);
}

// --- image loader ----------------------------------------------------------

namespace {

struct ImageServer
{
    QHttpServer server;
    QString base;
    QHash<QString, int> hits;
    QByteArray etag = "\"v1\"";
    // The If-None-Match of each request to a tagged picture, in order.
    QByteArrayList conditions;

    ImageServer()
    {
        const auto png = [this](const QString &name, const QColor &colour, int side) {
            server.route(QStringLiteral("/") + name, [this, name, colour, side] {
                ++hits[name];
                return QHttpServerResponse("image/png", pngBytes(colour, side));
            });
        };
        png(QStringLiteral("red.png"), Qt::red, 4);
        png(QStringLiteral("blue.png"), Qt::blue, 8);
        png(QStringLiteral("green.png"), Qt::green, 6);
        server.route(QStringLiteral("/text.png"), [this] {
            ++hits[QStringLiteral("text.png")];
            return QHttpServerResponse("image/png", QByteArray("<html>not a picture</html>"));
        });
        // Sends the client on to "text.png".
        server.route(QStringLiteral("/moved.png"), [this] {
            ++hits[QStringLiteral("moved.png")];
            QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
            response.addHeader("Location", (base + QStringLiteral("text.png")).toUtf8());
            return response;
        });
        // With a validator: a request that names the current one gets a 304.
        // "expired.png" also says its copy may not be used without asking.
        const auto tagged = [this](const QString &name, bool expired) {
            server.route(QStringLiteral("/") + name, [this, name, expired](const QHttpServerRequest &request) {
                ++hits[name];
                conditions.append(request.value("If-None-Match"));
                const bool current = request.value("If-None-Match") == etag;
                QHttpServerResponse response = current
                    ? QHttpServerResponse(QHttpServerResponse::StatusCode::NotModified)
                    : QHttpServerResponse("image/png", pngBytes(etag == "\"v1\"" ? Qt::cyan : Qt::magenta, 5));
                response.addHeader("ETag", etag);
                if (expired)
                    response.addHeader("Expires", "Thu, 01 Jan 1970 00:00:00 GMT");
                return response;
            });
        };
        tagged(QStringLiteral("tagged.png"), false);
        tagged(QStringLiteral("expired.png"), true);
        server.route(QStringLiteral("/huge.png"), [this] {
            ++hits[QStringLiteral("huge.png")];
            // A real picture, so that only its size can fail it.
            QImage image(3400, 3400, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "BMP");
            return QHttpServerResponse("image/bmp", bytes);
        });
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }
};

// Every file below `folder`, at any depth.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// The permission bits of `path`, as "ls -l" shows them.
int modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QImage placeholderImage()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    return image;
}

} // namespace

void TstUi::imageLoaderPlaceholderThenDownload()
{
    QTemporaryDir cache;
    auto &loader = ImageLoader::shared();
    loader.setDiskCacheDirectory(cache.path());
    loader.clearMemory();
    ImageServer server;

    ImageView view;
    QList<QSize> completed;
    loader.setImageWithURL(&view, server.base + QStringLiteral("red.png"), placeholderImage(), ImageLoader::NoOption,
                           [&completed](const QImage &image, const QString &) { completed.append(image.size()); });
    QCOMPARE(view.image().size(), QSize(2, 2));
    QTRY_COMPARE(view.image().size(), QSize(4, 4));
    QCOMPARE(view.image().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(completed, (QList<QSize>{QSize(4, 4)}));

    ImageButton button;
    loader.setBackgroundImageWithURL(&button, server.base + QStringLiteral("blue.png"), placeholderImage());
    QCOMPARE(button.backgroundImage().size(), QSize(2, 2));
    QTRY_COMPARE(button.backgroundImage().size(), QSize(8, 8));
}

void TstUi::imageLoaderServesFromMemoryThenDisk()
{
    QTemporaryDir cache;
    auto &loader = ImageLoader::shared();
    loader.setDiskCacheDirectory(cache.path());
    loader.clearMemory();
    ImageServer server;
    const QString url = server.base + QStringLiteral("green.png");

    ImageView first;
    loader.setImageWithURL(&first, url, placeholderImage());
    QTRY_COMPARE(first.image().size(), QSize(6, 6));
    QCOMPARE(server.hits.value(QStringLiteral("green.png")), 1);
    QVERIFY(loader.isCachedOnDisk(url));
    // The file is named by a hash of the URL, never by the URL's own text.
    const QStringList files = filesUnder(cache.path());
    QCOMPARE(files.size(), 1);
    QVERIFY(!files.first().contains(QStringLiteral("green")));

    // Memory: at once, no request.
    ImageView second;
    loader.setImageWithURL(&second, url, placeholderImage());
    QCOMPARE(second.image().size(), QSize(6, 6));

    // Disk: at once after the memory is cleared, still no request.
    loader.clearMemory();
    QVERIFY(loader.cachedImageInMemory(url).isNull());
    ImageView third;
    loader.setImageWithURL(&third, url, placeholderImage());
    QCOMPARE(third.image().size(), QSize(6, 6));
    QCOMPARE(server.hits.value(QStringLiteral("green.png")), 1);

    // Revalidating shows the cached copy and asks the server again; the
    // completion runs once, with the answer.
    ImageView fourth;
    QList<QSize> answers;
    loader.setImageWithURL(&fourth, url, {}, ImageLoader::RefreshCached,
                           [&answers](const QImage &image, const QString &) { answers.append(image.size()); });
    QCOMPARE(fourth.image().size(), QSize(6, 6));
    QVERIFY(answers.isEmpty());
    QTRY_COMPARE(server.hits.value(QStringLiteral("green.png")), 2);
    QTRY_COMPARE(answers, (QList<QSize>{QSize(6, 6)}));
    QTest::qWait(50);
    QCOMPARE(answers.size(), 1);

    loader.clearDisk();
    QVERIFY(!loader.isCachedOnDisk(url));
}

void TstUi::imageLoaderKeepsPlaceholderOnFailure()
{
    QTemporaryDir cache;
    auto &loader = ImageLoader::shared();
    loader.setDiskCacheDirectory(cache.path());
    loader.clearMemory();
    ImageServer server;

    const QStringList urls{server.base + QStringLiteral("text.png"), server.base + QStringLiteral("missing.png"),
                           QString(), QStringLiteral("ftp://127.0.0.1/x.png"), QStringLiteral("not a url")};
    for (const QString &url : urls) {
        ImageView view;
        bool done = false;
        bool gotNull = false;
        loader.setImageWithURL(&view, url, placeholderImage(), ImageLoader::NoOption,
                               [&](const QImage &image, const QString &) {
                                   done = true;
                                   gotNull = image.isNull();
                               });
        QTRY_VERIFY2(done, qPrintable(url));
        QVERIFY2(gotNull, qPrintable(url));
        QCOMPARE(view.image().size(), QSize(2, 2));
        QVERIFY(!loader.isCachedOnDisk(url));
    }
    QCOMPARE(server.hits.value(QStringLiteral("text.png")), 1);

    // Sent on to a reply that is no picture: the copy cached under the
    // address it came from goes too, not only the one asked for.
    {
        ImageView view;
        bool done = false;
        bool gotNull = false;
        const QString moved = server.base + QStringLiteral("moved.png");
        loader.setImageWithURL(&view, moved, placeholderImage(), ImageLoader::NoOption,
                               [&](const QImage &image, const QString &) {
                                   done = true;
                                   gotNull = image.isNull();
                               });
        QTRY_VERIFY(done);
        QVERIFY(gotNull);
        QCOMPARE(server.hits.value(QStringLiteral("text.png")), 2);
        QVERIFY(!loader.isCachedOnDisk(moved));
        QVERIFY(!loader.isCachedOnDisk(server.base + QStringLiteral("text.png")));
    }

    // A file URL works like a download.
    QImage local(3, 3, QImage::Format_ARGB32);
    local.fill(Qt::yellow);
    const QString path = cache.filePath(QStringLiteral("local.png"));
    QVERIFY(local.save(path));
    ImageView view;
    loader.setImageWithURL(&view, QUrl::fromLocalFile(path).toString(), placeholderImage());
    QCOMPARE(view.image().size(), QSize(3, 3));
    // It is read where it is, never copied into the cache.
    QVERIFY(!loader.isCachedOnDisk(QUrl::fromLocalFile(path).toString()));
    QCOMPARE(filesUnder(cache.path()), QStringList{path});
}

void TstUi::imageLoaderKeepsTheNewestUrlOfAReusedView()
{
    QTemporaryDir cache;
    auto &loader = ImageLoader::shared();
    loader.setDiskCacheDirectory(cache.path());
    loader.clearMemory();
    ImageServer server;

    ImageView view;
    int finished = 0;
    const auto count = [&finished](const QImage &, const QString &) { ++finished; };
    loader.setImageWithURL(&view, server.base + QStringLiteral("red.png"), placeholderImage(), ImageLoader::NoOption,
                           count);
    loader.setImageWithURL(&view, server.base + QStringLiteral("blue.png"), placeholderImage(), ImageLoader::NoOption,
                           count);
    QTRY_COMPARE(server.hits.value(QStringLiteral("red.png")), 1);
    QTRY_COMPARE(view.image().size(), QSize(8, 8));
    QTRY_VERIFY(!loader.cachedImageInMemory(server.base + QStringLiteral("red.png")).isNull());
    // The stale download reported nothing to the view's owner.
    QCOMPARE(view.image().size(), QSize(8, 8));
    QCOMPARE(finished, 1);

    // A view destroyed before its download ends is left alone.
    auto *gone = new ImageView;
    loader.setImageWithURL(gone, server.base + QStringLiteral("green.png"), placeholderImage(),
                           ImageLoader::NoOption, count);
    delete gone;
    QTRY_VERIFY(!loader.cachedImageInMemory(server.base + QStringLiteral("green.png")).isNull());
    QCOMPARE(finished, 1);
}

void TstUi::imageLoaderRevalidatesWithTheServersValidators()
{
    QTemporaryDir cache;
    auto &loader = ImageLoader::shared();
    loader.setDiskCacheDirectory(cache.path());
    loader.clearMemory();
    ImageServer server;
    const QString url = server.base + QStringLiteral("tagged.png");
    const auto load = [&](ImageView &view, ImageLoader::Options options, QList<QColor> &answers) {
        loader.setImageWithURL(&view, url, placeholderImage(), options,
                               [&answers](const QImage &image, const QString &) {
                                   answers.append(image.isNull() ? QColor() : image.pixelColor(0, 0));
                               });
    };

    QList<QColor> answers;
    ImageView first;
    load(first, ImageLoader::NoOption, answers);
    QTRY_COMPARE(answers, QList<QColor>{QColor(Qt::cyan)});
    QCOMPARE(server.conditions, QByteArrayList{QByteArray()});

    // Unchanged on the server: it answers 304 and the copy comes from disk.
    loader.clearMemory();
    answers.clear();
    ImageView second;
    load(second, ImageLoader::RefreshCached, answers);
    QCOMPARE(second.image().pixelColor(0, 0), QColor(Qt::cyan));
    QTRY_COMPARE(server.conditions.size(), 2);
    QCOMPARE(server.conditions.last(), QByteArray("\"v1\""));
    QTRY_COMPARE(answers, QList<QColor>{QColor(Qt::cyan)});

    // Changed on the server: the new picture replaces the copy everywhere.
    server.etag = "\"v2\"";
    answers.clear();
    ImageView third;
    load(third, ImageLoader::RefreshCached, answers);
    QTRY_COMPARE(answers, QList<QColor>{QColor(Qt::magenta)});
    QCOMPARE(third.image().pixelColor(0, 0), QColor(Qt::magenta));
    QCOMPARE(loader.cachedImageInMemory(url).pixelColor(0, 0), QColor(Qt::magenta));

    // A revalidation the server does not answer keeps the copy.
    const QString gone = server.base + QStringLiteral("expired.png");
    loader.loadImage(gone, nullptr, {});
    QTRY_VERIFY(!loader.cachedImageInMemory(gone).isNull());
    loader.clearMemory();
    server.server.route(QStringLiteral("/expired.png"), [] {
        return QHttpServerResponse(QHttpServerResponse::StatusCode::ServiceUnavailable);
    });
    QColor kept;
    loader.loadImage(gone, nullptr, [&kept](const QImage &image, const QString &) { kept = image.pixelColor(0, 0); },
                     ImageLoader::RefreshCached);
    QTRY_COMPARE(kept, QColor(Qt::magenta));
}

void TstUi::imageLoaderCacheIsPrivateAndCapped()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("cache/images"));
    auto &loader = ImageLoader::shared();
    loader.setDiskCacheDirectory(folder);
    loader.clearMemory();
    ImageServer server;

    // A picture whose server said it has expired is asked for again, with
    // its validator; the 304 is served from disk.
    const QString expired = server.base + QStringLiteral("expired.png");
    QList<QColor> answers;
    const auto record = [&answers](const QImage &image, const QString &) { answers.append(image.pixelColor(0, 0)); };
    loader.loadImage(expired, nullptr, record);
    QTRY_COMPARE(answers.size(), 1);
    loader.clearMemory();
    ImageView view;
    loader.setImageWithURL(&view, expired, placeholderImage(), ImageLoader::NoOption, record);
    QCOMPARE(view.image().pixelColor(0, 0), QColor(Qt::cyan));
    QTRY_COMPARE(answers.size(), 2);
    QCOMPARE(server.conditions, (QByteArrayList{QByteArray(), QByteArray("\"v1\"")}));
    QCOMPARE(answers.last(), QColor(Qt::cyan));

    // Only the user can enter the folder or read what it holds.
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(parent.filePath(QStringLiteral("cache"))), 0700);
    const QStringList files = filesUnder(folder);
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        QCOMPARE(modeOf(file), 0600);

    // API requests go through a session without any cache: nothing they
    // fetch lands on the disk.
    const QStringList beforeApi = filesUnder(folder);
    bool fetched = false;
    HttpClient::shared().sendRaw(
        platform::HttpMethod::Get, server.base + QStringLiteral("green.png?api=1"), {},
        [&fetched](const QByteArray &body) { fetched = !body.isEmpty(); }, {});
    QTRY_VERIFY(fetched);
    QCOMPARE(filesUnder(folder), beforeApi);

    // The disk holds no more than its limit: the oldest pictures go.
    const qint64 limit = 4 * 1024;
    loader.setDiskLimit(limit);
    for (int i = 0; i < 40; ++i) {
        bool done = false;
        loader.loadImage(server.base + QStringLiteral("red.png?n=%1").arg(i), nullptr,
                         [&done](const QImage &, const QString &) { done = true; });
        QTRY_VERIFY(done);
    }
    QCOMPARE(server.hits.value(QStringLiteral("red.png")), 40);
    qint64 onDisk = 0;
    for (const QString &file : filesUnder(folder))
        onDisk += QFileInfo(file).size();
    QVERIFY2(onDisk <= limit, qPrintable(QString::number(onDisk)));
    QVERIFY(loader.isCachedOnDisk(server.base + QStringLiteral("red.png?n=39")));
    QVERIFY(!loader.isCachedOnDisk(server.base + QStringLiteral("red.png?n=0")));
    loader.setDiskLimit(50 * 1024 * 1024);
}

void TstUi::imageLoaderRefusesOversizedDownloads()
{
    QTemporaryDir cache;
    auto &loader = ImageLoader::shared();
    loader.setDiskCacheDirectory(cache.path());
    loader.clearMemory();
    ImageServer server;

    // Logs name the picture without its query, which may carry a token.
    static QStringList logged;
    logged.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("vlk.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { logged.append(message); });
    const QString url = server.base + QStringLiteral("huge.png?token=s3cret");
    bool done = false;
    bool gotNull = false;
    loader.loadImage(url, nullptr, [&](const QImage &image, const QString &) {
        done = true;
        gotNull = image.isNull();
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(gotNull);
    QVERIFY(!loader.isCachedOnDisk(url));
    QVERIFY(logged.join(u'\n').contains(QStringLiteral("huge.png")));
    QVERIFY(!logged.join(u'\n').contains(QStringLiteral("s3cret")));
}

// --- web view --------------------------------------------------------------

void TstUi::fakeWebViewAsksForEveryNavigation()
{
    QWidget parent;
    WebView *made = WebView::create(&parent);
    auto *web = qobject_cast<FakeWebView *>(made);
    QVERIFY(web);
    QCOMPARE(web->parent(), &parent);

    QList<QUrl> asked;
    web->setNavigationDecider([&asked](const QUrl &url, WebView::NavigationType) {
        asked.append(url);
        return !url.toString().contains(QStringLiteral("?type="));
    });
    QSignalSpy finished(web, &WebView::didFinishLoad);
    QSignalSpy failed(web, &WebView::didFailLoad);

    // The first load is decided too.
    web->loadRequest(QUrl(QStringLiteral("https://m.example.com/activity?type=2")));
    QVERIFY(web->loads().isEmpty());
    QVERIFY(!web->isLoading());

    web->loadRequest(QUrl(QStringLiteral("https://m.example.com/activitylist")));
    QVERIFY(web->isLoading());
    web->finishLoad();
    QCOMPARE(finished.size(), 1);

    QVERIFY(!web->navigate(QUrl(QStringLiteral("https://m.example.com/x?type=3&y=1"))));
    QCOMPARE(web->url(), QUrl(QStringLiteral("https://m.example.com/activitylist")));
    QVERIFY(web->navigate(QUrl(QStringLiteral("https://m.example.com/detail/9"))));
    web->failLoad(QStringLiteral("offline"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("offline"));

    web->loadHTMLString_baseURL(QStringLiteral("<p>news</p>"), QUrl());
    QCOMPARE(web->html(), QStringLiteral("<p>news</p>"));
    QCOMPARE(asked.size(), 5);
    QCOMPARE(web->decisions().size(), 5);
    QCOMPARE(web->decisions().at(2).second, false);
    QCOMPARE(web->loads().size(), 3);

    // An installed factory replaces the fake.
    bool used = false;
    WebView::setFactory([&used](QWidget *p) -> WebView * {
        used = true;
        return new FakeWebView(p);
    });
    delete WebView::create(nullptr);
    WebView::setFactory(nullptr);
    QVERIFY(used);
}

void TstUi::loadTimeoutStopsASlowLoadOnce()
{
    FakeWebView web;
    web.setLoadTimeout(10000);
    QSignalSpy finished(&web, &WebView::didFinishLoad);
    QSignalSpy failed(&web, &WebView::didFailLoad);

    // A load that finishes in time is not touched by its old timer, not even
    // while a later load runs.
    web.loadRequest(QUrl(QStringLiteral("https://m.example.com/a")));
    m_clock->advance(6000);
    web.finishLoad();
    web.loadRequest(QUrl(QStringLiteral("https://m.example.com/b")));
    m_clock->advance(6000);
    QVERIFY(web.isLoading());
    QCOMPARE(failed.size(), 0);

    // The second load runs out its own ten seconds: stopped, reported once.
    m_clock->advance(4000);
    QVERIFY(!web.isLoading());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(finished.size(), 1);
    web.finishLoad();
    QCOMPARE(finished.size(), 1);

    // Without a time-out a load waits as long as it takes.
    web.setLoadTimeout(0);
    web.loadRequest(QUrl(QStringLiteral("https://m.example.com/c")));
    m_clock->advance(60000);
    QVERIFY(web.isLoading());
}

QTEST_MAIN(TstUi)
#include "tst_ui.moc"
