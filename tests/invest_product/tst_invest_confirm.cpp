// The invest confirmation, the repayment preview, the result page and the
// direct confirmation against the fake server: what preview and order send
// for a red packet and for vouchers, the rows, the trade password's road with
// its refusals, one order only however the replies and taps fall, and the
// result page's ways back and its advert.

#include "invest_fixture.h"

#include "app/web/vlk_hot_activity_view_controller.h"
#include "devserver/route_support.h"
#include "invest/product/achieve_view_controller.h"
#include "invest/product/confirm_view_controller.h"
#include "invest/product/detail_get_pay_view_controller.h"
#include "invest/product/vlk_confirm_invest_view_controller.h"
#include "platform/core/settings_store.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/ui/image_view.h"

#include <QApplication>

namespace {

const QString kConfirmTrade = QStringLiteral("product/confirmTrade");
const QString kCheck = QStringLiteral("product/checkTradePayPassword");
const QString kDoTrade = QStringLiteral("product/doTrade");
const QString kAccountSummary = QStringLiteral("MyAccountApi/showMyAccount");
// The seed user's trade password.
const QString kTradePassword = QStringLiteral("1");

enum class Coupon { None, RedPacket, Vouchers };

// The class a screen answers to: a placeholder answers to the class of the
// screen it stands for, so a test reads the same once that screen is built.
QString screenName(kit::ViewController *screen)
{
    return screen ? screen->className() : QString();
}

// From the seed product "1" with the seed user: an amount, a coupon chosen
// in the picker (its answers posted as the picker posts them), then the
// invest button.
VLKConfirmInvestViewController *openConfirmation(InvestPhone &phone, const QString &amount, Coupon coupon = Coupon::None,
                                                 int tab = 0)
{
    phone.signIn();
    VLKUrlRequest::sharedManager()->productLook(QStringLiteral("1"));
    // The page leaves by itself when its product does not arrive.
    QPointer<UIInvestProductViewController> page = InvestPhone::pageNamed(QStringLiteral("1"), QStringLiteral("0"));
    phone.phone.pushOnTab(tab, page);
    phone.settle();
    if (!page || !InvestPhone::amountCell(page))
        return nullptr;
    InvestPhone::typeAmount(page, amount);
    phone.settle();
    if (!page || !InvestPhone::amountCell(page))
        return nullptr;
    auto &center = platform::NotificationCenter::defaultCenter();
    kit::NavigationController *stack = phone.phone.tab(tab);
    if (coupon != Coupon::None) {
        kit::test::tap(InvestPhone::amountCell(page)->voucherButton);
        if (coupon == Coupon::RedPacket) {
            stack->popViewControllerAnimated(false);
            center.post(QStringLiteral("红包"), QStringLiteral("20"));
        } else {
            center.post(QStringLiteral("红包"));
            center.post(QStringLiteral("代金券"),
                        QVariantMap{{"couponID", "71,"}, {"coupon", "10"}, {"selFlags", QVariantList{true}},
                                    {"userCoupon", QStringList{"10"}}, {"uploadDataArr", QStringList{"71"}}});
            stack->popViewControllerAnimated(false);
        }
        phone.settle();
    }
    if (!page)
        return nullptr;
    kit::test::tap(page->confirmButton);
    auto *confirmation = qobject_cast<VLKConfirmInvestViewController *>(stack->topViewController());
    phone.settle();
    return confirmation;
}

void confirmWith(VLKConfirmInvestViewController *confirmation, const QString &password)
{
    confirmation->investField->setText(password);
    kit::test::tap(confirmation->determineButton);
}

QString rowValue(VLKConfirmInvestViewController *confirmation, int section, int row)
{
    confirmation->vlkTableView->scrollToRowAtIndexPath({section, row});
    platform::TableViewCell *cell = confirmation->vlkTableView->cellForRowAtIndexPath({section, row});
    return cell ? cell->detailTextLabel()->text() : QStringLiteral("(no row)");
}

QStringList scheduleRow(DetailGetPayViewController *overlay, int row)
{
    auto *cell = qobject_cast<invest::VLKGetPayDetailTableViewCell *>(
        overlay->vlkDetailTableView->cellForRowAtIndexPath({0, row}));
    if (!cell)
        return {};
    return {cell->tittle1Label->text(), cell->tittle2Label->text(), cell->tittle3Label->text(),
            cell->tittle4Label->text()};
}

} // namespace

