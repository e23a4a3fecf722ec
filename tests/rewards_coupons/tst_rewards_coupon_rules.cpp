// The coupon and experience-gold rules without widgets: the voucher cap, the
// selection and its choice, the red-packet amount, the item buttons, the
// header's scrolling and the usage rows.

#include "platform/core/values.h"
#include "rewards/coupons/picker/coupon_rules.h"
#include "rewards/coupons/taste/taste_rules.h"
#include "tests/support/voucher_cap_cases.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <ctime>

namespace {

// The four summary fields as "%@" prints them ("(null)" absent, "<null>"
// null) and the item's seven texts, each joined by "|".
QString summaryFields(const TasteHeaderInformation &h)
{
    // The four fields go through platform::describe in this order, so an absent field prints
    // "(null)" and a JSON null prints "<null>". For example, a header holding only total "9" and
    // avaliable_money "1000" gives "9|1000|(null)|(null)".
    return QStringList{platform::describe(h.total), platform::describe(h.avaliable_money),
                       platform::describe(h.getted_interest), platform::describe(h.will_interest)}
        .join(u'|');
}
// Unlike the summary, the seven item texts are joined as they stand, so a field that was never set
// is empty between the bars. For example, "|旧||50|||" is an empty id, title "旧", empty time_limit
// and money "50".
QString itemFields(const TasteCashListInformation &i)
{
    return QStringList{i.taste_id, i.title, i.time_limit, i.money, i.rate, i.interest, i.taste_status}.join(u'|');
}

// Only the id and the face value are set and the other fields keep their defaults, which is all
// the selection and cap tests read.
InvestCouponInformation voucher(const char *id, const char *value)
{
    InvestCouponInformation v;
    v.award_id = QString::fromLatin1(id);
    v.award_value = QString::fromLatin1(value);
    return v;
}

} // namespace

class TestCouponRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows expect the cap to be the amount divided by 50, with halves rounded to even. 99
    // gives 1.98, so 2. 125 gives 2.5, so 2. 175 gives 3.5, so 4. 25 gives 0.5, so 0. 1025 gives
    // 20.5, so 20. 12345.67 gives 246.9, so 247. An empty amount gives 0.
    void voucherCap_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cap");
        QTest::newRow("1000") << "1000" << "20";
        QTest::newRow("1250") << "1250" << "25";
        QTest::newRow("99") << "99" << "2";
        QTest::newRow("125: a half rounds to even") << "125" << "2";
        QTest::newRow("175") << "175" << "4";
        QTest::newRow("25") << "25" << "0";
        QTest::newRow("1025") << "1025" << "20";
        QTest::newRow("5025") << "5025" << "100";
        QTest::newRow("12345.67") << "12345.67" << "247";
        QTest::newRow("empty") << "" << "0";
    }
    void voucherCap()
    {
        QFETCH(QString, amount);
        QFETCH(QString, cap);
        // The cap is checked both as text and as the integer limit, so the two readings must agree
        // on every row.
        const VoucherCap voucherCap(amount);
        QCOMPARE(voucherCap.text(), cap);
        QCOMPARE(voucherCap.limit(), cap.toInt());
    }

    // The boundary amounts the fake server's orders are held to as well
    // (tst_devserver reads the same table).
    void voucherCapAtItsEdges_data() { addVoucherCapRows(); }
    // The shared rows carry the text and the limit as separate columns, so each is compared on its
    // own.
    void voucherCapAtItsEdges()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QFETCH(int, limit);
        const VoucherCap cap(amount);
        QCOMPARE(cap.text(), text);
        QCOMPARE(cap.limit(), limit);
    }

    // The fields of one list element, and the validity read as whole
    // seconds: a voucher ending a few seconds before midnight in the
    // device's zone ends that day, not the next.
    void voucherFromReply_data()
    {
        QTest::addColumn<QString>("addtime");
        QTest::addColumn<QString>("endtime");
        QTest::addColumn<QString>("validity");
        // 1464710400 is 2016-06-01 00:00 in UTC+8, and 1467302399 is one second before 2016-07-01
        // 00:00 there.
        QTest::newRow("2016, one second to midnight")
            << "1464710400" << "1467302399" << "2016.06.01-2016.06.30";
        // 1796054405 is five seconds after 2026-12-01 00:00 in UTC+8, and 1798732770 is thirty
        // seconds before 2027-01-01 00:00.
        QTest::newRow("2026, thirty seconds to midnight")
            << "1796054405" << "1798732770" << "2026.12.01-2026.12.31";
        QTest::newRow("midnight itself") << "1464710400" << "1467302400" << "2016.06.01-2016.07.01";
        // If the seconds were rounded, 1464710399.9 would become 2016-06-01 00:00. Truncated, it
        // stays at 23:59:59 on May 31, so the row tells the two apart.
        QTest::newRow("fraction dropped") << "1464710399.9" << "1467302399.99" << "2016.05.31-2016.06.30";
    }
    void voucherFromReply()
    {
        QFETCH(QString, addtime);
        QFETCH(QString, endtime);
        QFETCH(QString, validity);
        // The zone is saved first so that the later block can put back either the old value or no
        // TZ at all.
        const bool zoneSet = qEnvironmentVariableIsSet("TZ");
        const QByteArray zone = qgetenv("TZ");
        // Pinning the device's zone to UTC+8 makes the expected dates hold on any machine. tzset
        // makes the C time functions reread TZ.
        qputenv("TZ", "Asia/Shanghai");
        ::tzset();
        QJsonObject element = QJsonDocument::fromJson(
            R"({"id":71,"award_value":"10","content":"10元代金券","voucher_remark":"满1000可用",
                "status":"notUse","min_money":"1000"})").object();
        element.insert(QStringLiteral("addtime"), addtime);
        element.insert(QStringLiteral("endtime"), endtime);
        const InvestCouponInformation v = InvestCouponInformation::fromJson(element);
        // The validity text is taken while the zone is still pinned, because it depends on the
        // device's zone.
        const QString shown = v.validityText();
        // The zone is put back before any QCOMPARE, because a failing QCOMPARE returns from the
        // slot and would otherwise leave the zone pinned.
        if (zoneSet)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        ::tzset();
        // The element's numeric id 71 is expected back as the text "71".
        QCOMPARE(v.award_id, QStringLiteral("71"));
        QCOMPARE(v.faceValueText(), QStringLiteral("10"));
        QCOMPARE(v.status, QStringLiteral("notUse"));
        QCOMPARE(shown, validity);
    }

    // Ticking within the cap, refusing beyond it, unticking always; two
    // vouchers of one face value leave one entry when one is unticked.
    void tickingWithinTheCap()
    {
        const QList<InvestCouponInformation> list{voucher("1", "20"), voucher("2", "5"), voucher("3", "5")};
        // An amount of 1000 gives a cap of 20, so the 20 voucher fills the cap by itself.
        const VoucherCap cap(QStringLiteral("1000"));
        CouponSelection selection;
        selection.takeList(list);
        QCOMPARE(selection.toggle(list, 0, cap), CouponSelection::Tick::Ticked);
        // Ticking another 5 would make 25, which is over the cap of 20, so the tick is refused and
        // the lists stay as they were.
        QCOMPARE(selection.toggle(list, 1, cap), CouponSelection::Tick::OverCap);
        QCOMPARE(selection.uploadDataArr, QStringList{QStringLiteral("1")});
        QCOMPARE(selection.selFlags, (QVariantList{true, false, false}));
        QCOMPARE(selection.toggle(list, 0, cap), CouponSelection::Tick::Unticked);
        // With the 20 unticked, the two 5 vouchers total 10, which is within the cap.
        QCOMPARE(selection.toggle(list, 1, cap), CouponSelection::Tick::Ticked);
        QCOMPARE(selection.toggle(list, 2, cap), CouponSelection::Tick::Ticked);
        QCOMPARE(selection.userCoupon, (QStringList{QStringLiteral("5"), QStringLiteral("5")}));
        // Unticking one of two equal face values removes a single "5" from userCoupon, and only
        // that voucher's id from uploadDataArr.
        QCOMPARE(selection.toggle(list, 1, cap), CouponSelection::Tick::Unticked);
        QCOMPARE(selection.userCoupon, QStringList{QStringLiteral("5")});
        QCOMPARE(selection.uploadDataArr, QStringList{QStringLiteral("3")});
        // An index past the end of the list reports NoRow and changes nothing.
        QCOMPARE(selection.toggle(list, 7, cap), CouponSelection::Tick::NoRow);

        const CouponChoiceInfo info = selection.choice(list);
        // Each ticked id is followed by a comma, so the one voucher left gives "3,".
        QCOMPARE(info.couponID, QStringLiteral("3,"));
        QCOMPARE(info.coupon, QStringLiteral("5"));
        const QVariantMap map = info.toMap();
        QCOMPARE(map.value(QStringLiteral("selFlags")).toList(), (QVariantList{false, false, true}));
    }

    void nothingTicked()
    {
        CouponSelection selection;
        selection.takeList({voucher("1", "20")});
        // With nothing ticked, the id text is a lone "," and the value is "0".
        const CouponChoiceInfo info = selection.choice({voucher("1", "20")});
        QCOMPARE(info.couponID, QStringLiteral(","));
        QCOMPARE(info.coupon, QStringLiteral("0"));
    }

    // A handed-back choice on a changed list: ticks follow the ids, and an
    // id the list no longer holds leaves the choice with its value.
    void handedBackChoiceFollowsTheIds()
    {
        CouponSelection selection;
        // These values stand in for a choice handed back from an earlier list, before takeList
        // sees the new one.
        selection.selFlags = {true, true};
        selection.uploadDataArr = {QStringLiteral("1"), QStringLiteral("2")};
        selection.userCoupon = {QStringLiteral("10"), QStringLiteral("5")};
        const QList<InvestCouponInformation> list{voucher("2", "5"), voucher("3", "20")};
        selection.takeList(list);
        // Id 2 is now at index 0 and stays ticked with its value 5. Id 1 is gone, so its value 10
        // is dropped, and id 3 is left unticked.
        QCOMPARE(selection.selFlags, (QVariantList{true, false}));
        QCOMPARE(selection.uploadDataArr, QStringList{QStringLiteral("2")});
        QCOMPARE(selection.userCoupon, QStringList{QStringLiteral("5")});
        const CouponChoiceInfo info = selection.choice(list);
        QCOMPARE(info.couponID, QStringLiteral("2,"));
        QCOMPARE(info.coupon, QStringLiteral("5"));
    }

    void redPacketAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("money");
        QTest::addColumn<bool>("over");
        // The rows expect an amount over the balance to be replaced by the balance without its
        // fraction: 12.8 gives "12". An empty entry stays empty and is not counted as over.
        QTest::newRow("over the balance") << "12.5" << 12.0 << "12" << true;
        QTest::newRow("the balance") << "12" << 12.0 << "12" << false;
        QTest::newRow("over a fractional balance") << "13" << 12.8 << "12" << true;
        QTest::newRow("empty") << "" << 12.0 << "" << false;
    }
    void redPacketAmount()
    {
        QFETCH(QString, typed);
        QFETCH(double, balance);
        QFETCH(QString, money);
        QFETCH(bool, over);
        // The balance is handed over as text, for example "12" or "12.8", rather than as a JSON
        // number.
        const RedPacketAmount amount = RedPacketAmount::check(typed, QJsonValue(QString::number(balance)));
        QCOMPARE(amount.money, money);
        QCOMPARE(amount.overBalance, over);
    }

    void rulesTextBreaks()
    {
        // Each "<br>" is replaced with the given separator. A value that is not a string gives an
        // empty text.
        QCOMPARE(rulesText(QStringLiteral("a<br>b"), QStringLiteral("\n\n")), QStringLiteral("a\n\nb"));
        QCOMPARE(rulesText(QJsonValue(), QStringLiteral("\n")), QString());
    }

    void tasteButton_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("ignores");
        using A = TasteButton::Action;
        // Status "3" is the only row that ignores touches. Status "7" shares "立即使用" with status
        // "0" but gets the Locked action. Status "8" has no title. A missing or non-numeric status
        // reads as "0".
        QTest::newRow("0") << "0" << "立即使用" << int(A::Use) << false;
        QTest::newRow("1") << "1" << "计息中" << int(A::None) << false;
        QTest::newRow("2") << "2" << "领取收益" << int(A::Collect) << false;
        QTest::newRow("3") << "3" << "已领取" << int(A::None) << true;
        QTest::newRow("4") << "4" << "已过期" << int(A::None) << false;
        QTest::newRow("5") << "5" << "不存在" << int(A::None) << false;
        QTest::newRow("6") << "6" << "分享体验金" << int(A::Share) << false;
        QTest::newRow("7: locked") << "7" << "立即使用" << int(A::Locked) << false;
        QTest::newRow("8: the row's own") << "8" << "" << int(A::None) << false;
        QTest::newRow("missing reads 0") << "" << "立即使用" << int(A::Use) << false;
        QTest::newRow("not a number reads 0") << "x" << "立即使用" << int(A::Use) << false;
    }
    void tasteButton()
    {
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(int, action);
        QFETCH(bool, ignores);
        const TasteButton button = TasteButton::forStatus(status);
        QCOMPARE(button.title, title);
        QCOMPARE(int(button.action), action);
        QCOMPARE(button.ignoresTouches, ignores);
        // Every status has a valid background except "5" and "8".
        QCOMPARE(button.background.isValid(), status != QLatin1String("5") && status != QLatin1String("8"));
    }

    void headerInset()
    {
        // The inset is minus the offset, held at -200 once the offset passes 200. A negative
        // offset gives no inset at all.
        QCOMPARE(tasteHeaderInset(120), std::optional<int>(-120));
        QCOMPARE(tasteHeaderInset(200), std::optional<int>(-200));
        QCOMPARE(tasteHeaderInset(300), std::optional<int>(-200));
        QCOMPARE(tasteHeaderInset(-30), std::nullopt);
    }

    void contentAsObjectOrText()
    {
        // Content may arrive as JSON text holding an object or as the object itself. Plain text
        // such as "成功" yields an empty object.
        QCOMPARE(contentObject(QStringLiteral("{\"taste_status\":1}")).value(QStringLiteral("taste_status")).toInt(), 1);
        QCOMPARE(contentObject(QJsonObject{{"invest_status", 0}}).value(QStringLiteral("invest_status")).toInt(), 0);
        QVERIFY(contentObject(QStringLiteral("成功")).isEmpty());
    }

    // The experience-gold records filled from a dictionary: initWithDictionary
    // sets the fields whose keys it has and keeps the others (here a record
    // holding total "9" and title "旧"); newsWithDictionary and fromJson give
    // a new record filled alike; other keys change nothing.
    void tasteRecordsFromDictionary_data()
    {
        QTest::addColumn<QByteArray>("dictionary");
        QTest::addColumn<QString>("summaryAfterInit");
        QTest::addColumn<QString>("itemAfterInit");
        QTest::addColumn<QString>("newSummary");
        QTest::addColumn<QString>("newItem");
        // Numbers are kept as they print, so 1000 gives "1000" and 2.5 gives "2.5", while
        // "1,000.50" stays as sent.
        QTest::newRow("every key")
            << QByteArray(R"({"total":"3000","avaliable_money":1000,"getted_interest":"1,000.50","will_interest":2.5,)"
                          R"("taste_id":7,"title":"注册体验金","time_limit":"3","money":"3000","rate":"8%",)"
                          R"("interest":"2","taste_status":1})")
            << "3000|1000|1,000.50|2.5" << "7|注册体验金|3|3000|8%|2|1"
            << "3000|1000|1,000.50|2.5" << "7|注册体验金|3|3000|8%|2|1";
        QTest::newRow("some keys, the others kept")
            << QByteArray(R"({"avaliable_money":"1000","money":"50"})")
            << "9|1000|(null)|(null)" << "|旧||50|||"
            << "(null)|1000|(null)|(null)" << "|||50|||";
        // Keys are matched case by case, so "Total" is ignored, and the nested "data" object is
        // not searched.
        QTest::newRow("other keys ignored")
            << QByteArray(R"({"Total":"1","name":"x","status":1,"data":{"total":"2"}})")
            << "9|(null)|(null)|(null)" << "|旧|||||"
            << "(null)|(null)|(null)|(null)" << "||||||";
        // A null value still overwrites: the summary's total prints "<null>", and the item's title
        // "旧" becomes empty.
        QTest::newRow("null values")
            << QByteArray(R"({"total":null,"title":null})")
            << "<null>|(null)|(null)|(null)" << "||||||"
            << "<null>|(null)|(null)|(null)" << "||||||";
        QTest::newRow("empty") << QByteArray("{}") << "9|(null)|(null)|(null)" << "|旧|||||"
                               << "(null)|(null)|(null)|(null)" << "||||||";
    }
    void tasteRecordsFromDictionary()
    {
        QFETCH(QByteArray, dictionary);
        QFETCH(QString, summaryAfterInit);
        QFETCH(QString, itemAfterInit);
        QFETCH(QString, newSummary);
        QFETCH(QString, newItem);
        const QJsonObject dic = QJsonDocument::fromJson(dictionary).object();
        // This check keeps a row whose JSON fails to parse from passing silently as an empty
        // dictionary.
        QVERIFY(!dic.isEmpty() || dictionary == "{}");

        TasteHeaderInformation header;
        // Both records are given a value in advance so that the rows can show which fields
        // initWithDictionary keeps.
        header.total = QStringLiteral("9");
        header.initWithDictionary(dic);
        QCOMPARE(summaryFields(header), summaryAfterInit);
        TasteCashListInformation item;
        item.title = QStringLiteral("旧");
        item.initWithDictionary(dic);
        QCOMPARE(itemFields(item), itemAfterInit);

        // Records from newsWithDictionary and fromJson start blank, so their unset fields print
        // "(null)" or nothing instead of "9" or "旧".
        QCOMPARE(summaryFields(TasteHeaderInformation::newsWithDictionary(dic)), newSummary);
        QCOMPARE(summaryFields(TasteHeaderInformation::fromJson(dic)), newSummary);
        QCOMPARE(itemFields(TasteCashListInformation::newsWithDictionary(dic)), newItem);
        QCOMPARE(itemFields(TasteCashListInformation::fromJson(dic)), newItem);
    }

    void usageAmountAndDayAsSent_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("shown");
        // Text values come back unchanged and the number 3000 comes back as "3000". An absent key,
        // null, "nan" and "(null)" all give an empty text.
        QTest::newRow("grouped digits") << QJsonValue(QStringLiteral("+1,000.00")) << "+1,000.00";
        QTest::newRow("a day") << QJsonValue(QStringLiteral("03-09")) << "03-09";
        QTest::newRow("a number") << QJsonValue(3000) << "3000";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("nan") << QJsonValue(QStringLiteral("nan")) << "";
        QTest::newRow("(null)") << QJsonValue(QStringLiteral("(null)")) << "";
    }

    // A movement's amount and day shown as sent; nothing for one no screen
    // may show.
    void usageAmountAndDayAsSent()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(QString, shown);
        QJsonObject element{{"title", "注册体验金"}, {"img_url", "1"}, {"time", "1457488800"}};
        // For the absent row the keys are left out entirely. Otherwise the same value feeds both
        // the amount and the day.
        if (!sent.isUndefined()) {
            element.insert(QStringLiteral("amount"), sent);
            element.insert(QStringLiteral("date"), sent);
        }
        const ExperienceUsedRow row = ExperienceUsedRow::of(ExperienceCashUsedInfoModel::fromJson(element));
        QCOMPARE(row.changeCashCount, shown);
        QCOMPARE(row.dayLabel, shown);
    }

    // 02:00 UTC on 9 March 2016 is 10:00 in UTC+8 whatever the device's
    // zone; fractions of seconds are dropped; "img_url" picks the kind.
    void usageRows_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("imgUrl");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("kind");
        using K = ExperienceUsedRow::Kind;
        // 1457488800 is 2016-03-09 02:00 UTC, which is 10:00 in UTC+8.
        QTest::newRow("received") << "1457488800" << "1" << "10:00" << int(K::Received);
        // 1457488859.9 is 02:00:59.9 UTC. Dropping the fraction keeps it at 10:00, where rounding
        // to the nearest second would give 10:01.
        QTest::newRow("fraction dropped") << "1457488859.9" << "0" << "10:00" << int(K::Used);
        QTest::newRow("other") << "1457488800" << "2" << "10:00" << int(K::Other);
        QTest::newRow("missing reads used") << "1457488800" << "" << "10:00" << int(K::Used);
    }
    void usageRows()
    {
        QFETCH(QString, time);
        QFETCH(QString, imgUrl);
        QFETCH(QString, clock);
        QFETCH(int, kind);
        // The zone is set far from UTC+8, so an expected 10:00 can only come from a clock read in
        // UTC+8.
        qputenv("TZ", "America/New_York");
        ExperienceCashUsedInfoModel movement;
        movement.title = QStringLiteral("注册体验金");
        movement.amount = QStringLiteral("3000");
        movement.img_url = imgUrl;
        movement.time = time;
        movement.date = QStringLiteral("03-09");
        const ExperienceUsedRow row = ExperienceUsedRow::of(movement);
        QCOMPARE(row.timeLabel, clock);
        // The description joins the day taken from time with the title. The day label is the date
        // field shown as it stands.
        QCOMPARE(row.useCashDescription, QStringLiteral("2016-03-09注册体验金"));
        QCOMPARE(row.dayLabel, QStringLiteral("03-09"));
        QCOMPARE(row.changeCashCount, QStringLiteral("3000"));
        QCOMPARE(int(row.kind), kind);
    }
};

// No GUI application is started, because these rules are checked without widgets.
QTEST_GUILESS_MAIN(TestCouponRules)
#include "tst_rewards_coupon_rules.moc"
