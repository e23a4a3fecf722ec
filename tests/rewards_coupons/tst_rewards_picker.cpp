// The coupon picker against the fake server: the whole road from the product
// page and back, ticking within the cap, the two notifications, the
// red-packet amount and confirmation, the empty list and the rules overlay.

#include "rewards_test_support.h"

#include "app/shell/hud_toast.h"
#include "invest/product/invest_helper_table_view_cell.h"
#include "invest/product/ui_invest_product_view_controller.h"
#include "rewards/coupons/vouchers/invest_vouchers_table_view_cell.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/plain_text.h"
#include "platform/net/http_client.h"
#include "rewards/coupons/picker/coupon_table_view_controller.h"
#include "rewards/coupons/picker/invest_redpaper_table_view_cell.h"
#include "rewards/coupons/views/rules_overlay.h"
#include "rewards/coupons/views/segmented_control.h"
#include "tests/invest_product/invest_fixture.h"

#include <QTest>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using rewards_test::alertTexts;
using rewards_test::sent;
using rewards_test::settle;
using rewards_test::toastTexts;
using test_support::AppFixture;

namespace {

// Two vouchers of 20 and 5 yuan, whatever the amount.
const char kTwoVouchers[] = "{'status':1,'content':["
                            "{'id':'1','award_value':'20','content':'全场通用','voucher_remark':'满1000可用',"
                            "'addtime':'1464743100','endtime':'1467335100'},"
                            "{'id':'2','award_value':'5','content':'全场通用','voucher_remark':'满100可用',"
                            "'addtime':'1464743100','endtime':'1467335100'}]}";

// The picker as the product page opens it: pushed on the home tab with the
// amount, the segment and any earlier voucher choice ("money", "selFlags",
// "uploadDataArr", "userCoupon").
CouponTableViewController *openPicker(AppFixture &phone, const QString &amount, const QString &type = QStringLiteral("0"),
                                      const QVariantMap &handedBack = {})
{
    auto *picker = new CouponTableViewController;
    picker->setInvestMoney(amount);
    picker->setInvestType(type);
    if (!handedBack.isEmpty()) {
        picker->setMoney(handedBack.value(QStringLiteral("money")).toString());
        picker->setSelFlags(handedBack.value(QStringLiteral("selFlags")).toList());
        picker->setUploadDataArr(handedBack.value(QStringLiteral("uploadDataArr")).toStringList());
        picker->setUserCoupon(handedBack.value(QStringLiteral("userCoupon")).toStringList());
    }
    phone.pushOnTab(0, picker);
    settle(phone);
    return picker;
}

InvestVouchersTableViewCell *voucherRow(CouponTableViewController *picker, int row)
{
    return picker ? qobject_cast<InvestVouchersTableViewCell *>(picker->tableView()->cellForRowAtIndexPath({0, row}))
                  : nullptr;
}

// Whether a voucher row is ticked: 1 or 0, -1 when the row is not there.
int ticked(CouponTableViewController *picker, int row)
{
    const InvestVouchersTableViewCell *cell = voucherRow(picker, row);
    return cell ? int(cell->isSelect()) : -1;
}

InvestRedpaperTableViewCell *redPacketRow(CouponTableViewController *picker)
{
    return picker ? qobject_cast<InvestRedpaperTableViewCell *>(picker->tableView()->cellForRowAtIndexPath({0, 0}))
                  : nullptr;
}

// Types into the red packet's field; false when the row is not there.
bool typeRedPacket(CouponTableViewController *picker, const QString &amount)
{
    InvestRedpaperTableViewCell *row = redPacketRow(picker);
    if (!row)
        return false;
    QLineEdit *field = row->MoneyTextField;
    field->clear();
    kit::test::typeText(field, amount);
    return true;
}

QList<test_support::Posted> choices(AppFixture &phone)
{
    QList<test_support::Posted> found;
    for (const test_support::Posted &posted : phone.fx.posted()) {
        if (posted.name == QStringLiteral("红包") || posted.name == QStringLiteral("代金券"))
            found.append(posted);
    }
    return found;
}

} // namespace

class TestRewardsPicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Product page -> picker -> a voucher -> the page shows it; opened
    // again, the picker shows the same voucher ticked; a red packet then
    // replaces the vouchers.
    void theProductPageRoad()
    {
        InvestPhone phone;
        phone.signIn();
        phone.serve(QStringLiteral("1"), {"100000", "25000", "100"});
        UIInvestProductViewController *page = phone.open(QStringLiteral("1"));
        InvestPhone::typeAmount(page, QStringLiteral("1000"));
        phone.settle();

        QVERIFY(kit::test::tap(InvestPhone::amountCell(page)->voucherButton));
        QVERIFY(settle(phone.phone));
        auto *picker = qobject_cast<CouponTableViewController *>(phone.top());
        QVERIFY(picker);
        QCOMPARE(sent(phone.phone, "AwardApi/search", "money"), QStringList{QStringLiteral("1000")});
        QCOMPARE(sent(phone.phone, "AwardApi/search", "status"), QStringList{QStringLiteral("notUse")});
        // The seed's two 10-yuan vouchers need 1000 and its 5-yuan one 500;
        // the 50-yuan one needs 5000. Two tens reach the cap of 20.
        QCOMPARE(picker->dataArr().size(), 3);
        QCOMPARE(picker->dataArr().first().award_id, QStringLiteral("71"));
        picker->tableView()->tapRowAtIndexPath({0, 0});
        picker->tableView()->tapRowAtIndexPath({0, 1});
        picker->tableView()->tapRowAtIndexPath({0, 2});
        QVERIFY(toastTexts(phone.phone).contains(QStringLiteral("您当前投资金额最多可用20元代金券")));
        QCOMPARE(ticked(picker, 0), 1);
        QCOMPARE(ticked(picker, 2), 0);
        kit::test::advance(HudToast::kIconToastMs);
        picker->tableView()->tapRowAtIndexPath({0, 1});
        QVERIFY(picker->defineFooterButton());
        picker->defineFooterButton()->click();
        phone.settle();
        QCOMPARE(phone.top(), page);
        QCOMPARE(kit::buttonTitle(InvestPhone::amountCell(page)->voucherButton), QStringLiteral("  10"));

        QVERIFY(kit::test::tap(InvestPhone::amountCell(page)->voucherButton));
        QVERIFY(settle(phone.phone));
        picker = qobject_cast<CouponTableViewController *>(phone.top());
        QVERIFY(picker);
        QCOMPARE(ticked(picker, 0), 1);
        QCOMPARE(picker->uploadDataArr().toStringList(), QStringList{QStringLiteral("71")});

        picker->segmentedControl()->tapSegment(CouponTableViewController::kRedPacketSegment);
        QVERIFY(settle(phone.phone));
        QVERIFY(!picker->uploadDataArr().isValid());
        QVERIFY(redPacketRow(picker));
        QCOMPARE(redPacketRow(picker)->RedEnvelopeMoneyLabel->text(), QStringLiteral("88"));
        QVERIFY(typeRedPacket(picker, QStringLiteral("20")));
        redPacketRow(picker)->defineButton->click();
        QVERIFY(settle(phone.phone));
        QCOMPARE(phone.top(), page);
        QCOMPARE(kit::buttonTitle(InvestPhone::amountCell(page)->voucherButton), QStringLiteral("  20"));
        // The red packet replaces the vouchers: the confirmation carries its
        // amount and no voucher ids, and opening the picker again starts
        // from the red packet.
        QCOMPARE(page->money().voucher, std::optional<QString>(QStringLiteral("20")));
        QVERIFY(!page->money().couponID);
        QVERIFY(page->money().uploadDataArr.isEmpty());
        QCOMPARE(page->money().couponSender().value(QStringLiteral("type")).toString(), QStringLiteral("1"));
        QVERIFY(kit::test::tap(InvestPhone::amountCell(page)->voucherButton));
        QVERIFY(settle(phone.phone));
        picker = qobject_cast<CouponTableViewController *>(phone.top());
        QVERIFY(picker);
        QCOMPARE(picker->segmentedControl()->selectedSegmentIndex(), int(CouponTableViewController::kRedPacketSegment));
        QVERIFY(!picker->uploadDataArr().isValid() || picker->uploadDataArr().toStringList().isEmpty());
    }

    // The amount field takes ASCII digits with at most one decimal point and
    // two decimals: other keys are refused one by one, a paste holding
    // anything else is refused whole, and the amount kept is what is shown.
    // Typing may stop at a point: the amount confirmed is the plain number
    // the order's amount rule takes.
    void redPacketAmountIsANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("pasteTaken");
        QTest::addColumn<QString>("posted");
        QTest::newRow("minus") << "-50" << "50" << false << "50";
        QTest::newRow("exponent") << "1e1" << "11" << false << "11";
        QTest::newRow("letters") << "abc" << "" << false << "0";
        QTest::newRow("two points") << "1.2.3" << "1.23" << false << "1.23";
        QTest::newRow("leading space") << " 5" << "5" << false << "5";
        QTest::newRow("three decimals") << "8.125" << "8.12" << false << "8.12";
        QTest::newRow("full-width digits") << "１２" << "" << false << "0";
        QTest::newRow("two decimals") << "12.50" << "12.50" << true << "12.50";
        QTest::newRow("whole yuan") << "30" << "30" << true << "30";
        QTest::newRow("trailing point") << "5." << "5." << true << "5";
        QTest::newRow("leading point") << ".5" << ".5" << true << "0.5";
        QTest::newRow("a point alone") << "." << "." << true << "";
    }
    void redPacketAmountIsANumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, pasteTaken);
        QFETCH(QString, posted);
        AppFixture phone;
        rewards_test::signIn(phone);
        CouponTableViewController *picker = openPicker(phone, QStringLiteral("1000"), QStringLiteral("1"));
        QVERIFY(typeRedPacket(picker, typed));
        QLineEdit *field = redPacketRow(picker)->MoneyTextField;
        QCOMPARE(field->text(), kept);
        QCOMPARE(picker->money().toString(), kept);

        // The same text pasted over the field.
        field->selectAll();
        QGuiApplication::clipboard()->setText(typed);
        field->paste();
        const QString shown = pasteTaken ? typed : kept;
        QCOMPARE(field->text(), shown);
        QCOMPARE(picker->money().toString(), shown);

        phone.fx.clearPosted();
        QVERIFY(redPacketRow(picker));
        redPacketRow(picker)->defineButton->click();
        QVERIFY(settle(phone));
        QCOMPARE(choices(phone).size(), 1);
        // An amount never typed goes out as "0".
        QCOMPARE(choices(phone).first().object.toString(), posted);
    }

    // A voucher list asked for before the user switched to the red packet
    // changes nothing when it comes: a refused one lays no prompt over the
    // amount field, an ok one builds no voucher selection.
    void lateVoucherListUnderTheRedPacket_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("refused") << QByteArray("{'status':0,'content':'请稍后'}");
        QTest::newRow("ok") << QByteArray(kTwoVouchers);
    }
    void lateVoucherListUnderTheRedPacket()
    {
        QFETCH(QByteArray, reply);
        AppFixture phone;
        rewards_test::signIn(phone);
        devserver::Reply late = test_support::jsonReply(reply.constData());
        late.delayMs = 300;
        phone.fx.server().override(QStringLiteral("AwardApi/search"), late);
        auto *picker = new CouponTableViewController;
        picker->setInvestMoney(QStringLiteral("1000"));
        picker->setInvestType(QStringLiteral("0"));
        phone.pushOnTab(0, picker);
        kit::test::processEvents();
        picker->segmentedControl()->tapSegment(CouponTableViewController::kRedPacketSegment);
        QVERIFY(settle(phone));
        QCOMPARE(sent(phone, "AwardApi/search", "status").size(), 1);
        QVERIFY(!picker->promptView());
        QVERIFY(picker->dataArr().isEmpty());
        QVERIFY(!picker->selFlags().isValid());
        QVERIFY(picker->segmentedControl()->acceptsTouches());
        QCOMPARE(picker->tableView()->numberOfRowsInSection(0), 1);
        QVERIFY(redPacketRow(picker) && redPacketRow(picker)->MoneyTextField->isVisible());
    }

    // The user leaves the picker before a refused voucher list comes: the
    // prompt does not appear over the product page below it.
    void lateRefusedListAfterLeaving()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        devserver::Reply late = test_support::jsonReply("{'status':0,'content':'请稍后'}");
        late.delayMs = 300;
        phone.fx.server().override(QStringLiteral("AwardApi/search"), late);
        auto *below = new kit::ViewController;
        phone.pushOnTab(0, below);
        auto *picker = new CouponTableViewController;
        picker->setInvestMoney(QStringLiteral("1000"));
        phone.pushOnTab(0, picker);
        kit::test::processEvents();
        phone.tab(0)->popViewControllerAnimated(false);
        QVERIFY(settle(phone));
        QCOMPARE(sent(phone, "AwardApi/search", "status").size(), 1);
        QCOMPARE(phone.tab(0)->topViewController(), below);
        QWidget *prompt = kit::test::findByObjectName(QStringLiteral("promptView"));
        QVERIFY(!prompt || !prompt->isVisible());
        QVERIFY(!kit::test::findByText(QString::fromUtf8(CouponTableViewController::kPromptText)));
    }

    // Within the cap of 20 for 1000: the 20-yuan voucher, then the 5-yuan
    // one is refused with the cap; confirming posts "红包" without object,
    // then "代金券", and pops.
    void vouchersWithinTheCap()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("AwardApi/search"), test_support::jsonReply(kTwoVouchers));
        CouponTableViewController *picker = openPicker(phone, QStringLiteral("1000"));
        QCOMPARE(picker->title(), QStringLiteral("优惠券"));
        QCOMPARE(picker->segmentedControl()->titleForSegmentAtIndex(0), QStringLiteral("代金券(2)"));
        QVERIFY(voucherRow(picker, 0));
        QCOMPARE(voucherRow(picker, 0)->moneyLabel->text(), QStringLiteral("20"));
        QCOMPARE(voucherRow(picker, 0)->timeLabel->text().size(), 21);

        picker->tableView()->tapRowAtIndexPath({0, 0});
        picker->tableView()->tapRowAtIndexPath({0, 1});
        QVERIFY(toastTexts(phone).contains(QStringLiteral("您当前投资金额最多可用20元代金券")));
        QCOMPARE(ticked(picker, 0), 1);
        QCOMPARE(ticked(picker, 1), 0);
        QCOMPARE(picker->userCoupon().toStringList(), QStringList{QStringLiteral("20")});

        phone.fx.clearPosted();
        picker->define();
        const QList<test_support::Posted> posted = choices(phone);
        QCOMPARE(posted.size(), 2);
        QCOMPARE(posted.at(0).name, QStringLiteral("红包"));
        QVERIFY(!posted.at(0).object.isValid());
        QCOMPARE(posted.at(1).name, QStringLiteral("代金券"));
        const QVariantMap info = posted.at(1).object.toMap();
        QCOMPARE(info.value("couponID").toString(), QStringLiteral("1,"));
        QCOMPARE(info.value("coupon").toString(), QStringLiteral("20"));
        QCOMPARE(info.value("selFlags").toList(), (QVariantList{true, false}));
        QCOMPARE(info.value("uploadDataArr").toStringList(), QStringList{QStringLiteral("1")});
        QCOMPARE(info.value("userCoupon").toStringList(), QStringList{QStringLiteral("20")});
        QVERIFY(!phone.tab(0)->viewControllers().contains(picker));
    }

    // Space ticks the voucher Tab reached and the keys stay on its row (the
    // list is made again): the next Tab goes on to the next voucher, not
    // back to "返回", and Enter there ticks that one; the segments stay.
    void keysStayOnTheTickedVoucher()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("AwardApi/search"), test_support::jsonReply(kTwoVouchers));
        CouponTableViewController *picker = openPicker(phone, QStringLiteral("1000"));
        QVERIFY(voucherRow(picker, 0) && voucherRow(picker, 1));
        phone.kit.window().setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 20 && QApplication::focusWidget() != voucherRow(picker, 0); ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), voucherRow(picker, 0));
        kit::test::keyThroughWindow(Qt::Key_Space);
        QVERIFY(voucherRow(picker, 0)->isSelect());
        QCOMPARE(QApplication::focusWidget(), voucherRow(picker, 0));
        QVERIFY(kit::showsFocusMark(voucherRow(picker, 0)));

        kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), voucherRow(picker, 1));
        kit::test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(phone.tab(0)->topViewController(), picker);
        QCOMPARE(picker->segmentedControl()->selectedSegmentIndex(), int(CouponTableViewController::kVoucherSegment));
        // Over the cap of 20: refused, the keys stay on the row.
        QVERIFY(toastTexts(phone).contains(QStringLiteral("您当前投资金额最多可用20元代金券")));
        QVERIFY(!voucherRow(picker, 1)->isSelect());
        QCOMPARE(QApplication::focusWidget(), voucherRow(picker, 1));
        kit::test::advance(HudToast::kIconToastMs);
        kit::test::keyThroughWindow(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), voucherRow(picker, 0));
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(!voucherRow(picker, 0)->isSelect());
        QCOMPARE(QApplication::focusWidget(), voucherRow(picker, 0));
        kit::test::keyThroughWindow(Qt::Key_Tab);
        kit::test::keyThroughWindow(Qt::Key_Space);
        QVERIFY(voucherRow(picker, 1)->isSelect());
        QCOMPARE(picker->segmentedControl()->selectedSegmentIndex(), int(CouponTableViewController::kVoucherSegment));
    }

    // A handed-back choice whose voucher has gone (spent by an order since)
    // is not reported again, and its flag does not tick another row.
    void handedBackChoiceOfAVoucherGone()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        CouponTableViewController *picker = openPicker(
            phone, QStringLiteral("1000"), QStringLiteral("0"),
            {{"money", "50"}, {"selFlags", QVariantList{true}}, {"uploadDataArr", QStringList{"72"}},
             {"userCoupon", QStringList{"50"}}});
        QCOMPARE(picker->dataArr().size(), 3);
        QCOMPARE(ticked(picker, 0), 0);
        phone.fx.clearPosted();
        picker->define();
        const QVariantMap info = choices(phone).last().object.toMap();
        QCOMPARE(info.value("couponID").toString(), QStringLiteral(","));
        QCOMPARE(info.value("coupon").toString(), QStringLiteral("0"));
        QVERIFY(info.value("userCoupon").toStringList().isEmpty());
    }

    // A refused list shows the prompt; an ok empty list removes it and has
    // no "确定".
    void emptyAndRefusedLists()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("AwardApi/search"),
                                   test_support::jsonReply("{'status':0,'content':'请先登录'}"));
        CouponTableViewController *picker = openPicker(phone, QStringLiteral("1000"));
        QVERIFY(picker->promptView());
        QCOMPARE(picker->promptView()->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(),
                 QStringLiteral("您暂时没有可用代金券哦!"));

        phone.fx.server().override(QStringLiteral("AwardApi/search"), test_support::jsonReply("{'status':1,'content':[]}"));
        picker->segmentedControl()->tapSegment(CouponTableViewController::kRedPacketSegment);
        QVERIFY(settle(phone));
        QVERIFY(!picker->promptView());
        picker->segmentedControl()->tapSegment(CouponTableViewController::kVoucherSegment);
        QVERIFY(settle(phone));
        QVERIFY(!picker->promptView());
        QCOMPARE(picker->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(!picker->defineFooterButton());
        phone.tab(0)->popViewControllerAnimated(false);
        QVERIFY(!picker->promptView());
    }

    // Opened on the red packet: no voucher list until the switch; the
    // amount is held to the balance; an untouched field posts "0" right
    // after opening and the empty text after a switch.
    void redPacketAmounts()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("AboutRule/packNote"),
                                   test_support::jsonReply("{'status':1,'content':'第一条<br>第二条'}"));
        CouponTableViewController *picker = openPicker(phone, QStringLiteral("1000"), QStringLiteral("1"));
        QCOMPARE(sent(phone, "AwardApi/search", "status").size(), 0);
        QVERIFY(redPacketRow(picker));
        QCOMPARE(redPacketRow(picker)->messageLabel->text(), QStringLiteral("第一条\n第二条"));
        QVERIFY(typeRedPacket(picker, QStringLiteral("100")));
        QVERIFY(toastTexts(phone).contains(QStringLiteral("红包余额不足")));
        QVERIFY(redPacketRow(picker));
        QCOMPARE(redPacketRow(picker)->MoneyTextField->text(), QStringLiteral("88"));
        QCOMPARE(picker->money().toString(), QStringLiteral("88"));
        QVERIFY(typeRedPacket(picker, QStringLiteral("88")));
        QCOMPARE(picker->money().toString(), QStringLiteral("88"));

        picker->segmentedControl()->tapSegment(CouponTableViewController::kVoucherSegment);
        QVERIFY(!picker->segmentedControl()->acceptsTouches());
        QVERIFY(settle(phone));
        QVERIFY(picker->segmentedControl()->acceptsTouches());
        QCOMPARE(sent(phone, "AwardApi/search", "status").size(), 1);

        const struct
        {
            bool switched;
            QString posted;
        } cases[] = {{false, QStringLiteral("0")}, {true, QString(QLatin1String(""))}};
        for (const auto &c : cases) {
            CouponTableViewController *fresh = openPicker(phone, QStringLiteral("1000"), QStringLiteral("1"));
            if (c.switched) {
                fresh->segmentedControl()->tapSegment(CouponTableViewController::kVoucherSegment);
                QVERIFY(settle(phone));
                fresh->segmentedControl()->tapSegment(CouponTableViewController::kRedPacketSegment);
                QVERIFY(settle(phone));
            }
            phone.fx.clearPosted();
            QVERIFY(redPacketRow(fresh));
            redPacketRow(fresh)->defineButton->click();
            QVERIFY(settle(phone));
            QCOMPARE(choices(phone).size(), 1);
            QCOMPARE(choices(phone).first().object.toString(), c.posted);
            QVERIFY(choices(phone).first().object.isValid());
        }
    }

    void confirmedTwice_data()
    {
        QTest::addColumn<bool>("redPacket");
        QTest::newRow("red packet") << true;
        QTest::newRow("vouchers") << false;
    }
    // "确定" clicked twice (the red packet's before the server's answer):
    // one choice goes to the product page, and only the picker leaves.
    void confirmedTwice()
    {
        QFETCH(bool, redPacket);
        AppFixture phone;
        rewards_test::signIn(phone);
        auto *below = new kit::ViewController;
        phone.pushOnTab(0, below);
        CouponTableViewController *picker =
            openPicker(phone, QStringLiteral("1000"), redPacket ? QStringLiteral("1") : QStringLiteral("0"));
        phone.fx.clearPosted();
        QPushButton *confirm = nullptr;
        if (redPacket) {
            QVERIFY(typeRedPacket(picker, QStringLiteral("10")));
            confirm = redPacketRow(picker)->defineButton;
        } else {
            confirm = picker->defineFooterButton();
        }
        QVERIFY(confirm);
        confirm->click();
        confirm->click();
        QVERIFY(settle(phone));
        QCOMPARE(choices(phone).size(), redPacket ? 1 : 2);
        if (!redPacket)
            QCOMPARE(choices(phone).last().name, QStringLiteral("代金券"));
        QCOMPARE(phone.tab(0)->topViewController(), below);
    }

    // Requests that come to nothing (the connection lost): each ends its wait
    // with "请求失败，请稍后重试" and leaves the segment control and both
    // "确定" buttons usable; once the server answers again, the voucher
    // confirmation goes through.
    void lostConnectionLeavesThePickerUsable()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        const QString failed = QStringLiteral("请求失败，请稍后重试");
        phone.fx.server().override(QStringLiteral("AwardApi/search"), test_support::jsonReply(kTwoVouchers));
        auto *below = new kit::ViewController;
        phone.pushOnTab(0, below);
        CouponTableViewController *picker = openPicker(phone, QStringLiteral("1000"), QStringLiteral("1"));
        phone.fx.clearPosted();

        // The red packet's confirmation.
        phone.fx.server().override(QStringLiteral("InviteFriendsInfoApi/getCountData"), devserver::Reply::dropped());
        QVERIFY(typeRedPacket(picker, QStringLiteral("10")));
        QVERIFY(kit::test::clickThroughWindow(redPacketRow(picker)->defineButton));
        QVERIFY(settle(phone));
        QCOMPARE(toastTexts(phone), QStringList{failed});
        QVERIFY(choices(phone).isEmpty());
        QCOMPARE(phone.tab(0)->topViewController(), picker);
        // The toast goes by itself, as a person waits for it.
        kit::test::advance(1000);

        // A segment switch whose list does not come.
        phone.fx.server().override(QStringLiteral("AwardApi/search"), devserver::Reply::dropped());
        picker->segmentedControl()->tapSegment(CouponTableViewController::kVoucherSegment);
        QVERIFY(!picker->segmentedControl()->acceptsTouches());
        QVERIFY(settle(phone));
        QVERIFY(picker->segmentedControl()->acceptsTouches());
        QVERIFY(toastTexts(phone).endsWith(failed));
        kit::test::advance(1000);

        // Nor do the rules of the red packet.
        phone.fx.server().override(QStringLiteral("AboutRule/packNote"), devserver::Reply::dropped());
        picker->segmentedControl()->tapSegment(CouponTableViewController::kRedPacketSegment);
        QVERIFY(settle(phone));
        QVERIFY(picker->segmentedControl()->acceptsTouches());
        QVERIFY(toastTexts(phone).endsWith(failed));
        kit::test::advance(1000);

        // The server back: the vouchers come and their "确定" answers.
        phone.fx.server().clearOverrides();
        phone.fx.server().override(QStringLiteral("AwardApi/search"), test_support::jsonReply(kTwoVouchers));
        picker->segmentedControl()->tapSegment(CouponTableViewController::kVoucherSegment);
        QVERIFY(settle(phone));
        QCOMPARE(picker->dataArr().size(), 2);
        QVERIFY(picker->defineFooterButton());
        QVERIFY(kit::test::clickThroughWindow(picker->defineFooterButton()));
        QVERIFY(settle(phone));
        QCOMPARE(choices(phone).size(), 2);
        QCOMPARE(phone.tab(0)->topViewController(), below);
    }

    // The load's voucher list failing while the user has switched to the red
    // packet leaves the control to the red packet's request: no toast, no
    // touches until that request answers.
    void staleFailureKeepsTheNewerWait()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        devserver::Reply lost = devserver::Reply::dropped();
        lost.delayMs = 1000;
        phone.fx.server().override(QStringLiteral("AwardApi/search"), lost);
        auto notes = std::make_shared<int>(0);
        phone.fx.server().override(QStringLiteral("AboutRule/packNote"),
                                   [notes](const devserver::Request &, devserver::DevServer &) {
                                       devserver::Reply reply = test_support::jsonReply("{'status':1,'content':'规则'}");
                                       // The switch's request answers late.
                                       reply.delayMs = ++*notes == 1 ? 0 : 2500;
                                       return reply;
                                   });
        auto *picker = new CouponTableViewController;
        picker->setInvestMoney(QStringLiteral("1000"));
        picker->setInvestType(QStringLiteral("0"));
        phone.pushOnTab(0, picker);
        // The load's rules have come; its voucher list has not.
        QTRY_COMPARE(picker->packNote(), QStringLiteral("规则"));
        picker->segmentedControl()->tapSegment(CouponTableViewController::kRedPacketSegment);
        QTRY_COMPARE(*notes, 2);
        // Only the switch's request is left.
        QTRY_COMPARE(platform::HttpClient::shared().requestsInFlight(), 1);
        QVERIFY(!picker->segmentedControl()->acceptsTouches());
        QVERIFY(!toastTexts(phone).contains(QStringLiteral("请求失败，请稍后重试")));
        QVERIFY(settle(phone));
        QVERIFY(picker->segmentedControl()->acceptsTouches());
    }

    // A confirmation the server refuses stays on the screen with its text,
    // and can be made again.
    void refusedRedPacket()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("InviteFriendsInfoApi/getCountData"),
                                   test_support::jsonReply("{'status':0,'content':'红包暂不可用'}"));
        CouponTableViewController *picker = openPicker(phone, QStringLiteral("1000"), QStringLiteral("1"));
        QVERIFY(typeRedPacket(picker, QStringLiteral("10")));
        phone.fx.clearPosted();
        QVERIFY(redPacketRow(picker));
        redPacketRow(picker)->defineButton->click();
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("温馨提示|红包暂不可用")});
        QVERIFY(choices(phone).isEmpty());
        QCOMPARE(phone.tab(0)->topViewController(), picker);

        // Once the server takes it, the same button confirms.
        phone.fx.server().clearOverrides();
        QVERIFY(redPacketRow(picker));
        redPacketRow(picker)->defineButton->click();
        QVERIFY(settle(phone));
        QCOMPARE(choices(phone).size(), 1);
        QCOMPARE(choices(phone).first().object.toString(), QStringLiteral("10"));
    }

    // "使用说明": the voucher rules with "<br>" as paragraph breaks, closed
    // by "我知道了".
    void voucherRules()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("AboutRule/voucherNote"),
                                   test_support::jsonReply("{'status':0,'content':'一<br>二'}"));
        CouponTableViewController *picker = openPicker(phone, QStringLiteral("1000"));
        picker->navigationItem()->rightBarButtonItem()->action();
        QVERIFY(settle(phone));
        RulesOverlay *overlay = picker->backView();
        QVERIFY(overlay);
        QCOMPARE(overlay->title(), QStringLiteral("代金券使用说明"));
        QCOMPARE(rulesTextOf(overlay->content()), QStringLiteral("一\n\n二"));
        overlay->iknowButton()->click();
        kit::test::processEvents();
        QVERIFY(!picker->backView() || !picker->backView()->isVisible());

        // The fake server's own rules: paragraphs, and the cap of 2 %.
        phone.fx.server().clearOverrides();
        picker->rightButtonItem();
        QVERIFY(settle(phone));
        const QString seedRules = rulesTextOf(picker->backView()->content());
        QCOMPARE(seedRules.count(QStringLiteral("\n\n")), 2);
        QVERIFY(seedRules.contains(QStringLiteral("2%")));
        // Esc closes the overlay as "我知道了" does.
        QTest::keyClick(&phone.kit.window(), Qt::Key_Escape);
        kit::test::processEvents();
        QVERIFY(!picker->backView() || !picker->backView()->isVisible());
    }
};

QTEST_MAIN(TestRewardsPicker)
#include "tst_rewards_picker.moc"