class TestInvestConfirm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void previewAndOrder_data()
    {
        QTest::addColumn<int>("coupon");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("preview"); // pid, money, moneys_0, voucher_ids, voucher_money
        QTest::addColumn<QStringList>("order");   // product_id, money, moneys_0, voucher_ids, voucher_money
        QTest::addColumn<QString>("couponShown");
        QTest::newRow("red packet") << int(Coupon::RedPacket) << "300"
                                    << QStringList{"1", "300", "20", "-", "-"} << QStringList{"1", "300", "20", "-", "-"}
                                    << "20元";
        QTest::newRow("vouchers") << int(Coupon::Vouchers) << "1000"
                                  << QStringList{"1", "1000", "0", "71,", "10"}
                                  << QStringList{"1", "1000", "-", "71,", "10"} << "10元";
    }

    // What preview and order send, what the preview and its overlay show,
    // and the placed order: the result page with the preview's dates, one
    // account summary, and the fake server's balances and vouchers.
    void previewAndOrder()
    {
        QFETCH(int, coupon);
        QFETCH(QString, amount);
        QFETCH(QStringList, preview);
        QFETCH(QStringList, order);
        QFETCH(QString, couponShown);
        InvestPhone phone;
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, amount, Coupon(coupon));
        QVERIFY(confirmation);
        const auto params = [&](const QString &path, const QStringList &keys) {
            const devserver::Request request = phone.phone.fx.server().requestsTo(path).value(0);
            QStringList values;
            for (const QString &key : keys)
                values.append(request.has(key) ? request.param(key) : QStringLiteral("-"));
            return values;
        };
        QCOMPARE(params(kConfirmTrade, {"pid", "money", "moneys_0", "voucher_ids", "voucher_money"}), preview);
        QCOMPARE(rowValue(confirmation, 0, 0), amount + QStringLiteral(".00元"));
        QCOMPARE(rowValue(confirmation, 0, 1), couponShown.chopped(1).append(QStringLiteral(".00元")));
        QCOMPARE(rowValue(confirmation, 1, 0), QStringLiteral("2016-06-05"));
        QCOMPARE(rowValue(confirmation, 1, 1), QStringLiteral("2016-09-05"));
        QCOMPARE(rowValue(confirmation, 1, 3), QStringLiteral("【点击查看】"));

        confirmation->clickChack();
        QVERIFY(confirmation->detailVC);
        QCOMPARE(confirmation->detailVC->voucherLabel->text(), couponShown);
        QCOMPARE(platform::SettingsStore::standard().objectForKey(QStringLiteral("voucherdic")).toMap(),
                 confirmation->voucherdic());
        QVERIFY(kit::test::tap(confirmation->detailVC->ConfirmButton));
        kit::test::processEvents();
        QVERIFY(!confirmation->alertBackgroundButton);

        const int summaries = int(phone.phone.fx.server().requestsTo(kAccountSummary).size());
        phone.phone.fx.clearPosted();
        confirmWith(confirmation, kTradePassword);
        phone.settle();
        QCOMPARE(params(kDoTrade, {"product_id", "money", "moneys_0", "voucher_ids", "voucher_money"}), order);
        auto *result = qobject_cast<AchieveViewController *>(phone.top());
        QVERIFY(result);
        QCOMPARE(result->startTime(), QStringLiteral("2016-06-05"));
        QCOMPARE(result->endTime(), QStringLiteral("2016-09-05"));
        QCOMPARE(phone.phone.fx.server().requestsTo(kAccountSummary).size(), summaries + 1);
        QCOMPARE(phone.phone.fx.postedCount(QStringLiteral("用户信息")), 1);
        QVERIFY(phone.toasts().isEmpty());

        const devserver::Account account = devserver::accountById(phone.phone.fx.server(), QStringLiteral("1001"));
        QCOMPARE(account.money("red_package"), coupon == int(Coupon::RedPacket) ? 68.0 : 88.0);
        const QJsonObject voucher = devserver::findRow(account.list("coupons"), "award_id", QStringLiteral("71"));
        QCOMPARE(voucher.value("status").toString(), coupon == int(Coupon::Vouchers) ? "use" : "notUse");
    }

    // The seed's tail product (50 left of a minimum of 100) from its page to
    // its result: the order is for what is left, and the product is full.
    void tailProductRoad()
    {
        InvestPhone phone;
        phone.signIn();
        VLKUrlRequest::sharedManager()->productLook(QStringLiteral("9"));
        UIInvestProductViewController *page = InvestPhone::pageNamed(QStringLiteral("9"), QStringLiteral("0"));
        phone.phone.pushOnTab(0, page);
        phone.settle();
        QCOMPARE(InvestPhone::amountCell(page)->investAmountTextField->text(), QStringLiteral("50"));
        QVERIFY(kit::test::tap(page->confirmButton));
        QPointer<VLKConfirmInvestViewController> confirmation = qobject_cast<VLKConfirmInvestViewController *>(phone.top());
        QVERIFY(confirmation);
        phone.settle();
        QCOMPARE(phone.sent(kConfirmTrade, QStringLiteral("money")), QStringList{"50"});
        // The preview is accepted: the confirmation stays with its figures.
        QVERIFY(phone.toasts().isEmpty());
        QCOMPARE(phone.top(), confirmation.data());
        QCOMPARE(rowValue(confirmation, 0, 0), QStringLiteral("50.00元"));
        confirmWith(confirmation, kTradePassword);
        phone.settle();
        QCOMPARE(phone.sent(kDoTrade, QStringLiteral("money")), QStringList{"50"});
        QVERIFY(qobject_cast<AchieveViewController *>(phone.top()));
        QVERIFY(phone.toasts().isEmpty());
        const QJsonObject product =
            devserver::findRow(devserver::stateArray(phone.phone.fx.server(), "products"), "pid", QStringLiteral("9"));
        QCOMPARE(product.value("full_status").toString(), QStringLiteral("1"));
    }

    // A schedule of three periods: the heading and three rows; 12.5 of
    // interest and 0 of principal show 12.50, 12.50 and 0.
    void scheduleRows()
    {
        InvestPhone phone;
        phone.phone.fx.server().override(
            kConfirmTrade,
            test_support::jsonReply("{'status':1,'content':'成功','data':{'money':'300','virtualData':{'moneys_0':'20'},"
                                    "'totalEarn':37.5,'first_day':'2016-06-05','last_day':'2016-09-05','earnResult':["
                                    "{'earn_date_tpl':'2016-07-05','earn_money':12.5,'original_money':0},"
                                    "{'earn_date_tpl':'2016-08-05','earn_money':'12.5','original_money':'0'},"
                                    "{'earn_date_tpl':'2016-09-05','earn_money':'12.5','original_money':'300'}]}}"));
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"), Coupon::RedPacket);
        QVERIFY(confirmation);
        QCOMPARE(rowValue(confirmation, 0, 2), QStringLiteral("320元"));
        QCOMPARE(rowValue(confirmation, 1, 2), QStringLiteral("37.50元"));
        confirmation->clickChack();
        DetailGetPayViewController *overlay = confirmation->detailVC;
        QCOMPARE(overlay->investCashLabel->text(), QStringLiteral("300元"));
        QCOMPARE(overlay->incomeLabel->text(), QStringLiteral("37.50元"));
        QCOMPARE(overlay->repayMentWayLabel->text(), QStringLiteral("按月付息,到期还本"));
        QCOMPARE(overlay->vlkDetailTableView->numberOfRowsInSection(0), 4);
        QCOMPARE(scheduleRow(overlay, 0), QStringList({"还款日期", "应收本息", "应收利息", "应收本金"}));
        QCOMPARE(scheduleRow(overlay, 1), QStringList({"2016-07-05", "12.50", "12.50", "0"}));
        QCOMPARE(scheduleRow(overlay, 3), QStringList({"2016-09-05", "312.50", "12.50", "300"}));
    }

    // An empty password sends nothing; a refused check or order leaves the
    // user on the screen with an empty field, free to try again.
    void refusalsStayOnTheScreen()
    {
        InvestPhone phone;
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation);
        confirmWith(confirmation, QString());
        QCOMPARE(phone.toasts().last(), QStringLiteral("请输入交易密码"));
        phone.settle();
        QVERIFY(phone.phone.fx.server().requestsTo(kCheck).isEmpty());
        kit::test::advance(1000);

        confirmWith(confirmation, QStringLiteral("wrong"));
        phone.settle();
        QCOMPARE(phone.toasts(), QStringList{"交易密码错误"});
        QCOMPARE(confirmation->investField->text(), QString());
        QCOMPARE(phone.top(), confirmation);
        kit::test::advance(1000);

        phone.phone.fx.server().override(kDoTrade, test_support::jsonReply("{'status':0,'content':'可投金额不足'}"));
        confirmWith(confirmation, kTradePassword);
        phone.settle();
        QCOMPARE(phone.toasts(), QStringList{"可投金额不足"});
        QCOMPARE(confirmation->investField->text(), QString());
        QCOMPARE(phone.top(), confirmation);
        kit::test::advance(1000);
        phone.phone.fx.server().clearOverrides();
        confirmWith(confirmation, kTradePassword);
        phone.settle();
        QCOMPARE(phone.phone.fx.server().requestsTo(kDoTrade).size(), 2);
        QVERIFY(qobject_cast<AchieveViewController *>(phone.top()));
    }

    // The fifth wrong trade password locks it at the server for the day,
    // and a session idle for 30 minutes of the server's clock has ended:
    // the screen shows the server's words and orders nothing.
    void lockedPasswordAndEndedSessionAreTold()
    {
        InvestPhone phone;
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation);
        const QString wrong = QStringLiteral("交易密码错误");
        const QString locked = QStringLiteral("交易密码错误次数过多，请明天再试");
        const QString other = QStringLiteral("wrong");
        const QList<std::pair<QString, QString>> tries{
            {other, wrong}, {other, wrong}, {other, wrong}, {other, wrong}, {other, locked}, {kTradePassword, locked}};
        for (const auto &[typed, shown] : tries) {
            confirmWith(confirmation, typed);
            phone.settle();
            QCOMPARE(phone.toasts(), QStringList{shown});
            kit::test::advance(1000);
        }

        phone.phone.fx.server().resetState();
        confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation);
        phone.phone.fx.server().clock().advanceSecs(30 * 60);
        confirmWith(confirmation, kTradePassword);
        phone.settle();
        QCOMPARE(phone.toasts(), QStringList{QStringLiteral("请先登录")});
        QVERIFY(phone.phone.fx.server().requestsTo(kDoTrade).isEmpty());
        QCOMPARE(phone.top(), confirmation);
    }

    // Taps while a check is under way send nothing; a check whose
    // toast has hidden is no longer awaited, so its late reply orders
    // nothing; an order without a reply is never sent again.
    void oneOrderPerTap()
    {
        InvestPhone phone;
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation);
        devserver::DevServer &server = phone.phone.fx.server();
        server.override(kCheck, [](const devserver::Request &, devserver::DevServer &) {
            devserver::Reply reply = devserver::ok(QStringLiteral("交易密码正确"));
            reply.delayMs = 300;
            return reply;
        });
        confirmWith(confirmation, kTradePassword);
        confirmWith(confirmation, kTradePassword);
        kit::test::advance(10000);
        phone.settle();
        QCOMPARE(server.requestsTo(kCheck).size(), 1);
        QVERIFY(server.requestsTo(kDoTrade).isEmpty());

        server.override(kDoTrade, devserver::Reply::dropped());
        confirmWith(confirmation, kTradePassword);
        phone.settle();
        // An order without a reply is sent once and never again.
        QCOMPARE(server.requestsTo(kDoTrade).size(), 1);
        kit::test::advance(10000);
        confirmWith(confirmation, kTradePassword);
        confirmWith(confirmation, kTradePassword);
        phone.settle();
        QCOMPARE(server.requestsTo(kCheck).size(), 2);
        QCOMPARE(server.requestsTo(kDoTrade).size(), 1);
        QCOMPARE(phone.top(), confirmation);
    }

    // An order whose waiting toast ends without a reply is told as
    // unconfirmed, with the way to the records, and the balances are asked
    // for again; a reply that comes after still acts and closes that alert.
    void unconfirmedOrderIsTold_data()
    {
        QTest::addColumn<QString>("lateReply"); // "": none comes
        QTest::newRow("no reply, records opened") << "";
        QTest::newRow("late success") << "{'status':1,'content':'投资成功'}";
        QTest::newRow("late refusal") << "{'status':0,'content':'可投金额不足'}";
    }

    void unconfirmedOrderIsTold()
    {
        QFETCH(QString, lateReply);
        InvestPhone phone;
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation);
        devserver::DevServer &server = phone.phone.fx.server();
        if (lateReply.isEmpty()) {
            server.override(kDoTrade, devserver::Reply::dropped());
        } else {
            devserver::Reply late = test_support::jsonReply(lateReply.toUtf8().constData());
            late.delayMs = 1500;
            server.override(kDoTrade, late);
        }
        confirmWith(confirmation, kTradePassword);
        QTRY_COMPARE(server.requestsTo(kDoTrade).size(), 1);
        QVERIFY(kit::test::alerts().isEmpty());
        const int summaries = int(server.requestsTo(kAccountSummary).size());
        kit::test::advance(10000);
        const std::optional<kit::ShownAlert> alert = kit::test::topAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("提示"));
        QCOMPARE(alert->message, QStringLiteral("订单结果暂未确认，请先在投资记录中查看，确认前请勿重复投资"));
        QCOMPARE(alert->buttonTitles, QStringList({"查看投资记录", "确定"}));
        phone.settle();
        QVERIFY(server.requestsTo(kAccountSummary).size() > summaries);
        if (lateReply.isEmpty()) {
            QVERIFY(kit::test::pressAlertButton(QStringLiteral("查看投资记录")));
            QCOMPARE(screenName(phone.top()), QStringLiteral("VLKInvestmentViewController"));
            phone.settle();
            return;
        }
        QVERIFY(kit::test::alerts().isEmpty());
        if (lateReply.contains(QStringLiteral("'status':1")))
            QVERIFY(qobject_cast<AchieveViewController *>(phone.top()));
        else
            QCOMPARE(phone.toasts(), QStringList{"可投金额不足"});
    }

    // At a desktop: a click into the trade password, the password typed and
    // Enter order the amount on screen once, also when Enter is held down.
    // Esc on the result page does what a click on its back button does: the
    // product list, not back to the confirmation.
    void enterInTheTradePasswordOrdersOnce()
    {
        InvestPhone phone;
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation);
        QVERIFY(kit::test::clickThroughWindow(confirmation->investField));
        kit::test::typeThroughWindow(kTradePassword);
        kit::test::holdKeyThroughWindow(Qt::Key_Return, 6);
        phone.settle();
        const QList<devserver::Request> orders = phone.phone.fx.server().requestsTo(kDoTrade);
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders.first().param(QStringLiteral("money")), QStringLiteral("300"));
        QVERIFY(qobject_cast<AchieveViewController *>(phone.top()));

        kit::test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(phone.home()->viewControllers().size(), 1);
        QCOMPARE(phone.phone.root()->selectedIndex(), 1);
        QCOMPARE(phone.phone.fx.server().requestsTo(kDoTrade).size(), 1);
    }

    // Tab to "详细投资回报" and Enter held down, its repeats as the display
    // delivers them: the schedule opens once and stays open; Esc closes it.
    void heldEnterOpensTheScheduleOnce()
    {
        InvestPhone phone;
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation);
        const auto focused = [] {
            const QWidget *focus = QApplication::focusWidget();
            return focus ? focus->objectName() : QString();
        };
        for (int i = 0; i < 30 && focused() != QStringLiteral("clickChack"); ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("clickChack"));
        // Repeats taken for presses would close and open the overlay in
        // turn: holds of either parity leave it open only when the hold
        // pressed once.
        for (const int repeats : {6, 8}) {
            kit::test::holdKeyThroughWindow(Qt::Key_Return, repeats);
            phone.settle();
            QVERIFY2(confirmation->alertBackgroundButton && confirmation->alertBackgroundButton->isVisible(),
                     qPrintable(QStringLiteral("%1 repeats").arg(repeats)));
            QVERIFY(confirmation->detailVC);
            kit::test::keyThroughWindow(Qt::Key_Escape);
            phone.settle();
            QVERIFY(!confirmation->alertBackgroundButton);
            QCOMPARE(phone.top(), confirmation);
            QCOMPARE(focused(), QStringLiteral("clickChack"));
        }
    }

    // With two confirmations open, one's password reply orders once,
    // for that one only.
    void twoConfirmationsOrderOnce()
    {
        InvestPhone phone;
        VLKConfirmInvestViewController *first = openConfirmation(phone, QStringLiteral("300"), Coupon::None, 0);
        VLKConfirmInvestViewController *second = openConfirmation(phone, QStringLiteral("500"), Coupon::None, 1);
        QVERIFY(first && second && first != second);
        phone.phone.root()->setSelectedIndex(0);
        confirmWith(first, kTradePassword);
        phone.settle();
        const QList<devserver::Request> orders = phone.phone.fx.server().requestsTo(kDoTrade);
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders.first().param(QStringLiteral("money")), QStringLiteral("300"));
        QVERIFY(qobject_cast<AchieveViewController *>(phone.phone.tab(0)->topViewController()));
        QCOMPARE(phone.phone.tab(1)->topViewController(), second);
    }

    // Until its own preview arrives the screen shows no figures, not those
    // another preview left in the store.
    void showsOnlyItsOwnPreview()
    {
        InvestPhone phone;
        phone.phone.fx.signIn();
        VLKUrlRequest::sharedManager()->confirmTrade_money_moneys_0_voucher_ids_voucher_money(
            QStringLiteral("3"), QStringLiteral("5000"), QStringLiteral("0"), std::nullopt, std::nullopt);
        phone.settle();
        phone.phone.fx.server().override(kConfirmTrade, devserver::Reply::dropped());
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation);
        QCOMPARE(rowValue(confirmation, 0, 0), QString());
        QCOMPARE(rowValue(confirmation, 1, 0), QString());
    }

    // A refused preview shows the server's message and returns to the page.
    void refusedPreviewGoesBack()
    {
        InvestPhone phone;
        phone.phone.fx.server().override(kConfirmTrade, test_support::jsonReply("{'status':0,'content':'产品已满标'}"));
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(!confirmation || phone.top() != confirmation);
        QVERIFY(qobject_cast<UIInvestProductViewController *>(phone.top()));
        QCOMPARE(phone.toasts(), QStringList{"产品已满标"});
    }

    void previewValuesAsSent_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("day");
        QTest::newRow("grouped digits") << QJsonValue(QStringLiteral("1,000.00")) << "1,000.00元" << "1,000.00";
        QTest::newRow("a plain decimal") << QJsonValue(QStringLiteral("300.00")) << "300.00元" << "300.00";
        QTest::newRow("a number") << QJsonValue(300) << "300元" << "300";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "0元" << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0元" << "";
        QTest::newRow("nan") << QJsonValue(QStringLiteral("nan")) << "0元" << "";
        QTest::newRow("(null)") << QJsonValue(QStringLiteral("(null)")) << "0元" << "";
    }

    // The preview's red packet or vouchers and its two days as the server
    // sent them, on the screen, on its schedule overlay and on the result
    // page; a value no screen may show leaves the amount at "0" and a day
    // empty. (A preview whose own amount cannot be shown is refused.)
    void previewValuesAsSent()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(QString, amount);
        QFETCH(QString, day);
        InvestPhone phone;
        QJsonObject data{{"money", "300.00"}, {"totalEarn", 30}, {"earnResult", QJsonArray{}}};
        QJsonObject extra;
        if (!sent.isUndefined()) {
            for (const char *key : {"first_day", "last_day"})
                data.insert(QLatin1StringView(key), sent);
            extra.insert(QStringLiteral("moneys_0"), sent);
        }
        data.insert(QStringLiteral("virtualData"), extra);
        phone.phone.fx.server().override(
            kConfirmTrade, devserver::Reply::json(QJsonObject{{"status", 1}, {"content", "成功"}, {"data", data}}));
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation);
        QCOMPARE(rowValue(confirmation, 0, 0), QStringLiteral("300.00元"));
        QCOMPARE(rowValue(confirmation, 0, 1), amount); // 红包/代金券
        QCOMPARE(rowValue(confirmation, 1, 0), day);    // 起息日期
        QCOMPARE(rowValue(confirmation, 1, 1), day);    // 结息日期
        confirmation->clickChack();
        QVERIFY(confirmation->detailVC);
        QCOMPARE(confirmation->detailVC->dateOfValueLabel->text(), day);
        QCOMPARE(confirmation->detailVC->dateOfInteresLabel->text(), day);
        QVERIFY(kit::test::tap(confirmation->detailVC->ConfirmButton));
        kit::test::processEvents();

        // The placed order's result page gets the same days.
        confirmWith(confirmation, kTradePassword);
        phone.settle();
        auto *result = qobject_cast<AchieveViewController *>(phone.top());
        QVERIFY(result);
        QCOMPARE(result->startTime(), day);
        QCOMPARE(result->endTime(), day);
    }

    // The back operation, which nothing on the screen calls: the home stack
    // back at its root, without animation, and the product list tab shown.
    void backItemHitGoesToTheProductList()
    {
        InvestPhone phone;
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("300"));
        QVERIFY(confirmation && phone.top() == confirmation);
        QVERIFY(phone.home()->viewControllers().size() > 1);
        phone.phone.fx.clearPosted();
        confirmation->backItemHit();
        QCOMPARE(phone.home()->viewControllers().size(), 1);
        QCOMPARE(phone.phone.root()->selectedIndex(), 1);
        QCOMPARE(phone.phone.fx.postedCount(QStringLiteral("先去逛逛")), 1);
        phone.settle();
    }

    // The result page: the dates as given, the advert at a third of its
    // picture's height, "确定" back to the root of the same tab, the bar's
    // back area to the product list tab, a fresh advert at each appearance.
    void resultPage()
    {
        InvestPhone phone;
        phone.signIn();
        auto *result = new AchieveViewController;
        result->setStartTime(QStringLiteral("2016年06月05日"));
        result->setEndTime(QStringLiteral("<b>2016-09-05</b>"));
        phone.phone.pushOnTab(0, result);
        phone.settle();
        QCOMPARE(result->title(), QStringLiteral("投资结果"));
        QVERIFY(kit::test::findByText(QStringLiteral("2016年06月05日")));
        QVERIFY(kit::test::findByText(QStringLiteral("<b>2016-09-05</b>")));
        QCOMPARE(result->advertButton->height(), 199 / 3);
        QCOMPARE(result->advertButton->geometry().bottom() + 1, 667 - 64);
        QCOMPARE(phone.sent(QStringLiteral("MobileAdv/indexAdv"), QStringLiteral("page_seat")), QStringList{"0"});

        QVERIFY(kit::test::tapText(QStringLiteral("确定")));
        QCOMPARE(phone.home()->viewControllers().size(), 1);
        QCOMPARE(phone.phone.root()->selectedIndex(), 0);

        result = new AchieveViewController;
        phone.phone.pushOnTab(0, result);
        phone.settle();
        auto *again = new kit::ViewController;
        phone.home()->pushViewController_animated(again, false);
        QVERIFY(!result->leftButton || !result->leftButton->isVisible());
        phone.home()->popViewControllerAnimated(false);
        phone.settle();
        QCOMPARE(phone.phone.fx.server().requestsTo(QStringLiteral("MobileAdv/indexAdv")).size(), 3);
        QVERIFY(result->leftButton);
        // The back area lies over the whole of the bar's back button: a tap on
        // its far end ("回") does not go back to the confirmation either.
        kit::NavigationBar *bar = phone.home()->navigationBar();
        const QRect back = bar->leftButton()->geometry();
        QVERIFY(back.width() > 0);
        QCOMPARE(bar->childAt(QPoint(back.right() - 1, back.center().y())), result->leftButton.data());
        // Tab reaches it, and it shows the focus mark.
        for (int i = 0; i < 20 && !result->leftButton->hasFocus(); ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab);
        QVERIFY(kit::showsFocusMark(result->leftButton));
        QVERIFY(kit::test::tap(result->leftButton));
        QCOMPARE(phone.home()->viewControllers().size(), 1);
        QCOMPARE(phone.phone.root()->selectedIndex(), 1);
        QCOMPARE(phone.phone.fx.postedCount(QStringLiteral("先去逛逛")), 1);
    }

    void advert_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("advert");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("stack");
        QTest::addColumn<QString>("posted");
        QTest::newRow("1 goes home") << true << "{'url_style':'1','url':'1'}" << "" << 1 << "去首页";
        QTest::newRow("4 signed out stays") << false << "{'url_style':'1','url':'4'}" << "VLKRegistTableViewController"
                                            << 3 << "";
        QTest::newRow("6 signed in stays") << true << "{'url_style':'1','url':'6'}" << "ShareViewController" << 3 << "";
        QTest::newRow("web page") << true << "{'url_style':'0','url':'https://m.example/a','title':'活动'}"
                                  << "VLKHotActivityViewController" << 3 << "";
        QTest::newRow("other style") << true << "{'url_style':'2','url':'1'}" << "" << 2 << "";
    }

    // The advert's tap: code 1 goes home (unlike the home page's advert);
    // codes that open sign-in, registration or the invitation keep the page.
    void advert()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, advert);
        QFETCH(QString, opened);
        QFETCH(int, stack);
        QFETCH(QString, posted);
        InvestPhone phone;
        if (signedIn)
            phone.signIn();
        const QByteArray reply = "{'status':1,'content':" + advert.toUtf8() + "}";
        phone.phone.fx.server().override(QStringLiteral("MobileAdv/indexAdv"), test_support::jsonReply(reply.constData()));
        auto *result = new AchieveViewController;
        phone.phone.pushOnTab(0, result);
        phone.settle();
        phone.phone.fx.clearPosted();
        QVERIFY(kit::test::tap(result->advertButton));
        QCOMPARE(phone.home()->viewControllers().size(), stack);
        if (!opened.isEmpty()) {
            const QString name = screenName(phone.top());
            QCOMPARE(name, opened);
        }
        if (auto *page = qobject_cast<VLKHotActivityViewController *>(phone.top())) {
            QCOMPARE(page->strUrl(), QStringLiteral("https://m.example/a"));
            QCOMPARE(page->remark(), QStringLiteral("活动"));
        }
        QCOMPARE(phone.phone.fx.postedNames().filter(QStringLiteral("去")).join(u','), posted);
        phone.settle();
    }

    // Code 7 copies the official-account name and offers WeChat.
    void advertCopiesTheWeChatName()
    {
        InvestPhone phone;
        phone.phone.fx.server().override(QStringLiteral("MobileAdv/indexAdv"),
                                         test_support::jsonReply("{'status':1,'content':{'url_style':'1','url':'7'}}"));
        auto *result = new AchieveViewController;
        phone.phone.pushOnTab(0, result);
        phone.settle();
        QVERIFY(kit::test::tap(result->advertButton));
        QCOMPARE(phone.phone.pasteboard.string(), result->weichatNumber());
        QVERIFY(!result->weichatNumber().isEmpty());
        QVERIFY(kit::test::pressAlertButton(19980421, 1));
        QCOMPARE(phone.phone.opener.openedUrls(), QList<QUrl>{QUrl(QStringLiteral("weixin://"))});
    }

    // The direct confirmation: its own request with the three values, the
    // facts and figures as received, the coupon from "virtualData", an
    // alert for a reply without status, and the overlay.
    void directConfirmation()
    {
        InvestPhone phone;
        phone.signIn();
        phone.phone.fx.server().override(
            kConfirmTrade,
            test_support::jsonReply("{'content':'余额不足','data':{'useMoney':'1000.00','first_day':'2016-06-05',"
                                    "'last_day':'2016-09-05','totalEarn':30,'virtualData':{'moneys_0':'20.00'}}}"));
        auto *screen = qobject_cast<ConfirmViewController *>(
            kit::Storyboard::instantiateViewControllerWithIdentifier(QStringLiteral("ConfirmViewController")));
        QVERIFY(screen);
        screen->setPid(QStringLiteral("1"));
        screen->setMoney(QStringLiteral("1000"));
        screen->setMoneys_0(QStringLiteral("20"));
        screen->setInfo(QVariantMap{{"product_name", "<i>车</i>"}, {"rate", 0.12}});
        phone.phone.pushOnTab(0, screen);
        phone.settle();
        const devserver::Request sent = phone.phone.fx.server().requestsTo(kConfirmTrade).value(0);
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.params(), (QMap<QString, QString>{{"pid", "1"}, {"money", "1000"}, {"moneys_0", "20"}}));
        QCOMPARE(kit::test::topAlert()->message, QStringLiteral("余额不足"));
        QCOMPARE(kit::test::topAlert()->buttonTitles, QStringList({"返回", "充值"}));
        QVERIFY(kit::test::pressAlertButton(QStringLiteral("充值")));
        QCOMPARE(phone.top(), screen);
        auto *facts = static_cast<InvestTableViewCell *>(screen->tableview->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(facts->xiangmumingcheng->text(), QStringLiteral("<i>车</i>"));
        QCOMPARE(facts->nianhuashouyi->text(), QStringLiteral("0.12"));
        screen->tableview->scrollToRowAtIndexPath({1, 0});
        auto *figures = static_cast<InvestTableViewCell2 *>(screen->tableview->cellForRowAtIndexPath({1, 0}));
        QCOMPARE(figures->touzijine->text(), QStringLiteral("1000.00"));
        QCOMPARE(figures->daijinquan->text(), QStringLiteral("20.00"));
        QCOMPARE(figures->touzidaoqikehuodezongshouyi->text(), QStringLiteral("30"));

        QVERIFY(kit::test::tap(kit::test::findByObjectName(QStringLiteral("btn"))));
        QVERIFY(screen->alertBackgroundButton && screen->detailVC);
        QVERIFY(kit::test::tap(screen->detailVC->ConfirmButton));
        kit::test::processEvents();
        QVERIFY(!screen->alertBackgroundButton);
    }

    // "详细投资回报" reached by Tab: Enter opens the overlay, Esc closes it and
    // the keys are back on the row that opened it, with the focus mark:
    // Enter opens it again.
    void detailOverlayGivesTheKeysBack()
    {
        InvestPhone phone;
        VLKConfirmInvestViewController *confirmation = openConfirmation(phone, QStringLiteral("1000"));
        QVERIFY(confirmation);
        phone.phone.kit.window().setFocus(Qt::OtherFocusReason);
        const auto focusName = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        for (int i = 0; i < 30 && focusName() != QStringLiteral("clickChack"); ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab);
        QPointer<QWidget> opener = QApplication::focusWidget();
        QCOMPARE(focusName(), QStringLiteral("clickChack"));
        for (int round = 0; round < 2; ++round) {
            kit::test::keyThroughWindow(Qt::Key_Return);
            kit::test::processEvents();
            QVERIFY(confirmation->alertBackgroundButton);
            QVERIFY(QApplication::focusWidget() != opener);
            kit::test::keyThroughWindow(Qt::Key_Escape);
            kit::test::processEvents();
            kit::test::processEvents();
            QVERIFY(!confirmation->alertBackgroundButton);
            QCOMPARE(phone.top(), confirmation);
            QCOMPARE(QApplication::focusWidget(), opener.data());
            QVERIFY(kit::showsFocusMark(opener));
        }
    }

    // Without an amount it asks nothing and shows empty figures.
    void directConfirmationWithoutAmount()
    {
        InvestPhone phone;
        auto *screen = new ConfirmViewController;
        screen->setPid(QStringLiteral("1"));
        screen->setMoney(QStringLiteral("1000"));
        phone.phone.pushOnTab(0, screen);
        phone.settle();
        QVERIFY(phone.phone.fx.server().requestsTo(kConfirmTrade).isEmpty());
        screen->tableview->scrollToRowAtIndexPath({1, 0});
        auto *figures = static_cast<InvestTableViewCell2 *>(screen->tableview->cellForRowAtIndexPath({1, 0}));
        QCOMPARE(figures->touzijine->text(), QString());
    }
};

QTEST_MAIN(TestInvestConfirm)
#include "tst_invest_confirm.moc"
