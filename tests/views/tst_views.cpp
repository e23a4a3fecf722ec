// The shared views: the progress ring, the tab strip, the security row cell
// and the small pieces beside the screens.

#include "app/views/base_view_controller.h"
#include "app/views/custom_alert_view.h"
#include "app/views/dismiss_keyboard.h"
#include "app/views/progress_view.h"
#include "app/views/slip_nav_bar.h"
#include "app/views/string_valid.h"
#include "app/views/tittle_with_button_table_view_cell.h"
#include "app/views/tt_progress_timer.h"
#include "app/views/us_table_view_controller.h"
#include "app/views/wk_model.h"
#include "platform/kit/image_named.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/window.h"
#include "platform/ui/image_view.h"
#include "platform/ui/refresh_control.h"
#include "platform/ui/table_view.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// The ring's track colour; kProgress below is its arc colour and also fills the security rows'
// icons.
const QColor kBack(230, 230, 230);
const QColor kProgress(66, 118, 186);

// Each channel may differ by up to 12, and the pixel must have alpha above 200, so a transparent
// pixel never counts as near any colour.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12
        && std::abs(a.blue() - b.blue()) <= 12 && a.alpha() > 200;
}

// Used only in failure messages, to show the colour actually found at a sampled pixel.
QString describe(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Records every index the tab strip reports, in order and with repeats, so the test can tell a
// repeated report from a dropped one.
class Recorder final : public SlipNavBarDelegate
{
public:
    QList<int> selected;
    void itemDidSelectedWithIndex(int index) override { selected.append(index); }
};

// Its property belongs to the parent class; the mapper test checks that it stays empty even though
// the JSON has a value for it.
class Base : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString inherited MEMBER inherited)
public:
    QString inherited;
};

// The invokable default constructor lets Child be created through the QMetaObject that
// objectProperties and arrayProperties hand to the mapper.
class Child final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QObject *owner MEMBER owner)
    Q_PROPERTY(QList<QObject *> items MEMBER items)
public:
    Q_INVOKABLE Child() = default;
    QString name;
    QString title;
    QObject *owner = nullptr;
    QList<QObject *> items;
};

// Carries the mapped properties and also answers the delegate's questions: the JSON key "tittle"
// goes to title, owner is built as one Child, and items as a list of Child.
class Model final : public Base, public WKModelDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QObject *owner MEMBER owner)
    Q_PROPERTY(QList<QObject *> items MEMBER items)
public:
    QString name;
    QString title;
    QObject *owner = nullptr;
    QList<QObject *> items;
    QHash<QString, QString> renamedProperties() const override { return {{QStringLiteral("tittle"), QStringLiteral("title")}}; }
    QHash<QString, const QMetaObject *> objectProperties() const override
    {
        return {{QStringLiteral("owner"), &Child::staticMetaObject}};
    }
    QHash<QString, const QMetaObject *> arrayProperties() const override
    {
        return {{QStringLiteral("items"), &Child::staticMetaObject}};
    }
};

// Serves three rows. Only row 1 gets detail text and a button, and only row 2 gets the disclosure
// indicator.
class SecurityRows final : public platform::TableViewDataSource
{
public:
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 3; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *table,
                                                            const platform::IndexPath &ip) override
    {
        // Takes a cell from the table's reuse pool when there is one. The static_cast relies on
        // every "myCell" cell having been made below as a TittleWithButtonTableViewCell.
        auto *cell = static_cast<TittleWithButtonTableViewCell *>(
            table->dequeueReusableCellWithIdentifier(QStringLiteral("myCell")));
        if (!cell)
            cell = new TittleWithButtonTableViewCell(QStringLiteral("myCell"));
        QImage icon(25, 25, QImage::Format_ARGB32);
        icon.fill(kProgress);
        cell->VLKTittleImageView->setImage(icon);
        const QStringList titles{QStringLiteral("真实姓名"), QStringLiteral("手机号"), QStringLiteral("修改登录密码")};
        cell->VLKTittleLabel->setText(titles[ip.row]);
        cell->VLKDetailLabel->setText(ip.row == 1 ? QStringLiteral("138****8000") : QString());
        cell->VLKButton->setText(ip.row == 1 ? QStringLiteral("修改绑定手机号?") : QString());
        cell->setAccessoryType(ip.row == 2 ? platform::TableViewCell::AccessoryType::DisclosureIndicator
                                           : platform::TableViewCell::AccessoryType::None);
        return cell;
    }
};

} // namespace

