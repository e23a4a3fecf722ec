// Values, printf-style formatting and the debug log line.

#include "platform/core/format.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

using namespace platform;

namespace {

// The bounds that text readings are expected to saturate at.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The tests below read these fields by key. "big" is 2^53 + 1, which a double cannot hold, and
// "stamp" and "negBig" need all 64 bits. Together they test that integer readings keep the exact
// values parseJson returns.
QJsonObject replyFixture()
{
    const auto parsed = parseJson(R"({"int": 12, "text": "12abc", "real": 3.7, "yes": true, "no": false,
        "null": null, "big": 9007199254740993, "stamp": 1465000000123456789, "neg": -5,
        "half": ".5", "word": "YES", "empty": "", "zero": 0, "negBig": -9223372036854775808,
        "whole": 3.0, "tiny": 0.1})");
    // Q_ASSERT checks only in debug builds. The fixture text never changes, so parsing is expected
    // to succeed.
    Q_ASSERT(parsed && parsed->isObject());
    return parsed->toObject();
}

} // namespace

class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void integerValueOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        // The rows expect optional leading whitespace, one sign directly before the digits, then
        // decimal digits up to the first non-digit. No digits gives 0, and values beyond the
        // 64-bit range saturate instead of wrapping.
        QTest::newRow("plain") << "42" << qint64(42);
        QTest::newRow("space, sign, stops at letter") << " \t\n-17abc" << qint64(-17);
        QTest::newRow("plus") << "+5" << qint64(5);
        QTest::newRow("decimal stops at dot") << "12.9" << qint64(12);
        QTest::newRow("no digits") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        // The sign must touch the digits; with a space between them, nothing is read.
        QTest::newRow("sign then space") << "- 5" << qint64(0);
        QTest::newRow("double sign") << "--5" << qint64(0);
        // Reading stops at the x after the leading 0, giving 0.
        QTest::newRow("hex is not read") << "0x1A" << qint64(0);
        // Full-width digits are not read as digits, so the result is 0.
        QTest::newRow("full-width digits are not digits") << QStringLiteral("１２") << qint64(0);
        QTest::newRow("max") << "9223372036854775807" << kMax;
        QTest::newRow("min") << "-9223372036854775808" << kMin;
        // One past the maximum clamps to the maximum rather than wrapping to the minimum.
        QTest::newRow("saturates up") << "9223372036854775808" << kMax;
        QTest::newRow("saturates down") << "-99999999999999999999999" << kMin;
        QTest::newRow("time stamp") << "1465000000123456789" << qint64(1465000000123456789);
    }
    void integerValueOfText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(platform::integerValueOfText(text), expected);
    }

    void intValueOfTextClamps()
    {
        // intValueOfText clamps to the int range: 3000000000 exceeds INT_MAX, so it gives INT_MAX.
        // " 59秒" reads the digits up to the first non-digit.
        QCOMPARE(platform::intValueOfText(u"3000000000"), std::numeric_limits<int>::max());
        QCOMPARE(platform::intValueOfText(u"-3000000000"), std::numeric_limits<int>::min());
        QCOMPARE(platform::intValueOfText(u" 59秒"), 59);
    }

    void doubleValueOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // The rows expect the longest leading number to be read: it may start with a dot, and a
        // comma, a letter or a bare e ends it.
        QTest::newRow("leading dot") << ".5" << 0.5;
        QTest::newRow("trailing letters") << "10abc" << 10.0;
        QTest::newRow("exponent") << "1e5" << 100000.0;
        QTest::newRow("no digits") << "abc" << 0.0;
        QTest::newRow("lone dot") << "." << 0.0;
        QTest::newRow("space and sign") << "  -2.5" << -2.5;
        QTest::newRow("plus") << "+3" << 3.0;
        // "1e" and "1e+" have no exponent digits, so only the 1 is read.
        QTest::newRow("dangling e") << "1e" << 1.0;
        QTest::newRow("dangling e sign") << "1e+" << 1.0;
        QTest::newRow("negative exponent") << "-.5e-1" << -0.05;
        QTest::newRow("trailing dot") << "5." << 5.0;
        QTest::newRow("comma is not a decimal point") << "1,5" << 1.0;
        QTest::newRow("inf is not read") << "inf" << 0.0;
        QTest::newRow("hex is not read") << "0x10" << 0.0;
        // The result must be correctly rounded: "0.1" has to give the same double as the literal
        // 0.1.
        QTest::newRow("exact rounding") << "0.1" << 0.1;
        QTest::newRow("money") << "1234567.89元" << 1234567.89;
        QTest::newRow("time stamp") << "1464743100" << 1464743100.0;
        QTest::newRow("15 digits") << "-999999999999999" << -999999999999999.0;
        // 2^53 + 1 has no exact double, so it rounds to the nearest one, 2^53.
        QTest::newRow("16 digits round") << "9007199254740993" << 9007199254740992.0;
        QTest::newRow("beyond 64 bits") << "12345678901234567890" << 12345678901234567890.0;
        // A value too large for a double gives infinity; one too small gives 0.
        QTest::newRow("overflow") << "1e400" << std::numeric_limits<double>::infinity();
        QTest::newRow("negative overflow") << "-1e400" << -std::numeric_limits<double>::infinity();
        QTest::newRow("underflow") << "1e-400" << 0.0;
        // A hundred leading zeros do not change the value read.
        QTest::newRow("long prefix") << (QString(100, u'0') + QStringLiteral("1.25x")) << 1.25;
        // Exponents beyond any integer type saturate; leading zeros never
        // make a tiny number large.
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("int64 max exponent") << "1e9223372036854775807" << inf;
        QTest::newRow("exponent beyond 64 bits") << "1e99999999999999999999" << inf;
        // A negative value that underflows keeps its sign, as -0.0.
        QTest::newRow("negative exponent beyond 64 bits") << "-1e-99999999999999999999" << -0.0;
        QTest::newRow("int64 min exponent") << "1e-9223372036854775808" << 0.0;
        QTest::newRow("zeros before a tiny number") << (QString(500, u'0') + QStringLiteral("1e-400")) << 0.0;
        // "0." followed by 500 zeros and a 1 is 1e-501, below the smallest double, so it reads as
        // 0.
        QTest::newRow("zeros after the point") << (QStringLiteral("0.") + QString(500, u'0') + QStringLiteral("1")) << 0.0;
        // A 1 followed by 500 zeros is 1e500, and with e-100 it is still 1e400, beyond a double,
        // so the result is infinity.
        QTest::newRow("many digits before a huge exponent") << (QStringLiteral("1") + QString(500, u'0') + QStringLiteral("e-100")) << inf;
        // Zero stays zero however large the exponent.
        QTest::newRow("zero with a huge exponent") << "0e99999999999999999999" << 0.0;
    }
    void doubleValueOfText()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(platform::doubleValueOfText(text), expected);
    }

    void boolValueOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // The rows expect true when the text starts, after spaces, with y, Y, t or T, or has a
        // nonzero integer prefix ("007", "-1"). "0.5" is false because only its integer prefix, 0,
        // counts.
        QTest::newRow("YES") << "YES" << true;
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("T") << "T" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("007") << "007" << true;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("space y") << "  y" << true;
        QTest::newRow("NO") << "NO" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("000") << "000" << false;
        QTest::newRow("0.5") << "0.5" << false;
        QTest::newRow("abc") << "abc" << false;
        QTest::newRow("empty") << "" << false;
    }
    void boolValueOfText()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(platform::boolValueOfText(text), expected);
    }

    void jsonReadings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("real");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("text");
        // Each row names a fixture key and what every reading of that value should give. describe
        // writes a JSON null as "<null>" and an absent value as "(null)".
        QTest::newRow("number") << "int" << qint64(12) << 12.0 << true << "12";
        // Numeric readings of text take its leading number, so "12abc" gives 12.
        QTest::newRow("numeric text") << "text" << qint64(12) << 12.0 << true << "12abc";
        QTest::newRow("real truncates") << "real" << qint64(3) << 3.7 << true << "3.7";
        QTest::newRow("true") << "yes" << qint64(1) << 1.0 << true << "1";
        QTest::newRow("false") << "no" << qint64(0) << 0.0 << false << "0";
        QTest::newRow("null") << "null" << qint64(0) << 0.0 << false << "<null>";
        QTest::newRow("absent") << "missing" << qint64(0) << 0.0 << false << "(null)";
        // At 2^53 + 1 the integer reading stays exact, while the double reading rounds to 2^53.
        QTest::newRow("2^53+1 exact") << "big" << qint64(9007199254740993) << 9007199254740992.0 << true
                                      << "9007199254740993";
        QTest::newRow("64-bit stamp exact") << "stamp" << qint64(1465000000123456789) << 1465000000123456789.0
                                            << true << "1465000000123456789";
        QTest::newRow("64-bit minimum") << "negBig" << kMin << -9223372036854775808.0 << true
                                        << "-9223372036854775808";
        QTest::newRow("negative") << "neg" << qint64(-5) << -5.0 << true << "-5";
        // ".5" reads as 0.5 as a real, but as 0 and false for the integer and bool readings, which
        // find no integer prefix in it.
        QTest::newRow("leading dot text") << "half" << qint64(0) << 0.5 << false << ".5";
        QTest::newRow("YES text") << "word" << qint64(0) << 0.0 << true << "YES";
        QTest::newRow("empty text") << "empty" << qint64(0) << 0.0 << false << "";
        QTest::newRow("zero") << "zero" << qint64(0) << 0.0 << false << "0";
        QTest::newRow("integral real") << "whole" << qint64(3) << 3.0 << true << "3";
        QTest::newRow("shortest form") << "tiny" << qint64(0) << 0.1 << true << "0.1";
    }
    void jsonReadings()
    {
        QFETCH(QString, key);
        QFETCH(qint64, integer);
        QFETCH(double, real);
        QFETCH(bool, flag);
        QFETCH(QString, text);
        const QJsonValue value = replyFixture().value(key);
        QCOMPARE(integerValue(value), integer);
        // intValue is expected to give the integer reading clamped to the int range, so negBig
        // gives INT_MIN.
        QCOMPARE(intValue(value), int(qBound<qint64>(qint64(INT_MIN), integer, qint64(INT_MAX))));
        QCOMPARE(doubleValue(value), real);
        QCOMPARE(boolValue(value), flag);
        QCOMPARE(describe(value), text);
        // Settings values read alike once converted.
        const QVariant setting = toSettingsValue(value);
        QCOMPARE(integerValue(setting), integer);
        QCOMPARE(doubleValue(setting), real);
        QCOMPARE(boolValue(setting), flag);
    }

    void nullAndAbsentStayDistinct()
    {
        const QJsonObject reply = replyFixture();
        // A JSON null and a missing key are different QJsonValues, and the checks below keep them
        // apart.
        QVERIFY(reply.value(u"null").isNull());
        QVERIFY(reply.value(u"missing").isUndefined());
        QCOMPARE(describe(QVariant()), QStringLiteral("(null)"));
        QCOMPARE(describe(QVariant::fromValue(nullptr)), QStringLiteral("<null>"));
        // A null at the top has nothing to store; inside a list it keeps its place.
        QVERIFY(!toSettingsValue(reply.value(u"null")).isValid());
        const QVariantList list = toSettingsValue(QJsonArray{1, QJsonValue::Null}).toList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).typeId(), int(QMetaType::Nullptr));
        // Converting back, an invalid QVariant gives undefined and a nullptr variant gives a JSON
        // null.
        QVERIFY(fromSettingsValue(QVariant()).isUndefined());
        QVERIFY(fromSettingsValue(QVariant::fromValue(nullptr)).isNull());
    }

    void bigIntegersRoundTrip()
    {
        // 9007199254740993 is 2^53 + 1, and -9223372036854775807 is one above the 64-bit minimum;
        // neither survives a pass through double.
        const QByteArray json = R"({"id":9007199254740993,"l":[-9223372036854775807],"t":1465000000123456789})";
        const auto parsed = parseJson(json);
        QVERIFY(parsed);
        const QJsonObject o = parsed->toObject();
        QCOMPARE(describe(o.value(u"id")), QStringLiteral("9007199254740993"));
        QCOMPARE(format("%@", o.value(u"t")), QStringLiteral("1465000000123456789"));
        QCOMPARE(format("%lld", o.value(u"t")), QStringLiteral("1465000000123456789"));
        // The whole document written back must match the compact input byte for byte, key order
        // included.
        QCOMPARE(describe(*parsed), QString::fromLatin1(json));
        // Through the settings conversion and back.
        const QVariant setting = toSettingsValue(*parsed);
        QCOMPARE(setting.toMap().value(QStringLiteral("t")).typeId(), int(QMetaType::LongLong));
        // The round trip through settings values must return an equal document, with "t" held as
        // LongLong along the way.
        QCOMPARE(fromSettingsValue(setting), *parsed);
    }

    void describeNumbers_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("expected");
        // The rows expect the shortest text that reads back as the same double. Integral values up
        // to 2^62 appear without a fraction or exponent, 1e20 appears in exponent form, and -0.0
        // is written as "0".
        QTest::newRow("integral") << 3.0 << "3";
        QTest::newRow("negative integral") << -42.0 << "-42";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("half") << 1.5 << "1.5";
        QTest::newRow("shortest") << 0.1 << "0.1";
        // 0.1 + 0.2 is not the double nearest 0.3, so 17 significant digits are needed to tell the
        // two apart.
        QTest::newRow("sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("large integral") << 1e15 << "1000000000000000";
        QTest::newRow("2^62") << 4611686018427387904.0 << "4611686018427387904";
        QTest::newRow("beyond 64 bits") << 1e20 << "1e+20";
        QTest::newRow("small") << 1.5e-7 << "1.5e-07";
        QTest::newRow("fraction with many digits") << 123456.789 << "123456.789";
    }
    void describeNumbers()
    {
        QFETCH(double, number);
        QFETCH(QString, expected);
        QCOMPARE(describeNumber(number), expected);
        QCOMPARE(describe(QJsonValue(number)), expected);
        QCOMPARE(describe(QVariant(number)), expected);
        // For the finite nonzero rows, the shown text must also read back as the same number.
        if (std::isfinite(number) && number != 0.0)
            QCOMPARE(platform::doubleValueOfText(expected), number);
    }

    void describeVariants()
    {
        QCOMPARE(describe(QVariant(true)), QStringLiteral("1"));
        QCOMPARE(describe(QVariant(false)), QStringLiteral("0"));
        QCOMPARE(describe(QVariant(7)), QStringLiteral("7"));
        QCOMPARE(describe(QVariant(QStringLiteral("文本"))), QStringLiteral("文本"));
        // Bytes are shown as hex in groups of four bytes between angle brackets; lists are shown
        // as compact JSON.
        QCOMPARE(describe(QVariant(QByteArray("hello"))), QStringLiteral("<68656c6c 6f>"));
        QCOMPARE(describe(QVariant(QVariantList{1, QStringLiteral("a")})), QStringLiteral(R"([1,"a"])"));
    }

    void isNonEmptyText()
    {
        const QJsonObject reply = replyFixture();
        // Non-empty strings and numbers count as text; an empty string, null, absent values and
        // booleans do not.
        QVERIFY(platform::isNonEmptyText(reply.value(u"text")));
        QVERIFY(platform::isNonEmptyText(reply.value(u"zero")));
        QVERIFY(!platform::isNonEmptyText(reply.value(u"empty")));
        QVERIFY(!platform::isNonEmptyText(reply.value(u"null")));
        QVERIFY(!platform::isNonEmptyText(reply.value(u"missing")));
        QVERIFY(!platform::isNonEmptyText(reply.value(u"yes")));
    }

    // A field as text: texts always, numbers that a screen's formats show
    // (finite, at most 15 digits); booleans only where asked; null, absent,
    // objects, arrays and longer numbers never.
    void textValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("withBooleans");
        // Each row gives the expected text without and with BoolAsText::Yes. "big" has 16 digits,
        // one more than the 15 allowed, so it gives empty text.
        QTest::newRow("text") << "text" << "12abc" << "12abc";
        QTest::newRow("empty text") << "empty" << "" << "";
        QTest::newRow("integer") << "int" << "12" << "12";
        QTest::newRow("whole real") << "whole" << "3" << "3";
        QTest::newRow("fraction") << "tiny" << "0.1" << "0.1";
        QTest::newRow("beyond 15 digits") << "big" << "" << "";
        QTest::newRow("true") << "yes" << "" << "1";
        QTest::newRow("false") << "no" << "" << "0";
        QTest::newRow("null") << "null" << "" << "";
        QTest::newRow("absent") << "missing" << "" << "";
    }

    void textValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, plain);
        QFETCH(QString, withBooleans);
        const QJsonValue value = replyFixture().value(key);
        QCOMPARE(platform::textValue(value), plain);
        QCOMPARE(platform::textValue(value, platform::BoolAsText::Yes), withBooleans);
        // The same value wrapped in an object or an array gives an empty string.
        QCOMPARE(platform::textValue(QJsonObject{{key, value}}), QString());
        QCOMPARE(platform::textValue(QJsonArray{value}), QString());
    }

    void asSentText_data()
    {
        // Each row pairs what was sent with what a screen shows, using "-" as the empty form. A
        // number of 16 digits is past the limit, so it shows as "-".
        QTest::addColumn<QString>("sent"); // JSON; "absent" for no value
        QTest::addColumn<QString>("shown");
        QTest::newRow("a plain amount") << "\"1200.50\"" << "1200.50";
        QTest::newRow("a rate with its sign") << "\"10%\"" << "10%";
        QTest::newRow("a range of months") << "\"1-3\"" << "1-3";
        QTest::newRow("grouped digits") << "\"1,200.50\"" << "1,200.50";
        QTest::newRow("words") << "\"约3个月\"" << "约3个月";
        QTest::newRow("1e400 as text") << "\"1e400\"" << "1e400";
        QTest::newRow("a number") << "0.125" << "0.125";
        QTest::newRow("a whole number") << "3" << "3";
        QTest::newRow("a number of 16 digits") << "1234567890123456" << "-";
        QTest::newRow("empty text") << "\"\"" << "-";
        QTest::newRow("(null)") << "\"(null)\"" << "-";
        QTest::newRow("<null>") << "\"<null>\"" << "-";
        QTest::newRow("nan") << "\"nan\"" << "-";
        QTest::newRow("-INF") << "\"-INF\"" << "-";
        QTest::newRow("21 digits") << "\"123456789012345678901\"" << "-";
        QTest::newRow("raw JSON object") << "\"{\\\"a\\\":1}\"" << "-";
        QTest::newRow("raw JSON list") << "\"[null]\"" << "-";
        QTest::newRow("null") << "null" << "-";
        QTest::newRow("absent") << "absent" << "-";
        QTest::newRow("true") << "true" << "-";
        QTest::newRow("a list") << "[1]" << "-";
        QTest::newRow("an object") << "{\"a\":1}" << "-";
    }

    // A value as the server sent it, or the screen's empty form for one no
    // screen may show.
    void asSentText()
    {
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        // A QJsonDocument holds only an object or an array at the top level. Wrapping the sent
        // text in brackets lets bare values such as 3 or null be parsed and taken from element 0.
        const QJsonValue value = sent == u"absent"_s
                                     ? QJsonValue(QJsonValue::Undefined)
                                     : QJsonDocument::fromJson("[" + sent.toUtf8() + "]").array().at(0);
        QCOMPARE(platform::asSentText(value, u"-"_s), shown);
        // Whatever is shown, including "-", must not itself count as text that no screen may show.
        QCOMPARE(platform::isGarbageText(shown), false);
    }

    // The rule of what no screen may show, against the pattern it was
    // first written as: the texts of a table, then random texts made of the
    // characters the rule looks at.
    void garbageTextKeepsItsRule()
    {
        // The regular expression the check must agree with, matched case-insensitively. It covers
        // the null markers, nan or inf when not inside a word, 21 digits in a row, and text that
        // looks like the start of JSON.
        const QRegularExpression pattern(
            QStringLiteral("\\(null\\)|<null>|(?<![A-Za-z])-?(nan|inf)(?![A-Za-z])|\\d{21}|[\\[{]\\s*[\"\\d\\[{]|"
                           "[\\[{]\\s*(null|true|false)(?![A-Za-z])|\"\\s*:"),
            QRegularExpression::CaseInsensitiveOption);
        // Cases near each part's edges: letters before or after nan and inf, 20 against 21 digits,
        // and brackets followed by spaces, quotes, digits, other brackets or keywords. Non-ASCII
        // characters placed next to keywords exercise the lookarounds' letter tests.
        const QStringList table{
            u""_s, u"(null)"_s, u"(NULL)"_s, u"(null\t"_s, u"<Null>"_s, u"<null"_s, u"nan"_s, u"-nan"_s,
            u"Nan%"_s, u"banana"_s, u"nana"_s, u"1nan"_s, u"naN1"_s, u"inf"_s, u"INFINITY"_s, u"-inf元"_s,
            u"info"_s, u"\u212Anan"_s, u"\u017Finf"_s, u"12345678901234567890"_s, u"123456789012345678901"_s,
            u"1,234,567,890,123,456,789,012"_s, u"[1]"_s, u"[ \t\n\"a\"]"_s, u"{ {"_s, u"[null]"_s, u"[ NULL,"_s,
            u"[nullx]"_s, u"[true"_s, u"{false}"_s, u"[fal\u017Fe]"_s, u"[ ]"_s, u"[a]"_s, u"\"a\" :"_s,
            u"\":"_s, u"\" x:"_s, u"1-3"_s, u"10%"_s, u"约3个月"_s, u"1e400"_s, u"\x0B[\x0B1"_s,
        };
        // For each text, isGarbageText must return exactly whether the pattern matches.
        for (const QString &text : table)
            QCOMPARE(platform::isGarbageText(text), pattern.match(text).hasMatch());

        // The random texts draw mostly from characters the pattern's parts look at, so matches and
        // near misses are frequent.
        const QString alphabet = u"0123456789nNaAiIfFuUlLtTrReEsS\u017F\u212Ak()<>[]{}\": \t\n\x0B-x元"_s;
        // A fixed seed makes every run check the same 20000 texts. Lengths run from 1 to 25, since
        // bounded's upper bound is exclusive.
        QRandomGenerator random(20261215);
        for (int round = 0; round < 20000; ++round) {
            QString text;
            const int length = random.bounded(1, 26);
            for (int i = 0; i < length; ++i)
                text += alphabet.at(random.bounded(alphabet.size()));
            if (platform::isGarbageText(text) != pattern.match(text).hasMatch())
                QFAIL(qPrintable(u"differs from the pattern: "_s + text));
        }
    }

    // JSON text with a key order: the listed keys first, in their order, at
    // every depth, the rest sorted; otherwise what QJsonDocument writes.
    void jsonTextKeepsTheKeyOrder()
    {
        // QJsonObject keeps its keys sorted whatever order they are listed in, so only jsonText's
        // key list can change the order.
        const QJsonObject inner{{u"b"_s, u"\u00e9\""_s}, {u"a"_s, QJsonValue::Null}};
        const QJsonObject value{{u"z"_s, QJsonObject{{u"b"_s, 1}, {u"a"_s, QJsonArray{inner}}, {u"c"_s, true}}},
                                {u"b"_s, 1.5e300},
                                {u"a"_s, -0.1},
                                {u"y"_s, u"\u5c9a"_s}};
        // With no key list, the output must equal QJsonDocument's compact form exactly.
        QCOMPARE(platform::jsonText(value), QJsonDocument(value).toJson(QJsonDocument::Compact));
        // Traced: with y and b listed, the top object writes y, then b, then the rest sorted, a
        // and z. "absent" is listed but not present and is skipped. Inside z, and in the object
        // inside its array, b comes first, then a and c sorted.
        QCOMPARE(QString::fromUtf8(platform::jsonText(value, {u"y"_s, u"b"_s, u"absent"_s})),
                 u"{\"y\":\"\u5c9a\",\"b\":1.5e+300,\"a\":-0.1,"
                 u"\"z\":{\"b\":1,\"a\":[{\"b\":\"\u00e9\\\"\",\"a\":null}],\"c\":true}}"_s);
        QCOMPARE(platform::jsonText(QJsonArray{1, u"x"_s}), QByteArray("[1,\"x\"]"));
    }

    void parseJsonRejects()
    {
        // Non-JSON text, empty input and an unclosed object all fail to parse; an empty array
        // parses.
        QVERIFY(!parseJson("not json"));
        QVERIFY(!parseJson(""));
        QVERIFY(!parseJson(R"({"a":1)"));
        QVERIFY(parseJson("[]"));
    }

    // Every row compares with what C printf prints for the same conversion.
    void formatTable_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // %.f means precision 0. Exact halves round to even, as printf does: 0.5 gives 0, 1.5 and
        // 2.5 give 2, and -0.5 gives -0.
        QTest::newRow("%.f half to even 0.5") << format("%.f", 0.5) << "0";
        QTest::newRow("%.f half to even 1.5") << format("%.f", 1.5) << "2";
        QTest::newRow("%.f half to even 2.5") << format("%.f", 2.5) << "2";
        QTest::newRow("%.f half to even -0.5") << format("%.f", -0.5) << "-0";
        QTest::newRow("%.f rounds") << format("%.f元", 1999.6) << "2000元";
        // 0.25 is an exact half at one decimal, so it rounds to even, 0.2. The double for 1.005
        // lies just below 1.005, so %.2f gives 1.00.
        QTest::newRow("%.1f binary half") << format("%.1f", 0.25) << "0.2";
        QTest::newRow("%.1f") << format("%.1f", 7.2 * 100) << "720.0";
        QTest::newRow("%.2f binary 1.005") << format("%.2f", 1.005) << "1.00";
        // Text and JSON-text arguments are read as numbers for %f and %d, so "12abc" gives 12.
        QTest::newRow("%.2f of text") << format("%.2f", QStringLiteral("3.14159")) << "3.14";
        QTest::newRow("%.2f of JSON text") << format("%.2f", QJsonValue(QStringLiteral("12.5"))) << "12.50";
        QTest::newRow("%.2f large") << format("%.2f", 1e20) << "100000000000000000000.00";
        QTest::newRow("%5.1f width") << format("%5.1f", 3.14159) << "  3.1";
        QTest::newRow("%d") << format("%d个月", 12) << "12个月";
        QTest::newRow("%d of text") << format("%d", QStringLiteral("12abc")) << "12";
        QTest::newRow("%d of real") << format("%d", 3.9) << "3";
        QTest::newRow("%d 64-bit") << format("%d", qint64(1465000000123456789)) << "1465000000123456789";
        // %.2d sets a minimum number of digits and pads with zeros after the sign, so -5 gives
        // -05.
        QTest::newRow("%.2d pads") << format("%.2d", 5) << "05";
        QTest::newRow("%.2d two digits") << format("%.2d", 59) << "59";
        QTest::newRow("%.2d negative") << format("%.2d", -5) << "-05";
        QTest::newRow("%02d") << format("%02d", 7) << "07";
        QTest::newRow("%ld") << format("%ld秒", 7L) << "7秒";
        QTest::newRow("%@ text") << format("%@秒", QStringLiteral("05")) << "05秒";
        QTest::newRow("%@ base url") << format("%@Sso/doLogin", QStringLiteral("https://h/Vlk/"))
                                     << "https://h/Vlk/Sso/doLogin";
        // %@ writes the argument's description: whole doubles without a fraction, a bool as 1, a
        // JSON null as <null> and an undefined value as (null).
        QTest::newRow("%@ integral") << format("%@", 3.0) << "3";
        QTest::newRow("%@ int") << format("%@", 42) << "42";
        QTest::newRow("%@ bool") << format("%@", true) << "1";
        QTest::newRow("%@ null") << format("%@", QJsonValue(QJsonValue::Null)) << "<null>";
        QTest::newRow("%@ absent") << format("%@", QJsonValue(QJsonValue::Undefined)) << "(null)";
        // A conversion with no argument left writes (null) for %@ and 0 for %d.
        QTest::newRow("%@ missing") << format("a%@b") << "a(null)b";
        QTest::newRow("%d missing") << format("%d") << "0";
        QTest::newRow("%@ variant") << format("%@", QVariant(2.5)) << "2.5";
        // %% writes one percent sign, and 66.6 rounds to 67.
        QTest::newRow("%%") << format("已完成 %.f%%", 66.6) << "已完成 67%";
        QTest::newRow("mixed Chinese") << format("%@元起, %d个月, %.2f%%", QStringLiteral("100"), 3, 12.345)
                                       << "100元起, 3个月, 12.35%";
        QTest::newRow("%s") << format("%s(%d)", "main", 9) << "main(9)";
        QTest::newRow("%x") << format("%x/%X", 255, 255) << "ff/FF";
        QTest::newRow("%u") << format("%u", 7u) << "7";
        QTest::newRow("%e") << format("%.2e", 12345.678) << "1.23e+04";
        QTest::newRow("%g") << format("%g", 0.0001) << "0.0001";
        QTest::newRow("%-4@ left") << format("[%-4@]", QStringLiteral("ab")) << "[ab  ]";
        QTest::newRow("%4@ right") << format("[%4@]", QStringLiteral("ab")) << "[  ab]";
        // A lone % at the end and an unknown conversion such as %k are copied unchanged and take
        // no argument, so the 1 goes to %d.
        QTest::newRow("dangling %") << format("100%") << "100%";
        QTest::newRow("unknown kept") << format("%k%d", 1) << "%k1";
        QTest::newRow("no conversions") << format("纯文本") << "纯文本";
        // Argument types beyond int, double and QString: qsizetype, QLatin1StringView,
        // QStringView, float and size_t. The float 0.25f rounds to even, giving 0.2.
        QTest::newRow("argument kinds") << format("%ld %@ %@ %.1f %lu", qsizetype(2), QLatin1StringView("l1"),
                                                  QStringView(u"视图"), 0.25f, size_t(9))
                                        << "2 l1 视图 0.2 9";
        // A huge precision must still give a result; only its first four characters are compared.
        QTest::newRow("huge precision is clamped")
            << format("%.99999f", 1.0).left(4) << "1.00";
    }
    void formatTable()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void debugLogLine()
    {
        // Static, because the handler is a captureless lambda that qInstallMessageHandler takes as
        // a plain function pointer.
        static QStringList captured;
        static QString category;
        captured.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &msg) {
                if (type == QtDebugMsg) {
                    captured << msg;
                    category = QString::fromLatin1(context.category);
                }
            });
        // In Qt's rule syntax, "vlk.debug=true" turns on debug messages of the category vlk, the
        // category the check below expects.
        QLoggingCategory::setFilterRules(QStringLiteral("vlk.debug=true"));
        // Holds the number of the next line, where VLK_DLOG is called; the log line is expected to
        // carry it.
        const int line = __LINE__ + 1;
        VLK_DLOG(QStringLiteral("屏幕宽度 %1").arg(375));
        QLoggingCategory::setFilterRules(QStringLiteral("vlk.debug=false"));
        // Logged while debug output is off for the category, so it must not be captured.
        VLK_DLOG(QStringLiteral("hidden"));
        qInstallMessageHandler(previous);
        // An empty rule set drops the rules set here, so later tests start unfiltered.
        QLoggingCategory::setFilterRules(QString());

        // The expected line is DEBUG, then the calling function's name with the line number in
        // parentheses, then the message.
        QCOMPARE(captured, QStringList{QStringLiteral("DEBUG debugLogLine(%1): 屏幕宽度 375").arg(line)});
        QCOMPARE(category, QStringLiteral("vlk"));
    }

    // Quiet by default: no debug line unless asked for, by $VLK_DEBUG=1 or
    // by Qt's logging rules; warnings always.
    void debugLogIsOffUntilAskedFor()
    {
        // This handler records every message type, so the exact expected list also shows that
        // nothing else was logged.
        static QStringList captured;
        captured.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &msg) {
                captured << QString::number(int(type)) + QLatin1Char(':') + msg;
            });
        // Kept for restoring afterwards; a null result means the variable was not set.
        const QByteArray debugSetting = qgetenv("VLK_DEBUG");
        QLoggingCategory::setFilterRules(QString());
        qunsetenv("VLK_DEBUG");
        // applyDebugSetting is expected to read VLK_DEBUG on each call: unset and "0" keep debug
        // lines off, and "1" turns them on.
        platform::applyDebugSetting();
        VLK_DLOG(QStringLiteral("quiet"));
        // Warnings in the same category are logged even while debug lines are off.
        qCWarning(lcVlk) << "warned";
        qputenv("VLK_DEBUG", "0");
        platform::applyDebugSetting();
        VLK_DLOG(QStringLiteral("still quiet"));
        qputenv("VLK_DEBUG", "1");
        platform::applyDebugSetting();
        const int line = __LINE__ + 1;
        VLK_DLOG(QStringLiteral("asked for"));
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        // Puts VLK_DEBUG back as it was, either unset or with its old value.
        if (debugSetting.isNull())
            qunsetenv("VLK_DEBUG");
        else
            qputenv("VLK_DEBUG", debugSetting);

        QCOMPARE(captured, QStringList({QStringLiteral("%1:warned").arg(int(QtWarningMsg)),
                                        QStringLiteral("%1:DEBUG debugLogIsOffUntilAskedFor(%2): asked for")
                                            .arg(int(QtDebugMsg))
                                            .arg(line)}));
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "tst_core_values.moc"
