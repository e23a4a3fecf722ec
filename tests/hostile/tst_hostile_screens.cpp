// The screen half of the hostile table: each screen that shows a reply is
// opened while every path answers with one kind of hostile reply, then every
// visible label, button, field, toast and alert is read. None may show
// garbage ("(null)", "<null>", "nan", "inf", a number of more than 20 digits,
// raw JSON), an alert has a message, and every waiting toast has ended once
// the clock has run past the toasts' own time limits.
#include "tests/hostile/hostile_replies.h"
#include "tests/hostile/hostile_rows.h"
#include "tests/hostile/shown_texts.h"
#include "tests/support/hostile_screen_test.h"
#include "tests/support/screen_probes.h"

#include "app/shell/shell_names.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "invest/browse/records/invest_detail_mode.h"
#include "invest/browse/records/vlk_investment_item_detail_controller.h"
#include "invest/product/amount_text_field.h"
#include "invest/product/invest_helper_table_view_cell.h"
#include "invest/product/ui_invest_product_view_controller.h"
#include "invest/product/vlk_confirm_invest_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/window.h"
#include "platform/ui/fake_web_view.h"
#include "platform/ui/table_view.h"
#include "rewards/invite/experience_share_view_controller.h"
#include "server/vlk_user.h"

#include <QtTest>

using test_support::AppFixture;

namespace {

void signIn(AppFixture &phone)
{
    phone.fx.signIn();
    VLKUser *user = VLKUser::shareUser();
    user->setIsLoad(true);
    user->setUser_id(QStringLiteral("1001"));
    user->setStep(3);
}

UIInvestProductViewController *openProduct(AppFixture &phone)
{
    signIn(phone);
    VLKUrlRequest::sharedManager()->productLook(QStringLiteral("1"));
    auto *page = qobject_cast<UIInvestProductViewController *>(
        kit::Storyboard::instantiateViewControllerWithIdentifier(QStringLiteral("touzixiangqing")));
    page->setProductID(QStringLiteral("1"));
    page->setProductName(QStringLiteral("产品"));
    page->setProductRate(QStringLiteral("0.12"));
    page->setFull_status(QStringLiteral("0"));
    phone.pushOnTab(shell::kHomeTab, page);
    test_support::settle(phone);
    return page;
}

// Types an amount without pressing Return, as a person at a desktop does,
// then taps the page's invest button.
void typeAmountAndInvest(AppFixture &phone, UIInvestProductViewController *page)
{
    page->vlkTableView->scrollToRowAtIndexPath({0, 0});
    auto *cell = qobject_cast<invest::InvestHelperTableViewCell *>(page->vlkTableView->cellForRowAtIndexPath({0, 0}));
    if (!cell)
        return;
    kit::test::typeText(cell->investAmountTextField, QStringLiteral("1000"));
    cell->investAmountTextField->clearFocus();
    test_support::settle(phone);
    if (page->confirmButton)
        kit::test::tap(page->confirmButton);
    test_support::settle(phone);
}

struct Screen
{
    const char *name;
    // The paths whose replies turn hostile; empty: every path.
    QStringList hostilePaths;
    std::function<void(AppFixture &)> open;
};

QList<Screen> screensUnderTest()
{
    return {
        {"home", {}, [](AppFixture &phone) { phone.showRoot(); }},
        {"product list", {}, [](AppFixture &phone) { phone.showRoot()->setSelectedIndex(shell::kProductListTab); }},
        {"product page and earnings", {}, [](AppFixture &phone) {
             phone.showRoot();
             UIInvestProductViewController *page = openProduct(phone);
             page->vlkTableView->scrollToRowAtIndexPath({0, 0});
             auto *cell = qobject_cast<invest::InvestHelperTableViewCell *>(page->vlkTableView->cellForRowAtIndexPath({0, 0}));
             if (cell) {
                 kit::test::typeText(cell->investAmountTextField, QStringLiteral("1000"));
                 cell->investAmountTextField->clearFocus();
             }
         }},
        // The product itself is sound; only the preview is hostile.
        {"invest confirmation", {QStringLiteral("product/confirmTrade")}, [](AppFixture &phone) {
             phone.showRoot();
             typeAmountAndInvest(phone, openProduct(phone));
         }},
        {"investment detail", {}, [](AppFixture &phone) {
             phone.showRoot();
             signIn(phone);
             auto *detail = new VLKInvestmentItemDetailController;
             auto *record = new InvestDetailMode(detail);
             record->ID = QStringLiteral("9001");
             record->compact_status = QStringLiteral("0");
             detail->setMode(record);
             phone.pushOnTab(shell::kAccountTab, detail);
         }},
        {"account tab", {}, [](AppFixture &phone) {
             phone.showRoot();
             signIn(phone);
             phone.root()->setSelectedIndex(shell::kAccountTab);
         }},
        {"experience gold", {}, [](AppFixture &phone) {
             phone.showRoot();
             signIn(phone);
             phone.root()->setSelectedIndex(shell::kAccountTab);
             test_support::settle(phone);
             phone.tab(shell::kAccountTab)->topViewController()->performSegueWithIdentifier_sender(
                 QStringLiteral("experiencegold"));
         }},
    };
}

} // namespace

