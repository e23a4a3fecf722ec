// The investment records, one investment's detail and the borrower panel
// against the fake server, and the loan information screens.

#include "browse_test_support.h"

#include "app/guide/ks_guide_manager.h"
#include "app/shell/shell_names.h"
#include "invest/browse/records/borrow_cells.h"
#include "invest/browse/records/investment_detail_rules.h"
#include "invest/browse/records/investment_record_cells.h"
#include "invest/browse/records/vlk_borrow_detail_controller.h"
#include "invest/browse/records/vlk_investment_item_detail_controller.h"
#include "invest/browse/records/vlk_investment_view_controller.h"
#include "invest/browse/loan/loan_screens.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/window.h"
#include "platform/ui/image_view.h"
#include "server/vlk_user.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <ctime>

using test_support::AppFixture;

namespace {

// Request path of one investment's detail: openDetail replaces the fake server's answer on it, and
// recordsSplitByStatus reads the "trade_id" each request on it carried.
constexpr char kDetailPath[] = "InvestItemDetailApi/getItemDetail";

// Every case signs in through this one call with no arguments, so all of them share the fixture's
// default session user.
void signIn(AppFixture &phone)
{
    phone.signIn();
}

// The records as the account tab opens them.
VLKInvestmentViewController *openRecords(AppFixture &phone)
{
    // The account tab is selected before its first (root) controller performs the "investment"
    // segue, so the records are pushed onto that tab's stack as the app does it.
    phone.showRoot()->setSelectedIndex(shell::kAccountTab);
    phone.tab(shell::kAccountTab)->viewControllers().value(0)->performSegueWithIdentifier_sender(QStringLiteral("investment"));
    // Null when the account tab's top screen is not the records screen; callers check it with
    // QVERIFY before use.
    return qobject_cast<VLKInvestmentViewController *>(browse_test::top(phone, shell::kAccountTab));
}

// Gathers the texts of every QLabel named "emptyLabel" under the in-progress table first, then the
// finished one, so an expected list reads {in-progress text, finished text}.
QStringList shownEmptyTexts(const VLKInvestmentViewController *records)
{
    QStringList texts;
    // Both tables must already exist. noUserAndFailure checks the no-user case on the tables
    // themselves and calls this only after signing in.
    for (platform::TableView *table : {records->doingTabview.data(), records->didTabview.data()}) {
        for (QLabel *label : table->findChildren<QLabel *>(QStringLiteral("emptyLabel")))
            texts.append(label->text());
    }
    return texts;
}

// The detail of trade "9001" as the server answers `content` for it.
VLKInvestmentItemDetailController *openDetail(AppFixture &phone, const char *content)
{
    // Signing in first gives the detail's request a session user.
    signIn(phone);
    // A null content keeps the fake server's own detail answer (onePanelForTwoTaps relies on its
    // allocations). Otherwise content is wrapped as a success, e.g.
    // "{'compact_status':'1','url':''}" becomes
    // "{'status':1,'content':{'compact_status':'1','url':''}}".
    if (content) {
        const QByteArray reply = QByteArray("{'status':1,'content':") + content + "}";
        // The override is in place before the push, so the detail's first and only load already
        // gets it.
        phone.fx.server().override(QString::fromLatin1(kDetailPath), test_support::jsonReply(reply.constData()));
    }
    auto *detail = new VLKInvestmentItemDetailController;
    auto *record = new InvestDetailMode(detail);
    // "9001" is the trade id the detail sends. compact_status starts at "0", and contractRow
    // checks that the reply overwrites it.
    record->ID = QStringLiteral("9001");
    record->compact_status = QStringLiteral("0");
    detail->setMode(record);
    // Pushing shows the screen and starts its load; detailRows checks there are no sections until
    // the reply has arrived.
    phone.pushOnTab(shell::kAccountTab, detail);
    return detail;
}

// Whether the row's value is drawn in red (as the screen paints it, not as
// its palette says).
bool valueDrawnRed(VLKInvestmentItemDetailController *detail, int section, int row)
{
    // Scrolled into view first so the row has a cell to grab; a row that still has none counts as
    // not red.
    detail->tableView()->scrollToRowAtIndexPath({section, row});
    platform::TableViewCell *cell = detail->tableView()->cellForRowAtIndexPath({section, row});
    if (!cell)
        return false;
    // The check reads painted pixels, so any pixel that passes counts. For example, (230, 40, 40)
    // is red but (230, 120, 40) is not, because green must stay under 90. A label with no such
    // pixel, including an empty one, gives false.
    const QImage drawn = cell->detailTextLabel()->grab().toImage();
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() < 90 && pixel.blue() < 90)
                return true;
        }
    }
    return false;
}

