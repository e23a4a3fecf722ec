// The product list against the fake server: the queries it sends, paging by
// load-more, the filters, replies that belong to an older reload, failures,
// what a row shows and the product it opens, by mouse and by keys.

#include "browse_test_support.h"

#include "app/shell/shell_names.h"
#include "app/views/tt_progress_timer.h"
#include "invest/browse/browse_views.h"
#include "invest/browse/list/vlk_invest_table_view_cell.h"
#include "invest/browse/list/vlk_invest_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/kit/plain_text.h"
#include "platform/ui/refresh_control.h"
#include "server/api_base_url.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using test_support::AppFixture;

namespace {

// Path of the list endpoint. It is used both to read back what the fake server received
// (browse_test::sent, lastSent) and to override its answer for that path; the requestData test
// also appends it to ApiBaseUrl().
constexpr char kList[] = "ProductLst/productLst";

// Shows the root, switches it to the product list tab, takes that tab's root controller and then
// runs pending clock work, so whatever the first appearance scheduled has started. Replies may
// still be outstanding; callers wait with browse_test::idle().
VLKInvestViewController *openList(AppFixture &phone)
{
    phone.showRoot()->setSelectedIndex(shell::kProductListTab);
    auto *list = browse_test::root<VLKInvestViewController>(phone, shell::kProductListTab);
    phone.clock().runPending();
    return list;
}

// Collects each row's pid in list order from allDataArray, so comparisons also check order and
// duplicates.
QStringList pids(const VLKInvestViewController *list)
{
    QStringList ids;
    for (qsizetype i = 0; i < list->allDataArray().size(); ++i)
        ids.append(list->allDataArray().at(i).pid);
    return ids;
}

// A list reply with one raising product per id.
devserver::Reply rows(const QStringList &ids, int delayMs = 0)
{
    QJsonArray data;
    for (const QString &id : ids) {
        data.append(QJsonObject{{QStringLiteral("pid"), id},
                                {QStringLiteral("product_name"), QStringLiteral("P") + id},
                                {QStringLiteral("rate"), QStringLiteral("0.1")},
                                {QStringLiteral("full_status"), QStringLiteral("0")}});
    }
    // Every row has rate "0.1" and full_status "0", so each one is a raising product, named "P"
    // plus its id (id "7" gives "P7"). delayMs holds the reply back; the stale tests use 400 and
    // 800 ms to let newer requests overtake older ones.
    devserver::Reply reply = devserver::Reply::json(QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("data"), data}});
    reply.delayMs = delayMs;
    return reply;
}

// Starts the footer the way a pull at the bottom would, then runs pending clock work so the
// request goes out; it does not wait for the reply.
void loadMore(AppFixture &phone, VLKInvestViewController *list)
{
    list->VLKTableView->loadMoreFooter()->beginRefreshing();
    phone.clock().runPending();
}

} // namespace

