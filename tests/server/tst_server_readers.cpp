// The two readings of a reply give the same stores: every list operation,
// on the fake server's own replies and on hostile shapes (wrong types, nulls,
// missing keys, rows that are not objects, repeated keys, numbers at the
// edges), is handled once with simdjson's reading and once with Qt's, and
// every status, content, field and cell is compared, kinds included. Replies
// that simdjson would read otherwise than Qt go to Qt's parser.

#include "platform/core/values.h"
#include "tests/support/server_fixture.h"

#include "server/reply_reader_p.h"
#include "server/reply_rows.h"
#include "server/reply_stores.h"
#include "server/vlk_url_request.h"

#include <QCborValue>
#include <QJsonDocument>
#include <QCoreApplication>
#include <cmath>
#include <cstring>

using test_support::ServerFixture;

namespace {

// 2016-06-04 00:26:40 UTC.
constexpr qint64 kNowMs = 1465000000000;

VLKUrlRequest *catalogue()
{
    return VLKUrlRequest::sharedManager();
}

// Equal values of equal kinds: a whole number kept as an integer differs
// from the same number kept as a floating-point value, and -0.0 from 0.
QString difference(const QJsonValue &a, const QJsonValue &b, const QString &where)
{
    if (a.type() != b.type())
        return QStringLiteral("%1: type %2 against %3").arg(where).arg(int(a.type())).arg(int(b.type()));
    switch (a.type()) {
    case QJsonValue::Double: {
        const bool aInteger = QCborValue::fromJsonValue(a).isInteger();
        const bool bInteger = QCborValue::fromJsonValue(b).isInteger();
        const double x = a.toDouble();
        const double y = b.toDouble();
        if (aInteger != bInteger || a.toInteger() != b.toInteger() || std::memcmp(&x, &y, sizeof x) != 0)
            return QStringLiteral("%1: number %2 against %3").arg(where, platform::describe(a), platform::describe(b));
        return {};
    }
    case QJsonValue::String:
        return a.toString() == b.toString() ? QString()
                                            : QStringLiteral("%1: %2 against %3").arg(where, a.toString(), b.toString());
    case QJsonValue::Bool:
        return a.toBool() == b.toBool() ? QString() : where + QStringLiteral(": bool");
    case QJsonValue::Array: {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return where + QStringLiteral(": list sizes");
        for (qsizetype i = 0; i < x.size(); ++i) {
            const QString d = difference(x.at(i), y.at(i), where + QStringLiteral("[%1]").arg(i));
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    case QJsonValue::Object: {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        if (x.keys() != y.keys())
            return where + QStringLiteral(": keys");
        for (const QString &key : x.keys()) {
            const QString d = difference(x.value(key), y.value(key), where + u'.' + key);
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    default:
        return {};
    }
}

// Everything a screen can read from a store, cell by cell.
struct Snapshot
{
    QStringList names;
    QList<QJsonValue> values;
    QStringList posted;
};

Snapshot snapshot(const ReplyStore &store, const QStringList &posted)
{
    Snapshot s;
    s.posted = posted;
    s.names << QStringLiteral("status") << QStringLiteral("content");
    s.values << QJsonValue(store.status()) << store.content();
    const StoreSchema &schema = store.schema();
    for (int i = 0; i < schema.fieldCount(); ++i) {
        s.names << schema.fieldName(i);
        s.values << store.field(i);
    }
    for (int c = 0; c < schema.columnCount(); ++c) {
        const ReplyColumn &column = store.column(c);
        s.names << schema.columnName(c) + QStringLiteral(".size");
        s.values << QJsonValue(qint64(column.size()));
        // Past the end reads as absent.
        s.names << schema.columnName(c) + QStringLiteral("[end]");
        s.values << column.value(column.size());
        qsizetype row = 0;
        for (const QJsonValue &cell : column) {
            s.names << schema.columnName(c) + QStringLiteral("[%1]").arg(row++);
            s.values << cell;
        }
    }
    return s;
}

// A list operation: how to send it, where its reply comes from and the store
// it fills; keys are some of its rows' keys, for the hostile shapes.
struct Operation
{
    const char *name;
    const char *path;
    const char *source; // the reply key of the rows
    QStringList keys;
    std::function<ReplyStore *()> send;
};

QList<Operation> operations()
{
    auto *c = catalogue();
    const auto area = std::make_shared<std::shared_ptr<openingBankAreaInformation>>();
    return {
        {"news list", "News/getNewsList", "content", {"new_id", "title", "add_time"},
         [c] { c->getInfromationList_and("1", "10"); return VLKInfromation::sharedManager(); }},
        {"invited friends", "InviteFriendsInfoApi/getInviteFriendsAward", "content",
         {"userfriend_name", "addtime", "userfriend_id"},
         [c] { c->getInviteFriendsAward(); return getInviteFriendsAwardInformation::sharedManager(); }},
        {"friend's investments", "FriendsInvestDetailApi/getFriendsInvestDetail", "content",
         {"product_name", "endtime", "total_money"},
         [c] { c->getFriendsInvestDetail("1002"); return getFriendsInvestDetailInformation::sharedManager(); }},
        {"product log", "product/productLook", "logs", {"user_money", "username", "add_time"},
         [c] { c->productLook(QStringLiteral("1")); return ProductLookInformation::sharedManager(); }},
        {"repayment schedule", "product/confirmTrade", "earnResult", {"original_money", "earn_date_tpl", "earn_money"},
         [c] {
             c->confirmTrade_money_moneys_0_voucher_ids_voucher_money(QStringLiteral("1"), QStringLiteral("1000"),
                                                                      QStringLiteral("0"), std::nullopt, std::nullopt);
             return ConfirmTradeInformation::sharedManager();
         }},
        {"product list", "ProductLst/productLst", "data", {"pid", "product_name", "rate"},
         [c] { c->ProductLst_page_wid(5, 1, 0); return ProductLstInformation::sharedManager(); }},
        {"withdrawals", "Cash/cashList", "data", {"id", "status", "total"},
         [c] { c->CashListPage_pageNum("1", "8"); return cashListInformaiton::sharedManager(); }},
        {"recharges", "Recharge/rechargeList", "data", {"id", "tyep", "recharge_money"},
         [c] { c->RechargeListPage_pageNum("1", "8"); return rechargeListInformation::sharedManager(); }},
        {"payment channels", "Recharge/getPayType", "data", {"id", "name", "description"},
         [c] { c->GetPayType(); return getPayTypeInformation::sharedManager(); }},
        {"recharge cards", "Recharge/getRechargeBankCardList", "data", {"id", "bankcard", "status"},
         [c] { c->GetRechargeBankCardList(); return getRechargeBankCardListInformation::sharedManager(); }},
        {"recharge user", "Recharge/getRechargeUserInfo", "data", {"user_id", "realname", "phone"},
         [c] { c->getRechargeUserInfo(); return getRechargeUserInformation::sharedManager(); }},
        {"payment order", "Recharge/onlinePay", "llpay_config", {"oid_partner", "money_order", "no_order"},
         [c] {
             c->onlinePayPayment_type_recharge_money_realname_usercardid_bankcard("1", "100", "张三", "1101", "6222");
             return onlinePayInformation::sharedManager();
         }},
        {"bound cards", "UserBank/bankList", "data", {"id", "status", "bankname"},
         [c] { c->BankListUserID("1001"); return bankListInformation::sharedManager(); }},
        {"banks", "BankInfo/openingBank", "data", {"id", "name", "value"},
         [c] { c->OpeningBankList(); return openingBankInformation::sharedManager(); }},
        {"areas", "BankInfo/openingBankArea", "data", {"id", "name", "pid"},
         [c, area] {
             *area = openingBankAreaInformation::create();
             c->OpeningBankAreaListPid_info(QStringLiteral("0"), *area);
             return area->get();
         }},
    };
}

// The rows every hostile reply carries; K0..K2 stand for the operation's keys.
const char kHostileRows[] =
    R"([{"K0":"a","K1":null,"K2":7},)"
    R"(7, null, "row", [1,{"K0":"inner"}], {}, true,)"
    R"({"K0":"中文\u00e9\n\"q\"","K0":"repeated, the last wins","K1":true,"K2":-12.5},)"
    R"({"K0":18446744073709551615,"K1":9223372036854775807,"K2":-9223372036854775808},)"
    R"({"K0":{"x":[1,2,{"y":null}]},"K1":[],"K2":{}},)"
    R"({"K0":"1464743150","K1":1464743150,"K2":"1464743150.9"},)"
    R"({"K0":1.5e9,"K1":"abc","K2":false},)"
    R"({"K1":"only one key"},)"
    R"({"K0":"","K1":"   12abc","K2":"-1"}])";

QByteArray hostile(const Operation &op, const QByteArray &shape)
{
    QByteArray rows(kHostileRows);
    for (int i = 0; i < 3; ++i)
        rows.replace("\"K" + QByteArray::number(i) + "\"", '"' + op.keys.value(i).toUtf8() + '"');
    QByteArray body = shape;
    body.replace("ROWS", rows);
    body.replace("SOURCE", op.source);
    return body;
}

// Where an operation finds its rows: at the top, in "data", in "content".
QByteArray wrapped(const Operation &op, const QByteArray &status, const QByteArray &rows)
{
    const QByteArray source(op.source);
    if (source == "logs")
        return R"({"status":)" + status + R"(,"content":"c","data":{"info":{"pid":"1","product_name":"P",)"
               R"("rate":0.12},"logs":)" + rows + "}}";
    if (source == "earnResult")
        return R"({"status":)" + status + R"(,"content":"c","data":{"money":"1","product":{"pid":"1"},)"
               R"("earnResult":)" + rows + "}}";
    return R"({"status":)" + status + R"(,"content":"c",")" + source + R"(":)" + rows + "}";
}

} // namespace

class TestServerReaders : public QObject
{
    Q_OBJECT

    ServerFixture f;

    // One operation's reply (`body`, or the fake server's own when empty)
    // handled with the reading chosen, from empty stores.
    Snapshot run(const Operation &op, const QByteArray &body, bool qtOnly)
    {
        f.reset();
        f.signIn();
        if (!body.isEmpty())
            f.server().override(QString::fromLatin1(op.path), devserver::Reply::raw(200, "application/json", body));
        ParsedReply::setQtOnly(qtOnly);
        ReplyStore *store = op.send();
        const bool idle = f.waitIdle();
        ParsedReply::setQtOnly(false);
        if (!idle)
            return {};
        return snapshot(*store, f.postedNames());
    }

private Q_SLOTS:
    void initTestCase() { f.useClock(kNowMs); }
    void cleanupTestCase() { ParsedReply::setQtOnly(false); }
    void cleanup() { f.verifyServed(); }

    void readingsAgree_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("body"); // empty: the fake server's own reply
        const QList<Operation> all = operations();
        for (int i = 0; i < all.size(); ++i) {
            const Operation &op = all[i];
            const auto row = [&](const char *shape, const QByteArray &body) {
                QTest::addRow("%s, %s", op.name, shape) << i << body;
            };
            row("the fake server's reply", QByteArray());
            row("hostile rows", wrapped(op, "1", hostile(op, "ROWS")));
            row("hostile rows, status as text", wrapped(op, "\"1\"", hostile(op, "ROWS")));
            row("hostile rows on failure", wrapped(op, "0", hostile(op, "ROWS")));
            row("rows in an object", wrapped(op, "1", R"({"a":{"K0":"x"}})"));
            row("rows null", wrapped(op, "1", "null"));
            row("rows a text", wrapped(op, "1", R"("rows")"));
            row("no rows", wrapped(op, "1", "[]"));
            row("envelope of wrong types",
                R"({"status":[1],"content":{"a":[null,true]},"data":7,"logs":"x","SOURCE":{"K0":1}})");
            row("a list at the top", hostile(op, "ROWS"));
            row("repeated envelope keys",
                hostile(op, R"({"status":0,"content":"first","SOURCE":[],"status":1,"content":"last","SOURCE":ROWS})"));
        }
    }

    void readingsAgree()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, body);
        const Operation op = operations().at(operation);
        if (!body.isEmpty()) {
            // Every shape here is one simdjson reads itself.
            const std::optional<ParsedReply> parsed = ParsedReply::read(body);
            QVERIFY(parsed && parsed->readBySimdjson());
        }
        const Snapshot fast = run(op, body, false);
        const Snapshot qt = run(op, body, true);
        QVERIFY(!fast.names.isEmpty());
        QCOMPARE(fast.names, qt.names);
        QCOMPARE(fast.posted, qt.posted);
        for (qsizetype i = 0; i < fast.values.size(); ++i) {
            const QString d = difference(fast.values.at(i), qt.values.at(i), fast.names.at(i));
            QVERIFY2(d.isEmpty(), qPrintable(d));
        }
    }

    // A screen's own list reply read into rows: each reading gives, page
    // after page, what Qt's parse of each page gives for the rows that are
    // objects, key by key (absent, null and kinds kept apart).
    void listRowsAgree_data()
    {
        QTest::addColumn<QByteArrayList>("pages");
        const QByteArray rows(kHostileRows);
        const auto data = [](const QByteArray &list) { return R"({"status":1,"data":)" + list + "}"; };
        QTest::newRow("hostile rows") << QByteArrayList{data(rows)};
        QTest::newRow("hostile rows, then a page") << QByteArrayList{data(rows), data(R"([{"K2":"p2"},{"K0":1}])")};
        QTest::newRow("pages with nothing between")
            << QByteArrayList{data(R"([{"K0":"a"}])"), "<html>", data("[]"), R"({"data":{"K0":1}})",
                              R"([{"data":[{"K0":"top list"}]}])", data(R"([{"K0":"b"}])")};
        QTest::newRow("repeated list key") << QByteArrayList{R"({"data":[{"K0":"first"}],"data":[{"K0":"last"}]})"};
        QTest::newRow("read by Qt, and refused")
            << QByteArrayList{data(R"([{"K0":0.0,"K1":"x"},{"K0":-0.0}])"), data(R"([{"K0":1e-400}])"), data(rows)};
    }

    void listRowsAgree()
    {
        QFETCH(QByteArrayList, pages);
        QList<QList<QJsonValue>> expected;
        for (const QByteArray &page : pages) {
            const QJsonArray list = QJsonDocument::fromJson(page).object().value(QStringLiteral("data")).toArray();
            for (const QJsonValue &row : list) {
                if (!row.isObject())
                    continue;
                QList<QJsonValue> values;
                for (const char *key : {"K0", "K1", "K2"})
                    values.append(row.toObject().value(QLatin1StringView(key)));
                expected.append(values);
            }
        }
        for (const bool qtOnly : {false, true}) {
            ParsedReply::setQtOnly(qtOnly);
            ReplyRows rows{"K0", "K1", "K2"};
            for (const QByteArray &page : pages)
                QCOMPARE(rows.appendReply(page, "data"), platform::parseJson(page).has_value());
            ParsedReply::setQtOnly(false);
            QCOMPARE(rows.size(), expected.size());
            for (qsizetype row = 0; row < rows.size(); ++row) {
                for (int key = 0; key < 3; ++key) {
                    const QString d = difference(rows.value(row, key), expected.at(row).at(key),
                                                 QStringLiteral("row %1 key %2, Qt only %3").arg(row).arg(key).arg(qtOnly));
                    QVERIFY2(d.isEmpty(), qPrintable(d));
                }
            }
            QVERIFY(rows.value(rows.size(), 0).isUndefined());
            QVERIFY(rows.value(0, 3).isUndefined());
            rows.clear();
            QCOMPARE(rows.size(), 0);
        }
    }

    // What each reading makes of the bytes, and which one reads them.
    void parsedReplies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("bySimdjson");
        QTest::newRow("plain") << QByteArray(R"({"a":"b","n":[1,-2,3.5,true,null,{}]})") << true;
        QTest::newRow("repeated keys") << QByteArray(R"({"a":1,"b":{"c":1,"c":[2]},"a":"last"})") << true;
        QTest::newRow("beyond the signed range") << QByteArray(R"([9223372036854775808,18446744073709551615])") << true;
        QTest::newRow("whole numbers written as decimals") << QByteArray(R"([1.0,1E2,-5e-1,4e-324])") << true;
        QTest::newRow("texts") << QByteArray(R"(["中文","\u4e2d\ud83d\ude00","\u0000","\/"])") << true;
        QTest::newRow("deep") << QByteArray(1024, '[') + QByteArray(1024, ']') << true;
        QTest::newRow("beyond 64 bits") << QByteArray(R"([18446744073709551616,-9223372036854775809])") << false;
        QTest::newRow("a floating zero") << QByteArray(R"({"a":0.0})") << false;
        QTest::newRow("underflow") << QByteArray(R"({"a":1e-400})") << false;
        QTest::newRow("overflow") << QByteArray(R"({"a":1e400})") << false;
        QTest::newRow("lone surrogate") << QByteArray(R"(["\ud800"])") << false;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}") << false;
        QTest::newRow("raw control character") << QByteArray("[\"a\tb\"]") << false;
        QTest::newRow("unknown escape") << QByteArray(R"(["\x"])") << false;
        QTest::newRow("number ending in a point") << QByteArray("[1.]") << false;
        QTest::newRow("too deep") << QByteArray(1025, '[') + QByteArray(1025, ']') << false;
        QTest::newRow("a number at the top") << QByteArray("1") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
        QTest::newRow("trailing text") << QByteArray(R"({"a":1} x)") << false;
        QTest::newRow("invalid UTF-8") << QByteArray("[\"\xed\xa0\x80\"]") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void parsedReplies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, bySimdjson);
        const std::optional<ParsedReply> reply = ParsedReply::read(bytes);
        const std::optional<QJsonValue> qt = platform::parseJson(bytes);
        QCOMPARE(reply.has_value(), qt.has_value());
        if (!reply)
            return;
        QCOMPARE(reply->readBySimdjson(), bySimdjson);
        const QString d = difference(reply->root().toJson(), *qt, QStringLiteral("root"));
        QVERIFY2(d.isEmpty(), qPrintable(d));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestServerReaders test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server_readers.moc"
