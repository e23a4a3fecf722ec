// The product page against the fake server: what it shows and when it is
// full, the amount and earnings, the coupon picker's forms and answers, the
// invest button's rules with their alerts, the bar fade, the tabs, records
// and photos, the footer, and the page keeping to its own product, answers
// and tick.

#include "invest_fixture.h"

#include "app/push/push_router.h"
#include "app/web/vlk_user_agreement_view_controller.h"
#include "invest/product/photo_detail_view_controller.h"
#include "invest/product/product_progress_view.h"
#include "invest/product/vlk_confirm_invest_view_controller.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/ui/image_view.h"

#include <QScrollBar>

namespace {

QString title(const QAbstractButton *button)
{
    return kit::buttonTitle(button);
}

// The class a screen answers to: a placeholder answers to the class of the
// screen it stands for, so a test reads the same once that screen is built.
QString screenName(kit::ViewController *screen)
{
    return screen ? screen->className() : QString();
}

// A logged investment of the fake server's product-detail reply.
QJsonObject record(const char *name, const char *money, const char *time)
{
    return {{"username", name}, {"user_money", money}, {"user_id", "1"}, {"add_time", time}};
}

} // namespace

class TestInvestProduct : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 100000 raised 25000 with 100 minimum: the header's figures; nothing
    // chosen to invest yet.
    void showsTheProduct()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        QCOMPARE(page->surplusLabel->text(), QStringLiteral("75000元"));
        QCOMPARE(page->productPercentLabel->text(), QStringLiteral("25%"));
        QCOMPARE(page->producgtProgressView->progress(), 0.25f);
        QCOMPARE(page->startAmountLabel->text(), QStringLiteral("100元"));
        QCOMPARE(page->investDateLabel->text(), QStringLiteral("3个月"));
        QCOMPARE(page->incomePercentLabel->text(), QStringLiteral("12.0"));
        QCOMPARE(page->productTotalMoneyLabel->text(), QStringLiteral("100000"));
        QCOMPARE(page->productAddTime->text(), QStringLiteral("2016-06-01"));
        QCOMPARE(page->title(), QStringLiteral("测试产品1"));
        QVERIFY(!page->money().startAmount);
        QVERIFY(phone.toasts().isEmpty());
        const auto *cell = InvestPhone::amountCell(page);
        QCOMPARE(title(cell->voucherButton), QStringLiteral("  请选择优惠券"));
        QVERIFY(cell->voucherButton->isEnabled());
        // Signed out: the balance's hint instead of the balance.
        QCOMPARE(cell->unLoadShowLabel->text(), QStringLiteral("登录后显示账户余额"));
        QVERIFY(cell->availableBalanceLabel->isHidden());
        QCOMPARE(title(page->confirmButton), QStringLiteral("立即登录"));
    }

    void termAsSent_data()
    {
        QTest::addColumn<QJsonValue>("term");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a range") << QJsonValue(QStringLiteral("1-3")) << "1-3个月";
        QTest::newRow("a number") << QJsonValue(6) << "6个月";
        QTest::newRow("inf") << QJsonValue(QStringLiteral("inf")) << "0个月";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0个月";
    }

    // The term as the server sent it; "0" for one no screen may show.
    void termAsSent()
    {
        QFETCH(QJsonValue, term);
        QFETCH(QString, shown);
        InvestPhone phone;
        ProductFigures figures;
        figures.limitTime = term;
        phone.serve(QStringLiteral("1"), figures);
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        QCOMPARE(page->investDateLabel->text(), shown);
    }

    void totalAndBalanceAsSent_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("balance");
        QTest::newRow("grouped digits") << QJsonValue(QStringLiteral("1,000.00")) << "1,000.00" << "1,000.00";
        QTest::newRow("a plain decimal") << QJsonValue(QStringLiteral("12580.50")) << "12580.50" << "12580.50";
        QTest::newRow("a number") << QJsonValue(1368.2) << "1368.2" << "1368.2";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "" << "";
        // The session keeps a null balance as "0" (changeString).
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "" << "0";
        QTest::newRow("nan") << QJsonValue(QStringLiteral("nan")) << "" << "";
        QTest::newRow("(null)") << QJsonValue(QStringLiteral("(null)")) << "" << "";
    }

    // The product's total and the signed-in user's available balance as
    // the server sent them; nothing for one no screen may show.
    void totalAndBalanceAsSent()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(QString, total);
        QFETCH(QString, balance);
        InvestPhone phone;
        phone.signIn();
        QJsonObject summary{{"total", "1"}, {"vouchers", "3"}};
        if (!sent.isUndefined())
            summary.insert(QStringLiteral("use_money"), sent);
        phone.phone.fx.server().override(QStringLiteral("MyAccountApi/showMyAccount"),
                                         devserver::Reply::envelope(1, summary));
        ProductFigures figures;
        figures.totalSent = sent;
        phone.serve(QStringLiteral("1"), figures);
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        QCOMPARE(page->productTotalMoneyLabel->text(), total);
        const auto *cell = InvestPhone::amountCell(page);
        QVERIFY(!cell->availableBalanceLabel->isHidden());
        QCOMPARE(cell->availableBalanceLabel->text(), balance);
    }

    void tailLook_data()
    {
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("startAmount");
        QTest::addColumn<bool>("tail");
        QTest::newRow("50 left") << "99950" << "50" << true;
        QTest::newRow("nothing left") << "100000" << "0" << false;
    }

    // The push router's way in: the page it opens shows the looked-up
    // product, handed over as properties and the store.
    void openedByPush()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {});
        PushRouter router;
        router.setWindow(&phone.phone.kit.window());
        router.routeMessage({{QStringLiteral("type"), QStringLiteral("2")}, {QStringLiteral("pid"), QStringLiteral("1")}});
        phone.settle();
        auto *page = qobject_cast<UIInvestProductViewController *>(phone.top());
        QVERIFY(page);
        QCOMPARE(page->productID(), QStringLiteral("1"));
        QCOMPARE(page->productRate(), QStringLiteral("0.12"));
        QCOMPARE(page->info(), ProductLookInformation::sharedManager());
        QCOMPARE(page->title(), QStringLiteral("测试产品1"));
        QCOMPARE(page->surplusLabel->text(), QStringLiteral("75000元"));
    }

    // 50 left of a minimum of 100: the field holds the rest and the coupon
    // button is off; nothing left sets the amount but not the look.
    void tailLook()
    {
        QFETCH(QString, raised);
        QFETCH(QString, startAmount);
        QFETCH(bool, tail);
        InvestPhone phone;
        const QByteArray raisedText = raised.toLatin1();
        phone.serve(QStringLiteral("1"), {"100000", raisedText.constData(), "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        QCOMPARE(page->money().startAmount, std::optional<QString>(startAmount));
        const auto *cell = InvestPhone::amountCell(page);
        QCOMPARE(cell->voucherButton->isEnabled(), !tail);
        QCOMPARE(title(cell->voucherButton), tail ? QStringLiteral("  尾标无法使用优惠券") : QStringLiteral("  请选择优惠券"));
        if (tail) {
            QCOMPARE(cell->investAmountTextField->text(), QStringLiteral("50"));
            // A tap on the locked amount says why.
            cell->investAmountTextField->setFocus();
            QVERIFY(kit::test::topAlert());
            QCOMPARE(kit::test::topAlert()->message, QStringLiteral("尾标金额不可更改，请一次性购买剩余金额"));
            QCOMPARE(page->money().startAmount, std::optional<QString>(QStringLiteral("50")));
        }
    }

    // 100 left of a minimum of 100: the field shows the amount ordered and
    // takes no typing (no alert locks it); the invest button orders 100.
    void tailAtTheMinimumOrdersWhatIsShown()
    {
        InvestPhone phone;
        phone.signIn();
        phone.serve(QStringLiteral("1"), {"100000", "99900", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        invest::AmountTextField *field = InvestPhone::amountCell(page)->investAmountTextField;
        QCOMPARE(field->text(), QStringLiteral("100"));
        QVERIFY(kit::test::clickThroughWindow(field));
        QVERIFY(field->hasFocus());
        QVERIFY(kit::test::alerts().isEmpty());
        kit::test::keyThroughWindow(Qt::Key_End);
        kit::test::typeThroughWindow(QStringLiteral("50"));
        kit::test::keyThroughWindow(Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("100"));
        kit::test::keyThroughWindow(Qt::Key_Return);
        phone.settle();
        QCOMPARE(InvestPhone::amountCell(page)->investAmountTextField->text(), QStringLiteral("100"));
        QCOMPARE(page->money().startAmount, std::optional<QString>(QStringLiteral("100")));

        QVERIFY(kit::test::clickThroughWindow(page->confirmButton));
        auto *confirmation = qobject_cast<VLKConfirmInvestViewController *>(phone.top());
        QVERIFY(confirmation);
        QCOMPARE(confirmation->voucherdic().value(QStringLiteral("startAmount")).toString(), QStringLiteral("100"));
        phone.settle();
        QCOMPARE(phone.sent(QStringLiteral("product/confirmTrade"), QStringLiteral("money")), QStringList{"100"});
    }

    void fullState_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("fullStatus");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("cellLocked");
        QTest::newRow("signed in, sold out") << true << "100000" << "0" << "已完成" << false << false;
        QTest::newRow("signed in, flag 2") << true << "25000" << "2" << "已完成" << false << false;
        QTest::newRow("signed in, flag 1") << true << "25000" << "1" << "已完成" << false << true;
        QTest::newRow("signed in, open") << true << "25000" << "0" << "立即投资" << true << false;
        QTest::newRow("signed out, sold out") << false << "100000" << "1" << "立即登录" << true << true;
        QTest::newRow("signed out, open") << false << "25000" << "0" << "立即登录" << true << false;
    }

    // Full only for a signed-in user; "1" locks the amount cell for anyone.
    void fullState()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, raised);
        QFETCH(QString, fullStatus);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(bool, cellLocked);
        InvestPhone phone;
        if (signedIn)
            phone.signIn();
        const QByteArray raisedText = raised.toLatin1();
        phone.serve(QStringLiteral("1"), {"100000", raisedText.constData(), "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"), fullStatus);
        QCOMPARE(title(page->confirmButton), button);
        QCOMPARE(page->confirmButton->isEnabled(), enabled);
        const auto *cell = InvestPhone::amountCell(page);
        QCOMPARE(cell->investAmountTextField->isEnabled(), !cellLocked);
        if (cellLocked)
            QVERIFY(!cell->voucherButton->isEnabled());
    }

    // The store held another product at load, and other look-ups come
    // later; the page shows, checks and buys only its own product, and does
    // nothing before it has it.
    void keepsToItsOwnProduct()
    {
        InvestPhone phone;
        phone.signIn();
        phone.serve(QStringLiteral("1"), {});
        phone.serve(QStringLiteral("2"), {"50000", "40000", "1000"});
        VLKUrlRequest::sharedManager()->productLook(QStringLiteral("2"));
        phone.settle();
        phone.phone.fx.server().override(QStringLiteral("product/productLook"), devserver::Reply::dropped());
        UIInvestProductViewController *page = InvestPhone::pageNamed(QStringLiteral("1"), QStringLiteral("0"));
        phone.phone.pushOnTab(0, page);
        phone.settle();
        QVERIFY(!page->productFacts());
        QCOMPARE(page->surplusLabel->text(), QString());
        QCOMPARE(phone.toasts(), QStringList{"加载中"});
        // Nothing to check or buy yet.
        InvestPhone::typeAmount(page, QStringLiteral("300"));
        QVERIFY(!page->money().startAmount);
        kit::test::advance(10000);
        QVERIFY(kit::test::tap(page->confirmButton));
        QCOMPARE(phone.top(), page);
        QVERIFY(phone.phone.fx.server().requestsTo(QStringLiteral("product/getEarnByUserInput")).isEmpty());

        phone.serve(QStringLiteral("1"), {});
        phone.serve(QStringLiteral("2"), {"50000", "40000", "1000"});
        VLKUrlRequest::sharedManager()->productLook(QStringLiteral("1"));
        phone.settle();
        QCOMPARE(page->surplusLabel->text(), QStringLiteral("75000元"));
        VLKUrlRequest::sharedManager()->productLook(QStringLiteral("2"));
        phone.settle();
        QCOMPARE(page->surplusLabel->text(), QStringLiteral("75000元"));
        InvestPhone::typeAmount(page, QStringLiteral("300"));
        phone.settle();
        QCOMPARE(page->money().startAmount, std::optional<QString>(QStringLiteral("300")));
        QVERIFY(kit::test::tap(page->confirmButton));
        auto *confirmation = qobject_cast<VLKConfirmInvestViewController *>(phone.top());
        QVERIFY(confirmation);
        QCOMPARE(confirmation->voucherdic().value("pid"), QVariant("1"));
        phone.settle();
    }

    // Typing an amount: the check, then an earnings request on it, whose
    // answer shows; a wrong amount falls back with its toast.
    void amountAndEarnings()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        InvestPhone::typeAmount(page, QStringLiteral("6000"));
        QCOMPARE(InvestPhone::amountCell(page)->investAmountTextField->text(), QStringLiteral("100"));
        QCOMPARE(phone.toasts(), QStringList{"投资金额大于剩余可投金额"});
        phone.settle();
        InvestPhone::typeAmount(page, QStringLiteral("300"));
        phone.settle();
        QCOMPARE(phone.sent(QStringLiteral("product/getEarnByUserInput"), QStringLiteral("original")),
                 QStringList({"100", "300"}));
        const devserver::Request last = test_support::lastRequestTo(QStringLiteral("product/getEarnByUserInput"));
        QCOMPARE(last.param(QStringLiteral("use_money")), QStringLiteral("300"));
        QCOMPARE(last.param(QStringLiteral("rate")), QStringLiteral("0.12"));
        QCOMPARE(last.param(QStringLiteral("limit_time")), QStringLiteral("3"));
        QCOMPARE(last.param(QStringLiteral("earn_type")), QStringLiteral("2"));
        // The fake server's estimate: 300 at 12 % for 3 months.
        QCOMPARE(InvestPhone::amountCell(page)->ExpectedRevenueLabel->text(), QStringLiteral("9.00"));

        phone.phone.fx.server().override(QStringLiteral("product/getEarnByUserInput"),
                                         test_support::jsonReply("{'status':0,'content':'计算失败'}"));
        InvestPhone::typeAmount(page, QStringLiteral("400"));
        phone.settle();
        QVERIFY(phone.toasts().contains(QStringLiteral("计算失败")));
        QCOMPARE(InvestPhone::amountCell(page)->ExpectedRevenueLabel->text(), QStringLiteral("9.00"));
    }

    // The picker gets the amount and the earlier choice as properties; its
    // answers post before (vouchers) or after (red packet) it pops, and
    // each recomputes the earnings.
    void couponPicker()
    {
        InvestPhone phone;
        phone.signIn();
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        InvestPhone::typeAmount(page, QStringLiteral("300"));
        phone.settle();

        QVERIFY(kit::test::tap(InvestPhone::amountCell(page)->voucherButton));
        QCOMPARE(screenName(phone.top()), QStringLiteral("CouponTableViewController"));
        QCOMPARE(phone.top()->property("investMoney"), QVariant("300"));
        QCOMPARE(phone.top()->property("investType"), QVariant("0"));
        QVERIFY(phone.top()->property("selFlags").toList().isEmpty());
        // A red packet: the picker pops, then answers.
        phone.home()->popViewControllerAnimated(false);
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("红包"), QStringLiteral("20"));
        phone.settle();
        QCOMPARE(title(InvestPhone::amountCell(page)->voucherButton), QStringLiteral("  20"));
        QCOMPARE(phone.sent(QStringLiteral("product/getEarnByUserInput"), QStringLiteral("original")).last(),
                 QStringLiteral("320"));
        QVERIFY(kit::test::tap(InvestPhone::amountCell(page)->voucherButton));
        QCOMPARE(phone.top()->property("investType"), QVariant("1"));
        QVERIFY(!phone.top()->property("money").isValid());
        // Vouchers: the answer comes while the picker is still on top.
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("红包"));
        platform::NotificationCenter::defaultCenter().post(
            QStringLiteral("代金券"),
            QVariantMap{{"couponID", "71,"}, {"coupon", "10"}, {"selFlags", QVariantList{true}},
                        {"userCoupon", QStringList{"10"}}, {"uploadDataArr", QStringList{"71"}}});
        phone.home()->popViewControllerAnimated(false);
        phone.settle();
        QCOMPARE(title(InvestPhone::amountCell(page)->voucherButton), QStringLiteral("  10"));
        QCOMPARE(phone.sent(QStringLiteral("product/getEarnByUserInput"), QStringLiteral("original")).mid(2),
                 QStringList({"300", "300"}));

        QVERIFY(kit::test::tap(InvestPhone::amountCell(page)->voucherButton));
        kit::ViewController *picker = phone.top();
        QCOMPARE(picker->property("investType"), QVariant("0"));
        QCOMPARE(picker->property("money"), QVariant("10"));
        QCOMPARE(picker->property("selFlags").toList(), QVariantList{true});
        QCOMPARE(picker->property("userCoupon").toStringList(), QStringList{"10"});
        QCOMPARE(picker->property("uploadDataArr").toStringList(), QStringList{"71"});
        // Signed out, the coupon button leads to the sign-in screen (once
        // the picker's loading toast has gone).
        phone.home()->popViewControllerAnimated(false);
        phone.settle();
        VLKUser::shareUser()->setIsLoad(false);
        QVERIFY(kit::test::tap(InvestPhone::amountCell(page)->voucherButton));
        QCOMPARE(screenName(phone.top()), QStringLiteral("VLKLoginTableViewController"));
    }

    // Answers the page did not ask for, or that come while its tab is
    // not selected, change nothing; an earnings reply to another page's
    // request is not taken; a voucher answer's two estimates both are.
    void takesOnlyItsOwnAnswers()
    {
        InvestPhone phone;
        phone.signIn();
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        InvestPhone::typeAmount(page, QStringLiteral("300"));
        phone.settle();
        auto &center = platform::NotificationCenter::defaultCenter();
        center.post(QStringLiteral("红包"), QStringLiteral("20"));
        QVERIFY(!page->money().zorquanORcoupon);

        QVERIFY(kit::test::tap(InvestPhone::amountCell(page)->voucherButton));
        phone.phone.root()->setSelectedIndex(1);
        center.post(QStringLiteral("红包"), QStringLiteral("20"));
        QVERIFY(!page->money().zorquanORcoupon);
        phone.phone.root()->setSelectedIndex(0);
        phone.home()->popViewControllerAnimated(false);
        center.post(QStringLiteral("红包"), QStringLiteral("20"));
        QCOMPARE(page->money().zorquanORcoupon, std::optional<QString>(QStringLiteral("20")));
        phone.settle();
        // The answer is complete: a second one is another page's.
        center.post(QStringLiteral("红包"), QStringLiteral("30"));
        QCOMPARE(page->money().zorquanORcoupon, std::optional<QString>(QStringLiteral("20")));

        const QString shown = InvestPhone::amountCell(page)->ExpectedRevenueLabel->text();
        VLKUrlRequest::sharedManager()->getEarnByUserInput_earn_type_rate_limit_time_original_use_money(
            QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0.12"), QStringLiteral("3"),
            QStringLiteral("100000"), QStringLiteral("100000"));
        phone.settle();
        QCOMPARE(InvestPhone::amountCell(page)->ExpectedRevenueLabel->text(), shown);
    }

    // Two amounts typed in a row: the reply to the first comes after the
    // reply to the second and leaves the second's estimate shown.
    void olderEarningsReplyComesLate()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        phone.phone.fx.server().override(
            QStringLiteral("product/getEarnByUserInput"), [](const devserver::Request &request, devserver::DevServer &) {
                const QString amount = request.param(QStringLiteral("original"));
                const QString earn = QString::number(amount.toDouble() * 0.12 * 3 / 12, 'f', 2);
                devserver::Reply reply = devserver::Reply::json(
                    QJsonObject{{"status", 1}, {"content", QStringLiteral("成功")},
                                {"data", QJsonObject{{"earn", earn}, {"total", earn}}}});
                reply.delayMs = amount == QLatin1String("300") ? 500 : 0;
                return reply;
            });
        QLineEdit *field = InvestPhone::amountCell(page)->investAmountTextField;
        for (const QString &amount : {QStringLiteral("300"), QStringLiteral("3000")}) {
            QVERIFY(kit::test::clickThroughWindow(field));
            kit::test::keyThroughWindow(Qt::Key_A, Qt::ControlModifier);
            kit::test::typeThroughWindow(amount);
            kit::test::keyThroughWindow(Qt::Key_Return);
        }
        phone.settle();
        QCOMPARE(phone.sent(QStringLiteral("product/getEarnByUserInput"), QStringLiteral("original")),
                 QStringList({"300", "3000"}));
        QCOMPARE(InvestPhone::amountCell(page)->ExpectedRevenueLabel->text(), QStringLiteral("90.00"));
    }

    // Page A's earnings request is lost in transit; page B above it then
    // gets its own estimate: B shows it, A keeps its earlier one. A's next
    // request shows its own answer again.
    void lostEarningsTakeNoOtherPagesReply()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        phone.serve(QStringLiteral("2"), {"100000", "50000", "100"});
        UIInvestProductViewController *first = phone.open(QStringLiteral("1"));
        InvestPhone::typeAmount(first, QStringLiteral("300"));
        phone.settle();
        QCOMPARE(InvestPhone::amountCell(first)->ExpectedRevenueLabel->text(), QStringLiteral("9.00"));

        phone.phone.fx.server().override(QStringLiteral("product/getEarnByUserInput"), devserver::Reply::dropped());
        InvestPhone::typeAmount(first, QStringLiteral("400"));
        phone.settle();
        QCOMPARE(phone.sent(QStringLiteral("product/getEarnByUserInput"), QStringLiteral("original")).last(),
                 QStringLiteral("400"));
        phone.phone.fx.server().clearOverrides();
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        phone.serve(QStringLiteral("2"), {"100000", "50000", "100"});

        UIInvestProductViewController *second = phone.open(QStringLiteral("2"));
        InvestPhone::typeAmount(second, QStringLiteral("1000"));
        phone.settle();
        QCOMPARE(InvestPhone::amountCell(second)->ExpectedRevenueLabel->text(), QStringLiteral("30.00"));
        QCOMPARE(InvestPhone::amountCell(first)->ExpectedRevenueLabel->text(), QStringLiteral("9.00"));

        phone.home()->popViewControllerAnimated(false);
        InvestPhone::typeAmount(first, QStringLiteral("500"));
        phone.settle();
        QCOMPARE(InvestPhone::amountCell(first)->ExpectedRevenueLabel->text(), QStringLiteral("15.00"));
    }

    // Page A opened the picker and was left without a choice; page B above
    // it opens the picker and takes a red packet: only B holds it, and A
    // orders without it.
    void couponAnswerOnlyForTheOpener()
    {
        InvestPhone phone;
        phone.signIn();
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        phone.serve(QStringLiteral("2"), {"100000", "95000", "100"});
        UIInvestProductViewController *first = phone.open(QStringLiteral("1"));
        InvestPhone::typeAmount(first, QStringLiteral("300"));
        phone.settle();
        QVERIFY(kit::test::tap(InvestPhone::amountCell(first)->voucherButton));
        phone.home()->popViewControllerAnimated(false);
        phone.settle();

        UIInvestProductViewController *second = phone.open(QStringLiteral("2"));
        InvestPhone::typeAmount(second, QStringLiteral("400"));
        phone.settle();
        QVERIFY(kit::test::tap(InvestPhone::amountCell(second)->voucherButton));
        auto &center = platform::NotificationCenter::defaultCenter();
        // A voucher answer before the picker pops, then a red packet after.
        center.post(QStringLiteral("红包"));
        center.post(QStringLiteral("代金券"),
                    QVariantMap{{"couponID", "71,"}, {"coupon", "10"}, {"selFlags", QVariantList{true}},
                                {"userCoupon", QStringList{"10"}}, {"uploadDataArr", QStringList{"71"}}});
        QCOMPARE(second->money().couponID, std::optional<QString>(QStringLiteral("71,")));
        QVERIFY(!first->money().couponID);
        phone.home()->popViewControllerAnimated(false);
        phone.settle();
        QVERIFY(kit::test::tap(InvestPhone::amountCell(second)->voucherButton));
        phone.home()->popViewControllerAnimated(false);
        center.post(QStringLiteral("红包"), QStringLiteral("20"));
        phone.settle();
        QCOMPARE(second->money().zorquanORcoupon, std::optional<QString>(QStringLiteral("20")));
        QVERIFY(!first->money().zorquanORcoupon);

        phone.home()->popViewControllerAnimated(false);
        QVERIFY(kit::test::tap(first->confirmButton));
        auto *confirmation = qobject_cast<VLKConfirmInvestViewController *>(phone.top());
        QVERIFY(confirmation);
        QCOMPARE(confirmation->voucherdic(), (QVariantMap{{"startAmount", "300"}, {"voucher", "0"}, {"pid", "1"}}));
        phone.settle();
    }

    // Each rule of the invest button with what it shows or opens, the two
    // alerts and their answers.
    void investButtonRules()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        phone.serve(QStringLiteral("3"), {"100000", "99950", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        QVERIFY(kit::test::tap(page->confirmButton));
        QCOMPARE(screenName(phone.top()), QStringLiteral("VLKLoginTableViewController"));
        phone.home()->popViewControllerAnimated(false);

        phone.signIn(1);
        phone.home()->popToRootViewControllerAnimated(false);
        page = phone.open(QStringLiteral("1"));
        QVERIFY(kit::test::tap(page->confirmButton));
        QVERIFY(kit::test::alertWithTag(2));
        QCOMPARE(kit::test::alertWithTag(2)->message, QStringLiteral("您的信息还未填写完整,现在去填写吧？"));
        QVERIFY(kit::test::pressAlertButton(2, 0));
        QCOMPARE(phone.top(), page);
        QVERIFY(kit::test::tap(page->confirmButton));
        QVERIFY(kit::test::pressAlertButton(2, 1));
        QCOMPARE(screenName(phone.top()), QStringLiteral("VLKAddBankCardViewController"));
        phone.home()->popViewControllerAnimated(false);

        VLKUser::shareUser()->setStep(3);
        QVERIFY(kit::test::tap(page->confirmButton));
        QCOMPARE(phone.toasts().last(), QStringLiteral("请输入投资金额"));
        kit::test::advance(1000);
        VLKUser::shareUser()->setAbleCount(QStringLiteral("99"));
        InvestPhone::typeAmount(page, QStringLiteral("300"));
        phone.settle();
        QVERIFY(kit::test::tap(page->confirmButton));
        QCOMPARE(kit::test::alertWithTag(1)->message, QStringLiteral("您的余额不足，是否去充值？"));
        QVERIFY(kit::test::pressAlertButton(1, 1));
        QCOMPARE(screenName(phone.top()), QStringLiteral("VLKRechargeViewController"));
        phone.home()->popViewControllerAnimated(false);

        // A tail of 50: a balance of 40 is too little, 60 goes on with 50.
        phone.home()->popToRootViewControllerAnimated(false);
        page = phone.open(QStringLiteral("3"));
        VLKUser::shareUser()->setAbleCount(QStringLiteral("40"));
        QVERIFY(kit::test::tap(page->confirmButton));
        QCOMPARE(kit::test::alerts().size(), 1);
        QVERIFY(kit::test::pressAlertButton(1, 0));
        VLKUser::shareUser()->setAbleCount(QStringLiteral("60"));
        QVERIFY(kit::test::tap(page->confirmButton));
        auto *confirmation = qobject_cast<VLKConfirmInvestViewController *>(phone.top());
        QVERIFY(confirmation);
        QCOMPARE(confirmation->voucherdic(), (QVariantMap{{"startAmount", "50"}, {"voucher", "0"}, {"pid", "3"}}));
        phone.settle();
    }

    // Signed out, "立即登录" leads to the sign-in even while the product has
    // not come (its lookup lost); signed in, the button waits for it.
    void signInBeforeTheProductComes()
    {
        InvestPhone phone;
        phone.phone.fx.server().override(QStringLiteral("product/productLook"), devserver::Reply::dropped());
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        QVERIFY(!page->productFacts());
        // The waiting toast goes by itself.
        kit::test::advance(10000);
        QCOMPARE(title(page->confirmButton), QStringLiteral("立即登录"));
        QVERIFY(kit::test::tap(page->confirmButton));
        QCOMPARE(screenName(phone.top()), QStringLiteral("VLKLoginTableViewController"));
        phone.home()->popViewControllerAnimated(false);

        phone.signIn();
        QVERIFY(kit::test::tap(page->confirmButton));
        QCOMPARE(phone.top(), page);
        QVERIFY(kit::test::alerts().isEmpty());
    }

    // From the amount, the Tab key reaches the invest button and Space
    // presses it; a click on the button leaves the amount's focus alone.
    void investButtonByKeyboard()
    {
        InvestPhone phone;
        phone.signIn();
        phone.serve(QStringLiteral("1"), {"100000", "25000", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        invest::AmountTextField *field = InvestPhone::amountCell(page)->investAmountTextField;
        QVERIFY(kit::test::clickThroughWindow(field));
        QVERIFY(field->hasFocus());
        QVERIFY(kit::test::clickThroughWindow(page->confirmButton, QPoint(1, 1)));
        QVERIFY(field->hasFocus());
        QCOMPARE(phone.toasts().value(0), QStringLiteral("请输入投资金额"));
        kit::test::advance(1000);

        // Tab from the amount walks on past the coupon button, the scroll it
        // causes keeping the keys, to the links and "立即投资"; Shift+Tab
        // walks the same ring back.
        kit::test::typeThroughWindow(QStringLiteral("300"));
        QList<QWidget *> ring{field};
        for (int i = 0; i < 20 && QApplication::focusWidget() != page->confirmButton; ++i) {
            kit::test::keyThroughWindow(Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != &phone.phone.kit.window());
            ring.append(QApplication::focusWidget());
        }
        QCOMPARE(QApplication::focusWidget(), page->confirmButton.data());
        QVERIFY(kit::showsFocusMark(page->confirmButton));
        for (qsizetype i = ring.size() - 2; i >= 0; --i) {
            kit::test::keyThroughWindow(Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), ring.at(i));
        }
        for (qsizetype i = 1; i < ring.size(); ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->confirmButton.data());
        phone.settle();
        kit::test::keyThroughWindow(Qt::Key_Space);
        auto *confirmation = qobject_cast<VLKConfirmInvestViewController *>(phone.top());
        QVERIFY(confirmation);
        QCOMPARE(confirmation->voucherdic().value(QStringLiteral("startAmount")).toString(), QStringLiteral("300"));
        phone.settle();
    }

    void clickOrdersWhatIsTyped_data()
    {
        QTest::addColumn<QString>("before"); // ended with Return first ("": none)
        QTest::addColumn<QString>("typed");  // then typed, the button clicked
        QTest::addColumn<QString>("ordered"); // "": the click ends at the check
        QTest::addColumn<QString>("toast");
        QTest::newRow("300, then 500") << "300" << "500" << "500" << "";
        QTest::newRow("500 first") << "" << "500" << "500" << "";
        QTest::newRow("300, then more than is left") << "300" << "99999" << "" << "投资金额大于剩余可投金额";
        QTest::newRow("300, then below the minimum") << "300" << "50" << "" << "请输入投资金额100";
    }

    // A click takes no focus from the amount being typed: the amount on
    // screen is the one checked, previewed and asked earnings for; a check
    // that puts the minimum back ends the click with its toast.
    void clickOrdersWhatIsTyped()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, ordered);
        QFETCH(QString, toast);
        InvestPhone phone;
        phone.signIn();
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        if (!before.isEmpty()) {
            InvestPhone::typeAmount(page, before);
            phone.settle();
        }
        invest::AmountTextField *field = InvestPhone::amountCell(page)->investAmountTextField;
        QVERIFY(kit::test::clickThroughWindow(field));
        // The earlier amount selected and typed over; no Return.
        kit::test::keyThroughWindow(Qt::Key_A, Qt::ControlModifier);
        kit::test::typeThroughWindow(typed);
        QCOMPARE(field->text(), typed);
        QVERIFY(kit::test::clickThroughWindow(page->confirmButton, QPoint(5, 5)));
        if (ordered.isEmpty()) {
            QCOMPARE(phone.top(), page);
            QCOMPARE(field->text(), QStringLiteral("100"));
            QCOMPARE(phone.toasts().value(0), toast);
            phone.settle();
            return;
        }
        auto *confirmation = qobject_cast<VLKConfirmInvestViewController *>(phone.top());
        QVERIFY(confirmation);
        QCOMPARE(confirmation->voucherdic().value(QStringLiteral("startAmount")).toString(), ordered);
        phone.settle();
        QCOMPARE(phone.sent(QStringLiteral("product/confirmTrade"), QStringLiteral("money")), QStringList{ordered});
        QCOMPARE(phone.sent(QStringLiteral("product/getEarnByUserInput"), QStringLiteral("original")).last(), ordered);
    }

    // The tick lives in the page; a rebuilt footer keeps it unticked,
    // and the invest button then asks for it first.
    void agreementTickSurvivesReloads()
    {
        InvestPhone phone;
        phone.signIn();
        phone.serve(QStringLiteral("1"), {"100000", "95000", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        page->vlkTableView->scrollToRowAtIndexPath({1, 0});
        QVERIFY(page->xiyiButton->isChecked());
        QVERIFY(kit::test::tap(page->xiyiButton));
        QVERIFY(!page->isAgreementTicked());
        InvestPhone::typeAmount(page, QStringLiteral("300"));
        phone.settle();
        page->vlkTableView->scrollToRowAtIndexPath({1, 0});
        QVERIFY(!page->xiyiButton->isChecked());
        QVERIFY(kit::test::tap(page->confirmButton));
        QCOMPARE(phone.toasts().last(), QStringLiteral("请先同意协议范本"));
        QCOMPARE(phone.top(), page);
    }

    // The bar's background fades in with the scroll, is opaque for the next
    // screen and comes back as it was.
    void barFades()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        kit::NavigationBar *bar = phone.home()->navigationBar();
        QCOMPARE(bar->backgroundAlpha(), 0.0);
        page->vlkTableView->setContentOffset(118);
        QCOMPARE(bar->backgroundAlpha(), 0.5);
        page->vlkTableView->setContentOffset(236);
        QCOMPARE(bar->backgroundAlpha(), 1.0);
        page->vlkTableView->setContentOffset(59);
        QCOMPARE(bar->backgroundAlpha(), 0.25);
        QVERIFY(kit::test::tap(page->confirmButton));
        QCOMPARE(bar->backgroundAlpha(), 1.0);
        QVERIFY(!bar->isTranslucent());
        phone.home()->popViewControllerAnimated(false);
        QCOMPARE(bar->backgroundAlpha(), 0.25);
        QVERIFY(bar->isTranslucent());
    }

    // Description first with the photo link; the records tab shows the
    // masked records under a heading; the safety tab its text.
    void tabsAndRecords()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {},
                    {record("13800138000", "20000", "1464743100"), record("ab", "500", "1464829550")});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        invest::ThreePagesControlTableViewCell *cell = InvestPhone::tabCell(page);
        QCOMPARE(cell->detailLabel->text(), QStringLiteral("产品1的描述"));
        QVERIFY(page->pressButton->isVisible());
        QVERIFY(cell->investRecordTableview->isHidden());

        QVERIFY(kit::test::tap(cell->investRecordButton));
        cell = InvestPhone::tabCell(page);
        QVERIFY(cell->detailLabel->isHidden());
        QVERIFY(!page->pressButton->isVisible());
        QCOMPARE(cell->investRecordTableview->numberOfRowsInSection(0), 3);
        const QList<QStringList> rows{{"投资用户", "投资金额（元）", "投资时间"},
                                      {"138****8000", "20000", "2016-06-01 09:05"},
                                      {"ab****", "500", "2016-06-02 09:05"}};
        for (int row = 0; row < rows.size(); ++row) {
            auto *line = qobject_cast<invest::InvestRecordDetailTableViewCell *>(
                cell->investRecordTableview->cellForRowAtIndexPath({0, row}));
            QVERIFY(line);
            QCOMPARE((QStringList{line->tittle1Label->text(), line->tittle2Label->text(), line->tittle3Label->text()}),
                     rows.at(row));
        }
        QVERIFY(kit::test::tap(cell->safeProtecterButton));
        cell = InvestPhone::tabCell(page);
        QCOMPARE(cell->detailLabel->text(), QStringLiteral("产品1的保障"));
        QVERIFY(!page->pressButton->isVisible());
    }

    // Before the page has its product the records table is empty, heading
    // included.
    void noRecordsWithoutProduct()
    {
        InvestPhone phone;
        phone.phone.fx.server().override(QStringLiteral("product/productLook"), devserver::Reply::dropped());
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        invest::ThreePagesControlTableViewCell *cell = InvestPhone::tabCell(page);
        QCOMPARE(cell->investRecordTableview->numberOfRowsInSection(0), 0);
    }

    // The photo link opens the photos only when the photo reply's status was
    // 1; a row's tap shows the picture over the window until tapped.
    void photos()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {});
        phone.serve(QStringLiteral("2"), {});
        UIInvestProductViewController *page = phone.open(QStringLiteral("2"));
        QCOMPARE(page->photoH(), 0);
        QVERIFY(InvestPhone::tabCell(page));
        QVERIFY(kit::test::tap(page->pressButton));
        QCOMPARE(phone.top(), page);

        phone.home()->popToRootViewControllerAnimated(false);
        page = phone.open(QStringLiteral("1"));
        QCOMPARE(page->photoH(), 1);
        QVERIFY(InvestPhone::tabCell(page));
        QVERIFY(kit::test::tap(page->pressButton));
        auto *photos = qobject_cast<PhotoDetailViewController *>(phone.top());
        QVERIFY(photos);
        QCOMPARE(photos->productId(), QStringLiteral("1"));
        QCOMPARE(photos->title(), QStringLiteral("项目照片"));
        phone.settle();
        QVERIFY(phone.toasts().isEmpty());
        QCOMPARE(photos->photoTableView->numberOfRowsInSection(0), 2);
        QCOMPARE(photos->dataSource().first().title, QStringLiteral("营业执照"));
        photos->photoTableView->tapRowAtIndexPath({0, 1});
        QVERIFY(photos->backgroundButton);
        QVERIFY(kit::test::tap(photos->backgroundButton));
        kit::test::processEvents();
        QVERIFY(!photos->backgroundButton);
        // Esc closes the picture as a tap does.
        photos->photoTableView->tapRowAtIndexPath({0, 0});
        QVERIFY(photos->backgroundButton);
        QTest::keyClick(&phone.phone.kit.window(), Qt::Key_Escape);
        kit::test::processEvents();
        QVERIFY(!photos->backgroundButton);
    }

    // Scrolled to its end, the photo list shows its last photo whole above
    // the screen's bottom edge.
    void lastPhotoScrollsIntoView()
    {
        InvestPhone phone;
        QJsonArray items;
        for (int i = 0; i < 6; ++i)
            items.append(QJsonObject{{"status", "1"}, {"title", QStringLiteral("照片%1").arg(i)}, {"imgurl", ""}});
        phone.phone.fx.server().override(QStringLiteral("product/productImg"),
                                         devserver::Reply::json(QJsonObject{{"status", 1}, {"content", items}}));
        auto *photos = new PhotoDetailViewController;
        photos->setProductId(QStringLiteral("1"));
        phone.phone.pushOnTab(0, photos);
        phone.settle();
        platform::TableView *table = photos->photoTableView;
        QCOMPARE(table->numberOfRowsInSection(0), 6);
        table->setContentOffset(table->verticalScrollBar()->maximum());
        kit::test::processEvents();
        const QRect last = table->rectForRowAtIndexPath({0, 5}).translated(0, -table->contentOffset());
        const QPoint bottom = table->viewport()->mapTo(photos->view(), last.bottomLeft());
        QVERIFY2(bottom.y() < photos->view()->height(),
                 qPrintable(QStringLiteral("%1 >= %2").arg(bottom.y()).arg(photos->view()->height())));
    }

    // A photo reply without photos leaves the list empty and the toast gone.
    void emptyPhotos()
    {
        InvestPhone phone;
        auto *photos = new PhotoDetailViewController;
        photos->setProductId(QStringLiteral("9"));
        phone.phone.pushOnTab(0, photos);
        phone.settle();
        QCOMPARE(phone.sent(QStringLiteral("product/productImg"), QStringLiteral("pid")), QStringList{"9"});
        QCOMPARE(photos->photoTableView->numberOfRowsInSection(0), 0);
        QVERIFY(phone.toasts().isEmpty());
    }

    // The agreement template opens outside; the risk notice is pushed.
    void footerLinks()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        page->vlkTableView->scrollToRowAtIndexPath({1, 0});
        QVERIFY(kit::test::tapText(QStringLiteral("《岚舟汇债权转让服务协议范本》")));
        QCOMPARE(phone.phone.opener.openedUrls(),
                 QList<QUrl>{QUrl(QStringLiteral("https://www.vlicai.example/Public/Vlk/image/protocol.pdf"))});
        QVERIFY(kit::test::tapText(QStringLiteral("《风险协议书》")));
        auto *notice = qobject_cast<VLKUserAgreementViewController *>(phone.top());
        QVERIFY(notice);
        QCOMPARE(notice->title(), QStringLiteral("风险提示书"));
    }

    // Rounded down at the decimal the value stands for.
    void notRounding()
    {
        QCOMPARE(UIInvestProductViewController::notRounding_afterPoint(0.29f, 2), QStringLiteral("0.29"));
        QCOMPARE(UIInvestProductViewController::notRounding_afterPoint(12.349f, 2), QStringLiteral("12.34"));
        QCOMPARE(UIInvestProductViewController::notRounding_afterPoint(100.0f, 2), QStringLiteral("100"));
    }

    void footerFitsEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("320") << 320;
        QTest::newRow("375") << 375;
        QTest::newRow("414") << 414;
    }

    // The risk notice ends with "查看", and the link reads on after it
    // without covering it.
    void footerFitsEveryWidth()
    {
        QFETCH(int, width);
        InvestPhone phone(QSize(width, 736));
        phone.serve(QStringLiteral("1"), {});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        page->vlkTableView->scrollToRowAtIndexPath({1, 0});
        auto *notice = qobject_cast<QLabel *>(kit::test::findByText(QStringLiteral("理财有风险，投资需谨慎,查看")));
        QWidget *link = kit::test::findByText(QStringLiteral("《风险协议书》"));
        QVERIFY(notice && link);
        QVERIFY(notice->fontMetrics().horizontalAdvance(notice->text()) <= notice->width());
        QCOMPARE(notice->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QVERIFY2(link->x() > notice->geometry().right(),
                 qPrintable(QStringLiteral("%1 <= %2").arg(link->x()).arg(notice->geometry().right())));
        QVERIFY(link->geometry().right() < width);
    }

    // The product bar counts up to the product's rate; however many times
    // the table reloads, the shared counter ends it at the target.
    void rateBars()
    {
        InvestPhone phone;
        phone.serve(QStringLiteral("1"), {});
        phone.phone.fx.server().override(QStringLiteral("AboutRule/rateVS"),
                                         test_support::jsonReply("{'status':1,'content':{'xbao':'2.5','bank':1.5}}"));
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        for (int i = 0; i < 5; ++i)
            page->vlkTableView->reloadData();
        kit::test::advance(10000);
        const auto *cell = InvestPhone::amountCell(page);
        QCOMPARE(cell->topPersentLabel->text(), QStringLiteral("12.00%"));
        const int track = cell->topBackView->width();
        QVERIFY(qAbs(cell->barWidth(1) - track) < 1);
        // The reference rates come in percent.
        QCOMPARE(cell->topPersentLabel2->text(), QStringLiteral("2.50%"));
        QCOMPARE(cell->topPersentLabel3->text(), QStringLiteral("1.50%"));
    }
};

QTEST_MAIN(TestInvestProduct)
#include "tst_invest_product.moc"