class TstViews : public QObject
{
    Q_OBJECT

private slots:
    void ringShowsValueAndArc_data();
    void ringShowsValueAndArc();
    void ringAfterSoldOutAndInAWideView();
    void tabStripSpreadsShortTitles();
    void tabStripScrollsLongTitlesIntoView();
    void tabStripTellsTheDelegate();
    void tabStripSideViews();
    void securityRowCell();
    void smallViews();
    void modelMapperFillsOwnPropertiesOnly();
    void tapOutsideEndsEditing();
    void baseScreenStartsBelowTranslucentBar();
    void namedPicturesDecodeAtTheirShownSize();
    void screenshot();
};

// --- ring -------------------------------------------------------------------

void TstViews::ringShowsValueAndArc_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<double>("sweep");
    // Colours expected at the right, bottom and left of the ring.
    QTest::addColumn<QColor>("right");
    QTest::addColumn<QColor>("bottom");
    QTest::addColumn<QColor>("left");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // At exactly 100 the sweep still reads 360, yet all three points show the back colour, because
    // progressColor is then invalid (checked below) and no arc is drawn.
    QTest::newRow("sold out") << 100.0 << "已抢光" << 12 << 360.0 << kBack << kBack << kBack;
    // 99.99 × 3.6 = 359.964 degrees, which is just short of a turn, so all three points are
    // already covered.
    QTest::newRow("just short") << 99.99 << "抢" << 14 << 359.964 << kProgress << kProgress << kProgress;
    QTest::newRow("half") << 50.0 << "抢" << 14 << 180.0 << kProgress << kProgress << kBack;
    QTest::newRow("zero") << 0.0 << "抢" << 14 << 0.0 << kBack << kBack << kBack;
    // 180 × 3.6 = 648 degrees, more than a full turn, so every sampled point is progress.
    QTest::newRow("over a turn") << 180.0 << "抢" << 14 << 648.0 << kProgress << kProgress << kProgress;
    // This row and the next two expect negative, infinite and NaN inputs to report a sweep of -1
    // and to draw no arc.
    QTest::newRow("negative") << -5.0 << "抢" << 14 << -1.0 << kBack << kBack << kBack;
    QTest::newRow("infinite") << inf << "抢" << 14 << -1.0 << kBack << kBack << kBack;
    QTest::newRow("not a number") << nan << "抢" << 14 << -1.0 << kBack << kBack << kBack;
    // 1e300 is expected to report 720 degrees, which is 200 percent at 3.6 degrees per percent.
    QTest::newRow("huge") << 1e300 << "抢" << 14 << 720.0 << kProgress << kProgress << kProgress;
}

