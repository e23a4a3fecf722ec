// The product page's money logic without widgets: what a product shows, the
// amount check, the earnings amount, the coupon forms and answers, the
// invest button's rules, the confirm dictionary, the bar fade and the rate
// bars, the record masking and the confirmation's reply gating.

#include "invest/product/invest_money.h"
#include "invest/product/product_facts.h"
#include "invest/product/trade_steps.h"

#include <QObject>
#include <QTest>

using invest::InvestDecision;
using invest::InvestMoney;
using invest::ProductFacts;

namespace {

// Builds a product from three decimal texts (total, raised, minimum); the remaining fields are
// fixed so that the display, earnings and confirm checks can compare against pid "1", rate "0.12",
// a three-month term, product type "1" and earn type "2".
ProductFacts product(const char *total, const char *raised, const char *minimum)
{
    ProductFacts facts;
    facts.pid = QStringLiteral("1");
    facts.total_money = QString::fromLatin1(total);
    facts.total_money_yes = QString::fromLatin1(raised);
    facts.min_money = QString::fromLatin1(minimum);
    facts.rate = QStringLiteral("0.12");
    facts.limit_time = QStringLiteral("3");
    facts.product_type = QStringLiteral("1");
    facts.earn_type = QStringLiteral("2");
    return facts;
}

// A coupon picker that keeps what it is handed as properties of the same
// names, as the picker's own read.
class RecordingPicker final : public QObject, public screens::CouponPickerInput
{
public:
    // Each override stores its argument under a property of the same name, so the tests read back
    // what preparePicker handed over through QObject::property.
    void setInvestMoney(const QString &money) override { setProperty("investMoney", money); }
    void setInvestType(const QString &type) override { setProperty("investType", type); }
    void setMoney(const std::optional<QString> &money) override
    {
        // An absent amount is stored as an invalid QVariant, so a test can tell "no money handed"
        // from an empty text with isValid().
        setProperty("money", money ? QVariant(*money) : QVariant());
    }
    void setSelFlags(const QVariantList &flags) override { setProperty("selFlags", flags); }
    void setUploadDataArr(const QStringList &ids) override { setProperty("uploadDataArr", ids); }
    void setUserCoupon(const QStringList &values) override { setProperty("userCoupon", values); }
};

// Minimum 100 with 5000 left.
ProductFacts open5000()
{
    // 100000 total with 95000 raised leaves 5000, so amounts from 100 to 5000 pass the check and
    // none of them makes a tail product.
    return product("100000", "95000", "100");
}

QVariantMap voucherChoice()
{
    // The shape of the "代金券" answer: ids each followed by ",", the coupon total 60 (10 + 50 from
    // userCoupon), and the picker's three lists.
    return {{QStringLiteral("couponID"), QStringLiteral("71,72,")},
            {QStringLiteral("coupon"), QStringLiteral("60")},
            {QStringLiteral("selFlags"), QVariantList{true, true}},
            {QStringLiteral("userCoupon"), QStringList{QStringLiteral("10"), QStringLiteral("50")}},
            {QStringLiteral("uploadDataArr"), QStringList{QStringLiteral("71"), QStringLiteral("72")}}};
}

// The page after the picker's voucher answer: "红包" without object, then
// "代金券".
InvestMoney withVouchers(const char *amount)
{
    InvestMoney money;
    money.startAmount = QString::fromLatin1(amount);
    // The empty argument stands for the object-less "红包" post that comes before the voucher
    // answer, in the same order as on the page.
    money.takeRedPacket({});
    money.takeVoucherChoice(voucherChoice());
    return money;
}

InvestMoney withRedPacket(const char *amount, const char *packet)
{
    InvestMoney money;
    money.startAmount = QString::fromLatin1(amount);
    // A non-empty text here is the red packet's amount; it becomes zorquanORcoupon and raises the
    // earnings amount.
    money.takeRedPacket(QString::fromLatin1(packet));
    return money;
}

// Every label a bar shows until its chain stops ("-": unchanged).
QStringList barLabels(int bar, double target, double *grown = nullptr)
{
    double counter = 0;
    double width = 0;
    QStringList labels;
    for (;;) {
        // The loop ends only because rateBarStep moves counter forward until it reports stop; each
        // call is one animation tick on a 300-wide track.
        const invest::RateBarStep step = invest::rateBarStep(bar, counter, target, 300);
        if (step.stop)
            break;
        // A tick that leaves the label unchanged is recorded as "-", which lets rateBars count the
        // reference bar's silent ticks.
        labels.append(step.label.value_or(QStringLiteral("-")));
        // The widths are summed so the test can check that the bar grows over exactly its share of
        // the track.
        width += step.width;
    }
    // A finished counter stops every further chain at once.
    if (!invest::rateBarStep(bar, counter, target, 300).stop)
        labels.append(QStringLiteral("not stopped"));
    // The grown width is optional; callers that only need the labels pass nothing.
    if (grown)
        *grown = width;
    return labels;
}

} // namespace

