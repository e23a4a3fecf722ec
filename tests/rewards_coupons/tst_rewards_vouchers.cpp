// The voucher and red-packet screen against the fake server: the three tabs
// with their statuses and rows, the account summary after "未使用", the
// red-packet page, the return to "未使用" and replies that come too late;
// the voucher row the screen shares with the coupon picker.

#include "rewards_test_support.h"

#include "platform/kit/plain_text.h"
#include "platform/ui/image_view.h"
#include "rewards/coupons/views/rules_overlay.h"
#include "rewards/coupons/views/segmented_control.h"
#include "rewards/coupons/vouchers/invest_vouchers_table_view_cell.h"
#include "rewards/coupons/vouchers/vouchers_view_controller.h"

#include <QFontMetrics>
#include <QLabel>

using rewards_test::sent;
using rewards_test::settle;
using rewards_test::topOf;
using test_support::AppFixture;

namespace {

constexpr int kAccountTab = 2;

VouchersViewController *openVouchers(AppFixture &phone)
{
    phone.root()->setSelectedIndex(kAccountTab);
    settle(phone);
    // Only what the voucher screen sends from here.
    phone.fx.server().clearLog();
    phone.tab(kAccountTab)->topViewController()->performSegueWithIdentifier_sender(QStringLiteral("vouchers"));
    settle(phone);
    return topOf<VouchersViewController>(phone, kAccountTab);
}

InvestVouchersTableViewCell *row(VouchersViewController *screen, int index)
{
    return qobject_cast<InvestVouchersTableViewCell *>(screen->detailTableView()->cellForRowAtIndexPath({0, index}));
}

QColor textColour(QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class TestRewardsVouchers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // "未使用" loads at once and then asks for the account summary; the
    // other tabs send their statuses and grey their rows, without it.
    void tabs()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        VouchersViewController *screen = openVouchers(phone);
        QVERIFY(screen);
        QCOMPARE(sent(phone, "AwardApi/search", "status"), QStringList{QStringLiteral("notUse")});
        QVERIFY(!phone.fx.server().requestsTo(QStringLiteral("AwardApi/search")).value(0).has(QStringLiteral("money")));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("MyAccountApi/showMyAccount")).size(), 1);
        QCOMPARE(screen->dataSource().size(), 4);
        QVERIFY(!screen->backNotView()->isVisible());
        QCOMPARE(row(screen, 0)->vouchersImage->property("imageName").toString(), QStringLiteral("Available"));
        QCOMPARE(row(screen, 0)->moneyLabel->text(), QStringLiteral("10"));

        const struct
        {
            int tab;
            const char *status;
        } tabs[] = {{1, "use"}, {2, "overdue"}};
        for (const auto &tab : tabs) {
            screen->segView()->tapSegment(tab.tab);
            QVERIFY(settle(phone));
            QCOMPARE(sent(phone, "AwardApi/search", "status").last(), QString::fromLatin1(tab.status));
            QCOMPARE(screen->dataSource().size(), 1);
            InvestVouchersTableViewCell *cell = row(screen, 0);
            QCOMPARE(cell->vouchersImage->property("imageName").toString(), QStringLiteral("Disable"));
            QCOMPARE(textColour(cell->moneyLabel), QColor(170, 170, 170));
            QCOMPARE(textColour(cell->useConditionLabel), QColor(170, 170, 170));
            QVERIFY(textColour(cell->timeLabel) != QColor(170, 170, 170));
        }
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("MyAccountApi/showMyAccount")).size(), 1);

        phone.fx.server().override(QStringLiteral("AwardApi/search"),
                                   test_support::jsonReply("{'status':0,'content':'查询失败'}"));
        screen->segView()->tapSegment(1);
        QVERIFY(settle(phone));
        QVERIFY(screen->backNotView()->isVisible());
        QVERIFY(!screen->detailTableView()->isVisible());
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("你暂时还没有已使用代金券!"));
    }

    // The seed's voucher that ends one second before midnight in Shanghai
    // shows that day as its last, read in whole seconds.
    void validityEndsOnItsOwnDay()
    {
        const rewards_test::PinnedZone shanghai("Asia/Shanghai");
        AppFixture phone;
        rewards_test::signIn(phone);
        VouchersViewController *screen = openVouchers(phone);
        QCOMPARE(screen->dataSource().size(), 4);
        QCOMPARE(screen->dataSource().at(2).award_id, QStringLiteral("75"));
        QCOMPARE(row(screen, 2)->timeLabel->text(), QStringLiteral("2016.06.02-2016.06.30"));
    }

    // The red-packet page shows the whole yuan of the balance and the rules;
    // back on "代金券" the list starts again on "未使用".
    void redPacketPage()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("AboutRule/packNote"),
                                   test_support::jsonReply("{'status':1,'content':'一<br>二'}"));
        VouchersViewController *screen = openVouchers(phone);
        // After the summary that "未使用" asked for.
        VLKUser::shareUser()->setDjj_mony_total(QStringLiteral("12.8"));
        screen->segView()->tapSegment(2);
        QVERIFY(settle(phone));
        screen->titleControl()->tapSegment(VouchersViewController::kRedPacketPage);
        QVERIFY(settle(phone));
        QVERIFY(screen->redPackbage()->isVisible());
        QCOMPARE(screen->redPackbage()->redValueLabel->text(), QStringLiteral("12元"));
        QCOMPARE(screen->redPackbage()->detailTextView->text(), QStringLiteral("一\n\n二"));
        QVERIFY(!screen->baseView() || !screen->baseView()->isVisible());

        phone.fx.server().clearLog();
        screen->titleControl()->tapSegment(VouchersViewController::kVoucherPage);
        QVERIFY(settle(phone));
        QVERIFY(!screen->redPackbage()->isVisible());
        QCOMPARE(screen->segView()->selectedSegmentIndex(), 0);
        QCOMPARE(sent(phone, "AwardApi/search", "status"), QStringList{QStringLiteral("notUse")});
        QCOMPARE(screen->dataSource().size(), 4);

        screen->navigationItem()->rightBarButtonItem()->action();
        QVERIFY(settle(phone));
        QVERIFY(screen->backView());
        QCOMPARE(screen->backView()->title(), QStringLiteral("代金券使用说明"));
    }

    // Quick taps: the list of an earlier tab does not join the tab shown,
    // and red-packet rules arriving after the return to the vouchers do not
    // cover them.
    void lateRepliesAreDropped()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        VouchersViewController *screen = openVouchers(phone);
        screen->segView()->tapSegment(1);
        screen->segView()->tapSegment(2);
        QVERIFY(settle(phone));
        QCOMPARE(screen->dataSource().size(), 1);
        QCOMPARE(screen->dataSource().first().status, QStringLiteral("overdue"));

        screen->titleControl()->tapSegment(VouchersViewController::kRedPacketPage);
        screen->titleControl()->tapSegment(VouchersViewController::kVoucherPage);
        QVERIFY(settle(phone));
        QVERIFY(!screen->redPackbage()->isVisible());
        QVERIFY(screen->baseView()->isVisible());
        QCOMPARE(screen->dataSource().size(), 4);
    }

    void titleSwitchBetweenTheBarButtons_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320") << QSize(320, 568);
        QTest::newRow("375") << QSize(375, 667);
        QTest::newRow("414") << QSize(414, 736);
    }
    // The "代金券 / 红包" switch in the title bar keeps clear of the back
    // button and of "使用说明", and each segment has room for its title.
    void titleSwitchBetweenTheBarButtons()
    {
        QFETCH(QSize, screen);
        AppFixture phone(screen);
        rewards_test::signIn(phone);
        VouchersViewController *vouchers = openVouchers(phone);
        QVERIFY(vouchers);
        kit::NavigationBar *bar = phone.tab(kAccountTab)->navigationBar();
        SegmentedControl *control = vouchers->titleControl();
        QVERIFY(control->isVisible());
        QCOMPARE(control->parentWidget(), bar);
        const QRect place = control->geometry();
        QVERIFY(bar->leftButton()->isVisible() && bar->rightButton()->isVisible());
        QVERIFY(!place.intersects(bar->rightButton()->geometry()));
        QVERIFY(!place.intersects(bar->leftButton()->geometry()));
        QFont titles = control->font();
        titles.setPixelSize(13);
        for (int segment = 0; segment < control->numberOfSegments(); ++segment) {
            QVERIFY(QFontMetrics(titles).horizontalAdvance(control->titleForSegmentAtIndex(segment))
                    < place.width() / control->numberOfSegments());
        }
    }

    // Made from its nib or by class, the voucher row has the same views
    // and starts unselected; selecting it changes no image.
    void voucherRowBothWays()
    {
        AppFixture phone;
        std::unique_ptr<InvestVouchersTableViewCell> fromNib(InvestVouchersTableViewCell::fromNib());
        InvestVouchersTableViewCell byClass(platform::TableViewCell::Style::Default, QStringLiteral("VouchersTableViewCell"));
        for (InvestVouchersTableViewCell *cell : {fromNib.get(), &byClass}) {
            QVERIFY(!cell->isSelect());
            QVERIFY(cell->moneyLabel && cell->yuanLabel && cell->useConditionLabel && cell->usePlatformsLabel
                    && cell->timeLabel && cell->vouchersImage && cell->selectImage);
            kit::setPlainText(cell->moneyLabel, QStringLiteral("50"));
            kit::setPlainText(cell->timeLabel, QStringLiteral("2016.06.01-2016.07.01"));
            cell->setIsSelect(true);
            QVERIFY(cell->isSelect());
            QVERIFY(cell->selectImage->image().isNull());
        }
        QCOMPARE(byClass.reuseIdentifier(), QStringLiteral("VouchersTableViewCell"));
        QCOMPARE(byClass.yuanLabel->text(), fromNib->yuanLabel->text());
        QCOMPARE(byClass.findChildren<QLabel *>().size(), fromNib->findChildren<QLabel *>().size());
    }

    // On the 320-point screen a row shows its whole validity period, and
    // its texts keep clear of the state image.
    void voucherRowOnTheSmallScreen()
    {
        AppFixture phone(QSize(320, 568));
        std::unique_ptr<InvestVouchersTableViewCell> cell(InvestVouchersTableViewCell::fromNib());
        cell->resize(320, InvestVouchersTableViewCell::kHeight);
        cell->show();
        kit::setPlainText(cell->timeLabel, QStringLiteral("2016.06.01-2016.12.31"));
        kit::setPlainText(cell->moneyLabel, QStringLiteral("1000"));
        kit::test::processEvents();
        QVERIFY(cell->timeLabel->fontMetrics().horizontalAdvance(cell->timeLabel->text()) <= cell->timeLabel->width());
        QVERIFY(cell->moneyLabel->fontMetrics().horizontalAdvance(cell->moneyLabel->text())
                <= cell->moneyLabel->width());
        QVERIFY(!cell->timeLabel->geometry().intersects(cell->vouchersImage->geometry()));
    }
};

QTEST_MAIN(TestRewardsVouchers)
#include "tst_rewards_vouchers.moc"