void TstViews::ringShowsValueAndArc()
{
    QFETCH(double, percent);
    QFETCH(QString, word);
    QFETCH(int, pixelSize);
    QFETCH(double, sweep);
    QFETCH(QColor, right);
    QFETCH(QColor, bottom);
    QFETCH(QColor, left);

    TTProgressTimer ring(QRect(0, 0, 100, 100), kBack, kProgress, 6);
    // A label of 80 by 50 at (10, 25) leaves 10 on each side and 25 above and below, so it is
    // centred in the 100 by 100 ring.
    QCOMPARE(ring.value()->geometry(), QRect(10, 25, 80, 50));
    ring.upOffset(percent);
    QCOMPARE(ring.value()->text(), word);
    QCOMPARE(ring.value()->font().pixelSize(), pixelSize);
    const QColor wordColour = ring.value()->palette().color(QPalette::WindowText);
    // Only exactly 100 gives the grey word; every other row, NaN and negative included, expects
    // red.
    QCOMPARE(wordColour, percent == 100 ? QColor(200, 200, 200) : QColor(255, 0, 0));
    // Compared within 0.01 rather than exactly, because values such as 359.964 come from
    // floating-point products.
    QVERIFY2(std::abs(ring.progressSweepDegrees() - sweep) < 0.01, qPrintable(QString::number(ring.progressSweepDegrees())));
    QCOMPARE(ring.progressColor().isValid(), percent != 100);

    const QImage image = ring.grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    // Scales logical coordinates by the device pixel ratio, so the same points are sampled on
    // high-density screens.
    const auto at = [&](int x, int y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    // Radius (100 - 6) / 2 = 47 around (50, 50).
    QVERIFY2(near(at(97, 50), right), qPrintable(describe(at(97, 50))));
    // Each sampled point lies 46 or 47 from the centre, inside the stroke's band of 44 to 50. In
    // the "half" row, right and bottom show progress and left does not, so the arc runs clockwise
    // from the top.
    QVERIFY2(near(at(50, 96), bottom), qPrintable(describe(at(50, 96))));
    QVERIFY2(near(at(3, 50), left), qPrintable(describe(at(3, 50))));
    // (50, 2) is 48 above the centre, on the stroke in every row. (20, 20) is about 42.4 from the
    // centre, inside the 44 inner edge, so it stays transparent.
    QCOMPARE(at(50, 2).alpha() > 200, true);
    QCOMPARE(at(20, 20).alpha(), 0);
}

void TstViews::ringAfterSoldOutAndInAWideView()
{
    // A view twice as wide as it is high; the sold-out step comes first, to check what a later
    // value restores.
    TTProgressTimer ring(QRect(0, 0, 200, 100), kBack, kProgress, 6);
    ring.upOffset(100);
    QCOMPARE(ring.shadowColor().isValid(), false);
    // After sold out, 30 brings back the word 抢 and red, with a shadow colour whose RGB equals
    // kProgress. The pixel size is 12 here, where the 100-wide rows expected 14 for the same word.
    ring.upOffset(30);
    QCOMPARE(ring.value()->text(), QStringLiteral("抢"));
    QCOMPARE(ring.value()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(ring.value()->font().pixelSize(), 12);
    QCOMPARE(ring.progressColor(), kProgress);
    // Only RGB is compared, so the shadow colour's alpha is not checked.
    QCOMPARE(ring.shadowColor().rgb(), kProgress.rgb());

    // As wide as the view, centred in its height, so cut at top and bottom.
    const QImage image = ring.grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    // 30 percent is 108 degrees clockwise from the top. It covers the right point (90 degrees) but
    // not the left one (270 degrees).
    QVERIFY(near(image.pixelColor(int(3 * dpr), int(50 * dpr)), kBack));
    QVERIFY(near(image.pixelColor(int(197 * dpr), int(50 * dpr)), kProgress));

    // Digits past the given places are dropped, not rounded: 12.349 gives 12.34 and 1.99 gives 1.
    // Negatives move away from zero (-1.2345 gives -1.24), and trailing zeros are dropped (2.5
    // with 3 places gives 2.5).
    const QList<std::tuple<float, int, QString>> rounding{
        {12.349f, 2, QStringLiteral("12.34")}, {100.0f, 0, QStringLiteral("100")},
        {1.99f, 0, QStringLiteral("1")}, {2.5f, 3, QStringLiteral("2.5")},
        // Decimal rounding: 0.29f is 0.29, not 0.2899999.
        {0.29f, 2, QStringLiteral("0.29")}, {-1.2345f, 2, QStringLiteral("-1.24")}};
    for (const auto &[value, places, text] : rounding)
        QCOMPARE(TTProgressTimer::notRounding_afterPoint(value, places), text);
}

// --- tab strip ----------------------------------------------------------------

void TstViews::tabStripSpreadsShortTitles()
{
    SlipNavBar bar(QRect(0, 0, 320, 50));
    bar.setItemTitles({QStringLiteral("进行中"), QStringLiteral("已完成")});
    QFont font;
    font.setPixelSize(17);
    const QFontMetricsF metrics(font);
    // Each tab is its title's advance at 17 pixels plus 20.
    const double w0 = metrics.horizontalAdvance(QStringLiteral("进行中")) + 20;
    const double w1 = metrics.horizontalAdvance(QStringLiteral("已完成")) + 20;
    QCOMPARE(bar.itemsWidth(), (QList<double>{w0, w1}));
    // The leftover width is shared by three gaps: before, between and after the tabs. With tabs of
    // 71 each, the margin is (320 - 142) / 3 ≈ 59.33, putting the tabs at x 59 and 190.
    const double margin = (320 - w0 - w1) / 3;
    QCOMPARE(bar.buttonMargin(), margin);
    QVERIFY(!bar.isLongEnough());
    QCOMPARE(bar.items().size(), 2);
    QCOMPARE(bar.items()[0]->x(), int(std::lround(margin)));
    QCOMPARE(bar.items()[1]->x(), int(std::lround(2 * margin + w0)));
    // Tabs and the tab bar are 44 high inside the 50-high strip.
    QCOMPARE(bar.items()[1]->height(), 44);
    QCOMPARE(bar.contentWidth(), 320);
    QCOMPARE(bar.navTabBar()->geometry(), QRect(0, 0, 320, 44));
    // The underline starts under the first tab, 4 narrower, and is invisible.
    QCOMPARE(bar.line()->geometry(), QRect(int(std::lround(margin)), 41, int(std::lround(w0 - 4)), 3));
    QVERIFY(bar.line()->styleSheet().contains(QStringLiteral("rgba(23,94,150,0)")));
}

void TstViews::tabStripScrollsLongTitlesIntoView()
{
    // Eight long titles cannot fit in 320, so the margin is 0 and each tab starts where the
    // previous one ends.
    SlipNavBar bar(QRect(0, 0, 320, 50));
    QStringList titles;
    for (int i = 0; i < 8; ++i)
        titles.append(QStringLiteral("全部投资记录%1").arg(i));
    bar.setItemTitles(titles);
    QCOMPARE(bar.buttonMargin(), 0.0);
    QVERIFY(bar.isLongEnough());
    const auto &items = bar.items();
    QCOMPARE(items[1]->x(), items[0]->x() + items[0]->width());
    QVERIFY(bar.contentWidth() > 320);

    // A tab past the right edge comes in flush with the right edge.
    bar.selectAtIndex(5);
    // mid(0, 6).last() is tab 5's width, so right5 is tab 5's right edge. The offset is that edge
    // minus the view width of 320.
    const double right5 = bar.itemsWidth().mid(0, 6).last() + items[5]->x();
    QCOMPARE(bar.contentOffsetX(), int(std::lround(right5 - 320)));
    // One before the left edge comes in flush with the left edge.
    bar.selectAtIndex(2);
    QCOMPARE(bar.contentOffsetX(), items[2]->x());
    // The underline is inset by 2 on each side: x + 2, and width - 4.
    QCOMPARE(bar.line()->x(), items[2]->x() + 2);
    QCOMPARE(bar.line()->width(), items[2]->width() - 4);
}

void TstViews::tabStripTellsTheDelegate()
{
    SlipNavBar bar(QRect(0, 0, 320, 50));
    Recorder recorder;
    bar.setDelegate(&recorder);
    bar.setItemTitles({QStringLiteral("进行中"), QStringLiteral("已完成")});
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    // Without telling the delegate; the selected colour is still red.
    bar.setCurrentItemIndex(1);
    QVERIFY(recorder.selected.isEmpty());
    QCOMPARE(bar.selectedBtn(), bar.items()[1]);
    QCOMPARE(bar.items()[1]->currentTitleColor(), QColor(Qt::red));
    QCOMPARE(bar.items()[0]->currentTitleColor(), QColor(150, 150, 150));

    // Selecting 0 twice is reported twice. Indexes 2 and 7 are past the two tabs, so they are not
    // reported and leave index 0 current.
    bar.selectAtIndex(0);
    bar.selectAtIndex(0);
    bar.selectAtIndex(2);
    bar.selectAtIndex(7);
    QCOMPARE(recorder.selected, (QList<int>{0, 0}));
    QCOMPARE(bar.currentItemIndex(), 0);

    // The finger touching the tab is enough.
    QTest::mousePress(bar.items()[1], Qt::LeftButton);
    QCOMPARE(recorder.selected, (QList<int>{0, 0, 1}));
    QTest::mouseRelease(bar.items()[1], Qt::LeftButton);
    QCOMPARE(recorder.selected.size(), 3);
    // After a touch, the selected title shows (66, 118, 186), not the red that setCurrentItemIndex
    // gave above.
    QCOMPARE(bar.items()[1]->currentTitleColor(), QColor(66, 118, 186));
    QVERIFY(!bar.items()[0]->isSelected());
    QCOMPARE(bar.currentBtn(), bar.items()[1]);

    bar.setShowDols({false, true});
    QCOMPARE(bar.dolLabels().size(), 2);
    QVERIFY(!bar.dolLabels()[0]->isHidden());
    QVERIFY(bar.dolLabels()[1]->isHidden());
    // QRect's right edge is left + width - 1, so center() rounds down by one: a dot centred 10
    // from the tab's right edge and 12 from its top reads as width - 11 and 11.
    QCOMPARE(bar.dolLabels()[0]->geometry().center(), QPoint(bar.items()[0]->width() - 10 - 1, 12 - 1));
}

void TstViews::tabStripSideViews()
{
    auto *left = new QWidget;
    auto *right = new QWidget;
    SlipNavBar both(QRect(0, 0, 320, 50), left, right);
    QVERIFY(both.showLeftView() && both.showRightView());
    // The left view takes 60 and the right view 50, leaving 320 - 60 - 50 = 210 for the tab bar
    // between them.
    QCOMPARE(both.navTabBar()->geometry(), QRect(60, 0, 210, 44));
    QCOMPARE(left->geometry(), QRect(0, 0, 60, 44));
    QCOMPARE(right->geometry(), QRect(270, 0, 50, 44));

    SlipNavBar rightOnly(QRect(0, 0, 320, 50), nullptr, new QWidget);
    // With only a right view, the tab bar starts at 0 and stops at 270, where the 50-wide right
    // view begins.
    QCOMPARE(rightOnly.navTabBar()->geometry(), QRect(0, 0, 270, 44));
    QCOMPARE(rightOnly.rightView()->geometry(), QRect(270, 0, 50, 44));
}

// --- cells and small views ------------------------------------------------------

void TstViews::securityRowCell()
{
    SecurityRows rows;
    platform::TableView table;
    table.resize(320, 300);
    table.setRowHeight(TittleWithButtonTableViewCell::kHeight);
    table.setDataSource(&rows);
    table.reloadData();
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    // Row 1 is the phone row, the only one with detail text and a button.
    auto *cell = qobject_cast<TittleWithButtonTableViewCell *>(table.cellForRowAtIndexPath({0, 1}));
    QVERIFY(cell);
    QCOMPARE(cell->height(), 50);
    QCOMPARE(cell->VLKTittleLabel->text(), QStringLiteral("手机号"));
    // Server texts are never markup.
    QCOMPARE(cell->VLKDetailLabel->textFormat(), Qt::PlainText);
    QCOMPARE(cell->VLKTittleLabel->textFormat(), Qt::PlainText);
    const QRect icon = cell->VLKTittleImageView->geometry();
    const QRect title = cell->VLKTittleLabel->geometry();
    const QRect detail = cell->VLKDetailLabel->geometry();
    const QRect button = cell->VLKButton->geometry();
    QVERIFY(icon.right() < title.left());
    QVERIFY(title.right() < detail.left());
    QVERIFY(detail.right() < button.left());
    // The button ends 15 from the viewport's right edge; -1 because QRect's right() is inclusive.
    QCOMPARE(button.right(), table.viewport()->width() - 15 - 1);
    // A 25-high icon placed at y 12 has its QRect centre at (12 + 36) / 2 = 24 in the 50-high
    // cell.
    QCOMPARE(icon.center().y(), 24);
    // The detail text is not cut, on the narrowest screen too.
    const auto detailFits = [cell] {
        return cell->VLKDetailLabel->width()
            >= cell->VLKDetailLabel->fontMetrics().horizontalAdvance(cell->VLKDetailLabel->text());
    };
    QVERIFY(detailFits());
    table.resize(375, 300);
    QVERIFY(detailFits());

    // A guarded pointer, so a cell deleted during the reload reads as null instead of matching by
    // a stale address.
    const QPointer<TittleWithButtonTableViewCell> before = cell;
    table.reloadData();
    QCOMPARE(table.visibleCells().size(), 3);
    // The reload hands back the same cell object rather than a new one.
    QVERIFY(table.visibleCells().contains(before.data()));
}

void TstViews::smallViews()
{
    // The whole string must be Chinese characters: empty text, Latin letters, spaces and newlines
    // at any position all fail. 〇 is rejected and 龥 accepted.
    const QList<std::pair<QString, bool>> chinese{
        {QString(), false}, {QStringLiteral("张三"), true}, {QStringLiteral("张a"), false},
        {QStringLiteral("张 三"), false}, {QStringLiteral("〇"), false}, {QStringLiteral("龥"), true},
        {QStringLiteral("张三\n"), false}, {QStringLiteral("\n张三"), false}, {QStringLiteral("张\n三"), false}};
    for (const auto &[text, expected] : chinese)
        QVERIFY2(isChinese(text) == expected, qPrintable(text));

    ProgressView pie(QRect(0, 0, 80, 80));
    // Percent is a fraction: 0.5 shows "50.0%" and 180 degrees, while 1.0 shows "100%" without a
    // decimal. 1.2 and NaN give no text and no sector.
    const QList<std::tuple<float, QString, double>> pies{
        {0.0f, QStringLiteral("0.0%"), 0.0}, {0.5f, QStringLiteral("50.0%"), 180.0},
        {1.0f, QStringLiteral("100%"), 360.0}, {1.2f, QString(), 0.0},
        {std::numeric_limits<float>::quiet_NaN(), QString(), 0.0}};
    for (const auto &[percent, text, sweep] : pies) {
        pie.setPercent(percent);
        QCOMPARE(pie.centerText(), text);
        QCOMPARE(pie.sectorSweepDegrees(), sweep);
        QVERIFY(!pie.grab().isNull());
    }
    // Its four drawing steps, run in order on a picture, paint what the view
    // paints (the finished disc, a sector, a thick ring with its colours).
    pie.arcUnfinishColor = QColor(20, 120, 220);
    // Three cases: the finished disc, a partial sector without a ring, and a partial sector with a
    // ring 20 wide.
    for (const auto &[percent, width] : {std::pair{1.0f, 0.0f}, {0.3f, 0.0f}, {0.7f, 20.0f}}) {
        pie.setPercent(percent);
        pie.setWidth(width);
        QImage steps(pie.size(), QImage::Format_ARGB32_Premultiplied);
        steps.fill(Qt::transparent);
        {
            QPainter painter(&steps);
            painter.setRenderHint(QPainter::Antialiasing);
            pie.addArcBackColor(painter);
            pie.drawArc(painter);
            pie.addCenterBack(painter);
            pie.addCenterLabel(painter);
        }
        QImage shown(pie.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        // DrawChildren alone leaves out the background fill, so both pictures start transparent
        // and must match pixel for pixel.
        pie.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(steps, shown);
        // The ring at five o'clock (a sixth of the way round): the sector's
        // colour once the sector reaches it, unless the disc is finished.
        QCOMPARE(steps.pixelColor(40 + 37 * 0.5, 40 + 37 * 0.866) == pie.arcUnfinishColor, percent < 1.0f);
    }

    // With empty content and center text given, only the center label shows; title and content are
    // hidden.
    QScopedPointer<CustomAlertView> titleOnly(
        CustomAlertView::configureAlertViewWithFrame_titleImageView_titleLabel_contentLabel_centerLabel_leftBtn_rightBtn(
            QRect(0, 0, 320, 480), QImage(), QStringLiteral("标题"), QString(), QStringLiteral("中间"),
            QStringLiteral("A&B"), QStringLiteral("取消")));
    QVERIFY(!titleOnly->centerLabel->isHidden());
    QVERIFY(titleOnly->titleLabel->isHidden() && titleOnly->contentLabel->isHidden());
    // The 240-wide card sits 40 from each side of the 320-wide frame.
    QCOMPARE(titleOnly->card->geometry(), QRect(40, 96, 240, 160));
    // The ampersand is doubled so the button shows it literally instead of taking it as a shortcut
    // mark.
    QCOMPARE(titleOnly->leftButton->text(), QStringLiteral("A&&B"));
    QScopedPointer<CustomAlertView> both(
        CustomAlertView::configureAlertViewWithFrame_titleImageView_titleLabel_contentLabel_centerLabel_leftBtn_rightBtn(
            QRect(0, 0, 320, 480), QImage(), QStringLiteral("标题"), QStringLiteral("内容"), QString(),
            QStringLiteral("好"), QStringLiteral("取消")));
    // With content and no center text, the title and content labels show and the center label is
    // hidden.
    QVERIFY(both->centerLabel->isHidden());
    QVERIFY(!both->titleLabel->isHidden() && !both->contentLabel->isHidden());

    QWidget window;
    window.resize(320, 480);
    auto *pager = new USTableViewController(QSize(320, 480), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(pager->numberOfSections(), 0);
    // Six pictures with no table sections.
    QCOMPARE(pager->pictures.size(), 6);
    pager->picClicked(2);
    QVERIFY(pager->backgroundButton->isVisible());
    // The dark backdrop is placed on the outer window, so it covers the whole screen and not just
    // the pager.
    QCOMPARE(pager->backgroundButton->parentWidget(), &window);
    // Picture 2 at a page width of 320 scrolls to 2 × 320 = 640.
    QCOMPARE(pager->picScroller->horizontalScrollBar()->value(), 640);
    // Touching the dark area closes the pager at once.
    QTest::mousePress(pager->backgroundButton, Qt::LeftButton, {}, QPoint(5, 470));
    QVERIFY(!pager->backgroundButton->isVisible());
    QTest::mouseRelease(pager->backgroundButton, Qt::LeftButton, {}, QPoint(5, 470));
    // So does lifting the finger on a picture.
    pager->picClicked(0);
    // The first button inside the scroller's content stands for a picture page.
    auto *page = pager->picScroller->widget()->findChildren<QPushButton *>().first();
    QTest::mouseClick(page, Qt::LeftButton);
    QVERIFY(!pager->backgroundButton->isVisible());
}

void TstViews::modelMapperFillsOwnPropertiesOnly()
{
    // "tittle" reaches title through the rename, while "inherited" and "unknown" are left out.
    // owner and items are built as Child objects from their nested JSON.
    QScopedPointer<Model> model(WKModel::wk_modelFromJSONString<Model>(QStringLiteral(
        R"({"name":"n","tittle":"t","inherited":"x","unknown":1,)"
        R"("owner":{"name":"o"},"items":[{"name":"a"},{"name":"b"}]})")));
    QCOMPARE(model->name, QStringLiteral("n"));
    QCOMPARE(model->title, QStringLiteral("t"));
    QCOMPARE(model->inherited, QString());
    QVERIFY(model->owner);
    QCOMPARE(qobject_cast<Child *>(model->owner)->name, QStringLiteral("o"));
    QCOMPARE(model->items.size(), 2);
    QCOMPARE(qobject_cast<Child *>(model->items[1])->name, QStringLiteral("b"));
    // Only Model's own properties, in declaration order: neither the parent's inherited property
    // nor QObject's objectName.
    QCOMPARE(WKModel::properties(model.data()), (QStringList{"name", "title", "owner", "items"}));
    QCOMPARE(WKModel::dictionaryOfRenamedProperties(model.data()).value(QStringLiteral("tittle")),
             QStringLiteral("title"));
    QCOMPARE(WKModel::dictionaryOfobjectProperties(model.data()).value(QStringLiteral("owner")), &Child::staticMetaObject);
    QCOMPARE(WKModel::dictionaryOfArrayProperties(model.data()).value(QStringLiteral("items")), &Child::staticMetaObject);
    // A model without the delegate has no steps of its own.
    const Child plain;
    QVERIFY(WKModel::dictionaryOfobjectProperties(&plain).isEmpty());
    QVERIFY(WKModel::dictionaryOfArrayProperties(&plain).isEmpty());
    QVERIFY(WKModel::dictionaryOfRenamedProperties(&plain).isEmpty());
    // Text that is not JSON gives an invalid result rather than an empty map.
    QVERIFY(!WKModel::dictionaryFromJSONString(QStringLiteral("not json")).isValid());
    // Even the broken JSON "{" gives a model object, which is dereferenced below, with every field
    // left empty.
    QScopedPointer<Model> empty(WKModel::wk_modelFromJSONString<Model>(QStringLiteral("{")));
    QCOMPARE(empty->name, QString());
}

void TstViews::tapOutsideEndsEditing()
{
    QWidget screen;
    screen.resize(320, 200);
    auto *field = new QLineEdit(&screen);
    field->setGeometry(10, 10, 200, 30);
    auto *label = new QLabel(QStringLiteral("outside"), &screen);
    label->setGeometry(10, 100, 200, 30);
    // Set up before showing, so the clicks below go through the dismiss handling.
    setupForDismissKeyboard(&screen);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The window must be active for setFocus to take effect; QTRY_VERIFY then waits for it.
    QApplication::setActiveWindow(&screen);

    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // A click on the input itself keeps its focus; only the click on the label removes it.
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(field->hasFocus());
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!field->hasFocus());

    // The tap's action by itself: the focused input inside the screen
    // loses the focus; one outside it keeps it.
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    tapAnywhereToDismissKeyboard(&screen);
    QVERIFY(!field->hasFocus());
    QWidget other;
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // The focused field is not inside other, so the call leaves its focus alone.
    tapAnywhereToDismissKeyboard(&other);
    QVERIFY(field->hasFocus());
}

void TstViews::baseScreenStartsBelowTranslucentBar()
{
    kit::test::KitFixture phone;
    auto *root = new kit::ViewController;
    auto *nav = new kit::NavigationController(root);
    nav->navigationBar()->setTranslucent(true);
    // The fixture's window holds the navigation stack, and processEvents lets it lay the views out
    // before positions are read.
    phone.window().setRootViewController(nav);
    kit::test::processEvents();
    // A plain screen extends under a translucent bar, the base screen does not.
    QCOMPARE(root->view()->mapTo(nav->view(), QPoint(0, 0)).y(), 0);

    auto *base = new BaseViewController;
    nav->pushViewController_animated(base, false);
    kit::test::processEvents();
    // Pushed without animation, so after one round of events the base screen's view begins at the
    // bar's full height.
    QCOMPARE(base->view()->mapTo(nav->view(), QPoint(0, 0)).y(), int(kit::NavigationBar::kTotalHeight));
}

// The about pages' long pictures (over 10 MiB whole) are decoded at the size
// they are shown; a fit keeps the aspect ratio when asked to. Qt's pixmap
// cache keeps its own limit.
void TstViews::namedPicturesDecodeAtTheirShownSize()
{
    // Both pictures come back at exactly the requested 375 by 2300.
    for (const char *name : {"aboutKRV", "anquanbaozhang.jpg"})
        QCOMPARE(kit::imageNamed(QString::fromLatin1(name), QSize(375, 2300)).size(), QSize(375, 2300));
    // The picture is 750 by 400 (see below). Fitting it into 375 by 300 while keeping its aspect
    // halves both sides, giving 375 by 200.
    QCOMPARE(kit::imageNamed(QStringLiteral("platformIntroductionPicture"), QSize(375, 300), Qt::KeepAspectRatio).size(),
             QSize(375, 200));
    // Never larger than the picture.
    QCOMPARE(kit::imageNamed(QStringLiteral("platformIntroductionPicture"), QSize(1500, 800)).size(), QSize(750, 400));
    // An unknown name gives a null image.
    QVERIFY(kit::imageNamed(QStringLiteral("no such picture"), QSize(10, 10)).isNull());
    QVERIFY(!kit::imageNamed(QStringLiteral("aboutKRV")).isNull());
    // QPixmapCache counts in kilobytes, so 10 × 1024 is 10 MiB.
    QCOMPARE(QPixmapCache::cacheLimit(), 10 * 1024);
}

// With VLK_VIEWS_SCREENSHOT set, saves the views together to that path.
void TstViews::screenshot()
{
    const QString path = qEnvironmentVariable("VLK_VIEWS_SCREENSHOT");
    // Skipped unless a path is given, so ordinary runs write no file.
    if (path.isEmpty())
        QSKIP("VLK_VIEWS_SCREENSHOT not set");
    QWidget page;
    page.resize(375, 560);
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    page.setPalette(palette);

    auto *bar = new SlipNavBar(QRect(0, 0, 375, 50), nullptr, nullptr, &page);
    bar->setItemTitles({QStringLiteral("进行中"), QStringLiteral("已完成")});
    bar->selectAtIndex(0);
    const QList<double> values{0, 45.5, 100};
    for (int i = 0; i < values.size(); ++i) {
        // Rings at x 20, 110 and 200, each 70 wide with a stroke of 3, showing empty, partial and
        // sold out.
        auto *ring = new TTProgressTimer(QRect(20 + i * 90, 60, 70, 70), kBack, kProgress, 3, &page);
        ring->upOffset(values[i]);
    }
    // The pie sits right of the three rings, at x 290.
    auto *pie = new ProgressView(QRect(290, 60, 70, 70), &page);
    pie->setPercent(0.625f);

    SecurityRows rows;
    auto *table = new platform::TableView(platform::TableView::Style::Grouped, &page);
    table->setGeometry(0, 140, 375, 420);
    table->setRowHeight(50);
    table->setSectionHeaderHeight(10);
    table->setDataSource(&rows);
    table->reloadData();
    // One header is refreshing and one footer is out of data, so both states appear in the saved
    // picture.
    table->addRefreshHeader({})->beginRefreshing();
    table->addLoadMoreFooter({})->endRefreshingWithNoMoreData();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.grab().save(path));
}

// Creates the QApplication the widget tests need, then runs every slot above in order.
QTEST_MAIN(TstViews)
#include "tst_views.moc"
