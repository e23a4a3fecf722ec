// The rules of the bank-card and records screens: limit texts, record
// columns and times, card pictures and tail numbers, and the card form's
// checks.

#include "funds/cards/cards_rules.h"

#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace funds::cards;

// Each `_data` slot fills a table that QTest runs its twin slot over, once per row. The slots call
// the card rules directly, with no screen and no server.
class TestFundsCardsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Values under ten thousand show as whole numbers. From ten thousand up they show as whole
    // ten-thousands with "万" appended, and the remainder is dropped, not rounded.
    void limitTexts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("below ten thousand") << "9999" << "9999";
        QTest::newRow("ten thousand") << "10000" << "1万";
        // 15000 / 10000 = 1 remainder 5000, and the remainder is cut off, so the text is "1万", not
        // "1.5万" or "2万".
        QTest::newRow("remainder dropped") << "15000" << "1万";
        QTest::newRow("two hundred thousand") << "200000" << "20万";
        // A fraction under ten thousand is truncated: 5000.5 shows as "5000".
        QTest::newRow("decimals") << "5000.5" << "5000";
        // A value with no leading digits counts as zero, so an unlimited or missing limit reads
        // "0".
        QTest::newRow("no number") << "不限" << "0";
        QTest::newRow("empty") << "" << "0";
        // Only the leading digits are read, and the trailing unit is ignored: 50000 / 10000 = 5.
        QTest::newRow("number then text") << "50000元" << "5万";
        // The value saturates at the largest 32-bit int, 2147483647, and 2147483647 / 10000 =
        // 214748.
        QTest::newRow("past 32 bits") << "99999999999" << "214748万";
    }
    void limitTexts()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        // `limitText` takes the server's raw string and returns the label text directly.
        QCOMPARE(limitText(value), text);
    }

    // Each list shows its own columns; the status codes arrive as texts.
    void recordRows()
    {
        // The record is built from JSON shaped like the server's. An "addtime" of "0" is the
        // epoch, so the time column is always filled.
        VLKRecordMode recharge = VLKRecordMode::fromJson(QJsonObject{
            {"remark", "快捷充值"}, {"recharge_money", "500.00"}, {"addtime", "0"}, {"payment_status", "1"}});
        // Recharge columns come in the order remark, amount, time, payment status.
        const QStringList rechargeRow = recordRowTexts(RecordList::Recharge, recharge);
        QCOMPARE(rechargeRow.value(0), QStringLiteral("快捷充值"));
        QCOMPARE(rechargeRow.value(1), QStringLiteral("500.00"));
        // Only the newline-plus-three-spaces separator is checked, so this holds whatever zone the
        // date is rendered in.
        QVERIFY(rechargeRow.value(2).contains(QStringLiteral("\n   ")));
        QCOMPARE(rechargeRow.value(3), QStringLiteral("到账"));
        // The same record is changed in place, and its row texts are derived again from the new
        // status code.
        recharge.setPayment_status(QStringLiteral("0"));
        QCOMPARE(recordRowTexts(RecordList::Recharge, recharge).value(3), QStringLiteral("充值未到账"));

        // Withdrawal rows read "bankname" and "total" instead of the recharge keys, and their
        // status comes from "status".
        const VLKRecordMode cash = VLKRecordMode::fromJson(
            QJsonObject{{"bankname", "招商银行"}, {"total", "100.00"}, {"addtime", "0"}, {"status", "0"}});
        QCOMPARE(recordRowTexts(RecordList::Withdrawal, cash).mid(0, 2),
                 (QStringList{QStringLiteral("招商银行"), QStringLiteral("100.00")}));
        // Status "0" on a withdrawal maps to the review message, not to a paid or unpaid text.
        QCOMPARE(recordRowTexts(RecordList::Withdrawal, cash).value(3), QStringLiteral("审核中，24小时之内到账"));

        // Fund details take four raw strings. The epoch-like "created_time" is not formatted,
        // unlike recharge and withdrawal times.
        const VLKRecordMode detail = VLKRecordMode::fromJson(QJsonObject{
            {"typename", "投资"}, {"money", "-2000.00"}, {"created_time", "1464829500"}, {"remark", "投资借款"}});
        QCOMPARE(recordRowTexts(RecordList::FundDetails, detail),
                 (QStringList{QStringLiteral("投资"), QStringLiteral("-2000.00"), QStringLiteral("1464829500"),
                              QStringLiteral("投资借款")}));
        QCOMPARE(recordColumnTitles(RecordList::FundDetails),
                 (QStringList{QStringLiteral("类型"), QStringLiteral("操作金额(元)"), QStringLiteral("交易时间"),
                              QStringLiteral("备注")}));
        // An unknown list name maps to a list kind that has no column titles at all.
        QVERIFY(recordColumnTitles(recordListFor(QStringLiteral("其他"))).isEmpty());
    }

    // Each row sends one JSON value for every text column and says what the label should show for
    // it.
    void recordTextsAsSent_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped digits") << QJsonValue(QStringLiteral("1,000.00")) << "1,000.00";
        // A JSON number is turned into its shortest decimal text, so 500.5 is not padded to
        // "500.50".
        QTest::newRow("a number") << QJsonValue(500.5) << "500.5";
        // The "absent" row leaves the keys out of the object entirely, as the branch in the test
        // slot shows.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        // The literal strings "nan" and "(null)" are treated like a missing value and show as
        // empty text.
        QTest::newRow("nan") << QJsonValue(QStringLiteral("nan")) << "";
        QTest::newRow("(null)") << QJsonValue(QStringLiteral("(null)")) << "";
    }

    // The texts each list shows as received (amounts, names, remarks and
    // the fund details' time); nothing for one no screen may show.
    void recordTextsAsSent()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(QString, shown);
        // Time and status keys are always present, so only the columns filled from `sent` can vary
        // between rows.
        QJsonObject element{{"addtime", "0"}, {"payment_status", "1"}, {"status", "0"}};
        // An undefined `sent` means the keys are never inserted, which tests a missing key rather
        // than a stored undefined value.
        if (!sent.isUndefined()) {
            for (const char *key : {"remark", "recharge_money", "bankname", "total", "typename", "money",
                                    "created_time"})
                element.insert(QLatin1StringView(key), sent);
        }
        const VLKRecordMode record = VLKRecordMode::fromJson(element);
        const QStringList recharge = recordRowTexts(RecordList::Recharge, record);
        // Only the first two recharge columns come from `sent`; the other two are the formatted
        // time and the status text.
        QCOMPARE(recharge.mid(0, 2), (QStringList{shown, shown}));
        const QStringList withdrawal = recordRowTexts(RecordList::Withdrawal, record);
        QCOMPARE(withdrawal.mid(0, 2), (QStringList{shown, shown}));
        // All four fund-detail columns, the time included, are shown as received, so each one must
        // equal `shown`.
        QCOMPARE(recordRowTexts(RecordList::FundDetails, record), (QStringList{shown, shown, shown, shown}));
    }

    // `stringWithDateString` reads whole seconds since the epoch and writes the date, a newline,
    // three spaces, then the time in the zone it is given.
    void recordTimes()
    {
        const QTimeZone utc = QTimeZone::utc();
        QCOMPARE(stringWithDateString(QStringLiteral("0"), utc), QStringLiteral("1970-01-01\n   00:00:00"));
        // 1465000000 s after the epoch is 2016-06-04 00:26:40 in UTC.
        QCOMPARE(stringWithDateString(QStringLiteral("1465000000"), utc), QStringLiteral("2016-06-04\n   00:26:40"));
        // A fixed +8 h offset moves the same instant to 08:26:40 on the same day.
        QCOMPARE(stringWithDateString(QStringLiteral("1465000000"), QTimeZone(8 * 3600)),
                 QStringLiteral("2016-06-04\n   08:26:40"));
    }

    // `bankCardImages` gives a background name and a logo name for known bank names. For any other
    // name it gives a value that tests false.
    void cardImages()
    {
        QCOMPARE(bankCardImages(QStringLiteral("招商银行")),
                 (BankCardImages{QStringLiteral("zhaoshangbg"), QStringLiteral("zhaoshang")}));
        // This bank borrows another's logo.
        QCOMPARE(bankCardImages(QStringLiteral("浙商银行")),
                 (BankCardImages{QStringLiteral("zheshangbg"), QStringLiteral("zhaoshang")}));
        // Names are compared exactly.
        QVERIFY(!bankCardImages(QStringLiteral("中国工商银行")));
        // An empty name also finds no pictures.
        QVERIFY(!bankCardImages(QString()));
        // `tailNumber` keeps the last four characters: the 19-digit seed card ends in "0123".
        QCOMPARE(tailNumber(QStringLiteral("6222021234567890123")), QStringLiteral("0123"));
        // A number shorter than four characters is returned whole, not padded.
        QCOMPARE(tailNumber(QStringLiteral("12")), QStringLiteral("12"));
    }

    // `before` and `after` are the field text around one edit. `shown` is what the field must end
    // up holding.
    void cardFieldEdits_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown"); // null: the edit is refused
        // Twenty digits is the most the card field takes.
        const QString twenty(20, u'6');
        const QString nineteen(19, u'6');
        QTest::newRow("typing up to 20") << nineteen << twenty << twenty;
        // One character past the limit is refused; the field is not cut back to 20.
        QTest::newRow("typing past 20") << twenty << twenty + u'1' << QString();
        // A two-character paste onto 19 digits would make 21, so the whole paste is refused rather
        // than partly taken.
        QTest::newRow("paste past 20 refused whole") << nineteen << nineteen + QStringLiteral("12") << QString();
        QTest::newRow("deleting") << twenty << nineteen << nineteen;
        // A deletion is accepted even when the text is already above the limit, so an over-long
        // number can always be shortened.
        QTest::newRow("deleting above 20") << QString(25, u'6') << QString(24, u'6') << QString(24, u'6');
        // Going from 25 to 23 characters while changing one of them is not a pure deletion. It is
        // judged as new input, and 23 digits is over the limit.
        QTest::newRow("replacing above 20") << QString(25, u'6') << QString(22, u'6') + u'1' << QString();
        QTest::newRow("replacing within 20") << QStringLiteral("1234") << QStringLiteral("1984") << QStringLiteral("1984");
        QTest::newRow("a letter") << QStringLiteral("6222") << QStringLiteral("6222a") << QString();
        // A typed blank is dropped, so the edit is accepted and leaves the text as it was.
        QTest::newRow("a typed blank changes nothing") << QStringLiteral("6222") << QStringLiteral("6222 ")
                                                       << QStringLiteral("6222");
        // ASCII blanks and the ideographic space U+3000 are removed, and full-width digits become
        // ASCII digits, before the length is judged.
        QTest::newRow("paste with blanks and full-width digits")
            << QString() << QStringLiteral("6222 ０２１２\u30003456") << QStringLiteral("622202123456");
        // A dash anywhere in a paste refuses the whole paste.
        QTest::newRow("paste with a dash refused whole") << QStringLiteral("1") << QStringLiteral("16222-0212")
                                                         << QString();
        // Blanks do not count toward the limit: here the digits alone number 21, so the paste is
        // refused.
        QTest::newRow("paste whose digits pass 20") << QString() << QStringLiteral("6222 0212 3456 7890 1234 5")
                                                    << QString();
        // Exactly 20 digits once the blanks are gone is accepted, and the result is joined up.
        QTest::newRow("paste whose digits fit in 20") << QString() << QStringLiteral("6222 0212 3456 7890 1234")
                                                      << QStringLiteral("62220212345678901234");
        // Only ASCII and full-width digits are taken; other Unicode digits are refused.
        QTest::newRow("an Arabic-Indic digit") << QString() << QStringLiteral("\u0661") << QString();
    }
    void cardFieldEdits()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, shown);
        // `cardFieldEdit` gives the text to show, or no value when the edit is refused.
        const std::optional<QString> edited = cardFieldEdit(before, after);
        QCOMPARE(edited.has_value(), !shown.isNull());
        if (edited)
            QCOMPARE(*edited, shown);
        // `cardFieldAcceptsEdit` must agree with `cardFieldEdit` row by row, so the two can never
        // judge an edit differently.
        QCOMPARE(cardFieldAcceptsEdit(before, after), !shown.isNull());
    }

    // The code button looks at ids and the bank title; the commit at every
    // field and every title.
    void formChecks()
    {
        // The form holds display titles and numeric area ids separately. The checks below change
        // one field at a time from a fully valid form.
        CardForm form;
        form.cardNumber = QStringLiteral("6225880123456789");
        form.branch = QStringLiteral("天河支行");
        form.bankTitle = QStringLiteral("招商银行");
        form.provinceTitle = QStringLiteral("广东省");
        form.cityTitle = QStringLiteral("广州市");
        form.areaTitle = QStringLiteral("天河区");
        form.pid = 2;
        form.cid = 22;
        form.aid = 221;
        // Every field but the code is filled, which is enough for the code button.
        QVERIFY(codeButtonEnabled(form));
        QVERIFY(!formComplete(form)); // no code yet
        form.code = QStringLiteral("123456");
        // Adding the six-digit code makes the whole form complete.
        QVERIFY(formComplete(form));

        // A new province: titles below it reset, ids kept.
        CardForm newProvince = form;
        // Placeholder titles with the ids still set model a freshly chosen province.
        newProvince.cityTitle = QString::fromUtf8(kChooseCityTitle);
        newProvince.areaTitle = QString::fromUtf8(kChooseAreaTitle);
        // The code button still works because it reads the ids; the commit sees the placeholder
        // titles and fails.
        QVERIFY(codeButtonEnabled(newProvince));
        QVERIFY(!formComplete(newProvince));

        CardForm noBank = form;
        // The bank placeholder title blocks both the code button and the commit.
        noBank.bankTitle = QString::fromUtf8(kChooseBankTitle);
        QVERIFY(!codeButtonEnabled(noBank));
        QVERIFY(!formComplete(noBank));
        CardForm noDistrict = form;
        // An area id of 0 counts as no area chosen.
        noDistrict.aid = 0;
        QVERIFY(!codeButtonEnabled(noDistrict));
        CardForm noBranch = form;
        // An empty branch also keeps the code button off.
        noBranch.branch.clear();
        QVERIFY(!codeButtonEnabled(noBranch));
        QVERIFY(!formComplete(noBranch));
    }
};

// QTEST_GUILESS_MAIN runs on a QCoreApplication, which is enough because these rules create no
// widgets.
QTEST_GUILESS_MAIN(TestFundsCardsRules)
#include "tst_funds_cards_rules.moc"
