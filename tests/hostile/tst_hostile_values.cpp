// Unreadable values where they are read: the one rule for absent, null,
// wrong-typed, not finite and too long values (platform::textValue,
// amountValue, amountText, alertMessage), the rules that print reply values
// through it, the double-to-integer conversions of reply times, and the
// share page's ids that must stay one path segment.
#include "account/regist/regist_rules.h"
#include "funds/cards/cards_rules.h"
#include "invest/browse/product_texts.h"
#include "invest/browse/records/investment_detail_rules.h"
#include "platform/core/format.h"
#include "platform/core/values.h"
#include "rewards/coupons/picker/coupon_rules.h"
#include "rewards/coupons/taste/taste_rules.h"
#include "rewards/invite/invite_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// A JSON value from its text; "absent" gives an absent value.
QJsonValue value(const char *json)
{
    if (QByteArray(json) == "absent")
        return QJsonValue(QJsonValue::Undefined);
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

} // namespace

class TestHostileValues final : public QObject
{
    Q_OBJECT

private slots:
    void theRule_data()
    {
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<QString>("text");      // textValue
        QTest::addColumn<QString>("yuan");      // amountText("%@元")
        QTest::addColumn<QString>("cents");     // amountText("%.2f元")
        const auto row = [](const char *name, QJsonValue input, const char *text, const char *yuan, const char *cents) {
            QTest::newRow(name) << input << QString::fromUtf8(text) << QString::fromUtf8(yuan) << QString::fromUtf8(cents);
        };
        row("text", value(R"("1000.50")"), "1000.50", "1000.50元", "1000.50元");
        row("number", value("1000.5"), "1000.5", "1000.5元", "1000.50元");
        row("integer", value("42"), "42", "42元", "42.00元");
        row("absent", value("absent"), "", "0元", "0.00元");
        row("null", value("null"), "", "0元", "0.00元");
        row("bool", value("true"), "", "0元", "0.00元");
        row("list", value(R"([1,"a"])"), "", "0元", "0.00元");
        row("object", value(R"({"a":1})"), "", "0元", "0.00元");
        row("15 digits", value("999999999999999"), "999999999999999", "999999999999999元", "999999999999999.00元");
        row("16 digits", value("1234567890123456"), "", "0元", "0.00元");
        row("300-digit text", QJsonValue(QString(300, u'9')), QString(300, u'9').toUtf8().constData(), "0元", "0.00元");
        row("1e300", value("1e300"), "", "0元", "0.00元");
        row("inf as text", value(R"("inf")"), "inf", "0元", "0.00元");
        row("nan as text", value(R"("nan")"), "nan", "0元", "0.00元");
        row("1e400 as text", value(R"("1e400")"), "1e400", "0元", "0.00元");
        row("infinite double", QJsonValue(std::numeric_limits<double>::infinity()), "", "0元", "0.00元");
        row("not a number", QJsonValue(std::nan("")), "", "0元", "0.00元");
    }

    // Every reader of a shown value agrees: a text stays a text; anything
    // else that is not a finite number of at most 15 digits is the empty
    // form of its format.
    void theRule()
    {
        QFETCH(QJsonValue, input);
        QFETCH(QString, text);
        QFETCH(QString, yuan);
        QFETCH(QString, cents);
        QCOMPARE(platform::textValue(input), text);
        QCOMPARE(platform::amountText(QStringLiteral("%@元"), input), yuan);
        QCOMPARE(platform::amountText(QStringLiteral("%.2f元"), input), cents);
    }

    void alertMessages()
    {
        const QString fallback = QStringLiteral("请求失败，请稍后重试");
        QCOMPARE(platform::alertMessage(QJsonValue(QStringLiteral("余额不足"))), QStringLiteral("余额不足"));
        for (const char *json : {"absent", "null", R"("")", R"([1,"a"])", R"({"a":1})", "true"})
            QCOMPARE(platform::alertMessage(value(json)), fallback);
        // The grant alert after registration: its "description", else the
        // content; without a readable one a granted reply shows no message
        // and only a refused one the failure text.
        for (const bool ok : {true, false}) {
            QCOMPARE(account::grantDescription(ok, value(R"({"description":"获得体验金"})")), QStringLiteral("获得体验金"));
            QCOMPARE(account::grantDescription(ok, value(R"("获得体验金")")), QStringLiteral("获得体验金"));
            for (const char *json : {R"([1,"a"])", "null", "absent", R"({"description":null})", R"({"description":[1]})",
                                     R"({"money":5000})"})
                QCOMPARE(account::grantDescription(ok, value(json)), ok ? QString() : fallback);
        }
    }

    void conversionsSaturate()
    {
        QCOMPARE(platform::truncateToInt64(1e19), std::numeric_limits<qint64>::max());
        QCOMPARE(platform::truncateToInt64(-1e19), std::numeric_limits<qint64>::min());
        QCOMPARE(platform::truncateToInt64(std::nan("")), qint64(0));
        QCOMPARE(platform::truncateToInt64(std::numeric_limits<double>::infinity()), std::numeric_limits<qint64>::max());
        QCOMPARE(platform::truncateToInt64(-2.9), qint64(-2));
    }