// Runs the page's money rules with no widgets: each slot drives InvestMoney, displayOf, isFullFor,
// the rate-bar steps, masking or TradeSteps directly and compares the values they return.
class TestInvestMoney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productDisplay_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("surplus");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<float>("progress");
        QTest::addColumn<QString>("tailAmount");
        QTest::addColumn<bool>("tailLook");
        // 25000 of 100000 gives 25 %, a quarter bar and 75000 left; with more than the minimum
        // left there is no tail amount at all (an empty value).
        QTest::newRow("quarter raised") << "100000" << "25000" << "75000元" << "25%" << 0.25f << QString() << false;
        // The 32-bit ratio times 100 would show 52.
        QTest::newRow("53 percent") << "100000" << "53000" << "47000元" << "53%" << 0.53f << QString() << false;
        // 99950 raised leaves 50, below the minimum of 100, so the tail amount is "50" and the
        // tail look is on; 99.95 % is rounded down to 99 %.
        QTest::newRow("50 left") << "100000" << "99950" << "50元" << "99%" << 0.9995f << "50" << true;
        // With exactly the minimum left, the product still counts as a tail: the bound is
        // inclusive.
        QTest::newRow("minimum left") << "100000" << "99900" << "100元" << "99%" << 0.999f << "100" << true;
        // Nothing left gives a tail amount of "0" but no tail look, so the tail look also needs
        // something left.
        QTest::newRow("nothing left") << "100000" << "100000" << "0元" << "100%" << 1.0f << "0" << false;
        // A total of 0 must not divide: the percent shows 0 % and the bar stays empty.
        QTest::newRow("no total") << "0" << "0" << "0元" << "0%" << 0.0f << "0" << false;
        // Empty texts give the same output as zeros.
        QTest::newRow("empty texts") << "" << "" << "0元" << "0%" << 0.0f << "0" << false;
    }

    // Remaining amount, percent (double, rounded down), progress (32-bit)
    // and the tail amount; a total of 0 shows 0 % and an empty bar.
    void productDisplay()
    {
        QFETCH(QString, total);
        QFETCH(QString, raised);
        QFETCH(QString, surplus);
        QFETCH(QString, percent);
        QFETCH(float, progress);
        QFETCH(QString, tailAmount);
        QFETCH(bool, tailLook);
        // The temporary QByteArrays live until the end of the full expression, so the pointers
        // stay valid while product() copies them into QStrings.
        const ProductFacts facts = product(total.toLatin1().constData(), raised.toLatin1().constData(), "100");
        const invest::ProductDisplay display = invest::displayOf(facts);
        QCOMPARE(display.surplusText, surplus);
        QCOMPARE(display.percentText, percent);
        QCOMPARE(display.progress, progress);
        QCOMPARE(display.tailAmount.value_or(QString()), tailAmount);
        QCOMPARE(facts.hasTailLook(), tailLook);
        // These three do not depend on the row: they come from product()'s fixed minimum "100",
        // term "3" and rate "0.12".
        QCOMPARE(display.startAmountText, QStringLiteral("100元"));
        QCOMPARE(display.investDateText, QStringLiteral("3个月"));
        QCOMPARE(display.incomePercentText, QStringLiteral("12.0"));
    }

    void fullState_data()
    {
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("fullStatus");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("full");
        // Raised equal to total makes the product full even with flag "0".
        QTest::newRow("sold out") << "100000" << "0" << true << true;
        // Flags "1" and "2" each mark it full while money is still left.
        QTest::newRow("flag 2") << "1000" << "2" << true << true;
        QTest::newRow("flag 1") << "1000" << "1" << true << true;
        QTest::newRow("open") << "1000" << "0" << true << false;
        QTest::newRow("no flag") << "1000" << "" << true << false;
        // Signed out, nothing is full, not even a sold-out product flagged "1".
        QTest::newRow("sold out, signed out") << "100000" << "1" << false << false;
    }

    void fullState()
    {
        QFETCH(QString, raised);
        QFETCH(QString, fullStatus);
        QFETCH(bool, signedIn);
        QFETCH(bool, full);
        QCOMPARE(invest::isFullFor(product("100000", raised.toLatin1().constData(), "100"), fullStatus, signedIn), full);
    }

    void amountCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("reset");
        // 50 is below the minimum of 100: the field is reset and the toast names the minimum.
        QTest::newRow("below the minimum") << "50" << "100" << "请输入投资金额100" << true;
        // An empty amount is handled like one below the minimum.
        QTest::newRow("empty") << "" << "100" << "请输入投资金额100" << true;
        // 6000 is more than the 5000 left: it is reset to the minimum as well, but with its own
        // toast.
        QTest::newRow("above what is left") << "6000" << "100" << "投资金额大于剩余可投金额" << true;
        QTest::newRow("kept") << "300" << "300" << "" << false;
        // Exactly what is left is kept, so the upper bound is inclusive, as is the lower one in
        // the next row.
        QTest::newRow("all that is left") << "5000" << "5000" << "" << false;
        QTest::newRow("the minimum") << "100" << "100" << "" << false;
    }

    // Minimum 100, 5000 left: too little or too much falls back to the
    // minimum with its toast.
    void amountCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, toast);
        QFETCH(bool, reset);
        // A fresh InvestMoney has no amount, so the comparison below shows what the check stored.
        InvestMoney money;
        const invest::AmountCheck check = money.checkAmount(typed, open5000());
        // With 5000 left the product is never a tail, so the tail alert must stay off in every
        // row.
        QVERIFY(!check.tailAlert);
        QCOMPARE(check.errorToast, toast);
        QCOMPARE(check.resetFieldTo.has_value(), reset);
        QCOMPARE(money.startAmount, std::optional<QString>(stored));
    }

    // A tail product only shows the tail alert; the amount stays.
    void tailAmountIsFixed()
    {
        InvestMoney money;
        money.startAmount = QStringLiteral("50");
        // 99950 raised leaves 50 below the minimum: the typed 80 is refused and the stored 50
        // stays.
        const invest::AmountCheck check = money.checkAmount(QStringLiteral("80"), product("100000", "99950", "100"));
        QVERIFY(check.tailAlert);
        QCOMPARE(money.startAmount, std::optional<QString>(QStringLiteral("50")));
    }

    // A new amount drops the coupon chosen for the old one (the picker's
    // lists stay); the same amount keeps it.
    void newAmountDropsTheCoupon()
    {
        InvestMoney money = withVouchers("300");
        // The same amount as the stored one reports no dropped coupon and leaves the chosen ids in
        // place.
        QVERIFY(!money.checkAmount(QStringLiteral("300"), open5000()).droppedCoupon);
        QCOMPARE(money.couponID, std::optional<QString>(QStringLiteral("71,72,")));

        const invest::AmountCheck check = money.checkAmount(QStringLiteral("500"), open5000());
        QVERIFY(check.droppedCoupon);
        // A different amount clears the chosen ids, the coupon amount and the voucher field
        // together.
        QVERIFY(!money.couponID && !money.zorquanORcoupon && !money.voucher);
        // The picker's own lists stay, so the picker can still show the earlier selection.
        QCOMPARE(money.uploadDataArr, QStringList({"71", "72"}));
        // Without a coupon the button falls back to its default title, with its two leading
        // spaces.
        QCOMPARE(money.couponButtonTitle(), QStringLiteral("  请选择优惠券"));
        // The earnings request already uses the new amount 500.
        QCOMPARE(money.earningsRequest(open5000())->amount, QStringLiteral("500"));
    }

    void earnings_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("amount");
        // The red packet of 20 is added to 300, so earnings are asked for 320.
        QTest::newRow("red packet 20 on 300") << "red" << "320";
        // Vouchers worth 60 leave the amount at 300.
        QTest::newRow("vouchers of 60 on 300") << "vouchers" << "300";
        QTest::newRow("no coupon") << "none" << "300";
    }

    // A red packet raises the amount earnings are computed on; vouchers do not.
    void earnings()
    {
        QFETCH(QString, choice);
        QFETCH(QString, amount);
        InvestMoney money = choice == QLatin1String("red")        ? withRedPacket("300", "20")
                            : choice == QLatin1String("vouchers") ? withVouchers("300")
                                                                  : InvestMoney();
        // The default InvestMoney has no amount, so this row sets it by hand.
        if (choice == QLatin1String("none"))
            money.startAmount = QStringLiteral("300");
        const std::optional<invest::EarningsRequest> request = money.earningsRequest(open5000());
        QVERIFY(request);
        QCOMPARE(request->amount, amount);
        // Rate, term, product type and earn type are copied unchanged from the product's facts.
        QCOMPARE(request->rate, QStringLiteral("0.12"));
        QCOMPARE(request->limit_time, QStringLiteral("3"));
        QCOMPARE(request->product_type, QStringLiteral("1"));
        QCOMPARE(request->earn_type, QStringLiteral("2"));
        // The coupon answers leave voucher unset (see redPacketReplacesVouchers); after
        // earningsRequest it is set, whichever coupon was chosen.
        QVERIFY(money.voucher);
    }

    // Amount and red packet near the 32-bit limit add up without wrapping.
    void earningsDoNotWrap()
    {
        InvestMoney money = withRedPacket("2147483647", "20");
        // 2147483647 + 20 = 2147483667, which is past the 32-bit int maximum; a 32-bit sum would
        // wrap to a negative number, so the exact text shows the sum is wider.
        QCOMPARE(money.earningsRequest(open5000())->amount, QStringLiteral("2147483667"));
    }

    // Without an amount nothing is asked.
    void noEarningsWithoutAmount()
    {
        InvestMoney money;
        // Without a start amount earningsRequest gives no value, so no request can be sent.
        QVERIFY(!money.earningsRequest(open5000()));
    }

    // The coupon button: sign-in first, then an amount.
    void couponSteps()
    {
        InvestMoney money;
        // The sign-in step comes first, even with no amount.
        QCOMPARE(money.couponStep(false), invest::CouponStep::Login);
        QCOMPARE(money.couponStep(true), invest::CouponStep::NeedAmount);
        money.startAmount = QStringLiteral("300");
        QCOMPARE(money.couponStep(true), invest::CouponStep::OpenPicker);
    }

    // The "Coupon" sender in its three forms and what the picker is handed.
    void couponForms()
    {
        InvestMoney none;
        none.startAmount = QStringLiteral("300");
        // With no coupon the form carries only the amount and type "0".
        QCOMPARE(none.couponSender(), (QVariantMap{{"startAmount", "300"}, {"type", "0"}}));

        const InvestMoney red = withRedPacket("300", "20");
        // A red packet switches the type to "1" and adds its amount as zorquanORcoupon.
        QCOMPARE(red.couponSender(), (QVariantMap{{"startAmount", "300"}, {"type", "1"}, {"zorquanORcoupon", "20"}}));

        const InvestMoney vouchers = withVouchers("300");
        const QVariantMap sender = vouchers.couponSender();
        // Vouchers keep type "0" and carry the ids, the total and the picker's three lists.
        QCOMPARE(sender.value("type"), QVariant("0"));
        QCOMPARE(sender.value("couponID"), QVariant("71,72,"));
        QCOMPARE(sender.value("zorquanORcoupon"), QVariant("60"));
        QCOMPARE(sender.value("selFlags").toList(), (QVariantList{true, true}));
        QCOMPARE(sender.value("uploadDataArr").toStringList(), QStringList({"71", "72"}));
        QCOMPARE(sender.value("userCoupon").toStringList(), QStringList({"10", "50"}));

        RecordingPicker picker;
        // preparePicker is static and works from the sender map alone; the red-packet form leaves
        // money and selFlags invalid.
        InvestMoney::preparePicker(&picker, red.couponSender());
        QCOMPARE(picker.property("investMoney"), QVariant("300"));
        QCOMPARE(picker.property("investType"), QVariant("1"));
        QVERIFY(!picker.property("money").isValid());
        QVERIFY(!picker.property("selFlags").isValid());
        // The same picker is prepared again with the voucher form: investType is overwritten and
        // money takes the voucher total "60".
        InvestMoney::preparePicker(&picker, sender);
        QCOMPARE(picker.property("investType"), QVariant("0"));
        QCOMPARE(picker.property("money"), QVariant("60"));
        QCOMPARE(picker.property("selFlags").toList(), (QVariantList{true, true}));
        QCOMPARE(picker.property("userCoupon").toStringList(), QStringList({"10", "50"}));
        QCOMPARE(picker.property("uploadDataArr").toStringList(), QStringList({"71", "72"}));
    }

    // A red packet (also the empty text) replaces an earlier voucher choice;
    // the voucher answer's first half does not.
    void redPacketReplacesVouchers()
    {
        InvestMoney money = withVouchers("300");
        // The button shows the voucher total after two spaces.
        QCOMPARE(money.couponButtonTitle(), QStringLiteral("  60"));
        QVERIFY(!money.voucher);
        // A red packet clears the voucher ids and all three picker lists, and the sender switches
        // to type "1".
        money.takeRedPacket(QStringLiteral("20"));
        QVERIFY(!money.couponID);
        QVERIFY(money.selFlags.isEmpty() && money.uploadDataArr.isEmpty() && money.userCoupon.isEmpty());
        QCOMPARE(money.couponSender().value("type"), QVariant("1"));

        money = withVouchers("300");
        // Even an empty text counts as a red packet: zorquanORcoupon holds an empty string rather
        // than no value.
        money.takeRedPacket(QString());
        QVERIFY(!money.couponID);
        QCOMPARE(money.zorquanORcoupon, std::optional<QString>(QString()));
    }

    void investRules_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<int>("kind");
        using K = InvestDecision::Kind;
        // Signed out, login wins even when the box is unticked and no amount is given.
        QTest::newRow("1 signed out") << false << false << 0 << "95000" << "" << "0" << int(K::Login);
        // The agreement tick is checked before the sold-out state.
        QTest::newRow("2 unticked before all else") << true << false << 1 << "100000" << "" << "0"
                                                    << int(K::AgreementToast);
        // A sold-out product does nothing once signed in and ticked.
        QTest::newRow("3 sold out") << true << true << 1 << "100000" << "" << "0" << int(K::Nothing);
        // An account step below 3 raises the account alert even with an amount and enough balance.
        QTest::newRow("4 account step") << true << true << 1 << "95000" << "300" << "9000" << int(K::AccountStepAlert);
        QTest::newRow("5 no amount") << true << true << 3 << "95000" << "" << "9000" << int(K::AmountToast);
        // For a tail of 50, the balance is held against 50: 60 is enough, 40 is not. The tail
        // amount, which is below the minimum, never reaches the minimum toast.
        QTest::newRow("6 tail within balance") << true << true << 3 << "99950" << "50" << "60" << int(K::Confirm);
        QTest::newRow("6 tail above balance") << true << true << 3 << "99950" << "50" << "40" << int(K::BalanceAlert);
        // 99 is below the minimum of 100, so this row gives the balance alert before the amount is
        // compared with the minimum.
        QTest::newRow("7 balance below minimum") << true << true << 3 << "95000" << "300" << "99" << int(K::BalanceAlert);
        QTest::newRow("8 amount below minimum") << true << true << 3 << "95000" << "50" << "9000" << int(K::MinimumToast);
        // The balance is held against the minimum, not the amount typed.
        QTest::newRow("9 amount above balance") << true << true << 3 << "95000" << "3000" << "200" << int(K::Confirm);
    }

    // The invest button's rules in order; the first that applies decides.
    void investRules()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, ticked);
        QFETCH(int, step);
        QFETCH(QString, raised);
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        QFETCH(int, kind);
        InvestMoney money;
        // An empty column means no amount at all, not an empty string.
        if (!amount.isEmpty())
            money.startAmount = amount;
        const InvestDecision decision = money.investButtonRules(product("100000", raised.toLatin1().constData(), "100"),
                                                                signedIn, ticked, step, QJsonValue(balance));
        QCOMPARE(int(decision.kind), kind);
        // A confirm with no coupon carries voucher "0" and the product's pid "1".
        if (decision.kind == InvestDecision::Kind::Confirm) {
            QCOMPARE(decision.confirm.value("startAmount"), QVariant(amount));
            QCOMPARE(decision.confirm.value("voucher"), QVariant("0"));
            QCOMPARE(decision.confirm.value("pid"), QVariant("1"));
        }
    }

    // Red packet: its amount, no voucher keys. Vouchers: "0", the ids
    // ending in "," and their sum.
    void confirmDictionaries()
    {
        const ProductFacts facts = open5000();
        InvestMoney red = withRedPacket("300", "20");
        // The red packet's 20 goes into "voucher", and no voucher keys are added.
        QCOMPARE(red.investButtonRules(facts, true, true, 3, QJsonValue(QStringLiteral("9000"))).confirm,
                 (QVariantMap{{"startAmount", "300"}, {"voucher", "20"}, {"pid", "1"}}));
        InvestMoney vouchers = withVouchers("300");
        // Vouchers set "voucher" to "0" and add the ids and their total.
        QCOMPARE(vouchers.investButtonRules(facts, true, true, 3, QJsonValue(QStringLiteral("9000"))).confirm,
                 (QVariantMap{{"startAmount", "300"},
                              {"voucher", "0"},
                              {"pid", "1"},
                              {"voucher_ids", "71,72,"},
                              {"zorquanORcoupon", "60"}}));
    }

    void accountStepSegues()
    {
        // Steps 0 to 2 each name the segue for the account screen to fill in.
        QCOMPARE(InvestMoney::accountStepSegue(0), std::optional<QString>(QStringLiteral("stepFirst")));
        QCOMPARE(InvestMoney::accountStepSegue(1), std::optional<QString>(QStringLiteral("stepSecond")));
        QCOMPARE(InvestMoney::accountStepSegue(2), std::optional<QString>(QStringLiteral("stepThird")));
        // Step 3, the step at which investRules gets past the account check, names none.
        QVERIFY(!InvestMoney::accountStepSegue(3));
    }

    void barFade_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("alpha");
        // A pull above the top is clamped to 0.
        QTest::newRow("pulled down") << -20.0 << 0.0;
        QTest::newRow("top") << 0.0 << 0.0;
        // The offset is rounded to a whole 59 before it is divided by 236.
        QTest::newRow("rounded") << 58.6 << 59 / 236.0;
        // 118 / 236 = 0.5.
        QTest::newRow("half") << 118.0 << 0.5;
        QTest::newRow("opaque") << 236.0 << 1.0;
        // Past 236 the alpha stays at 1.
        QTest::newRow("beyond") << 290.0 << 1.0;
        QTest::newRow("far") << 1000.0 << 1.0;
    }

    void barFade()
    {
        QFETCH(double, offset);
        QFETCH(double, alpha);
        QCOMPARE(invest::navigationBarAlpha(offset), alpha);
    }

    void masking_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // An 11-character name keeps its first three and last four characters, with "****"
        // between.
        QTest::newRow("phone number") << "13800138000" << "138****8000";
        // Seven characters keep the first three, and nothing follows the stars.
        QTest::newRow("seven") << "abcdefg" << "abc****";
        // Shorter than three, the whole text is kept and the stars are appended.
        QTest::newRow("short") << "ab" << "ab****";
        QTest::newRow("six") << "abcdef" << "abc****";
        // An empty name shows only the stars.
        QTest::newRow("empty") << "" << "****";
    }

    void masking()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(invest::maskedUserName(name), shown);
    }

    // The product bar counts 0.10 % up to 12.00 % over the whole track; a
    // reference bar (x-bao 2.5) stays for 29 steps, then counts 0.00 % to
    // 2.50 % over (2.5 + 3) / 15 of the track. Each ends at its rate.
    void rateBars()
    {
        double width = 0;
        // Bar 1 counts in steps of 0.10 up to 12: that is 120 labels, and the widths add up to the
        // full 300.
        QStringList labels = barLabels(1, 12, &width);
        QCOMPARE(labels.first(), QStringLiteral("0.10%"));
        QCOMPARE(labels.last(), QStringLiteral("12.00%"));
        QCOMPARE(labels.size(), 120);
        QVERIFY(qAbs(width - 300) < 1e-6);

        // Bar 2's target of 5.5 is the 2.5 rate plus 3: 29 silent ticks, then labels from 0.00 %
        // to 2.50 %, growing 300 * 5.5 / 15 = 110.
        labels = barLabels(2, 5.5, &width);
        QCOMPARE(labels.mid(0, 29), QStringList(29, QStringLiteral("-")));
        QCOMPARE(labels.at(29), QStringLiteral("0.00%"));
        QCOMPARE(labels.last(), QStringLiteral("2.50%"));
        QVERIFY(qAbs(width - 300 * 5.5 / 15) < 1e-6);

        // Bar 3 with a target of 4.5 also ends on its target minus 3, here 1.50 %.
        QCOMPARE(barLabels(3, 1.5 + 3).last(), QStringLiteral("1.50%"));
        // 0.145 * 100 need not be exactly 14.5 as a double; the last label must still read 14.50
        // %.
        QCOMPARE(barLabels(1, 0.145 * 100).last(), QStringLiteral("14.50%"));
        // A target of 0 stops at once and gives no labels.
        QVERIFY(barLabels(1, 0).isEmpty());
    }

    // The five values from the confirm dictionary.
    void tradeValues()
    {
        const invest::TradeValues red = invest::TradeValues::fromVoucherDic(
            {{"startAmount", "300"}, {"voucher", "20"}, {"pid", "1"}});
        // pid, startAmount (as money) and voucher (as moneys_0) are read; keys that are absent
        // stay without a value.
        QCOMPARE(red.pid, std::optional<QString>("1"));
        QCOMPARE(red.money, std::optional<QString>("300"));
        QCOMPARE(red.moneys_0, std::optional<QString>("20"));
        QVERIFY(!red.voucher_ids && !red.voucher_money);
        const invest::TradeValues vouchers = invest::TradeValues::fromVoucherDic(
            {{"startAmount", "300"}, {"voucher", "0"}, {"pid", "1"}, {"voucher_ids", "71,"}, {"zorquanORcoupon", "10"}});
        // voucher_ids and zorquanORcoupon (as voucher_money) are taken only when present.
        QCOMPARE(vouchers.voucher_ids, std::optional<QString>("71,"));
        QCOMPARE(vouchers.voucher_money, std::optional<QString>("10"));
    }

    // Only this screen's own outstanding requests are answered; a tap while
    // a check or an order is under way does nothing; a check's wait ends with
    // its toast, an order's only with its reply.
    void tradeSteps()
    {
        using Tap = invest::TradeSteps::Tap;
        invest::TradeSteps steps;
        // Nothing was sent yet, so a preview reply is not this screen's.
        QVERIFY(!steps.takePreviewReply());
        steps.previewSent();
        // Each send allows one reply; a second is refused.
        QVERIFY(steps.takePreviewReply());
        QVERIFY(!steps.takePreviewReply());

        // An empty password is turned away without starting a check.
        QCOMPARE(steps.confirmTapped(QString()), Tap::EmptyPassword);
        QCOMPARE(steps.confirmTapped(QStringLiteral("112233")), Tap::Check);
        // While the first check waits, another tap is busy.
        QCOMPARE(steps.confirmTapped(QStringLiteral("112233")), Tap::Busy);
        // Hiding the check's toast ends its wait, and its reply is no longer taken.
        steps.checkToastHidden();
        QVERIFY(!steps.takeCheckReply());
        QCOMPARE(steps.confirmTapped(QStringLiteral("112233")), Tap::Check);
        QVERIFY(steps.takeCheckReply());
        steps.orderSent();
        // Hiding the toast does not end an order's wait; only taking its reply does, after which a
        // tap starts a new check.
        steps.checkToastHidden();
        QCOMPARE(steps.confirmTapped(QStringLiteral("112233")), Tap::Busy);
        QVERIFY(steps.takeOrderReply());
        QVERIFY(!steps.takeOrderReply());
        QCOMPARE(steps.confirmTapped(QStringLiteral("112233")), Tap::Check);
    }
};

// The tests use no widgets, so they run under a GUI-less application.
QTEST_GUILESS_MAIN(TestInvestMoney)
#include "tst_invest_money.moc"