class TestHostileScreens final : public test_support::HostileScreenTest
{
    Q_OBJECT

private slots:
    void showsNoGarbage_data()
    {
        QTest::addColumn<int>("screen");
        const QList<Screen> all = screensUnderTest();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }

    // Each kind in turn on one screen: nothing it shows is garbage, alerts
    // say something, and no waiting toast outlives its reply.
    void showsNoGarbage()
    {
        QFETCH(int, screen);
        const Screen shown = screensUnderTest().at(screen);
        for (const hostile::KindInfo &info : hostile::kinds()) {
            // Of the transport failures, the ones that end differently: an
            // error reply, no reply in time, no reply at all.
            if (info.transport && info.kind != hostile::Kind::Http500Html && info.kind != hostile::Kind::Slow
                && info.kind != hostile::Kind::Dropped)
                continue;
            AppFixture phone;
            for (auto it = goodReplies().cbegin(); it != goodReplies().cend(); ++it) {
                if (shown.hostilePaths.isEmpty() || shown.hostilePaths.contains(it.key()))
                    phone.fx.server().override(it.key(), hostile::replyOf(info.kind, it.value()));
            }
            hostile::setTimeoutFor(info.kind);
            shown.open(phone);
            QVERIFY(test_support::settle(phone));
            if (info.kind == hostile::Kind::Slow)
                QTest::qWait(hostile::kSlowMs);
            const QString context = QStringLiteral("%1, %2: ").arg(QString::fromUtf8(shown.name), QString::fromUtf8(info.name));
            const QStringList found = hostile::garbageShown(phone, context);
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
            // Past every toast's own time limit, no toast is left up.
            kit::test::advance(120000);
            QVERIFY2(test_support::toastTexts(phone).isEmpty(),
                     qPrintable(context + test_support::toastTexts(phone).join(QLatin1Char('|'))));
        }
    }

    // A preview without an amount it can show is refused: its toast, and
    // back on the product page; the amount on screen is the amount ordered.
    void confirmationWithoutAmountGoesBack_data()
    {
        QTest::addColumn<QByteArray>("money"); // the preview's "money" as JSON; empty: absent
        QTest::newRow("absent") << QByteArray();
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("a list") << QByteArray("[1]");
        QTest::newRow("300 digits") << QByteArray(300, '9');
        QTest::newRow("1e400 as text") << QByteArray("\"1e400\"");
        QTest::newRow("inf as text") << QByteArray("\"inf\"");
    }

    void confirmationWithoutAmountGoesBack()
    {
        QFETCH(QByteArray, money);
        AppFixture phone;
        phone.showRoot();
        const QByteArray moneyPart = money.isEmpty() ? QByteArray() : ",\"money\":" + money;
        phone.fx.server().override(
            QStringLiteral("product/confirmTrade"),
            devserver::Reply::raw(200, "application/json",
                                  R"({"status":1,"content":"ok","data":{"virtualData":{"moneys_0":"0"},"totalEarn":"30")"
                                      + moneyPart + R"(,"first_day":"2016-06-02","last_day":"2016-09-02","earnResult":[]}})"));
        UIInvestProductViewController *page = openProduct(phone);
        typeAmountAndInvest(phone, page);
        QVERIFY(test_support::settle(phone));
        QCOMPARE(phone.tab(shell::kHomeTab)->topViewController(), page);
        QCOMPARE(test_support::toastTexts(phone), QStringList{QStringLiteral("请求失败，请稍后重试")});
        QVERIFY(phone.fx.server().requestsTo(QStringLiteral("product/doTrade")).isEmpty());
    }

    // The experience-gold share page opens nothing for an id that would
    // leave its path segment.
    void sharePageRefusesDotDot()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        auto *page = new ExperienceShareViewController;
        page->setExperienceID(QStringLiteral(".."));
        page->setUserID(QStringLiteral("1001"));
        phone.pushOnTab(2, page);
        QVERIFY(test_support::settle(phone));
        auto *web = qobject_cast<platform::FakeWebView *>(page->webView());
        QVERIFY(web);
        QVERIFY(web->loads().isEmpty());
    }
};

QTEST_MAIN(TestHostileScreens)
#include "tst_hostile_screens.moc"