    // Figures of products, investments and experience gold that a screen
    // prints: no "(null)", "<null>", "nan", "inf" or runaway digits.
    void shownFigures()
    {
        // The yield of a product: a rate that is no usable amount counts as 0.
        QCOMPARE(invest::yieldText(value(R"("0.12")"), value(R"("0.02")")), QStringLiteral("10.0 + 2.0"));
        QCOMPARE(invest::yieldText(value(R"("1e400")"), value(R"("1e400")")), QStringLiteral("0.0"));
        QCOMPARE(invest::yieldText(value("null"), value(R"("inf")")), QStringLiteral("0.0"));
        QCOMPARE(invest::yieldText(value(R"("1e300")"), value("absent")), QStringLiteral("0.0"));

        // The investment detail: amounts and terms in their empty form.
        using invest::records::detailRow;
        const QJsonObject empty = invest::records::detailDictionary(QJsonObject{
            {"product_total_money", QJsonValue::Null}, {"min_money", QJsonArray{1}}, {"hongbao", "-nan"},
            {"earned", QString(300, u'9')}});
        QCOMPARE(detailRow(empty, 0, 0, QStringLiteral("0")).value, QString());  // name absent
        QCOMPARE(detailRow(empty, 0, 1, QStringLiteral("0")).value, QStringLiteral("0元"));
        QCOMPARE(detailRow(empty, 0, 3, QStringLiteral("0")).value, QStringLiteral("0个月"));
        QCOMPARE(detailRow(empty, 0, 4, QStringLiteral("0")).value, QStringLiteral("0元"));
        QCOMPARE(detailRow(empty, 1, 0, QStringLiteral("0")).value, QStringLiteral("0.00元"));
        QCOMPARE(detailRow(empty, 1, 1, QStringLiteral("0")).value, QStringLiteral("0元"));
        QCOMPARE(detailRow(empty, 1, 4, QStringLiteral("0")).value, QStringLiteral("0元"));
        const QJsonObject full = invest::records::detailDictionary(QJsonObject{
            {"product_name", "P"}, {"product_total_money", "100000"}, {"limit_time", 3}, {"total_money", "1000"},
            {"hongbao", "20"}, {"rate", "0.12"}});
        QCOMPARE(detailRow(full, 0, 0, QStringLiteral("0")).value, QStringLiteral("P"));
        QCOMPARE(detailRow(full, 0, 1, QStringLiteral("0")).value, QStringLiteral("100000元"));
        QCOMPARE(detailRow(full, 0, 2, QStringLiteral("0")).value, QStringLiteral("0.12%"));
        QCOMPARE(detailRow(full, 0, 3, QStringLiteral("0")).value, QStringLiteral("3个月"));
        QCOMPARE(detailRow(full, 1, 0, QStringLiteral("0")).value, QStringLiteral("980.00元"));
    }

    void recordTimes_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a time") << "1464743100" << "2016-06-01\n   09:05:00";
        QTest::newRow("1e19") << "1e19" << "";
        QTest::newRow("-1e19") << "-1e19" << "";
        QTest::newRow("nan") << "nan" << "";
        QTest::newRow("inf") << "inf" << "";
        QTest::newRow("past 9999") << "253402300800" << "";
    }

    // Record times that are no time show as absent, without an undefined
    // conversion on the way.
    void recordTimes()
    {
        QFETCH(QString, seconds);
        QFETCH(QString, shown);
        QCOMPARE(funds::cards::stringWithDateString(seconds, QTimeZone(8 * 3600)), shown);
        // The experience-gold usage rows and the vouchers' validity read the
        // same texts.
        ExperienceCashUsedInfoModel used;
        used.time = seconds;
        used.title = QStringLiteral("使用");
        QVERIFY(!ExperienceUsedRow::of(used).useCashDescription.contains(QStringLiteral("nan")));
        InvestCouponInformation coupon;
        coupon.addtime = seconds;
        coupon.endtime = seconds;
        QVERIFY(!coupon.validityText().contains(QStringLiteral("(null)")));
    }

    void sharePageIds_data()
    {
        QTest::addColumn<QString>("tid");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("page"); // empty: refused
        QTest::newRow("plain") << "301" << "1001" << "http://h/Vlk/Share/ShareList/tid/301/uid/1001";
        QTest::newRow("slashes stay in the segment") << "../../x?y" << "1"
                                                     << "http://h/Vlk/Share/ShareList/tid/..%2F..%2Fx%3Fy/uid/1";
        QTest::newRow("dot dot as the id") << ".." << "1001" << "";
        QTest::newRow("dot dot as the user") << "301" << ".." << "";
        QTest::newRow("dot as the id") << "." << "1001" << "";
        QTest::newRow("empty id") << "" << "1001" << "";
        QTest::newRow("three dots are a name") << "..." << "1" << "http://h/Vlk/Share/ShareList/tid/.../uid/1";
    }

    // An id is one path segment: "." and ".." would stay themselves and
    // normalise to another page, so such ids are refused.
    void sharePageIds()
    {
        QFETCH(QString, tid);
        QFETCH(QString, uid);
        QFETCH(QString, page);
        const QUrl url = rewards::invite::experienceSharePage(QStringLiteral("http://h/Vlk/"), tid, uid);
        QCOMPARE(url.toString(QUrl::FullyEncoded), page);
        if (!page.isEmpty())
            QCOMPARE(url.adjusted(QUrl::NormalizePathSegments), url);
    }
};

QTEST_MAIN(TestHostileValues)
#include "tst_hostile_values.moc"