QString rowValue(VLKInvestmentItemDetailController *detail, int section, int row)
{
    detail->tableView()->scrollToRowAtIndexPath({section, row});
    platform::TableViewCell *cell = detail->tableView()->cellForRowAtIndexPath({section, row});
    // "(no cell)" lets a QCOMPARE fail with a readable value instead of dereferencing a null cell.
    return cell ? cell->detailTextLabel()->text() : QStringLiteral("(no cell)");
}

} // namespace

// Each slot builds its own AppFixture. Only the shared user and guide state outlive a case, and
// cleanup resets them.
class TestInvestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Detail dates are in the device's zone; the tests' device is in UTC.
        qputenv("TZ", "UTC");
        // tzset makes the C library re-read TZ after qputenv. With UTC, 'add_time' 0 shows
        // 1970-01-01 00:00, and 31536000 s (365 × 86400, 1970 not being a leap year) shows
        // 1971-01-01 00:00.
        tzset();
    }

    void cleanup()
    {
        // cleanup runs after every test function and data row, so no sign-in or guide progress
        // carries into the next case.
        VLKUser::resetForTests();
        KSGuideManager::shared()->reset();
    }

    // In progress ("0") and finished records under their tabs, no empty
    // text; the tab strip shows one table at a time; a detail and back
    // shows the same lists without a new request.
    void recordsSplitByStatus()
    {
        AppFixture phone;
        signIn(phone);
        VLKInvestmentViewController *records = openRecords(phone);
        QVERIFY(records);
        QCOMPARE(records->title(), QStringLiteral("投资记录"));
        // idle() waits until the single "InvestDetailApi/getInvestDetailBoth" reply has filled
        // both tables.
        QVERIFY(browse_test::idle());
        QCOMPARE(records->doingTabview->numberOfRowsInSection(0), 1);
        QCOMPARE(records->didTabview->numberOfRowsInSection(0), 1);
        QCOMPARE(records->doingArray().first()->ID, QStringLiteral("9001"));
        QCOMPARE(records->didArray().first()->trade_status, QStringLiteral("2"));
        QVERIFY(shownEmptyTexts(records).isEmpty());
        // The in-progress tab is the one shown on opening.
        QVERIFY(records->doingTabview->isVisible() && !records->didTabview->isVisible());
        // Tapping the slip's second item swaps which table is visible; the first item switches
        // back at 144, before the in-progress cell is read.
        QVERIFY(kit::test::tap(records->slip->items().at(1)));
        QVERIFY(!records->doingTabview->isVisible() && records->didTabview->isVisible());
        auto *did = qobject_cast<VLKInverstmentDidCell *>(records->didTabview->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(did->titel->text(), QStringLiteral("新手专享标"));
        QCOMPARE(did->sumMoney->text(), QStringLiteral("5000.00"));

        QVERIFY(kit::test::tap(records->slip->items().at(0)));
        // The fake server names the end as a date, which the row shows as it comes.
        auto *doing = qobject_cast<VLKInverstmentDoingCell *>(records->doingTabview->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(doing->time->text(), QStringLiteral("2016-09-02"));
        records->doingTabview->tapRowAtIndexPath({0, 0});
        auto *detail = qobject_cast<VLKInvestmentItemDetailController *>(browse_test::top(phone, shell::kAccountTab));
        QVERIFY(detail);
        // The detail receives the very record object the records screen kept as its selection, not
        // a copy.
        QCOMPARE(detail->mode(), records->selectionMode());
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::sent(phone, kDetailPath, "trade_id"), QStringList{QStringLiteral("9001")});
        QCOMPARE(detail->titel->text(), QStringLiteral("车辆周转借款"));
        phone.tab(shell::kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(browse_test::idle());
        // After popping the detail the list request count is still 1: returning shows the kept
        // rows without reloading.
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("InvestDetailApi/getInvestDetailBoth")).size(), 1);
        QCOMPARE(records->doingTabview->numberOfRowsInSection(0), 1);
    }

    void emptyTexts_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("texts");
        const QString doing = QStringLiteral("您暂无\t进行中项目投资记录！");
        const QString did = QStringLiteral("您暂无已完成项目投资记录！");
        // A status 0 reply whose content is text rather than a list leaves both tables empty, so
        // both texts show. The in-progress text is compared exactly, tab included.
        QTest::newRow("not a list") << "{'status':0,'content':'请先登录'}" << QStringList{doing, did};
        // trade_status "3" goes to the finished table and "0" to the in-progress one, so only the
        // other table shows its empty text.
        QTest::newRow("only finished") << "{'status':1,'content':[{'id':'1','trade_status':'3'}]}"
                                       << QStringList{doing};
        QTest::newRow("only in progress") << "{'status':1,'content':[{'id':'1','trade_status':'0'}]}"
                                          << QStringList{did};
    }

    void emptyTexts()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, texts);
        AppFixture phone;
        signIn(phone);
        // body holds the UTF-8 bytes so constData() stays valid while jsonReply reads them.
        const QByteArray body = reply.toUtf8();
        phone.fx.server().override(QStringLiteral("InvestDetailApi/getInvestDetailBoth"),
                                   test_support::jsonReply(body.constData()));
        VLKInvestmentViewController *records = openRecords(phone);
        QVERIFY(browse_test::idle());
        QCOMPARE(shownEmptyTexts(records), texts);
    }

    // Without a session user id nothing is asked for; a failed request
    // leaves the waiting toast for its 10 s and no empty text.
    void noUserAndFailure()
    {
        AppFixture phone;
        VLKInvestmentViewController *records = openRecords(phone);
        QVERIFY(browse_test::idle());
        // Without a session user the tables and the slip are never built, so the empty texts
        // cannot be read through shownEmptyTexts here.
        QVERIFY(!records->doingTabview && !records->slip);
        QVERIFY(phone.fx.server().requestsTo(QStringLiteral("InvestDetailApi/getInvestDetailBoth")).isEmpty());
        // Popping leaves the account tab at its root, so the second openRecords pushes a fresh
        // records screen.
        phone.tab(shell::kAccountTab)->popViewControllerAnimated(false);

        signIn(phone);
        // A 502 plain-text reply is a transport failure rather than a status 0 answer, so no list
        // arrives and neither table shows an empty text.
        phone.fx.server().override(QStringLiteral("InvestDetailApi/getInvestDetailBoth"),
                                   devserver::Reply::raw(502, "text/plain", "down"));
        records = openRecords(phone);
        QVERIFY(browse_test::idle());
        kit::ProgressHud *toast = kit::ProgressHud::HUDForView(&phone.kit.window());
        QVERIFY(toast);
        QCOMPARE(toast->labelText(), QStringLiteral("正在加载,请稍后"));
        QVERIFY(shownEmptyTexts(records).isEmpty());
        kit::test::advance(10000);
        QVERIFY(!kit::ProgressHud::HUDForView(&phone.kit.window()));
    }

    // The detail's rows: the invested amount less the red packet, the rate
    // as sent, two allocations give the allocation section (a row of 180
    // with the column header and two loans); without "0" there is none.
    void detailRows()
    {
        AppFixture phone;
        VLKInvestmentItemDetailController *detail = openDetail(
            phone, "{'product_name':'车辆','total_money':'10000','hongbao':'50','rate':'12','limit_time':'3',"
                   "'min_money':'100','product_total_money':'100000','earned':'1.5','compact_status':'0',"
                   "'add_time':'0','end_time':'31536000',"
                   "'0':{'borrow_id':'501','allocate_money':'6000','borrow_name':'甲'},"
                   "'1':{'borrow_id':'502','allocate_money':'4000','borrow_name':'乙'},"
                   "'3':{'borrow_id':'509'}}");
        QCOMPARE(detail->tableView()->numberOfSections(), 0);
        QVERIFY(browse_test::idle());
        QCOMPARE(detail->title(), QStringLiteral("项目详情"));
        QCOMPARE(detail->tableView()->numberOfSections(), 3);
        // The amount is total_money less hongbao, 10000 − 50 = 9950, written with two decimals.
        QCOMPARE(rowValue(detail, 1, 0), QStringLiteral("9950.00元"));
        QCOMPARE(rowValue(detail, 0, 2), QStringLiteral("12%"));
        QCOMPARE(rowValue(detail, 0, 5), QStringLiteral("按月付息，到期还本"));
        // Times render as date, a newline, three spaces, then hours and minutes.
        QCOMPARE(rowValue(detail, 1, 2), QStringLiteral("1970-01-01\n   00:00"));
        QCOMPARE(rowValue(detail, 1, 3), QStringLiteral("1971-01-01\n   00:00"));
        QCOMPARE(detail->tableView()->rectForRowAtIndexPath({2, 0}).height(), 180);
        detail->tableView()->scrollToRowAtIndexPath({2, 0});
        auto *allocation = qobject_cast<VLKInverstmentBorrowCell *>(detail->tableView()->cellForRowAtIndexPath({2, 0}));
        QVERIFY(allocation);
        // Three rows: the column header and the loans of '0' and '1'. The entry under '3' adds no
        // row.
        QCOMPARE(allocation->tabView->numberOfRowsInSection(0), 3);
        auto *header = qobject_cast<VLKBorrowDetailCell *>(allocation->tabView->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(header->firstLabel->text(), QStringLiteral("项目名称"));
        QCOMPARE(kit::buttonTitle(header->threeBtn), QStringLiteral("产品详情"));
        // The header row carries the button's title but it is disabled; only loan rows ask for a
        // borrower.
        QVERIFY(!header->threeBtn->isEnabled());
        auto *loan = qobject_cast<VLKBorrowDetailCell *>(allocation->tabView->cellForRowAtIndexPath({0, 2}));
        QCOMPARE(loan->firstLabel->text(), QStringLiteral("乙"));
        // A loan's allocated amount shows as sent ("4000"), unlike the two-decimal amount in
        // section 1.
        QCOMPARE(loan->scendLabel->text(), QStringLiteral("4000"));

        // Without "0" the allocation section goes, whatever follows.
        QCOMPARE(invest::records::allocations(test_support::json("{'1':{'borrow_id':'1'}}")).size(), 0);
        // With no allocations the detail has two sections, the three above less the allocation
        // section.
        QCOMPARE(invest::records::sectionCount(true, 0), 2);
    }

    void detailValuesAsSent_data()
    {
        // Raw JSON text of the value, spliced by the test so that numbers, null and objects can be
        // sent, not only strings.
        QTest::addColumn<QString>("sent"); // JSON of each value; "absent" for none
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("term");
        QTest::newRow("grouped digits") << R"("1,000.00")" << "1,000.00元" << "1,000.00%" << "1,000.00个月";
        QTest::newRow("a range") << R"("1-3")" << "1-3元" << "1-3%" << "1-3个月";
        QTest::newRow("a plain decimal") << R"("1000.50")" << "1000.50元" << "1000.50%" << "1000.50个月";
        // A JSON number shows with its own digits: 12.5 stays "12.5", not "12.50".
        QTest::newRow("a number") << "12.5" << "12.5元" << "12.5%" << "12.5个月";
        QTest::newRow("absent") << "absent" << "0元" << "%" << "0个月";
        QTest::newRow("null") << "null" << "0元" << "%" << "0个月";
        QTest::newRow("empty") << R"("")" << "0元" << "%" << "0个月";
        QTest::newRow("nan") << R"("nan")" << "0元" << "%" << "0个月";
        QTest::newRow("(null)") << "\"(null)\"" << "0元" << "%" << "0个月";
        QTest::newRow("an object") << R"({"a":1})" << "0元" << "%" << "0个月";
    }

    // The project's and the investment's amounts, the rate and the term
    // show the server's text as sent; a value no screen may show leaves an
    // amount or a term in its empty form and the rate its bare sign.
    void detailValuesAsSent()
    {
        QFETCH(QString, sent);
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, term);
        QJsonObject content{{"product_name", "车辆"}, {"total_money", "10000"}, {"compact_status", "0"}};
        if (sent != u"absent") {
            // Wrapped in brackets because QJsonDocument::fromJson parses only an array or object
            // at the top level, so a bare 12.5 or null would not parse.
            const QJsonValue value = QJsonDocument::fromJson("[" + sent.toUtf8() + "]").array().at(0);
            // The same value goes under six keys, so one row checks all six displays at once.
            for (const char *key : {"product_total_money", "rate", "limit_time", "min_money", "hongbao", "earned"})
                content.insert(QLatin1StringView(key), value);
        }
        // Compact output keeps the object on one line for openDetail to splice into its reply.
        const QByteArray json = QJsonDocument(content).toJson(QJsonDocument::Compact);
        AppFixture phone;
        VLKInvestmentItemDetailController *detail = openDetail(phone, json.constData());
        QVERIFY(browse_test::idle());
        QCOMPARE(rowValue(detail, 0, 1), amount); // 项目总金额
        QCOMPARE(rowValue(detail, 0, 2), rate);   // 年化收益率
        QCOMPARE(rowValue(detail, 0, 3), term);   // 项目期限
        QCOMPARE(rowValue(detail, 0, 4), amount); // 起投金额
        QCOMPARE(rowValue(detail, 1, 1), amount); // 红包/代金券金额
        QCOMPARE(rowValue(detail, 1, 4), amount); // 已收收益
    }

    void contractRow_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("under review") << "0" << "https://w.example/c/1" << "合同审核中" << false;
        QTest::newRow("ready https") << "1" << "https://w.example/c/1" << "已完成 [点击下载]" << true;
        QTest::newRow("ready http") << "2" << "http://w.example/c/1" << "已完成 [点击下载]" << true;
        // These rows show the ready text but open nothing: the address is not http or https, or is
        // empty.
        QTest::newRow("script") << "1" << "javascript:alert(1)" << "已完成 [点击下载]" << false;
        QTest::newRow("file") << "1" << "file:///etc/passwd" << "已完成 [点击下载]" << false;
        QTest::newRow("app link") << "1" << "weixin://dl/x" << "已完成 [点击下载]" << false;
        QTest::newRow("no address") << "1" << "" << "已完成 [点击下载]" << false;
    }

    // The contract row reads by the contract state; a ready contract opens
    // only an http or https address of the server.
    void contractRow()
    {
        QFETCH(QString, state);
        QFETCH(QString, url);
        QFETCH(QString, text);
        QFETCH(bool, opens);
        AppFixture phone;
        // The address is spliced between single quotes unescaped, so a data row must not contain
        // one.
        const QByteArray content = "{'compact_status':'" + state.toUtf8() + "','url':'" + url.toUtf8() + "'}";
        VLKInvestmentItemDetailController *detail = openDetail(phone, content.constData());
        QVERIFY(browse_test::idle());
        QCOMPARE(rowValue(detail, 1, 5), text);
        // The contract text is drawn red for every state but "0", e.g. "1" and "2".
        QCOMPARE(valueDrawnRed(detail, 1, 5), state != QLatin1String("0"));
        // The row above (earned income) serves as a control: it is never red, so the red check is
        // not passing on every row.
        QVERIFY(!valueDrawnRed(detail, 1, 4));
        // The record the detail was given takes the contract state from the reply.
        QCOMPARE(detail->mode()->compact_status, state);
        detail->tableView()->tapRowAtIndexPath({1, 5});
        // The opener's list is compared whole, so a ready contract opens its address exactly once
        // and the others open nothing.
        QCOMPARE(phone.opener.openedUrls(), opens ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
    }

    // Two taps on a loan's button ask twice but show one panel, with three
    // rows; "确认" closes it. A failed borrower request shows nothing.
    void onePanelForTwoTaps()
    {
        AppFixture phone;
        VLKInvestmentItemDetailController *detail = openDetail(phone, nullptr);
        QVERIFY(browse_test::idle());
        detail->tableView()->scrollToRowAtIndexPath({2, 0});
        auto *allocation = qobject_cast<VLKInverstmentBorrowCell *>(detail->tableView()->cellForRowAtIndexPath({2, 0}));
        QVERIFY(allocation);
        auto *loan = qobject_cast<VLKBorrowDetailCell *>(allocation->tabView->cellForRowAtIndexPath({0, 1}));
        // Both clicks land before any reply, so two borrower requests go out; the check at 348 is
        // that only one panel results.
        loan->threeBtn->click();
        loan->threeBtn->click();
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::sent(phone, "BorrowDetailApi/getBorrowDetail", "borrow_id"),
                 (QStringList{QStringLiteral("501"), QStringLiteral("501")}));
        VLKBorrowDetailController *panel = detail->borrowerPanel();
        QVERIFY(panel);
        // The panel is presented on the root controller rather than pushed on the account tab.
        QCOMPARE(phone.root()->presentedViewController(), panel);
        QCOMPARE(panel->tabView()->numberOfRowsInSection(0), 3);
        auto *row = qobject_cast<VLKInverstmentAlertCell *>(panel->tabView()->cellForRowAtIndexPath({0, 2}));
        QCOMPARE(kit::buttonTitle(row->titel), QStringLiteral("项目说明"));
        QCOMPARE(row->text->text(), QStringLiteral("借款人以自有车辆作抵押，用于短期资金周转。"));
        panel->confirmButton->click();
        QVERIFY(!phone.root()->presentedViewController());

        // A status 0 reply to the next click must present nothing, checked after the first panel
        // is closed.
        phone.fx.server().override(QStringLiteral("BorrowDetailApi/getBorrowDetail"),
                                   test_support::jsonReply("{'status':0,'content':'借款信息不存在'}"));
        loan->threeBtn->click();
        QVERIFY(browse_test::idle());
        QVERIFY(!phone.root()->presentedViewController());
    }

    // The loan record list: ten records, the finished tab's texts end in 1,
    // another tag only reloads, a tap opens the detail with "0"; in the
    // detail only "个人信息" and "抵押物资料" lead on.
    void loanScreens()
    {
        AppFixture phone;
        // Built from the storyboard as the app builds it; the cast is null if that identifier
        // makes another class.
        auto *records = qobject_cast<LoanRecordViewController *>(
            kit::Storyboard::instantiateViewControllerWithIdentifier(QStringLiteral("LoanRecordViewController")));
        phone.pushOnTab(shell::kHomeTab, records);
        // Ten sections of one record each, so each record is row 0 of its own section.
        QCOMPARE(records->myTableView->numberOfSections(), 10);
        // The cell is fetched again on each call, because switching tabs reloads the table.
        auto title = [records] {
            return qobject_cast<LoanRecordTableViewCell *>(records->myTableView->cellForRowAtIndexPath({0, 0}))
                ->tittleLabel->text();
        };
        QCOMPARE(title(), QStringLiteral("产品标题"));
        records->finishedButton->click();
        QVERIFY(records->isFinished());
        QCOMPARE(title(), QStringLiteral("产品标题1"));
        // A button that is neither tab button, tagged 7, is passed straight to statusButton; it
        // must not change the finished state.
        QPushButton other;
        other.setProperty("tag", 7);
        records->statusButton(&other);
        QVERIFY(records->isFinished());
        records->unFinishedButton->click();
        QCOMPARE(title(), QStringLiteral("产品标题"));

        records->myTableView->tapRowAtIndexPath({4, 0});
        auto *detail = qobject_cast<LoanDetailTableViewController *>(browse_test::top(phone, shell::kHomeTab));
        QVERIFY(detail);
        kit::NavigationController *stack = phone.tab(shell::kHomeTab);
        // Row 0 of every section is tapped. Only sections 3 and 4 push another screen; the others
        // leave the detail on top.
        for (int section = 0; section < LoanDetailTableViewController::kSections; ++section) {
            detail->tableView()->tapRowAtIndexPath({section, 0});
            const QString screen = stack->topViewController()->className();
            if (section == 3)
                QCOMPARE(screen, QStringLiteral("PersonalInformationTableViewController"));
            else if (section == 4)
                QCOMPARE(screen, QStringLiteral("LoanThingsTableViewController"));
            else
                QCOMPARE(screen, QStringLiteral("LoanDetailTableViewController"));
            // The pop happens only when something was pushed, so each tap starts from the detail.
            if (stack->topViewController() != detail)
                stack->popViewControllerAnimated(false);
        }
        detail->tableView()->tapRowAtIndexPath({3, 0});
        auto *personal = qobject_cast<PersonalInformationTableViewController *>(stack->topViewController());
        QCOMPARE(personal->tableView()->numberOfSections(), 3);
        auto *info = qobject_cast<PersonalInfomationTableViewCell *>(personal->tableView()->cellForRowAtIndexPath({0, 0}));
        // The address label is compared with its text exactly as the screen fills it.
        QCOMPARE(info->adressLabel->text(), QStringLiteral("<#string#>"));
        QCOMPARE(personal->tableView()->rectForRowAtIndexPath({0, 0}).height(), 217);

        // The loan terms box: the caption under "线上还款" is "还款方式".
        TitleCellView terms(QRect(0, 0, 375, 180));
        QCOMPARE(terms.wayLable->text(), QStringLiteral("线上还款"));
        QStringList captions;
        for (QLabel *caption : terms.findChildren<QLabel *>(QStringLiteral("caption")))
            captions.append(caption->text());
        // The captions are compared in the order findChildren returns them.
        QCOMPARE(captions, (QStringList{QStringLiteral("借款利率"), QStringLiteral("借款金额"), QStringLiteral("借款期限"),
                                        QStringLiteral("还款方式")}));
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestInvestRecords)
#include "tst_invest_records.moc"
