// The bank limits, the fund records, the bank-card list and the add-card
// screen against the fake server: what they send, show and where they lead.

#include "tests/account/account_test_support.h"

#include "account/account_names.h"
#include "app/forms/sms_code_countdown.h"
#include "app/shell/hud_toast.h"
#include "account/security/vlk_set_trade_password_table_view_controller.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "devserver/route_support.h"
#include "funds/cards/bank_list_view_controller.h"
#include "funds/cards/vlk_add_bank_card_view_controller.h"
#include "funds/cards/vlk_bank_card_table_view_controller.h"
#include "funds/cards/vlk_picker_view_controller.h"
#include "funds/cards/vlk_recharge_record_table_view_controller.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/ui/refresh_control.h"
#include "server/reply_stores_bank.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTest>
#include <memory>

using account_test::alertTexts;
using account_test::requestCount;
using account_test::settle;
using account_test::toastTexts;
using test_support::AppFixture;

namespace {

// Index of the tab that every screen here is pushed onto; `open` selects it first.
constexpr int kAccountTab = 2;
const QString kSeedUser = QStringLiteral("13800138000"); // uid 1001, one quick-pay card "31"
const QString kPassword = QStringLiteral("abc123");
const QString kSmsCode = QStringLiteral("123456");
const QString kSeedCard = QStringLiteral("6222021234567890123");
// Name of the notification posted after a successful add or change from the list. Posting it makes
// an open card list ask for its cards again.
const QString kAddedNotification = QStringLiteral("ADDED_BANK_CARD_NOTIFICATION");

// Logs in through the shared request manager with the seed password and no code. It succeeds only
// if the app settles and the shared user reports loaded, which is why callers wrap it in QVERIFY.
bool signIn(AppFixture &phone, const QString &name = kSeedUser)
{
    VLKUrlRequest::sharedManager()->LoginUserName_password_code_sender(name, kPassword, std::nullopt, 0);
    return settle(phone) && VLKUser::shareUser()->isLoad();
}

// Selects the account tab, settles, pushes the screen and settles again. The screen's first
// requests have therefore been answered before the test looks at it. It returns the same pointer
// so callers can chain.
template <typename Screen>
Screen *open(AppFixture &phone, Screen *screen)
{
    phone.showRoot()->setSelectedIndex(kAccountTab);
    settle(phone);
    phone.pushOnTab(kAccountTab, screen);
    settle(phone);
    return screen;
}

// The top of the account tab's navigation stack. Tests compare it to see where a tap or a reply
// has led.
kit::ViewController *topScreen(AppFixture &phone)
{
    return phone.tab(kAccountTab)->topViewController();
}

QStringList labelTexts(platform::TableViewCell *cell, const QStringList &names)
{
    QStringList texts;
    for (const QString &name : names) {
        auto *label = cell ? cell->findChild<QLabel *>(name) : nullptr;
        texts.append(label ? label->text() : QStringLiteral("<none>"));
    }
    return texts;
}

// The four label names in column order. In fund details "statusLabel" holds the remark.
QStringList recordRow(VLKRechargeRecordTableViewController *screen, int row)
{
    return labelTexts(screen->tableView()->cellForRowAtIndexPath({0, row}),
                      {"paymentLabel", "rechargeAccountLabel", "timeLabel", "statusLabel"});
}

// The header labels are fields of the screen, not of a cell, so they are read directly.
QStringList titles(VLKRechargeRecordTableViewController *screen)
{
    return {screen->firstTittleLabel->text(), screen->secondTittleLabel->text(), screen->thirdTittleLabel->text(),
            screen->forthTittleLabel->text()};
}

// `setFrom` is called before the screen is shown, because the list kind it names decides the
// titles and the request made on load.
VLKRechargeRecordTableViewController *openRecords(AppFixture &phone, const QString &from)
{
    auto *screen = new VLKRechargeRecordTableViewController;
    screen->setFrom(from);
    return open(phone, screen);
}

// Record ids and amounts count up from `first`, so records(2, 9) gives ids 9 and 10 with amounts
// "9.00" and "10.00". Only the first record of each page has payment status "1".
QJsonArray recordRows(int count, int first)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(QJsonObject{{"id", QString::number(first + i)}, {"remark", QStringLiteral("快捷充值")},
                                {"recharge_money", QStringLiteral("%1.00").arg(first + i)}, {"addtime", "0"},
                                {"payment_status", i == 0 ? "1" : "0"}});
    }
    return rows;
}

devserver::Reply records(int count, int first)
{
    // The recharge list nests its rows one level deeper, under data.data.
    return devserver::Reply::json(QJsonObject{{"status", 1}, {"data", QJsonObject{{"data", recordRows(count, first)}}}});
}

// Each card is its own section with a single row, so the section index is the card's position in
// the list.
VLKNormalBankCardTableViewCell *cardCell(VLKBankCardTableViewController *list, int section)
{
    return qobject_cast<VLKNormalBankCardTableViewCell *>(list->tableView()->cellForRowAtIndexPath({section, 0}));
}

// A card record as the list reply carries it, always with bank "3" and area ids 2/22/221. The
// status "2" marks the quick-pay card, "1" an ordinary one.
QJsonObject card(const char *id, const char *number, const char *bankname, const char *status)
{
    return QJsonObject{{"id", id}, {"user_id", "1001"}, {"bankcard", number}, {"bank", "3"}, {"branch", "支行"},
                       {"pid", "2"}, {"cid", "22"}, {"xid", "221"}, {"status", status}, {"bankname", bankname}};
}

devserver::Reply cardList(const QJsonArray &cards)
{
    // An accepted list reply with the cards as a bare array under "data".
    return devserver::Reply::json(QJsonObject{{"status", 1}, {"content", "成功"}, {"data", cards}});
}

// QList::value gives a default Request when fewer than `index + 1` requests were sent, so a
// missing request shows as a failed comparison, not an out-of-range access.
QString sentParam(AppFixture &phone, const char *path, const char *key, int index = 0)
{
    return phone.fx.server().requestsTo(QString::fromLatin1(path)).value(index).param(QString::fromLatin1(key));
}

// Picks `row` of the open wheel and confirms it.
void pick(VLKAddBankCardViewController *form, int row, bool move = true)
{
    // QVERIFY in a void helper records the failure and leaves only the helper, so a caller's later
    // checks still run.
    QVERIFY(form->isPickerShown());
    // With `move` false the wheel is confirmed on whatever row it already shows.
    if (move)
        form->picker()->pickerView_didSelectRow(row);
    QVERIFY(kit::test::tap(form->picker()->confirmButton()));
    QVERIFY(!form->isPickerShown());
}

// Chooses the bank (招商银行, id 3, unless `moveBankWheel` is false: then
// the wheel's first bank is confirmed as shown) and 广东省 / 广州市 / 天河区.
void chooseBankAndArea(AppFixture &phone, VLKAddBankCardViewController *form, bool moveBankWheel = true)
{
    // Each wheel opens only after its list reply arrives, so every button tap is followed by a
    // settle before `pick`.
    form->subBankButton();
    QVERIFY(settle(phone));
    pick(form, 2, moveBankWheel);
    form->provinceButtonTapped();
    QVERIFY(settle(phone));
    // Province row 1 has id 2; the city request then carries pid 2, as addFromTheList checks.
    pick(form, 1);
    form->cityButtonTapped();
    QVERIFY(settle(phone));
    pick(form, 0);
    form->area();
    QVERIFY(settle(phone));
    pick(form, 0);
}

void fillFields(VLKAddBankCardViewController *form, const QString &number)
{
    // The code field is filled last, so it keeps the keyboard focus when the commit is tapped.
    kit::test::typeText(form->cardNumberTextField(), number);
    kit::test::typeText(form->subBankTextField(), QStringLiteral("天河支行"));
    kit::test::typeText(form->checkPhoneNumberTextField(), kSmsCode);
}

// `fromPush` "1" is how the card list opens the form, and an empty `fromPush` with step 1 is the
// completion route. A non-empty `from` names the card being changed.
VLKAddBankCardViewController *openForm(AppFixture &phone, const QString &fromPush, const QString &from = {})
{
    auto *form = new VLKAddBankCardViewController;
    form->setFromPush(fromPush);
    form->setFrom(from);
    return open(phone, form);
}

// The add-card form from the card list, or registration's card step.
VLKAddBankCardViewController *openCardForm(AppFixture &phone, bool fromList)
{
    if (!fromList) {
        // Step 1 makes the form show its completion header and take the completion path on commit.
        VLKUser::shareUser()->setStep(1);
        return openForm(phone, QString());
    }
    // The form is reached through the list's own add action and then read back from the top of the
    // stack. The cast yields null if anything else ended up on top.
    open(phone, new VLKBankCardTableViewController)->addBankCard();
    settle(phone);
    return qobject_cast<VLKAddBankCardViewController *>(topScreen(phone));
}

// Types `number` into the form's card field and tabs on to the bank
// button, all through the window.
bool typeAndTabToBank(VLKAddBankCardViewController *form, const QString &number)
{
    // The click goes through the window so the field truly gets keyboard focus before the typing.
    if (!kit::test::clickThroughWindow(form->cardNumberTextField()))
        return false;
    kit::test::typeThroughWindow(number);
    // At most ten Tabs, so a broken tab order fails the test instead of looping forever.
    for (int i = 0; i < 10 && QApplication::focusWidget() != form->bankButton(); ++i)
        kit::test::keyThroughWindow(Qt::Key_Tab);
    return QApplication::focusWidget() == form->bankButton();
}

} // namespace

class TestFundsCardsScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every appearance asks for the limits; a refusal keeps what is shown
    // and says nothing.
    void bankLimits()
    {
        AppFixture phone;
        // The first bank carries an extra key that the screen is expected to ignore. The second
        // bank's monthly limit is not a number.
        phone.fx.server().override(
            QStringLiteral("AboutRule/bankmax"),
            test_support::jsonReply("{'status':1,'content':[{'bankname':'招商银行','once':'15000','max':'200000','extra':1},"
                                    "{'bankname':'浙商银行','once':'9999','max':'不限'}]}"));
        auto *screen = open(phone, new BankListViewController);
        QCOMPARE(screen->title(), QStringLiteral("支持银行及限额"));
        QCOMPARE(screen->columnTitles(), (QStringList{"支持银行", "单日限额(元)", "单月限额(元)"}));
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        const QStringList columns{"bankName", "everyLimit", "dailyLimit"};
        // 15000 and 200000 become "1万" and "20万"; the non-numeric limit on the next row becomes
        // "0".
        QCOMPARE(labelTexts(screen->tableView()->cellForRowAtIndexPath({0, 0}), columns),
                 (QStringList{"招商银行", "1万", "20万"}));
        QCOMPARE(labelTexts(screen->tableView()->cellForRowAtIndexPath({0, 1}), columns),
                 (QStringList{"浙商银行", "9999", "0"}));

        // From here every limits request is refused.
        phone.fx.server().override(QStringLiteral("AboutRule/bankmax"),
                                   test_support::jsonReply("{'status':0,'content':'维护中'}"));
        // A second limits screen appears on top and sends its own request. Popping it shows the
        // first screen again, and that reappearance asks once more.
        phone.pushOnTab(kAccountTab, new BankListViewController);
        QVERIFY(settle(phone));
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(settle(phone));
        // One request for the first showing, one for the screen pushed on top, and one for the
        // first screen reappearing.
        QCOMPARE(requestCount(phone, "AboutRule/bankmax"), 3);
        // The refused reply leaves the two rows already shown in place.
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        QVERIFY(alertTexts().isEmpty());
    }

    // Recharge records: page 1 of 8 at load, page 2 at the first pull;
    // statuses as texts, times on two lines.
    void rechargeRecordsPageByPage()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        // Page 1 returns eight records with ids 1–8. Any later page returns two records, ids 9 and
        // 10.
        phone.fx.server().override(QStringLiteral("Recharge/rechargeList"),
                                   [](const devserver::Request &r, devserver::DevServer &) {
                                       return r.param(QStringLiteral("page")) == QLatin1String("1") ? records(8, 1)
                                                                                                     : records(2, 9);
                                   });
        auto *screen = openRecords(phone, QStringLiteral("充值记录"));
        QCOMPARE(screen->title(), QStringLiteral("充值记录"));
        QCOMPARE(titles(screen), (QStringList{"支付方式", "充值金额", "充值时间", "充值状态"}));
        QCOMPARE(sentParam(phone, "Recharge/rechargeList", "page"), QStringLiteral("1"));
        // Paging starts at 1 and asks for eight records a page.
        QCOMPARE(sentParam(phone, "Recharge/rechargeList", "pageNum"), QStringLiteral("8"));
        QCOMPARE(screen->dataArray().size(), 8);
        // Only the first record of a page is paid, so row 0 and row 1 show the two different
        // status texts.
        QCOMPARE(recordRow(screen, 0).value(3), QStringLiteral("到账"));
        QCOMPARE(recordRow(screen, 1).value(3), QStringLiteral("充值未到账"));
        // The cell uses the screen's own date formatting, so the expected text is built the same
        // way.
        QCOMPARE(recordRow(screen, 0).value(2), screen->stringWithDateString(QStringLiteral("0")));
        QVERIFY(recordRow(screen, 0).value(2).contains(QStringLiteral("\n   ")));
        // Eight rows share the table's height, each within one pixel of a quarter of a quarter of
        // it.
        const double rowHeight = screen->tableView()->rectForRowAtIndexPath({0, 0}).height();
        QVERIFY(qAbs(rowHeight - screen->tableView()->height() / 8.0) <= 1);
        QCOMPARE(screen->tableView_estimatedHeightForRowAtIndexPath(screen->tableView(), {0, 0}), 44.0);
        // After a full first page the footer waits for a pull; it does not report the end.
        QCOMPARE(screen->tableView()->loadMoreFooter()->state(), platform::LoadMoreFooter::State::Idle);

        // Starting the footer's refresh stands for the user pulling up at the bottom.
        screen->tableView()->loadMoreFooter()->beginRefreshing();
        QVERIFY(settle(phone));
        QCOMPARE(sentParam(phone, "Recharge/rechargeList", "page", 1), QStringLiteral("2"));
        QCOMPARE(screen->dataArray().size(), 10);
        // Row 8 is the first record of page 2, whose amount is "9.00".
        QCOMPARE(recordRow(screen, 8).value(1), QStringLiteral("9.00"));

        // An empty page appends nothing; the next pull asks for the page after.
        phone.fx.server().override(QStringLiteral("Recharge/rechargeList"), records(0, 0));
        // Two pulls against empty pages send requests 2 and 3. An empty page still moves the page
        // counter on, so the second of them asks for page 4.
        screen->tableView()->loadMoreFooter()->beginRefreshing();
        QVERIFY(settle(phone));
        screen->tableView()->loadMoreFooter()->beginRefreshing();
        QVERIFY(settle(phone));
        QCOMPARE(sentParam(phone, "Recharge/rechargeList", "page", 3), QStringLiteral("4"));
        QCOMPARE(screen->dataArray().size(), 10);
    }

    void failedPageAskedAgain_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("path");
        // True drops the connection; false answers with status 0 and a message.
        QTest::addColumn<bool>("lost"); // else refused
        QTest::newRow("recharge page refused") << "充值记录" << "Recharge/rechargeList" << false;
        QTest::newRow("recharge page lost") << "充值记录" << "Recharge/rechargeList" << true;
        QTest::newRow("withdrawal page refused") << "提现记录" << "Cash/cashList" << false;
        QTest::newRow("withdrawal page lost") << "提现记录" << "Cash/cashList" << true;
    }
    // A page refused or lost ends the footer's spinner, a refused one with
    // the server's message in an error toast; the next pull asks for the
    // same page, so no records are skipped.
    void failedPageAskedAgain()
    {
        QFETCH(QString, from);
        QFETCH(QString, path);
        QFETCH(bool, lost);
        AppFixture phone;
        QVERIFY(signIn(phone));
        // The counter sits behind a shared pointer so its decrements persist across copies of the
        // handler. Only the first page-2 request fails: 1 > 0 holds once, then 0 > 0 does not.
        auto failures = std::make_shared<int>(1);
        // Cash replies put the rows straight under "data", while recharge replies nest them one
        // level deeper.
        const bool cash = path.startsWith(QLatin1String("Cash"));
        phone.fx.server().override(path, [failures, lost, cash](const devserver::Request &r, devserver::DevServer &) {
            const int page = r.param(QStringLiteral("page")).toInt();
            if (page == 2 && (*failures)-- > 0)
                return lost ? devserver::Reply::dropped()
                            : test_support::jsonReply("{'status':0,'content':'系统繁忙'}");
            // Page p returns ids 8(p − 1) + 1 to 8p, so page 2 is 9–16 and a gap or repeat would
            // be visible in the ids.
            const QJsonArray rows = recordRows(8, 8 * (page - 1) + 1);
            return devserver::Reply::json(QJsonObject{
                {"status", 1}, {"data", cash ? QJsonValue(rows) : QJsonValue(QJsonObject{{"data", rows}})}});
        });
        auto *screen = openRecords(phone, from);
        QCOMPARE(screen->dataArray().size(), 8);
        platform::LoadMoreFooter *footer = screen->tableView()->loadMoreFooter();
        footer->beginRefreshing();
        QVERIFY(settle(phone));
        // The footer is back to idle, not left spinning, after either kind of failure.
        QCOMPARE(footer->state(), platform::LoadMoreFooter::State::Idle);
        QCOMPARE(screen->dataArray().size(), 8);
        // A dropped reply raises no toast; a refusal shows the server's own text.
        QCOMPARE(toastTexts(phone), lost ? QStringList{} : QStringList{QStringLiteral("系统繁忙")});
        // A second on the app clock is enough for the error toast to go, so the next checks start
        // clean.
        phone.clock().advance(1000);
        QVERIFY(toastTexts(phone).isEmpty());
        footer->beginRefreshing();
        QVERIFY(settle(phone));
        const QList<devserver::Request> asked = phone.fx.server().requestsTo(path);
        // Page 1, the failed page 2 and the retried page 2, in that order.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(2).param(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(screen->dataArray().size(), 16);
        // Index 8 is the first record of the retried page 2, so nothing was skipped. The recharge
        // amount key is filled in both list kinds by `recordRows`.
        QCOMPARE(screen->dataArray().at(8).recharge_money(), QStringLiteral("9.00"));
        footer->beginRefreshing();
        QVERIFY(settle(phone));
        // Only after page 2 has arrived does the next pull move on to page 3.
        QCOMPARE(phone.fx.server().requestsTo(path).value(3).param(QStringLiteral("page")), QStringLiteral("3"));
    }

    // Withdrawals show the card's bank and the review state on as many lines
    // as it needs; the seed account's record comes from the fake server.
    void withdrawalRecords()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        // No override is set, so the dev server's seeded withdrawal for this account is shown.
        auto *screen = openRecords(phone, QStringLiteral("提现记录"));
        QCOMPARE(titles(screen), (QStringList{"提现银行", "提现金额", "提现时间", "提现状态"}));
        QCOMPARE(recordRow(screen, 0).mid(0, 2), (QStringList{"工商银行", "1000.00"}));
        QCOMPARE(recordRow(screen, 0).value(3), QStringLiteral("提现成功"));

        phone.fx.server().override(
            QStringLiteral("Cash/cashList"),
            test_support::jsonReply("{'status':1,'data':[{'bankname':'招商银行','total':'50.00','addtime':'0','status':'0'}]}"));
        // A second records screen is pushed on top of the first, and it makes its own request
        // against the new reply.
        auto *second = openRecords(phone, QStringLiteral("提现记录"));
        auto *status = second->tableView()->cellForRowAtIndexPath({0, 0})->findChild<QLabel *>("statusLabel");
        QCOMPARE(status->text(), QStringLiteral("审核中，24小时之内到账"));
        // Word wrap lets the long review message take as many lines as it needs instead of being
        // cut.
        QVERIFY(status->wordWrap());
    }

    // "点击加载更多" is a Tab stop after the records: Enter on it asks for the
    // next page, as a click does. Once everything is loaded
    // ("已经全部加载完毕") Tab passes the footer by.
    void loadMoreByKeys()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        // Every page is a full eight records, so the footer always offers more.
        phone.fx.server().override(QStringLiteral("Cash/cashList"), [](const devserver::Request &r, devserver::DevServer &) {
            const int page = r.param(QStringLiteral("page")).toInt();
            return devserver::Reply::json(QJsonObject{{"status", 1}, {"data", recordRows(8, 8 * (page - 1) + 1)}});
        });
        QWidget *window = &phone.kit.window();
        // Tabs from the window until the target has focus, a widget comes round again (one full
        // cycle) or 60 steps pass. It reports whether the target was reached.
        const auto tabTo = [window](const QWidget *target) {
            window->setFocus(Qt::OtherFocusReason);
            QList<QWidget *> reached;
            while (!reached.contains(QApplication::focusWidget()) && QApplication::focusWidget() != target
                   && reached.size() < 60) {
                reached.append(QApplication::focusWidget());
                kit::test::keyThroughWindow(Qt::Key_Tab);
            }
            return QApplication::focusWidget() == target;
        };
        auto *screen = openRecords(phone, QStringLiteral("提现记录"));
        platform::LoadMoreFooter *footer = screen->tableView()->loadMoreFooter();
        QCOMPARE(footer->text(), QStringLiteral("点击加载更多"));
        QVERIFY(tabTo(footer));
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(settle(phone));
        // Return on the focused footer sends request 1, for page 2, exactly as a click would.
        QCOMPARE(sentParam(phone, "Cash/cashList", "page", 1), QStringLiteral("2"));
        QCOMPARE(screen->dataArray().size(), 16);

        auto *details = openRecords(phone, QStringLiteral("资金明细"));
        // Fund details arrive in one list, so their footer starts in the finished state and is
        // skipped by Tab.
        QCOMPARE(details->tableView()->loadMoreFooter()->text(), QStringLiteral("已经全部加载完毕"));
        QVERIFY(!tabTo(details->tableView()->loadMoreFooter()));
    }

    // Fund details: one request, the server's times as sent, then the
    // footer has no more data and pulling asks for nothing.
    void fundDetailsInOneList()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *screen = openRecords(phone, QStringLiteral("资金明细"));
        QCOMPARE(titles(screen), (QStringList{"类型", "操作金额(元)", "交易时间", "备注"}));
        // Row 1 comes from the seeded fund details. Its time is shown as the server's string, not
        // reformatted.
        QCOMPARE(recordRow(screen, 1), (QStringList{"投资", "-2000.00", "2016-06-02 09:05:00", "投资车辆周转借款"}));
        platform::LoadMoreFooter *footer = screen->tableView()->loadMoreFooter();
        QCOMPARE(footer->state(), platform::LoadMoreFooter::State::NoMoreData);
        QCOMPARE(footer->text(), QStringLiteral("已经全部加载完毕"));
        // A pull in the no-more-data state sends nothing, so the request count stays at one.
        footer->beginRefreshing();
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "MoneyMingxiApi/getMingxi"), 1);

        // Any other list: the layout's titles, no rows, no request.
        phone.fx.server().clearLog();
        auto *other = openRecords(phone, QStringLiteral("其他"));
        QCOMPARE(titles(other), (QStringList{"类型", "金额", "时间", "状态"}));
        QCOMPARE(other->tableView()->numberOfRowsInSection(0), 0);
        // An unknown list kind sends no request of any kind.
        QVERIFY(phone.fx.server().requests().isEmpty());
    }

    void fundDetailsColumnsKeepTheMargin_data()
    {
        QTest::addColumn<QSize>("screenSize");
        // Three common phone sizes, so the margin check covers narrow and wide screens.
        QTest::newRow("320") << QSize(320, 568);
        QTest::newRow("375") << QSize(375, 667);
        QTest::newRow("414") << QSize(414, 736);
    }
    // The four columns, titles and rows, stand between the side margins at
    // every width; a row is as high as its wrapped remark needs.
    void fundDetailsColumnsKeepTheMargin()
    {
        QFETCH(QSize, screenSize);
        AppFixture phone(screenSize);
        QVERIFY(signIn(phone));
        const QString longRemark = QStringLiteral("投资车辆周转借款第二期第三笔还款本金利息");
        // Fund details arrive as an array under "content", unlike the two paged lists.
        phone.fx.server().override(
            QStringLiteral("MoneyMingxiApi/getMingxi"),
            devserver::Reply::json(QJsonObject{
                {"status", 1},
                {"content", QJsonArray{QJsonObject{{"typename", QStringLiteral("回款")}, {"money", "2100.00"},
                                                   {"created_time", "2016-06-02 09:05:00"}, {"remark", longRemark}}}}}));
        auto *screen = openRecords(phone, QStringLiteral("资金明细"));
        platform::TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath({0, 0});
        QVERIFY(cell);
        QWidget *window = &phone.kit.window();
        // Maps a widget's rectangle into window coordinates, so header labels and cell labels are
        // compared on the same axis.
        const auto onScreen = [window](QWidget *widget) {
            return QRect(widget->mapTo(window, QPoint()), widget->size());
        };
        const int margin = VLKRechargeRecordTableViewController::kSideMargin;
        const auto remark = cell->findChild<QLabel *>(QStringLiteral("statusLabel"));
        const auto type = cell->findChild<QLabel *>(QStringLiteral("paymentLabel"));
        for (QLabel *last : {screen->forthTittleLabel.data(), remark}) {
            // QRect::right() is left + width − 1, so this requires the last column to end strictly
            // inside the right margin.
            QVERIFY2(onScreen(last).right() < screenSize.width() - margin,
                     qPrintable(QStringLiteral("%1 ends at %2").arg(last->text()).arg(onScreen(last).right())));
        }
        // The first title and the first cell label both start exactly at the side margin.
        for (QLabel *first : {screen->firstTittleLabel.data(), type})
            QCOMPARE(onScreen(first).left(), margin);
        QCOMPARE(remark->text(), longRemark);
        // The height the wrapped remark needs at its current width must fit in the height it was
        // given, so no line is clipped.
        QVERIFY2(remark->heightForWidth(remark->width()) <= remark->height(),
                 qPrintable(QStringLiteral("needs %1, has %2").arg(remark->heightForWidth(remark->width())).arg(remark->height())));
    }

    // Each fund-details row is as high as a cell holding its four texts
    // needs, whether a text was met in an earlier row (its height is
    // reused) or not, and again once the list is narrower (the texts are
    // measured anew for the new width).
    void fundDetailsRowHeights()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        const QString longRemark = QStringLiteral("投资车辆周转借款第二期第三笔还款本金利息");
        // Repeated texts check that reused heights are still right, and the short remark and empty
        // cells check that rows can also be low.
        const QList<QStringList> rows{
            {"充值", "5000.00", "2016-06-01 09:05:00", "快捷充值"},
            {"回款", "2100.00", "2016-06-02 09:05:00", longRemark},
            {"充值", "5000.00", "2016-06-03 09:05:00", "快捷充值"},
            {"投资", "-2000.00", "2016-06-04 09:05:00", "投"},
            {"回款", "2100.00", "2016-06-05 09:05:00", longRemark},
            {"提现", "100", "", ""},
        };
        QJsonArray content;
        for (const QStringList &row : rows)
            content.append(QJsonObject{{"typename", row.at(0)}, {"money", row.at(1)}, {"created_time", row.at(2)},
                                       {"remark", row.at(3)}});
        phone.fx.server().override(QStringLiteral("MoneyMingxiApi/getMingxi"),
                                   devserver::Reply::json(QJsonObject{{"status", 1}, {"content", content}}));
        auto *screen = openRecords(phone, QStringLiteral("资金明细"));
        QVERIFY(screen);
        platform::TableView *table = screen->tableView();
        QCOMPARE(table->numberOfRowsInSection(0), rows.size());
        // Measures a fresh cell holding the row's four texts at the viewport width. The expected
        // height therefore never comes from the screen's own cache.
        const auto fitting = [&rows, table](int row) {
            VLKRechargeRecordTableViewCell cell;
            const QList<QLabel *> labels{cell.paymentLabel, cell.rechargeAccountLabel, cell.timeLabel, cell.statusLabel};
            for (int column = 0; column < labels.size(); ++column)
                kit::setPlainText(labels.at(column), rows.at(row).at(column));
            return cell.fittingHeight(table->viewport()->width());
        };
        QList<int> wide;
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(table->rectForRowAtIndexPath({0, row}).height(), fitting(row));
            wide.append(fitting(row));
        }
        // At least two distinct heights, so a table giving every row one fixed height would fail.
        QVERIFY(QSet<int>(wide.begin(), wide.end()).size() > 1);

        // Narrowing by 120 px and reloading makes the remark wrap onto more lines, so any cached
        // height from the wide layout would now be wrong.
        table->resize(table->width() - 120, table->height());
        table->reloadData();
        QList<int> narrow;
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(table->rectForRowAtIndexPath({0, row}).height(), fitting(row));
            narrow.append(fitting(row));
        }
        QVERIFY(narrow != wide);
    }

    // The fund overview, the recharge and the withdrawal screens open the
    // records with their own list.
    void recordsSegues()
    {
        AppFixture phone;
        // The storyboard source and segue identifier of each screen that opens the records.
        for (const auto &[source, identifier] : {std::pair{"VLKCashDetailViewController", "cashDetail"},
                                                 std::pair{"VLKRechargeViewController", "rechargeRecord"},
                                                 std::pair{"VLKWithdrawViewController", "withdraw"}}) {
            const auto segue = kit::Storyboard::segue(QString::fromLatin1(source), QString::fromLatin1(identifier));
            // The segue must exist and build a real screen, not a placeholder.
            QVERIFY(segue && !segue->placeholder);
            // The screen is created by the segue's factory and destroyed at the end of the loop,
            // without ever being shown.
            std::unique_ptr<kit::ViewController> screen(segue->factory());
            auto *records = qobject_cast<screens::FundRecordsInput *>(screen.get());
            QVERIFY(records);
            // The list kind is set through the records interface and read back from the concrete
            // screen, so both must reach the same field.
            records->setFrom(QStringLiteral("提现记录"));
            QCOMPARE(qobject_cast<VLKRechargeRecordTableViewController *>(screen.get())->from(),
                     QStringLiteral("提现记录"));
        }
        QVERIFY(kit::Storyboard::hasViewController(QStringLiteral("BankListViewController")));
    }

    // The quick-pay card has its mark and no buttons, other cards both
    // buttons and no mark, also in a cell that showed the quick-pay card;
    // pictures follow the bank's exact name; only the last digits show.
    void cardListRows()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *list = open(phone, new VLKBankCardTableViewController);
        QCOMPARE(list->title(), QStringLiteral("银行卡"));
        // The list is requested for the signed-in user's id.
        QCOMPARE(sentParam(phone, "UserBank/bankList", "user_id"), QStringLiteral("1001"));
        QCOMPARE(list->tableView()->numberOfSections(), 1);
        VLKNormalBankCardTableViewCell *quick = cardCell(list, 0);
        QCOMPARE(quick->tittleNameLabel->text(), QStringLiteral("工商银行"));
        QCOMPARE(quick->tailNumberLabel->text(), QStringLiteral("0123"));
        // No visible text anywhere holds the full seed card number.
        QVERIFY(!kit::test::visibleTexts().contains(kSeedCard));
        // isVisibleTo is relative to the cell, so it checks the cell's own layout whatever the
        // window shows.
        QVERIFY(quick->quickWayLabel->isVisibleTo(quick));
        QVERIFY(!quick->changeButton->isVisibleTo(quick) && !quick->deleteButton->isVisibleTo(quick));
        QCOMPARE(quick->backGroundImageViewStr(), QStringLiteral("gongshangbg"));
        QCOMPARE(quick->tittleImageViewStr(), QStringLiteral("gongshang"));

        phone.fx.server().override(QStringLiteral("UserBank/bankList"),
                                   cardList({card("40", "6225880123456789", "浙商银行", "1"),
                                             card("41", "6225880000001111", "其他银行", "2")}));
        // Posting the added-card notification makes the open list fetch the new reply.
        platform::NotificationCenter::defaultCenter().post(kAddedNotification);
        QVERIFY(settle(phone));
        // Section 0 now shows an ordinary card in the cell that held the quick-pay card. Its
        // buttons must come back and its mark must go.
        VLKNormalBankCardTableViewCell *first = cardCell(list, 0);
        QVERIFY(first->changeButton->isVisibleTo(first) && first->deleteButton->isVisibleTo(first));
        QVERIFY(!first->quickWayLabel->isVisibleTo(first));
        // This bank's background is its own but its logo is another bank's, as the rules table
        // gives.
        QCOMPARE(first->backGroundImageViewStr(), QStringLiteral("zheshangbg"));
        QCOMPARE(first->tittleImageViewStr(), QStringLiteral("zhaoshang"));
        VLKNormalBankCardTableViewCell *second = cardCell(list, 1);
        // An unknown bank name leaves both picture names empty; status "2" still shows the
        // quick-pay mark.
        QVERIFY(second->tittleImageViewStr().isEmpty() && second->backGroundImageViewStr().isEmpty());
        QVERIFY(second->quickWayLabel->isVisibleTo(second));
    }

    // An empty list means no card any more; a refusal keeps the table.
    void cardListReplies()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *list = open(phone, new VLKBankCardTableViewController);
        // With its one card the user is marked as having a bank card.
        QVERIFY(VLKUser::shareUser()->isBank());
        phone.fx.server().override(QStringLiteral("UserBank/bankList"),
                                   test_support::jsonReply("{'status':0,'content':'系统繁忙'}"));
        list->requestBankCardList();
        QVERIFY(settle(phone));
        // Alert texts are read as "title|message".
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("错误提示|系统繁忙")});
        QCOMPARE(list->tableView()->numberOfSections(), 1);
        QCOMPARE(cardCell(list, 0)->tailNumberLabel->text(), QStringLiteral("0123"));
        // Alerts are cleared so the later checks see only new ones.
        kit::AlertPresenter::instance().dismissAll();

        phone.fx.server().override(QStringLiteral("UserBank/bankList"), cardList({}));
        list->requestBankCardList();
        QVERIFY(settle(phone));
        // An empty list removes every section and clears the user's bank flag.
        QCOMPARE(list->tableView()->numberOfSections(), 0);
        QVERIFY(!VLKUser::shareUser()->isBank());

        // Signed out: nothing is asked for.
        VLKUser::shareUser()->logOut();
        phone.fx.server().clearLog();
        auto *signedOut = open(phone, new VLKBankCardTableViewController);
        QCOMPARE(requestCount(phone, "UserBank/bankList"), 0);
        QCOMPARE(signedOut->tableView()->numberOfSections(), 0);
    }

    // "取消" sends nothing; "确定" deletes the tapped card by its record id,
    // even when the list has changed under the alert.
    void deleteCard()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        // Two cards are written into the dev server's account state, so the real list request
        // returns three.
        QJsonObject record = phone.fx.server().userRecord(QStringLiteral("1001"));
        QJsonArray cards = record.value(QStringLiteral("cards")).toArray();
        cards.append(card("40", "6225880123456789", "招商银行", "1"));
        cards.append(card("42", "6225880000004242", "招商银行", "1"));
        record.insert(QStringLiteral("cards"), cards);
        QJsonObject accounts = phone.fx.server().state().value(QStringLiteral("accounts")).toObject();
        accounts.insert(QStringLiteral("1001"), record);
        phone.fx.server().state().insert(QStringLiteral("accounts"), accounts);

        auto *list = open(phone, new VLKBankCardTableViewController);
        QCOMPARE(list->tableView()->numberOfSections(), 3);
        QVERIFY(kit::test::tap(cardCell(list, 1)->deleteButton));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|您确定要删除绑定的银行卡吗？")});
        // Button 0 cancels: nothing is sent.
        QVERIFY(kit::test::pressAlertButton(VLKBankCardTableViewController::kDeleteAlertTag, 0));
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "BankCard/deleteBankCard"), 0);

        // Opens the delete alert for row 1, as the row's delete button does.
        list->deleteCard(1);
        // The list comes again in another order while the alert is open:
        // the quick-pay card is now where the tapped card was.
        phone.fx.server().override(QStringLiteral("UserBank/bankList"),
                                   cardList({card("42", "6225880000004242", "招商银行", "1"),
                                             card("31", "6222021234567890123", "中国工商银行", "2"),
                                             card("40", "6225880123456789", "招商银行", "1")}));
        list->requestBankCardList();
        QVERIFY(settle(phone));
        // Overrides are removed so that deletion and the list that follows come from the server's
        // state again.
        phone.fx.server().clearOverrides();
        QVERIFY(kit::test::pressAlertButton(VLKBankCardTableViewController::kDeleteAlertTag, 1));
        QVERIFY(settle(phone));
        // The id sent is the tapped card's, fixed when the alert opened, not the card now at that
        // row.
        QCOMPARE(sentParam(phone, "BankCard/deleteBankCard", "id"), QStringLiteral("40"));
        // The list is asked for again and shows what the server kept.
        QCOMPARE(list->tableView()->numberOfSections(), 2);
        // Cards 31 and 42 remain, and 42 is second.
        QCOMPARE(cardCell(list, 1)->tailNumberLabel->text(), QStringLiteral("4242"));

        phone.fx.server().override(QStringLiteral("BankCard/deleteBankCard"),
                                   test_support::jsonReply("{'status':0,'content':'银行卡不存在'}"));
        // The number of list requests so far, to show that a refused delete does not fetch the
        // list again.
        const int lists = requestCount(phone, "UserBank/bankList");
        list->deleteCard(1);
        QVERIFY(kit::test::pressAlertButton(VLKBankCardTableViewController::kDeleteAlertTag, 1));
        QVERIFY(settle(phone));
        // A refused delete shows the server's message under the error title.
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("错误提示|银行卡不存在")});
        QCOMPARE(requestCount(phone, "UserBank/bankList"), lists);
    }

    // "删除" reached by Tab: Esc on its alert gives the keys back to it; Enter
    // on the alert's "确定" deletes the card, and once the list has come
    // again without it the keys are on the nearest stop, never nowhere.
    void deleteByKeysKeepsTheKeys()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        // One ordinary card is added beside the quick-pay card, so there is a delete button to
        // reach.
        QJsonObject record = phone.fx.server().userRecord(QStringLiteral("1001"));
        QJsonArray cards = record.value(QStringLiteral("cards")).toArray();
        cards.append(card("40", "6225880123456789", "招商银行", "1"));
        record.insert(QStringLiteral("cards"), cards);
        QJsonObject accounts = phone.fx.server().state().value(QStringLiteral("accounts")).toObject();
        accounts.insert(QStringLiteral("1001"), record);
        phone.fx.server().state().insert(QStringLiteral("accounts"), accounts);
        auto *list = open(phone, new VLKBankCardTableViewController);
        QCOMPARE(list->tableView()->numberOfSections(), 2);
        QPushButton *remove = cardCell(list, 1)->deleteButton;
        phone.kit.window().setFocus(Qt::OtherFocusReason);
        // At most twenty Tabs to reach the delete button, so a broken order fails instead of
        // hanging.
        for (int i = 0; i < 20 && QApplication::focusWidget() != remove; ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), remove);
        kit::test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|您确定要删除绑定的银行卡吗？")});
        kit::test::keyThroughWindow(Qt::Key_Escape);
        // Events are processed so that the alert's closing and the focus hand-back have happened
        // before they are checked.
        kit::test::processEvents();
        QVERIFY(kit::test::alerts().isEmpty());
        QCOMPARE(QApplication::focusWidget(), remove);
        // The returned focus is still drawn as a keyboard focus mark.
        QVERIFY(kit::showsFocusMark(remove));

        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(kit::test::alertWithTag(VLKBankCardTableViewController::kDeleteAlertTag));
        // Return on the alert presses its confirm button, which sends the delete.
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(settle(phone));
        QCOMPARE(sentParam(phone, "BankCard/deleteBankCard", "id"), QStringLiteral("40"));
        QCOMPARE(list->tableView()->numberOfSections(), 1);
        QWidget *focus = QApplication::focusWidget();
        // Focus stays inside the list screen on a reachable widget, not on the bare window.
        QVERIFY(focus && focus != &phone.kit.window() && list->view()->isAncestorOf(focus));
        QVERIFY(kit::isReachable(focus));
        QCOMPARE(focus->objectName(), QStringLiteral("addBankCardButton"));
    }

    // Add opens the card form with no card, change with the card's number;
    // both from the list. The rules overlay covers the window until closed.
    void listOpensTheFormAndTheRules()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *list = open(phone, new VLKBankCardTableViewController);
        // The list's add button opens the form with no card and `fromPush` "1".
        QVERIFY(kit::test::tap(list->addButton()));
        auto *add = qobject_cast<VLKAddBankCardViewController *>(topScreen(phone));
        QVERIFY(add);
        QCOMPARE(add->from(), QString());
        QCOMPARE(add->fromPush(), QStringLiteral("1"));
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(settle(phone));

        phone.fx.server().override(QStringLiteral("UserBank/bankList"),
                                   cardList({card("40", "6225880123456789", "招商银行", "1")}));
        list->requestBankCardList();
        QVERIFY(settle(phone));
        // The change button opens the same form with the tapped card's number in `from`.
        QVERIFY(kit::test::tap(cardCell(list, 0)->changeButton));
        QVERIFY(settle(phone));
        auto *change = qobject_cast<VLKAddBankCardViewController *>(topScreen(phone));
        QVERIFY(change);
        QCOMPARE(change->from(), QStringLiteral("6225880123456789"));
        QCOMPARE(change->fromPush(), QStringLiteral("1"));
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(settle(phone));
        kit::AlertPresenter::instance().dismissAll(); // this card is not the server's

        // The rules overlay covers the whole default 375×667 window.
        list->hitRightButton();
        QVERIFY(list->backView() && list->backView()->isVisible());
        QCOMPARE(list->backView()->geometry(), QRect(0, 0, 375, 667));
        QVERIFY(kit::test::visibleTexts().contains(QStringLiteral("银行卡规则")));
        QVERIFY(kit::test::tapText(QStringLiteral("我知道了")));
        // Closing the overlay deletes it, so the pointer is null afterwards.
        QVERIFY(!list->backView());
        // The right bar item that opens the rules is still there after closing.
        QVERIFY(list->navigationItem()->rightBarButtonItem().has_value());
        // Esc closes the rules as "我知道了" does.
        list->hitRightButton();
        QVERIFY(list->backView() && list->backView()->isVisible());
        QTest::keyClick(&phone.kit.window(), Qt::Key_Escape);
        QVERIFY(!list->backView());
        QVERIFY(list->navigationItem()->rightBarButtonItem().has_value());
    }

    // Adding from the list: the picked bank and areas and the typed fields
    // (the last one not ended) are sent, the list is told and shows the new
    // card from the server.
    void addFromTheList()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *list = open(phone, new VLKBankCardTableViewController);
        list->addBankCard();
        auto *form = qobject_cast<VLKAddBankCardViewController *>(topScreen(phone));
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("添加银行卡"));
        // From the list the completion header is hidden and takes no height.
        QVERIFY(!form->headerView()->isVisibleTo(form->view()) && form->viewHeight() == 0);
        QVERIFY(!form->viewOtherButton()->isVisibleTo(form->view()));
        // The code button stays off until the form's choices and fields are filled.
        QVERIFY(!form->identifyCodeButton()->isEnabled());

        chooseBankAndArea(phone, form);
        QCOMPARE(kit::buttonTitle(form->bankButton()), QStringLiteral("招商银行"));
        QCOMPARE(kit::buttonTitle(form->areaButton()), QStringLiteral("天河区"));
        // Request 0 fetched the provinces, request 1 the cities of province 2, and request 2 the
        // areas of city 22.
        QCOMPARE(sentParam(phone, "BankInfo/openingBankArea", "pid", 1), QStringLiteral("2"));
        QCOMPARE(sentParam(phone, "BankInfo/openingBankArea", "pid", 2), QStringLiteral("22"));
        fillFields(form, QStringLiteral("6225880123456789"));
        QVERIFY(form->identifyCodeButton()->isEnabled());
        // A usable code button also takes the ready colour.
        QCOMPARE(form->identifyCodeButton()->backgroundColor(), kit::theme::kCodeButtonReady);

        // The code typed last is still being edited when the button is tapped.
        QVERIFY(form->checkPhoneNumberTextField()->hasFocus());
        // A bank-card code is issued on the dev server so the commit's code can match it.
        phone.fx.sendSmsCode(devserver::sms::kBankCard);
        QVERIFY(kit::test::tap(form->comitButton()));
        QVERIFY(settle(phone));
        const devserver::Request sent = phone.fx.server().requestsTo(QStringLiteral("BankCard/addBankCard")).value(0);
        // The exact parameters: "xid" carries the area id, and no other keys are sent.
        QCOMPARE(sent.params(), (QMap<QString, QString>{{"bankcard", "6225880123456789"},
                                                         {"bank", "3"},
                                                         {"branch", "天河支行"},
                                                         {"pid", "2"},
                                                         {"cid", "22"},
                                                         {"xid", "221"},
                                                         {"phoneCode", kSmsCode}}));
        // One added-card notification is posted, and the form returns to the list, which shows the
        // new card.
        QCOMPARE(phone.fx.postedCount(kAddedNotification), 1);
        QVERIFY(toastTexts(phone).contains(QStringLiteral("银行卡添加成功")));
        QCOMPARE(topScreen(phone), list);
        QCOMPARE(list->tableView()->numberOfSections(), 2);
        QCOMPARE(cardCell(list, 1)->tittleNameLabel->text(), QStringLiteral("招商银行"));
        QCOMPARE(cardCell(list, 1)->backGroundImageViewStr(), QStringLiteral("zhaoshangbg"));
    }

    // As a person at a desktop: the branch typed, "获取验证码" clicked and the
    // code typed at once, Enter: the keys went to the code field with the
    // click, and the card is added with that code.
    void codeTypedRightAfterTheButtonClick()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        VLKAddBankCardViewController *form = openCardForm(phone, true);
        QVERIFY(form);
        chooseBankAndArea(phone, form);
        // Clicks and keys all go through the window, as a person's would, not through widget
        // calls.
        QVERIFY(kit::test::clickThroughWindow(form->cardNumberTextField()));
        kit::test::typeThroughWindow(QStringLiteral("6225880123456789"));
        QVERIFY(kit::test::clickThroughWindow(form->subBankTextField()));
        kit::test::typeThroughWindow(QStringLiteral("Tianhe"));
        QVERIFY(form->identifyCodeButton()->isEnabled());
        // The click on the code button also moves the keyboard focus to the code field, so the
        // digits typed next land there.
        QVERIFY(kit::test::clickThroughWindow(form->identifyCodeButton()));
        kit::test::typeThroughWindow(kSmsCode);
        QCOMPARE(form->checkPhoneNumberTextField()->text(), kSmsCode);
        QVERIFY(settle(phone));
        // Exactly one code request is sent for the click.
        QCOMPARE(requestCount(phone, "BankCard/sendBankCardSms"), 1);
        // Once the toast saying the code is on its way has gone.
        kit::test::advance(1000);
        // Return in the code field commits the form.
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "BankCard/addBankCard"), 1);
        QCOMPARE(sentParam(phone, "BankCard/addBankCard", "phoneCode"), kSmsCode);
        QCOMPARE(sentParam(phone, "BankCard/addBankCard", "branch"), QStringLiteral("Tianhe"));
        QVERIFY(toastTexts(phone).contains(QStringLiteral("银行卡添加成功")));
    }

    void bankPickerByKeys_data()
    {
        // The form reached from the list, or from the completion step with step 1.
        QTest::addColumn<bool>("fromList");
        QTest::newRow("from the card list") << true;
        QTest::newRow("registration's card step") << false;
    }
    // The bank by keys alone: a number typed, Tab to "请选择开户银行", Enter
    // opens the picker with the keys on its wheel (Tab goes round the
    // picker only), Down turns it, Enter picks: the number and the form
    // stay, the keys are back on the bank button. Esc with the picker open
    // closes the picker only.
    void bankPickerByKeys()
    {
        QFETCH(bool, fromList);
        AppFixture phone;
        QVERIFY(signIn(phone));
        VLKAddBankCardViewController *form = openCardForm(phone, fromList);
        QVERIFY(form);
        const QString number = QStringLiteral("6225880123456789");
        QVERIFY(typeAndTabToBank(form, number));
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(settle(phone));
        QVERIFY(form->isPickerShown());
        QWidget *picker = form->picker()->view();
        QListWidget *wheel = form->picker()->VLKPickerView();
        // Opening the picker puts the keys on its wheel.
        QCOMPARE(QApplication::focusWidget(), wheel);
        QList<QWidget *> ring;
        // Three Tabs visit confirm, wheel, confirm, so the keys stay inside the picker.
        for (int i = 0; i < 3; ++i) {
            kit::test::keyThroughWindow(Qt::Key_Tab);
            ring.append(QApplication::focusWidget());
        }
        QCOMPARE(ring, (QList<QWidget *>{form->picker()->confirmButton(), wheel, form->picker()->confirmButton()}));
        kit::test::keyThroughWindow(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), wheel);
        QVERIFY(picker->isAncestorOf(wheel));

        // The text of row 1 is taken before turning, to be compared with the bank button's title
        // after Enter.
        const QString second = wheel->item(1)->text();
        kit::test::keyThroughWindow(Qt::Key_Down);
        QCOMPARE(wheel->currentRow(), 1);
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(!form->isPickerShown());
        QCOMPARE(kit::buttonTitle(form->bankButton()), second);
        QCOMPARE(form->cardNumberTextField()->text(), number);
        QCOMPARE(topScreen(phone), form);
        QCOMPARE(QApplication::focusWidget(), form->bankButton());

        // Return on the bank button opens the picker again.
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(settle(phone));
        QVERIFY(form->isPickerShown());
        // Esc closes only the picker; the form, its number and the chosen bank all stay.
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(topScreen(phone) == form);
        QVERIFY(!form->isPickerShown());
        QCOMPARE(form->cardNumberTextField()->text(), number);
        QCOMPARE(kit::buttonTitle(form->bankButton()), second);
        QCOMPARE(QApplication::focusWidget(), form->bankButton());
    }

    // The wheel shows the focus mark when the keyboard gave it the keys,
    // not after a click on it.
    void wheelMarksKeyboardFocusOnly()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        VLKAddBankCardViewController *form = openCardForm(phone, true);
        QVERIFY(form);
        QVERIFY(typeAndTabToBank(form, QStringLiteral("6225880123456789")));
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(settle(phone));
        QListWidget *wheel = form->picker()->VLKPickerView();
        QCOMPARE(QApplication::focusWidget(), wheel);
        // A picture of the wheel while it holds keyboard focus.
        const QImage keyed = wheel->grab().toImage();
        kit::test::keyThroughWindow(Qt::Key_Tab);
        QVERIFY(!wheel->hasFocus());
        const QImage unfocused = wheel->grab().toImage();
        // Losing focus must change the drawing, or the comparisons below would prove nothing.
        QVERIFY(keyed != unfocused);
        kit::test::keyThroughWindow(Qt::Key_Tab);
        QVERIFY(wheel->hasFocus());
        // Coming back by Tab draws exactly the same focus mark.
        QCOMPARE(wheel->grab().toImage(), keyed);

        kit::test::keyThroughWindow(Qt::Key_Tab);
        // Focus is given back by a mouse click on row 0, so the wheel has focus without a keyboard
        // mark.
        QVERIFY(kit::test::clickThroughWindow(wheel->viewport(), wheel->visualItemRect(wheel->item(0)).center()));
        QVERIFY(wheel->hasFocus());
        QCOMPARE(wheel->currentRow(), 0);
        // A click-focused wheel looks exactly like an unfocused one.
        QCOMPARE(wheel->grab().toImage(), unfocused);
    }

    // Refusals from the list: the server's message in an alert, the form
    // kept; missing choices and fields stop the commit before sending.
    void addChecksAndRefusals()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *form = openForm(phone, QStringLiteral("1"));
        // City and area chosen before a province: each warns, and no area list is requested.
        form->cityButtonTapped();
        form->area();
        QCOMPARE(alertTexts(), (QStringList{"提示|请先选择省份", "提示|请先选择城市"}));
        QCOMPARE(requestCount(phone, "BankInfo/openingBankArea"), 0);
        kit::AlertPresenter::instance().dismissAll();

        // Confirming the bank wheel as shown picks its first bank.
        chooseBankAndArea(phone, form, false);
        // Confirming the bank wheel without moving it picks its first bank.
        QCOMPARE(kit::buttonTitle(form->bankButton()), QStringLiteral("工商银行"));
        fillFields(form, QStringLiteral("6225880123456789"));

        // A new province resets the titles below it but not their ids.
        form->provinceButtonTapped();
        QVERIFY(settle(phone));
        pick(form, 0);
        QCOMPARE(kit::buttonTitle(form->cityButton()), QStringLiteral("请选择城市"));
        QCOMPARE(kit::buttonTitle(form->areaButton()), QStringLiteral("请选择区域"));
        // The code button follows the ids and stays usable; the commit checks the titles and is
        // refused.
        QVERIFY(form->identifyCodeButton()->isEnabled());
        form->comit();
        // The missing-fields alert comes before any request or waiting toast.
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|请填写所有信息")});
        QVERIFY(toastTexts(phone).isEmpty());
        QCOMPARE(requestCount(phone, "BankCard/addBankCard"), 0);
        kit::AlertPresenter::instance().dismissAll();

        form->cityButtonTapped();
        QVERIFY(settle(phone));
        // Requests 0–3 were the earlier province, city, area and province lists. Request 4 asks
        // for the cities of province 1, the id of row 0.
        QCOMPARE(sentParam(phone, "BankInfo/openingBankArea", "pid", 4), QStringLiteral("1"));
        pick(form, 0);
        form->area();
        QVERIFY(settle(phone));
        pick(form, 0);
        phone.fx.server().override(QStringLiteral("BankCard/addBankCard"),
                                   test_support::jsonReply("{'status':0,'content':'该银行卡已绑定'}"));
        form->comit();
        QVERIFY(settle(phone));
        // The bank sent is the first bank's id, as confirmed on the unmoved wheel.
        QCOMPARE(sentParam(phone, "BankCard/addBankCard", "bank"), QStringLiteral("1"));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|该银行卡已绑定")});
        QCOMPARE(topScreen(phone), form);
        // A refused add keeps the form and the typed number.
        QCOMPARE(form->cardNumberTextField()->text(), QStringLiteral("6225880123456789"));

        // A refused bank list: the message, and no wheel.
        kit::AlertPresenter::instance().dismissAll();
        // A refused bank list shows the server's message and opens no wheel.
        phone.fx.server().override(QStringLiteral("BankInfo/openingBank"),
                                   test_support::jsonReply("{'status':0,'content':'银行列表维护中'}"));
        form->subBankButton();
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("错误提示|银行列表维护中")});
        QVERIFY(!form->isPickerShown());

        // A bank list without banks opens no wheel.
        kit::AlertPresenter::instance().dismissAll();
        // An accepted but empty bank list opens no wheel and shows no alert.
        phone.fx.server().override(QStringLiteral("BankInfo/openingBank"),
                                   test_support::jsonReply("{'status':1,'content':'成功','data':[]}"));
        form->subBankButton();
        QVERIFY(settle(phone));
        QVERIFY(!form->isPickerShown());
        QVERIFY(alertTexts().isEmpty());
        QCOMPARE(kit::buttonTitle(form->bankButton()), QStringLiteral("工商银行"));
    }

    // The bank sent is the bank the button shows: the row confirmed on the
    // wheel (row 0 too), not a row moved to and dismissed, kept when the
    // screen comes back; a change sends the card's bank unless another was
    // confirmed. The shared store's id is still cleared on leaving.
    void bankSentIsTheBankShown()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        // Every add is refused, so the form stays open and can be committed again and again.
        phone.fx.server().override(QStringLiteral("BankCard/addBankCard"),
                                   test_support::jsonReply("{'status':0,'content':'该银行卡已绑定'}"));
        auto *form = openForm(phone, QStringLiteral("1"));
        chooseBankAndArea(phone, form);
        fillFields(form, QStringLiteral("6225880123456789"));
        QCOMPARE(form->chosenBankId(), QStringLiteral("3"));

        // Moved to another bank, then closed by the background.
        form->subBankButton();
        QVERIFY(settle(phone));
        // The wheel is moved to row 1 and closed through the background, which does not confirm
        // the row.
        form->picker()->pickerView_didSelectRow(1);
        QVERIFY(kit::test::tap(form->picker()->backgroundButton()));
        QVERIFY(!form->isPickerShown());
        QCOMPARE(kit::buttonTitle(form->bankButton()), QStringLiteral("招商银行"));
        form->comit();
        QVERIFY(settle(phone));
        // The bank sent is still the confirmed one, matching the button's title.
        QCOMPARE(sentParam(phone, "BankCard/addBankCard", "bank"), QStringLiteral("3"));
        kit::AlertPresenter::instance().dismissAll();

        // Away and back: the same bank.
        phone.pushOnTab(kAccountTab, new BankListViewController);
        QVERIFY(settle(phone));
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(settle(phone));
        // Leaving clears the shared store's bank id, yet the next commit still sends the form's
        // own bank.
        QVERIFY(openingBankInformation::sharedManager()->bank_Id().isNull()
                || openingBankInformation::sharedManager()->bank_Id().isUndefined());
        form->comit();
        QVERIFY(settle(phone));
        QCOMPARE(sentParam(phone, "BankCard/addBankCard", "bank", 1), QStringLiteral("3"));
        kit::AlertPresenter::instance().dismissAll();

        // A change keeps the card's own bank when a bank is only moved to
        // and dismissed ...
        auto *keep = openForm(phone, QStringLiteral("1"), kSeedCard);
        keep->subBankButton();
        QVERIFY(settle(phone));
        keep->picker()->pickerView_didSelectRow(1);
        QVERIFY(kit::test::tap(keep->picker()->backgroundButton()));
        kit::test::typeText(keep->checkPhoneNumberTextField(), kSmsCode);
        phone.fx.sendSmsCode(devserver::sms::kBankCard);
        keep->comit();
        QVERIFY(settle(phone));
        // Only a moved-then-dismissed wheel: the change keeps the card's bank.
        QCOMPARE(sentParam(phone, "BankCard/editBankCard", "bank"), QStringLiteral("1"));

        // ... and sends another bank once it is confirmed.
        auto *change = openForm(phone, QStringLiteral("1"), kSeedCard);
        change->subBankButton();
        QVERIFY(settle(phone));
        pick(change, 2);
        kit::test::typeText(change->checkPhoneNumberTextField(), kSmsCode);
        phone.fx.sendSmsCode(devserver::sms::kBankCard);
        change->comit();
        QVERIFY(settle(phone));
        // A confirmed row 2 (bank id 3) replaces the card's bank; this is the second edit request.
        QCOMPARE(sentParam(phone, "BankCard/editBankCard", "bank", 1), QStringLiteral("3"));
    }

    // One add or change per tap: the commit button waits for the reply, a
    // lost reply gives it back.
    void oneCardRequestPerTap()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        // Each add reply is delayed by 700 ms and then refused.
        phone.fx.server().override(QStringLiteral("BankCard/addBankCard"), [](const devserver::Request &, devserver::DevServer &) {
            devserver::Reply slow = test_support::jsonReply("{'status':0,'content':'该银行卡已绑定'}");
            slow.delayMs = 700;
            return slow;
        });
        auto *form = openForm(phone, QStringLiteral("1"));
        chooseBankAndArea(phone, form);
        fillFields(form, QStringLiteral("6225880123456789"));
        QVERIFY(kit::test::tap(form->comitButton()));
        // Even after moving the app clock on by 10 s, the button stays disabled while the reply is
        // out, and a direct commit call sends nothing more.
        phone.clock().advance(10000);
        QVERIFY(!form->comitButton()->isEnabled());
        form->comit();
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "BankCard/addBankCard"), 1);
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|该银行卡已绑定")});
        // The refusal gives the button back.
        QVERIFY(form->comitButton()->isEnabled());
        kit::AlertPresenter::instance().dismissAll();

        // A dropped reply also gives the button back, with no toast.
        phone.fx.server().override(QStringLiteral("BankCard/addBankCard"), devserver::Reply::dropped());
        QVERIFY(kit::test::tap(form->comitButton()));
        QVERIFY(!form->comitButton()->isEnabled());
        QVERIFY(settle(phone));
        QVERIFY(form->comitButton()->isEnabled());
        QVERIFY(toastTexts(phone).isEmpty());
        QCOMPARE(requestCount(phone, "BankCard/addBankCard"), 2);
    }

    // The card field takes ASCII digits, at most 20, a paste past that or
    // with other characters not at all (blanks and full-width digits are
    // made plain); deleting always works.
    void cardNumberLength()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *form = openForm(phone, QStringLiteral("1"));
        QLineEdit *field = form->cardNumberTextField();
        // Typed one character at a time, the twenty-first is refused, so twenty remain.
        kit::test::typeText(field, QString(21, u'6'));
        QCOMPARE(field->text(), QString(20, u'6'));
        field->backspace();
        // After the backspace leaves 19, a two-character insert would make 21, so all of it is
        // refused.
        field->insert(QStringLiteral("12"));
        QCOMPARE(field->text(), QString(19, u'6'));
        field->backspace();
        QCOMPARE(field->text(), QString(18, u'6'));

        field->clear();
        // The letter is refused and the blank dropped, leaving "6222".
        kit::test::typeText(field, QStringLiteral("62a2 2"));
        QCOMPARE(field->text(), QStringLiteral("6222"));
        // The blanks are dropped and the full-width digits made plain before the insert is judged.
        field->insert(QStringLiteral(" ０２１２ 3456"));
        QCOMPARE(field->text(), QStringLiteral("62220212345 6").remove(u' '));
        // The dash refuses the whole insert, and the text stays at twelve digits.
        field->insert(QStringLiteral("78-90"));
        QCOMPARE(field->text(), QStringLiteral("622202123456"));

        // The delegate's answers: 12 + 8 fits, 12 + 9 does not unless it
        // replaces one; deleting always; the other fields take anything;
        // Return is always taken.
        QVERIFY(form->textField_shouldChangeCharactersInRange_replacementString(field, 12, 0, QString(8, u'1')));
        QVERIFY(!form->textField_shouldChangeCharactersInRange_replacementString(field, 12, 0, QString(9, u'1')));
        QVERIFY(form->textField_shouldChangeCharactersInRange_replacementString(field, 11, 1, QString(9, u'1')));
        field->setText(QString(20, u'6'));
        // Deleting all twenty characters is allowed.
        QVERIFY(form->textField_shouldChangeCharactersInRange_replacementString(field, 0, 20, QString()));
        // The branch field has no length or character rule.
        QVERIFY(form->textField_shouldChangeCharactersInRange_replacementString(form->subBankTextField(), 0, 0,
                                                                                  QString(40, u'x')));
        for (QLineEdit *each : {field, form->subBankTextField(), form->checkPhoneNumberTextField()})
            QVERIFY(form->textFieldShouldReturn(each));
    }

    // The code request: a refusal makes the button usable at once, an
    // acceptance counts down; the completion step's and the list's forms.
    void smsCode()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *form = openForm(phone, QStringLiteral("1"));
        chooseBankAndArea(phone, form);
        fillFields(form, QStringLiteral("6225880123456789"));
        forms::FilledButton *button = form->identifyCodeButton();

        phone.fx.server().override(QStringLiteral("BankCard/sendBankCardSms"),
                                   test_support::jsonReply("{'status':0,'content':'发送太频繁'}"));
        form->getIdentifyCode();
        // The button is disabled while the code request is out.
        QVERIFY(!button->isEnabled());
        QVERIFY(settle(phone));
        // A refusal gives the button back at once and shows the server's message in a toast.
        QVERIFY(button->isEnabled());
        QVERIFY(toastTexts(phone).contains(QStringLiteral("发送太频繁")));

        phone.fx.server().clearOverrides();
        form->getIdentifyCode();
        QVERIFY(settle(phone));
        // The code is requested with GET.
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("BankCard/sendBankCardSms")).value(1).method,
                 QStringLiteral("GET"));
        // An accepted request starts a countdown shown as seconds left, starting at 59.
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("59秒"));
        QVERIFY(!form->buttonClickIsOK());
        // Editing another field during the countdown neither restarts it nor enables the button.
        kit::test::typeText(form->subBankTextField(), QStringLiteral("二"));
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("59秒"));
        // After 59 s the button is usable again and shows its first title.
        phone.clock().advance(59 * 1000);
        QVERIFY(form->buttonClickIsOK());
        QVERIFY(button->isEnabled());
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("获取验证码"));
    }

    // Changing a card: its details fill the form (the code button waits for
    // an edit); the card's own bank and record id are sent unless another
    // bank is picked; the list is told.
    void changeACard()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *form = openForm(phone, QStringLiteral("1"), kSeedCard);
        // With a card number in `from`, the form becomes the change form.
        QCOMPARE(form->title(), QStringLiteral("修改银行卡"));
        QCOMPARE(kit::buttonTitle(form->comitButton()), QStringLiteral("确认修改"));
        // The card's details are requested by its number.
        QCOMPARE(sentParam(phone, "UserBank/userBankInfo", "bank_card"), kSeedCard);
        QCOMPARE(form->cardNumberTextField()->text(), kSeedCard);
        QCOMPARE(kit::buttonTitle(form->bankButton()), QStringLiteral("工商银行"));
        QCOMPARE(kit::buttonTitle(form->provinceButton()), QStringLiteral("北京市"));
        QCOMPARE(kit::buttonTitle(form->areaButton()), QStringLiteral("东城区"));
        // The details fill in the province, city and area ids as well as the titles.
        QCOMPARE((QList<qint64>{form->pid(), form->cid(), form->aid()}), (QList<qint64>{1, 21, 211}));
        // With the card's details unchanged the code button stays off; any edit turns it on.
        QVERIFY(!form->identifyCodeButton()->isEnabled());
        kit::test::typeText(form->subBankTextField(), QStringLiteral("二"));
        QVERIFY(form->identifyCodeButton()->isEnabled());

        kit::test::typeText(form->checkPhoneNumberTextField(), kSmsCode);
        phone.fx.sendSmsCode(devserver::sms::kBankCard);
        form->comit();
        QVERIFY(settle(phone));
        const devserver::Request sent = phone.fx.server().requestsTo(QStringLiteral("BankCard/editBankCard")).value(0);
        // The change is sent with the card's record id, its own bank, and the edited branch.
        QCOMPARE(sent.param(QStringLiteral("id")), QStringLiteral("31"));
        QCOMPARE(sent.param(QStringLiteral("bank")), QStringLiteral("1"));
        QCOMPARE(sent.param(QStringLiteral("branch")), QStringLiteral("北京东城支行二"));
        // The shared store's bank id is cleared after the change.
        QVERIFY(openingBankInformation::sharedManager()->bank_Id().isNull()
                || openingBankInformation::sharedManager()->bank_Id().isUndefined());
        QCOMPARE(phone.fx.postedCount(kAddedNotification), 1);
        QVERIFY(toastTexts(phone).contains(QStringLiteral("银行卡修改成功")));

        // A refused change: the message, the form stays.
        auto *again = openForm(phone, QStringLiteral("1"), kSeedCard);
        // A code the server never issued is refused, and the form stays with an error alert.
        kit::test::typeText(again->checkPhoneNumberTextField(), QStringLiteral("000000"));
        again->comit();
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts().size(), 1);
        QVERIFY(alertTexts().constFirst().startsWith(QStringLiteral("错误提示|")));
        QCOMPARE(topScreen(phone), again);
    }

    // A change whose card details never arrived sends nothing, even though
    // the shared store still names a card from an earlier screen, and says
    // that the details are missing.
    void changeWithoutDetailsSendsNothing()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        // An earlier change form loads the seed card's details into the shared store.
        auto *earlier = openForm(phone, QStringLiteral("1"), kSeedCard);
        QCOMPARE(earlier->cardNumberTextField()->text(), kSeedCard);
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(settle(phone));

        // The details of the next card are refused.
        phone.fx.server().override(QStringLiteral("UserBank/userBankInfo"),
                                   test_support::jsonReply("{'status':0,'content':'银行卡不存在'}"));
        auto *form = openForm(phone, QStringLiteral("1"), QStringLiteral("6225880123456789"));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("错误提示|银行卡不存在")});
        kit::AlertPresenter::instance().dismissAll();
        chooseBankAndArea(phone, form);
        fillFields(form, QStringLiteral("6225880123456789"));
        // Even with every field filled, the commit sends no change and shows a toast saying the
        // card's details are missing.
        form->comit();
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "BankCard/editBankCard"), 0);
        QVERIFY(alertTexts().isEmpty());
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("获取银行卡信息失败")});
    }

    // Step 2 of account completion: the header, "设置成功" for a second,
    // the session user at step 2, then the trade-password step; leaving
    // clears the shared bank id but not the bank the form sends.
    void completionStep()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        VLKUser::shareUser()->setStep(1);
        auto *form = openForm(phone, QString());
        // In the completion step the header shows, 75 px high, along with the extra button.
        QCOMPARE(form->viewHeight(), 75);
        QVERIFY(form->headerView()->isVisibleTo(form->view()));
        QCOMPARE(form->headerView()->height(), 75);
        QVERIFY(form->viewOtherButton()->isVisibleTo(form->view()));
        chooseBankAndArea(phone, form);
        // While the form is open the chosen bank id is also kept in the shared store.
        QCOMPARE(openingBankInformation::sharedManager()->bank_Id().toString(), QStringLiteral("3"));
        fillFields(form, QStringLiteral("6225880123456789"));
        phone.fx.sendSmsCode(devserver::sms::kBankCard);
        form->comit();
        // Waiting for the server alone, then processing events, lets the form be checked while the
        // success toast is still up, before its one-second wait ends.
        QVERIFY(test_support::ServerFixture::waitIdle());
        kit::test::processEvents();
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("设置成功")});
        // Success moves the session user to step 2 and marks a bank card.
        QCOMPARE(VLKUser::shareUser()->step(), 2);
        QVERIFY(VLKUser::shareUser()->isBank());
        QCOMPARE(topScreen(phone), form);
        // One second later the trade-password screen is pushed and the toast has gone.
        phone.clock().advance(1000);
        kit::test::processEvents();
        QVERIFY(qobject_cast<VLKSetTradePasswordTableViewController *>(topScreen(phone)));
        QVERIFY(toastTexts(phone).isEmpty());
        QVERIFY(openingBankInformation::sharedManager()->bank_Id().isNull()
                || openingBankInformation::sharedManager()->bank_Id().isUndefined());
        // The completion path posts no added-card notification.
        QCOMPARE(phone.fx.postedCount(kAddedNotification), 0);

        // A refusal during completion: an error toast, the form kept.
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(settle(phone));
        // The card was already added by the first commit, so this second one is refused. During
        // completion the refusal is a toast, not an alert.
        phone.fx.sendSmsCode(devserver::sms::kBankCard);
        form->comit();
        QVERIFY(settle(phone));
        QVERIFY(toastTexts(phone).contains(QStringLiteral("该银行卡已绑定")));
        QCOMPARE(topScreen(phone), form);
        // The second add still sends bank "3", although the shared id was cleared when the form
        // was left.
        QCOMPARE(sentParam(phone, "BankCard/addBankCard", "bank", 1), QStringLiteral("3"));
    }

    // The number kept in the session is the one the add sent: the field
    // retyped while the reply is out (once the waiting toast has gone)
    // changes nothing.
    void completionKeepsTheNumberSent()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        VLKUser::shareUser()->setStep(1);
        // An accepted add whose reply arrives after 500 ms.
        devserver::Reply late = devserver::Reply::envelope(1, QStringLiteral("添加成功"));
        late.delayMs = 500;
        phone.fx.server().override(QStringLiteral("BankCard/addBankCard"), late);
        auto *form = openForm(phone, QString());
        chooseBankAndArea(phone, form);
        fillFields(form, QStringLiteral("6225880123456789"));
        QVERIFY(kit::test::clickThroughWindow(form->comitButton()));
        // The app clock is moved past the waiting toast so that the field can be clicked again.
        phone.clock().advance(HudToast::kWaitingToastMs);
        QVERIFY(kit::test::clickThroughWindow(form->cardNumberTextField()));
        kit::test::keyThroughWindow(Qt::Key_End);
        // Two digits are appended to the field while the add is still out.
        kit::test::typeThroughWindow(QStringLiteral("77"));
        QCOMPARE(form->cardNumberTextField()->text(), QStringLiteral("622588012345678977"));
        QVERIFY(test_support::ServerFixture::waitIdle());
        kit::test::processEvents();
        // The request carried the number as it was at the commit.
        QCOMPARE(sentParam(phone, "BankCard/addBankCard", "bankcard"), QStringLiteral("6225880123456789"));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("设置成功")});
        // The session stores the number that was sent, not the retyped one.
        QCOMPARE(VLKUser::shareUser()->bankcard().toString(), QStringLiteral("6225880123456789"));
        QCOMPARE(VLKUser::shareUser()->step(), 2);
    }

    // A form shown again (after a screen pushed over it) handles each reply
    // once.
    void repliesHandledOnce()
    {
        AppFixture phone;
        QVERIFY(signIn(phone));
        auto *form = openForm(phone, QStringLiteral("1"));
        // A screen is pushed over the form and popped, so the form appears twice before its
        // commit.
        phone.pushOnTab(kAccountTab, new BankListViewController);
        QVERIFY(settle(phone));
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(settle(phone));
        chooseBankAndArea(phone, form);
        fillFields(form, QStringLiteral("6225880123456789"));
        phone.fx.sendSmsCode(devserver::sms::kBankCard);
        form->comit();
        QVERIFY(settle(phone));
        // One reply gives one notification, so the second appearance did not handle replies again.
        QCOMPARE(phone.fx.postedCount(kAddedNotification), 1);
    }

    // Every way into the card screens, the completion steps included.
    void registrations()
    {
        AppFixture phone;
        // Each storyboard source and segue identifier, with the screen class it must build.
        const struct
        {
            const char *source;
            const char *identifier;
            const char *target;
        } rows[] = {
            {"VLKPersonalInformationTableViewController", "bankcard", "VLKBankCardTableViewController"},
            {"VLKPersonalTableViewController", "bank", "VLKBankCardTableViewController"},
            {"VLKBankCardTableViewController", "bankcard", "VLKAddBankCardViewController"},
            {"VLKPersonalInformationTableViewController", "secondStep", "VLKAddBankCardViewController"},
            {"VLKCashDetailViewController", "rechargeSecond", "VLKAddBankCardViewController"},
            {"VLKPersonalTableViewController", "bankCardFirst", "VLKAddBankCardViewController"},
            {"VLKRechargeViewController", "rechargeSecond", "VLKAddBankCardViewController"},
            {"VLKWithdrawViewController", "withdrawSecond", "VLKAddBankCardViewController"},
            {"VLKIDAuthenticationTableViewController", "bank", "VLKAddBankCardViewController"},
            {"UIInvestProductViewController", "stepSecond", "VLKAddBankCardViewController"},
        };
        for (const auto &row : rows) {
            const auto segue = kit::Storyboard::segue(QString::fromLatin1(row.source), QString::fromLatin1(row.identifier));
            // The identifier is the failure message, so a broken row names itself.
            QVERIFY2(segue && !segue->placeholder, row.identifier);
            std::unique_ptr<kit::ViewController> screen(segue->factory());
            // The built screen's class name must match the expected target.
            QCOMPARE(screen->className(), QString::fromLatin1(row.target));
        }
    }
};

// QTEST_MAIN creates a full application, since these tests build widgets and a window.
QTEST_MAIN(TestFundsCardsScreens)
#include "tst_funds_cards_screens.moc"