// Each test builds its own AppFixture, so server overrides and the record of sent requests start
// empty in every test.
class TestInvestList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls cleanup after each test function, including once per data row, so guide state
    // kept by the shared manager never carries into the next test.
    void cleanup() { KSGuideManager::shared()->reset(); }

    // The first appearance asks for page 1 twice (its refresh header and its
    // return to all terms), each with "limit" "5" and an empty "wid"; the
    // list shows page 1 once. Load-mores ask for 2, 3, 4; the empty page 3
    // changes nothing and the next one goes on from it.
    void queriesAndPaging()
    {
        AppFixture phone;
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        // The two "1"s are the two page-1 requests of the first appearance, in the order they were
        // sent.
        QCOMPARE(browse_test::sent(phone, kList, "page"), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
        QCOMPARE(browse_test::sent(phone, kList, "limit"), (QStringList{QStringLiteral("5"), QStringLiteral("5")}));
        QCOMPARE(browse_test::sent(phone, kList, "wid"), (QStringList{QString(), QString()}));
        // "wid" goes out as an empty value, while "win" must be reported as "(absent)" for both
        // requests.
        QCOMPARE(browse_test::sent(phone, kList, "win"), (QStringList{QStringLiteral("(absent)"), QStringLiteral("(absent)")}));
        // Two page-1 replies arrived, yet the rows are 1 to 5 only once, so a page-1 reply
        // replaces the rows instead of adding to them. There is one section per product.
        QCOMPARE(pids(list), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(list->VLKTableView->numberOfSections(), 5);
        QVERIFY(!list->VLKTableView->refreshHeader()->isRefreshing());

        // Each pass asks for the next page and must leave the footer ended, including the pass
        // whose page comes back empty.
        for (int i = 0; i < 3; ++i) {
            loadMore(phone, list);
            QVERIFY(browse_test::idle());
            QVERIFY(!list->VLKTableView->loadMoreFooter()->isRefreshing());
        }
        // mid(2) skips the two page-1 requests of the first appearance.
        QCOMPARE(browse_test::sent(phone, kList, "page").mid(2), (QStringList{"2", "3", "4"}));
        QCOMPARE(pids(list), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        // The page number is 4, the last one asked, even though page 3 brought nothing, so an
        // empty page neither stops nor rolls back paging.
        QCOMPARE(list->paging().page(), 4);

        // A pull-down starts again at page 1 with the filter held.
        list->changePage(QStringLiteral("3-6"));
        QVERIFY(browse_test::idle());
        list->VLKTableView->refreshHeader()->beginRefreshing();
        phone.clock().runPending();
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::lastSent(phone, kList, "page"), QStringLiteral("1"));
        QCOMPARE(browse_test::lastSent(phone, kList, "wid"), QStringLiteral("3"));
        QCOMPARE(pids(list), (QStringList{"2", "7", "8"}));
    }

    // Columns: the object posted with the notification, the wid the last request must carry, the
    // objectName of the only underline that should show, and the expected pids.
    void filters_data()
    {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<QString>("wid");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("products");
        QTest::newRow("0-3") << QVariant(QStringLiteral("0-3")) << "2" << "zeroToThreeLine"
                             << QStringList{"1", "3", "6", "9"};
        QTest::newRow("3-6") << QVariant(QStringLiteral("3-6")) << "3" << "threeToSixLine"
                             << QStringList{"2", "7", "8"};
        QTest::newRow("6-12") << QVariant(QStringLiteral("6-12")) << "4" << "sixToTwelveLine"
                              << QStringList{"4", "5"};
        // A range that is none of the three known ones falls back to all terms: empty wid and
        // allLine. A null QVariant in the next row does the same.
        QTest::newRow("other") << QVariant(QStringLiteral("12-24")) << "" << "allLine"
                               << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("none") << QVariant() << "" << "allLine" << QStringList{"1", "2", "3", "4", "5"};
    }

    // "选择投资" selects a filter: its underline, its title colour, its code.
    void filters()
    {
        QFETCH(QVariant, object);
        QFETCH(QString, wid);
        QFETCH(QString, line);
        QFETCH(QStringList, products);
        AppFixture phone;
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        // Starting from "0-3" rather than all makes the "other" and "none" rows prove that they
        // switch back to all instead of keeping the previous filter.
        list->selectZeroToThree(list->zeroToThree);
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("选择投资"), object);
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::lastSent(phone, kList, "wid"), wid);
        QCOMPARE(pids(list), products);
        // isVisibleTo(parent) checks the underline's own visibility flag, so the result does not
        // depend on whether the window is on screen.
        for (QWidget *underline : {list->allLine.data(), list->zeroToThreeLine.data(), list->threeToSixLine.data(),
                                   list->sixToTwelveLine.data()})
            QCOMPARE(underline->isVisibleTo(underline->parentWidget()), underline->objectName() == line);
        // chopped(4) drops "Line" to get the button's objectName, e.g. "threeToSixLine" gives
        // "threeToSix". The chosen button's title turns (66, 118, 186).
        QPushButton *chosen = list->view()->findChild<QPushButton *>(line.chopped(4));
        QCOMPARE(invest::textColor(chosen), QColor(66, 118, 186));
        // A button that is not chosen keeps (107, 114, 142). When all is chosen the test checks
        // zeroToThree; otherwise it checks all.
        QCOMPARE(invest::textColor(line == QLatin1String("allLine") ? list->zeroToThree : list->all),
                 QColor(107, 114, 142));
    }

    // A reply of an older reload changes neither the rows nor the page, and
    // its spinner ends with the newest reload; a load-more cut short by a
    // filter change only ends its footer.
    void staleRepliesAreDropped()
    {
        AppFixture phone;
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        // Requests with an empty wid (all terms) answer after 400 ms with "old" plus their page,
        // e.g. "old2" for the load-more. Requests carrying a filter answer at once with "new".
        phone.fx.server().override(QString::fromLatin1(kList), [](const devserver::Request &r, devserver::DevServer &) {
            const QString wid = r.param(QStringLiteral("wid"));
            if (wid.isEmpty())
                return rows({QStringLiteral("old") + r.param(QStringLiteral("page"))}, 400);
            return rows({QStringLiteral("new")});
        });
        // Three requests overlap here: the load-more for page 2 and the reload by selectAll, both
        // delayed, and then the "6-12" reload, answered at once.
        loadMore(phone, list);
        list->selectAll(list->all);
        list->changePage(QStringLiteral("6-12"));
        // Straight after the filter change the footer is still running; it ends only when the
        // cut-short load-more's own reply is handled.
        QVERIFY(list->VLKTableView->loadMoreFooter()->isRefreshing());
        QVERIFY(browse_test::idle());
        // Neither "old2" nor "old1" reaches the rows, and the late page-2 reply does not move the
        // page from 1.
        QCOMPARE(pids(list), QStringList{QStringLiteral("new")});
        QCOMPARE(list->paging().page(), 1);
        QVERIFY(!list->VLKTableView->loadMoreFooter()->isRefreshing());

        // The header that a stale reload started ends with the newest reload.
        list->VLKTableView->refreshHeader()->beginRefreshing();
        phone.clock().runPending();
        list->changePage(QStringLiteral("0-3"));
        QVERIFY(browse_test::idle());
        QVERIFY(!list->VLKTableView->refreshHeader()->isRefreshing());
        QCOMPARE(pids(list), QStringList{QStringLiteral("new")});
    }

    // A failed load-more ends its footer and keeps its page number, so the
    // next asks for the same page; a failed reload ends the header and keeps
    // the rows.
    void failuresEndTheSpinners()
    {
        AppFixture phone;
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        // Every list request now fails with HTTP 500 and a plain-text body.
        phone.fx.server().override(QString::fromLatin1(kList), devserver::Reply::raw(500, "text/plain", "down"));
        loadMore(phone, list);
        QVERIFY(browse_test::idle());
        QVERIFY(!list->VLKTableView->loadMoreFooter()->isRefreshing());
        // The failed load-more for page 2 leaves the page at 1.
        QCOMPARE(list->paging().page(), 1);
        list->VLKTableView->refreshHeader()->beginRefreshing();
        phone.clock().runPending();
        QVERIFY(browse_test::idle());
        QVERIFY(!list->VLKTableView->refreshHeader()->isRefreshing());
        // The failed reload keeps the five rows it already had.
        QCOMPARE(pids(list).size(), 5);

        phone.fx.server().clearOverrides();
        loadMore(phone, list);
        QVERIFY(browse_test::idle());
        // After the first appearance the pages sent are: 2 (failed), 1 (failed reload), then 2
        // again, because the failed load-more did not advance the page. The successful page 2
        // takes the list from 5 to 9 rows.
        QCOMPARE(browse_test::sent(phone, kList, "page").mid(2), (QStringList{"2", "1", "2"}));
        QCOMPARE(pids(list).size(), 9);

        // A reply that is no JSON counts as an empty page.
        phone.fx.server().override(QString::fromLatin1(kList), devserver::Reply::raw(200, "text/html", "<html>"));
        list->selectAll(list->all);
        QVERIFY(browse_test::idle());
        QVERIFY(pids(list).isEmpty());
    }

    // requestDataparameters:andUrl: sends a GET with the given parameters to
    // the given address; its reply's products replace the list, with a
    // reload's spinner left running and a load-more's too. A reply that
    // comes after a newer reload began is dropped.
    void requestDataReplacesTheList()
    {
        AppFixture phone;
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        QCOMPARE(pids(list).size(), 5);
        // Requests for any page but "7" answer after 800 ms with one "spinner" row. Page 7 answers
        // at once with "a" plus the wid it received, and "b".
        phone.fx.server().override(QString::fromLatin1(kList), [](const devserver::Request &r, devserver::DevServer &) {
            // The list's own requests wait; the one under test answers at once.
            if (r.param(QStringLiteral("page")) != QLatin1String("7"))
                return rows({QStringLiteral("spinner")}, 800);
            return rows({QStringLiteral("a") + r.param(QStringLiteral("wid")), QStringLiteral("b")});
        });
        // Header and footer are started first, so their delayed requests are still pending when
        // the direct request is made.
        list->VLKTableView->refreshHeader()->beginRefreshing();
        loadMore(phone, list);
        // The spy is made before the call so that the one emission of dataReplaced is counted.
        QSignalSpy replaced(list, &VLKInvestViewController::dataReplaced);
        // The '&' in the wid value checks that it travels as one parameter: the server echoes it
        // whole as "ax&y", and the recorded query must equal this map.
        const platform::Params query{{QStringLiteral("limit"), QStringLiteral("5")},
                                     {QStringLiteral("page"), QStringLiteral("7")},
                                     {QStringLiteral("wid"), QStringLiteral("x&y")}};
        list->requestDataparameters_andUrl(query, ApiBaseUrl() + QString::fromLatin1(kList));
        QVERIFY(replaced.wait());
        QCOMPARE(pids(list), (QStringList{QStringLiteral("ax&y"), QStringLiteral("b")}));
        QCOMPARE(list->VLKTableView->numberOfSections(), 2);
        // Replacing the data ends neither spinner; each one belongs to its own pending request.
        QVERIFY(list->VLKTableView->refreshHeader()->isRefreshing());
        QVERIFY(list->VLKTableView->loadMoreFooter()->isRefreshing());
        const devserver::Request sent = test_support::lastRequestTo(QString::fromLatin1(kList));
        QCOMPARE(sent.method, QStringLiteral("GET"));
        QCOMPARE(sent.query, query);
        QVERIFY(browse_test::idle());

        // A newer reload makes its reply stale.
        phone.fx.server().override(QString::fromLatin1(kList), [](const devserver::Request &r, devserver::DevServer &) {
            if (r.param(QStringLiteral("page")) == QLatin1String("7"))
                return rows({QStringLiteral("stale")}, 300);
            return rows({QStringLiteral("fresh")});
        });
        // The filter change starts a reload after the direct request, so the direct request's
        // reply comes too late. The rows are "fresh", and dataReplaced stays at the single
        // emission from before.
        list->requestDataparameters_andUrl(query, ApiBaseUrl() + QString::fromLatin1(kList));
        list->changePage(QStringLiteral("0-3"));
        QVERIFY(browse_test::idle());
        QCOMPARE(pids(list), QStringList{QStringLiteral("fresh")});
        QCOMPARE(replaced.size(), 1);
    }

    // Columns: the product fields as single-quoted JSON, the yield label text, the minimum-amount
    // button title, the ring as a percentage, and whether the row is greyed.
    void rowTexts_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("yield");
        QTest::addColumn<QString>("start");
        QTest::addColumn<double>("ring");
        QTest::addColumn<bool>("grey");
        // rate 0.12 is shown as "12.0". The ring is 25000 raised of 100000, i.e. 25.
        QTest::newRow("raising") << "{'rate':'0.12','add_rate':'0','full_status':'0','min_money':'100',"
                                    "'total_money':'100000','total_money_yes':'25000'}"
                                 << "12.0" << " 100元起投 " << 25.0 << false;
        // With add_rate 0.02 the base shows 0.12 − 0.02 = 0.10 as "10.0", followed by "+ 2.0". A
        // numeric min_money of 1000.5 shows as "1000". Nothing has been raised yet, so the ring is
        // 0.
        QTest::newRow("added rate") << "{'rate':'0.12','add_rate':'0.02','full_status':'0','min_money':1000.5,"
                                       "'total_money':'10','total_money_yes':'0'}"
                                    << "10.0 + 2.0" << " 1000元起投 " << 0.0 << false;
        // full_status "1" fills the ring to 100 and greys the row even without any totals.
        QTest::newRow("full") << "{'rate':'0.1','full_status':'1','min_money':'50'}" << "10.0" << " 50元起投 " << 100.0
                              << true;
    }

    // What a row shows; a row reused for another product keeps nothing of
    // the one before (one ring, its own colours).
    void rowTexts()
    {
        QFETCH(QString, product);
        QFETCH(QString, yield);
        QFETCH(QString, start);
        QFETCH(double, ring);
        QFETCH(bool, grey);
        AppFixture phone;
        // The first appearance shows a full product, so the cell checked below has already shown a
        // greyed, full row before the row under test replaces it.
        phone.fx.server().override(QString::fromLatin1(kList),
                                   test_support::jsonReply("{'status':1,'data':[{'pid':'9','full_status':'1'}]}"));
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        // chopped(1) removes the row's closing brace so pid, name and limit_time '3' can be
        // appended inside the same object before the array and reply are closed.
        const QByteArray reply = "{'status':1,'data':[" + product.toUtf8().chopped(1)
            + ",'pid':'1','product_name':'P','limit_time':'3'}]}";
        phone.fx.server().override(QString::fromLatin1(kList), test_support::jsonReply(reply.constData()));
        list->selectAll(list->all);
        QVERIFY(browse_test::idle());
        // The IndexPath is {section, row}; each product is its own section, so {0, 0} is the first
        // product.
        auto *cell = qobject_cast<VLKInvestTableViewCell *>(list->VLKTableView->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        QCOMPARE(cell->annualYieldLabel->text(), yield);
        QCOMPARE(kit::buttonTitle(cell->startAmountButton), start);
        QCOMPARE(cell->duringLabel->text(), QStringLiteral("3"));
        const QList<TTProgressTimer *> rings = cell->percentView->findChildren<TTProgressTimer *>();
        // Exactly one ring: a reused cell must not keep the ring of the product it showed before.
        QCOMPARE(rings.size(), 1);
        // offsetValue is a fraction; it is scaled to a percentage and compared within 1e-9 rather
        // than exactly.
        QVERIFY(qAbs(rings.first()->offsetValue() * 100 - ring) < 1e-9);
        const QColor greyColor(153, 153, 153);

        QCOMPARE(invest::textColor(cell->productNameLabel) == greyColor, grey);
        QCOMPARE(invest::textColor(cell->duringMothLabel) == greyColor, grey);
        // The yield is red (237, 40, 57) for a raising product and grey for a full one.
        QCOMPARE(invest::textColor(cell->annualYieldLabel), grey ? greyColor : QColor(237, 40, 57));
    }

    void termAsSent_data()
    {
        // The term is inserted into the reply as is, so it can be a JSON string, a number or an
        // array.
        QTest::addColumn<QString>("term"); // single-quoted JSON
        QTest::addColumn<QString>("shown");
        QTest::newRow("months") << "'3'" << "3";
        QTest::newRow("a range") << "'1-3'" << "1-3";
        QTest::newRow("a number") << "12" << "12";
        // Both the string "<null>" and an array are shown as "0".
        QTest::newRow("<null>") << "'<null>'" << "0";
        QTest::newRow("a list") << "[3]" << "0";
    }

    // A row's term as the server sent it; "0" for one no screen may show.
    void termAsSent()
    {
        QFETCH(QString, term);
        QFETCH(QString, shown);
        AppFixture phone;
        const QByteArray reply = "{'status':1,'data':[{'pid':'1','product_name':'P','rate':'0.1','full_status':'0',"
                                 "'min_money':'100','limit_time':" + term.toUtf8() + "}]}";
        phone.fx.server().override(QString::fromLatin1(kList), test_support::jsonReply(reply.constData()));
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        auto *cell = qobject_cast<VLKInvestTableViewCell *>(list->VLKTableView->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        QCOMPARE(cell->duringLabel->text(), shown);
    }

    // Three screen sizes, from 320 to 414 points wide, each given to the fixture at construction.
    void rowFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320") << QSize(320, 568);
        QTest::newRow("375") << QSize(375, 667);
        QTest::newRow("414") << QSize(414, 736);
    }

    // On every screen a row's texts, ring and minimum amount stand apart,
    // inside the row's card.
    void rowFitsTheScreen()
    {
        QFETCH(QSize, screen);
        AppFixture phone(screen);
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        auto *cell = qobject_cast<VLKInvestTableViewCell *>(list->VLKTableView->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        const QList<QWidget *> parts{cell->productNameLabel, cell->startAmountButton, cell->annualYieldLabel,
                                     cell->yearLabel,        cell->duringLabel,       cell->duringMothLabel,
                                     cell->dateLabel,        cell->dataTitleLabel,    cell->percentView,
                                     cell->percentTitleLabel};
        const QRect card = cell->backGroundView->rect();
        // Each part must lie inside the card, and each pair of parts is checked once (j starts
        // after i) for overlap. A failure names the parts by objectName.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QVERIFY2(card.contains(parts.at(i)->geometry()), qPrintable(parts.at(i)->objectName()));
            for (qsizetype j = i + 1; j < parts.size(); ++j) {
                QVERIFY2(!parts.at(i)->geometry().intersects(parts.at(j)->geometry()),
                         qPrintable(parts.at(i)->objectName() + QStringLiteral(" / ") + parts.at(j)->objectName()));
            }
        }
    }

    // A tap asks for the product and opens its page with its name, id, full
    // state and rate; a product without a full state opens with "".
    void tapOpensProduct()
    {
        AppFixture phone;
        // The second product has only a pid: no name, rate or full state.
        phone.fx.server().override(QString::fromLatin1(kList),
                                   test_support::jsonReply("{'status':1,'data':[{'pid':'2','product_name':'经营',"
                                                           "'rate':'0.10','full_status':'1'},{'pid':'3'}]}"));
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        // The tap pushes the product page onto the list tab's stack; its properties come from the
        // tapped row.
        list->VLKTableView->tapRowAtIndexPath({0, 0});
        kit::ViewController *page = browse_test::top(phone, shell::kProductListTab);
        QCOMPARE(page->className(), QStringLiteral("UIInvestProductViewController"));
        QCOMPARE(page->property("productName").toString(), QStringLiteral("经营"));
        QCOMPARE(page->property("productID").toString(), QStringLiteral("2"));
        QCOMPARE(page->property("full_status").toString(), QStringLiteral("1"));
        QCOMPARE(page->property("productRate").toString(), QStringLiteral("0.10"));
        // Once the replies settle, exactly one product request has gone out, and it carries pid
        // "2".
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::sent(phone, "product/productLook", "pid"), QStringList{QStringLiteral("2")});

        // The pop is not animated, so the list is back on top before the second tap.
        phone.tab(shell::kProductListTab)->popViewControllerAnimated(false);
        QVERIFY(browse_test::idle());
        list->VLKTableView->tapRowAtIndexPath({1, 0});
        page = browse_test::top(phone, shell::kProductListTab);
        // full_status is set, but to an empty string, for the product that had none.
        QVERIFY(page->property("full_status").isValid());
        QCOMPARE(page->property("full_status").toString(), QString());
    }

    // By keys alone every product opens: Tab walks the rows, never their
    // "起投" badge, and then the footer; Enter on a row opens its product,
    // Enter on the footer asks for the next page. A click on the badge opens
    // the product as a click anywhere on the row does.
    void keysOpenEveryProduct()
    {
        AppFixture phone;
        phone.fx.server().override(QString::fromLatin1(kList), rows({QStringLiteral("7"), QStringLiteral("8"),
                                                                     QStringLiteral("9")}));
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        phone.clock().runPending();
        platform::TableView *table = list->VLKTableView;
        QWidget *window = &phone.kit.window();
        // Focus starts at the window, so the first Tab enters the list from outside it.
        window->setFocus(Qt::OtherFocusReason);
        QList<int> rowsReached;
        bool footerReached = false;
        // At most 30 Tabs, stopping at the footer. No focus stop may be a row's start-amount
        // button, and each focused cell records its section.
        for (int i = 0; i < 30 && !footerReached; ++i) {
            kit::test::keyThroughWindow(Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus && focus->objectName() != QStringLiteral("startAmountButton"));
            platform::IndexPath row;
            if (auto *cell = qobject_cast<VLKInvestTableViewCell *>(focus); cell && table->indexPathForCell(cell, &row))
                rowsReached.append(row.section);
            footerReached = focus == table->loadMoreFooter();
        }
        // The rows come in order, 0, 1 and 2, each once, and all before the footer.
        QCOMPARE(rowsReached, (QList<int>{0, 1, 2}));
        QVERIFY(footerReached);
        kit::test::keyThroughWindow(Qt::Key_Return);
        phone.clock().runPending();
        QVERIFY(browse_test::idle());
        const QStringList pages = browse_test::sent(phone, kList, "page");
        // value() gives an empty string instead of failing if nothing was sent; the last request
        // must be for page 2.
        QCOMPARE(pages.value(pages.size() - 1), QStringLiteral("2"));

        // Shift+Tab walks back, again at most 30 times, until the second row (section 1, product
        // "8") has focus.
        for (int i = 0; i < 30 && QApplication::focusWidget() != table->cellForRowAtIndexPath({1, 0}); ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), table->cellForRowAtIndexPath({1, 0}));
        kit::test::keyThroughWindow(Qt::Key_Return);
        kit::ViewController *page = browse_test::top(phone, shell::kProductListTab);
        QCOMPARE(page->className(), QStringLiteral("UIInvestProductViewController"));
        QCOMPARE(page->property("productID").toString(), QStringLiteral("8"));
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::sent(phone, "product/productLook", "pid"), QStringList{QStringLiteral("8")});

        phone.tab(shell::kProductListTab)->popViewControllerAnimated(false);
        QVERIFY(browse_test::idle());
        phone.clock().runPending();
        // Scrolls back to the top so the first row is in view for the click on its badge.
        table->setContentOffset(0);
        auto *cell = qobject_cast<VLKInvestTableViewCell *>(table->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        // The click lands on the start-amount button of the first row and must open that row's
        // product, "7".
        kit::test::clickThroughWindow(cell->startAmountButton);
        page = browse_test::top(phone, shell::kProductListTab);
        QCOMPARE(page->className(), QStringLiteral("UIInvestProductViewController"));
        QCOMPARE(page->property("productID").toString(), QStringLiteral("7"));
    }

    // A press on a row dragged down by the mouse pulls the list as a finger
    // would: one request for page 1, and no product opened.
    void mousePullRefreshesWithoutOpeningARow()
    {
        AppFixture phone;
        VLKInvestViewController *list = openList(phone);
        QVERIFY(browse_test::idle());
        // Page requests already sent, so that mid(before) keeps only the ones the drag causes.
        const qsizetype before = browse_test::sent(phone, kList, "page").size();
        platform::TableView *table = list->VLKTableView;
        const QRect row = table->rectForRowAtIndexPath({0, 0});
        // The row rect is in content coordinates; subtracting contentOffset gives viewport
        // coordinates. The press is 10 px below the row's top, and the drag goes 100 px down.
        const QPoint from(row.center().x(), row.top() + 10 - table->contentOffset());
        QVERIFY(kit::test::dragThroughWindow(table->viewport(), from, from + QPoint(0, 100)));
        phone.clock().runPending();
        QVERIFY(browse_test::idle());
        // Exactly one new request, for page 1; the tab still shows the list, and no product
        // request was sent.
        QCOMPARE(browse_test::sent(phone, kList, "page").mid(before), QStringList{QStringLiteral("1")});
        QCOMPARE(browse_test::top(phone, shell::kProductListTab), list);
        QVERIFY(browse_test::sent(phone, "product/productLook", "pid").isEmpty());
        QVERIFY(!table->refreshHeader()->isRefreshing());
    }

    // Each appearance makes the bar's background opaque again.
    void barOpaqueAtEachAppearance()
    {
        AppFixture phone;
        openList(phone);
        kit::NavigationBar *bar = phone.tab(shell::kProductListTab)->navigationBar();
        // Clears the bar's background; switching to the more tab and back makes the list appear
        // again, which must restore an alpha of 1.0.
        bar->setBackgroundAlpha(0);
        phone.root()->setSelectedIndex(shell::kMoreTab);
        phone.root()->setSelectedIndex(shell::kProductListTab);
        QCOMPARE(bar->backgroundAlpha(), 1.0);
        QVERIFY(browse_test::idle());
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. A slot named with _data
// supplies the rows for the slot of the same name.
QTEST_MAIN(TestInvestList)
#include "tst_invest_list.moc"
