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
#include "server/request_managers.h"
#include "server/vlk_safe_center_request.h"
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
    // Kinds are compared first, so a text "7" never matches the number 7; the message carries both
    // QJsonValue::Type values as integers.
    if (a.type() != b.type())
        return QStringLiteral("%1: type %2 against %3").arg(where).arg(int(a.type())).arg(int(b.type()));
    switch (a.type()) {
    case QJsonValue::Double: {
        // QCborValue::fromJsonValue keeps an integer as an integer, which tells 7 apart from 7.0
        // even though both are QJsonValue::Double.
        const bool aInteger = QCborValue::fromJsonValue(a).isInteger();
        const bool bInteger = QCborValue::fromJsonValue(b).isInteger();
        const double x = a.toDouble();
        const double y = b.toDouble();
        // Three checks are needed. The first catches a kind change. toInteger catches large whole
        // numbers that round to one double: 9223372036854775807 and 9223372036854775806 give the
        // same double but different integers. memcmp on the bits catches -0.0 against 0.0, which
        // == would call equal.
        if (aInteger != bInteger || a.toInteger() != b.toInteger() || std::memcmp(&x, &y, sizeof x) != 0)
            return QStringLiteral("%1: number %2 against %3").arg(where, platform::describe(a), platform::describe(b));
        return {};
    }
    case QJsonValue::String:
        // Texts must match exactly, code unit by code unit.
        return a.toString() == b.toString() ? QString()
                                            : QStringLiteral("%1: %2 against %3").arg(where, a.toString(), b.toString());
    case QJsonValue::Bool:
        return a.toBool() == b.toBool() ? QString() : where + QStringLiteral(": bool");
    // Lists must have the same length and then match element by element. The first difference is
    // returned with its index appended to the path, such as "x[2]".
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
        // QJsonObject::keys() comes back sorted, so this checks the same set of keys, not the
        // order they were written in.
        if (x.keys() != y.keys())
            return where + QStringLiteral(": keys");
        for (const QString &key : x.keys()) {
            // The path grows by ".key", so a failure names the cell, such as "root.a.b".
            const QString d = difference(x.value(key), y.value(key), where + u'.' + key);
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    // Null and Undefined carry no value, so matching kinds is enough.
    default:
        return {};
    }
}

// Everything a screen can read from a store, cell by cell.
struct Snapshot
{
    // Labels run in step with values, one label per value, and are compared between readings
    // before any value is.
    QStringList names;
    QList<QJsonValue> values;
    // The posted names come from the fixture, so both readings must also post the same things.
    QStringList posted;
};

// Values are laid out in a fixed order: status, then content, then each schema field, then for
// each column its size, its read one past the end and each cell. Two snapshots line up only if
// both stores have the same schema and the same column sizes.
Snapshot snapshot(const ReplyStore &store, const QStringList &posted)
{
    Snapshot s;
    s.posted = posted;
    s.names << QStringLiteral("status") << QStringLiteral("content");
    // Status is wrapped as a QJsonValue so difference() also checks that both readings store it
    // with the same kind.
    s.values << QJsonValue(store.status()) << store.content();
    const StoreSchema &schema = store.schema();
    for (int i = 0; i < schema.fieldCount(); ++i) {
        s.names << schema.fieldName(i);
        s.values << store.field(i);
    }
    for (int c = 0; c < schema.columnCount(); ++c) {
        const ReplyColumn &column = store.column(c);
        s.names << schema.columnName(c) + QStringLiteral(".size");
        // The size is stored as a value so a row-count mismatch shows up as a labelled number, not
        // only as a label mismatch.
        s.values << QJsonValue(qint64(column.size()));
        // Past the end reads as absent.
        s.names << schema.columnName(c) + QStringLiteral("[end]");
        // Reading exactly at size() checks that both readings treat out-of-range reads the same
        // way.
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
    // name labels test rows, and path is the request path the fake server's reply is overridden
    // for.
    const char *name;
    const char *path;
    const char *source; // the reply key of the rows
    // Only the first three keys are used: hostile() substitutes K0, K1 and K2 with them.
    QStringList keys;
    // send issues the request and returns the store it fills. The store is read only after the
    // fixture reports idle.
    std::function<ReplyStore *()> send;
};

QList<Operation> operations()
{
    // Every operation sends through this one shared manager.
    auto *c = catalogue();
    // The areas store is created inside send, not up front. The shared holder is captured by
    // value, so the created store outlives the lambda call that returns its raw pointer, and lives
    // as long as the Operation does.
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
             // The two trailing optional arguments are left unset.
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
             // Fixed arguments are sent; only the reply's shape matters to the comparison.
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
             // The new store is handed to the request, which fills it.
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

// Each shape uses placeholders: ROWS stands for the rows and SOURCE for the operation's reply key.
// For example, the shape "ROWS" gives just the list, with K0..K2 already renamed to the
// operation's keys.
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
    // Product logs and repayment rows sit inside "data" next to other objects, so the reader must
    // find them one level down.
    if (source == "logs")
        return R"({"status":)" + status + R"(,"content":"c","data":{"info":{"pid":"1","product_name":"P",)"
               R"("rate":0.12},"logs":)" + rows + "}}";
    if (source == "earnResult")
        return R"({"status":)" + status + R"(,"content":"c","data":{"money":"1","product":{"pid":"1"},)"
               R"("earnResult":)" + rows + "}}";
    return R"({"status":)" + status + R"(,"content":"c",")" + source + R"(":)" + rows + "}";
}

// Every field of a fund record, "|"-joined.
QString recordText(const VLKRecordMode &r)
{
    // Every field is joined in a fixed order, so one string comparison covers the whole record.
    return QStringList{r.remark(),         r.addtime(),  r.payment_status(), r.recharge_money(),
                       r.total(),          r.finance_status(), r.bankname(), r.typeName(),
                       r.money(),          r.created_time(),   r.status()}
        .join(u'|');
}

// Every field of a bank card, "|"-joined.
QString cardText(const VLKRechargeCardMode &c)
{
    return QStringList{c.ID(), c.user_id(), c.bankcard(), c.bank(), c.status(), c.bankname()}.join(u'|');
}

// A list sent by a screen's own request: what its callbacks received, in
// order ("failure", or "ok"/"refused" then one line per row), and what the
// rows would be as Qt's parse of the reply's list is mapped.
struct ManagedList
{
    // name labels test rows, and path is the request path whose reply is overridden.
    const char *name;
    const char *path;
    const char *source; // where the rows are ("a.b": "b" inside "a")
    // Exactly three keys are read: managedListsAgree indexes keys[0] to keys[2].
    std::vector<std::string_view> keys; // the keys the hostile rows carry
    // Sends the request; `got` receives the lines of each callback.
    std::function<void(const std::function<void(const QStringList &)> &got)> send;
    // The rows of Qt's parse of the reply's list, as lines.
    std::function<QStringList(const QJsonValue &list)> expected;
};

// A row of values, kinds kept apart.
QString valuesLine(const QList<QJsonValue> &values)
{
    QStringList parts;
    for (const QJsonValue &value : values)
        parts << QString::number(int(value.type())) + u':' + platform::describe(value);
    return parts.join(u'|');
}

QList<ManagedList> managedLists()
{
    using Got = std::function<void(const QStringList &)>;
    // Adapts a record list to lines: "ok" first, then one line per record.
    const auto records = [](const Got &got) {
        return [got](const VLKRecordList &list) {
            QStringList lines{QStringLiteral("ok")};
            for (qsizetype i = 0; i < list.size(); ++i)
                lines << recordText(list.at(i));
            got(lines);
        };
    };
    // A failure callback reports the single line "failure", which makes managedListsAgree skip the
    // row check.
    const auto failure = [](const Got &got) { return [got] { got({QStringLiteral("failure")}); }; };
    // Gives the expected records by mapping Qt's parse of the list with the same listFromJson the
    // models use.
    const auto recordsOf = [](const QJsonValue &list) {
        QStringList lines;
        for (const VLKRecordMode &r : VLKRecordMode::listFromJson(list))
            lines << recordText(r);
        return lines;
    };
    // The second catalogue's lists: rows of the list's keys, an element
    // that is not an object a row of absent values.
    const auto rows = [](std::vector<std::string_view> keys, const Got &got) {
        // Returns an empty ReplyRows set to turn non-object elements into rows, together with a
        // callback. The callback reports "ok" or "refused" and then each row's values across all
        // keys.
        return std::pair{ReplyRows(std::move(keys), ReplyRows::NonObjects::EmptyRows), [got](bool ok, ReplyRows rows) {
                             QStringList lines{ok ? QStringLiteral("ok") : QStringLiteral("refused")};
                             for (qsizetype row = 0; row < rows.size(); ++row) {
                                 QList<QJsonValue> values;
                                 for (int key = 0; key < rows.keyCount(); ++key)
                                     values << rows.value(row, key);
                                 lines << valuesLine(values);
                             }
                             got(lines);
                         }};
    };
    // toObject() on a non-object gives an empty object, so every key reads as Undefined. This
    // matches the EmptyRows rows the requests are given.
    const auto rowsOf = [](std::vector<std::string_view> keys) {
        return [keys](const QJsonValue &list) {
            QStringList lines;
            for (const QJsonValue &element : list.toArray()) {
                QList<QJsonValue> values;
                for (std::string_view key : keys)
                    values << element.toObject().value(QLatin1StringView(key.data(), qsizetype(key.size())));
                lines << valuesLine(values);
            }
            return lines;
        };
    };
    using SC = VLKSafeCenterRequest;
    const VLKSafeCenterRequest::Parameters none;
    const std::vector<std::string_view> friendKeys{"userfriend_name", "addtime", "userfriend_id"};
    const std::vector<std::string_view> investmentKeys{"product_name", "add_time", "total_money"};
    const std::vector<std::string_view> couponKeys{"id", "award_value", "endtime"};
    const std::vector<std::string_view> tasteKeys{"taste_id", "money", "taste_status"};
    const std::vector<std::string_view> usedKeys{"title", "amount", "time"};
    // Each entry's keys are the ones the hostile rows get renamed to, so the list's own fields are
    // exercised.
    return {
        {"recharge records", "Recharge/rechargeList", "data.data", {"money", "status", "finance_status"},
         [=](const Got &got) { VLKRecordManager().rechargeListWithPage_Seccess(1, records(got), failure(got)); },
         recordsOf},
        {"withdrawal records", "Cash/cashList", "data", {"total", "bankname", "payment_status"},
         [=](const Got &got) { VLKRecordManager().cashListWithPage_Seccess(1, records(got), failure(got)); },
         recordsOf},
        {"fund details", "MoneyMingxiApi/getMingxi", "content", {"typename", "remark", "created_time"},
         [=](const Got &got) { VLKRecordManager().mingXiListSeccess(records(got)); }, recordsOf},
        {"bank cards", "UserBank/bankList", "data", {"ID", "bankcard", "status"},
         [=](const Got &got) {
             // This request takes only a success callback, so a refused reply leaves the lines
             // empty and the row check is skipped.
             VLKRechargeModeManager().realInsertWithDic_success({{"user_id", "1001"}}, [got](const VLKRechargeCardList &cards) {
                 QStringList lines{QStringLiteral("ok")};
                 for (qsizetype i = 0; i < cards.size(); ++i)
                     lines << cardText(cards.at(i));
                 got(lines);
             });
         },
         [](const QJsonValue &list) {
             QStringList lines;
             for (const VLKRechargeCardMode &card : VLKRechargeCardMode::listFromJson(list))
                 lines << cardText(card);
             return lines;
         }},
        {"friends", "InviteFriendsInfoApi/getInviteFriendsAward", "content", friendKeys,
         [=](const Got &got) {
             // The ReplyRows is moved into the request, which fills it and passes it back through
             // done.
             auto [empty, done] = rows(friendKeys, got);
             SC().getInviteFriendList(std::move(empty), done);
         },
         rowsOf(friendKeys)},
        {"a friend's investments", "FriendsInvestDetailApi/getFriendsInvestDetail", "content", investmentKeys,
         [=](const Got &got) {
             auto [empty, done] = rows(investmentKeys, got);
             SC().getInviteFriendDetialList_complete({{"userfriend_id", "1002"}}, std::move(empty), done);
         },
         rowsOf(investmentKeys)},
        {"coupons", "AwardApi/search", "content", couponKeys,
         [=](const Got &got) {
             auto [empty, done] = rows(couponKeys, got);
             SC().getCouponList_complete({{"status", "notUse"}}, std::move(empty), done);
         },
         rowsOf(couponKeys)},
        {"experience gold", "MyTasteListApi/getTasteCashList", "content", tasteKeys,
         [=](const Got &got) {
             auto [empty, done] = rows(tasteKeys, got);
             SC().getTasteCashList_complete({{"user_id", "1001"}}, std::move(empty), done);
         },
         rowsOf(tasteKeys)},
        {"experience gold used", "MyTasteApi/showTasteCashList", "content", usedKeys,
         [=](const Got &got) {
             auto [empty, done] = rows(usedKeys, got);
             SC().getTasteCashUsedInfo_complete({{"user_id", "1001"}}, std::move(empty), done);
         },
         rowsOf(usedKeys)},
    };
}

// The list at `source` ("a.b": "b" inside "a") of Qt's parse of a reply.
QJsonValue listAt(const QByteArray &body, const char *source)
{
    QJsonValue value = platform::parseJson(body).value_or(QJsonValue());
    for (const QString &key : QString::fromLatin1(source).split(u'.'))
        value = value.isObject() ? value.toObject().value(key) : QJsonValue(QJsonValue::Undefined);
    return value;
}

// A reply carrying `rows` at `source`, with the status given.
QByteArray managedReply(const char *source, const QByteArray &status, const QByteArray &rows)
{
    // "data.data" puts the list inside a "data" object next to a "count" key. Any other source is
    // one top-level key.
    const QByteArray path(source);
    if (path == "data.data")
        return R"({"status":)" + status + R"(,"content":"c","data":{"count":"9","data":)" + rows + "}}";
    return R"({"status":)" + status + R"(,"content":"c",")" + path + R"(":)" + rows + "}";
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
        // Every run starts from a reset, signed-in fixture, so the second reading never sees state
        // left by the first.
        f.reset();
        f.signIn();
        if (!body.isEmpty())
            f.server().override(QString::fromLatin1(op.path), devserver::Reply::raw(200, "application/json", body));
        // The reading switch is set only around the request and reset right after waiting, before
        // either return.
        ParsedReply::setQtOnly(qtOnly);
        ReplyStore *store = op.send();
        const bool idle = f.waitIdle();
        ParsedReply::setQtOnly(false);
        // An empty Snapshot on timeout makes readingsAgree fail on its empty-names check or its
        // names comparison.
        if (!idle)
            return {};
        return snapshot(*store, f.postedNames());
    }

private Q_SLOTS:
    // The clock value is set once, before any test function runs.
    void initTestCase() { f.useClock(kNowMs); }
    // A failing QCOMPARE inside listRowsAgree's page loop returns before that loop resets the
    // switch, so it is reset here as well.
    void cleanupTestCase() { ParsedReply::setQtOnly(false); }
    // After each test function, the fixture checks what the fake server served.
    void cleanup() { f.verifyServed(); }

    void readingsAgree_data()
    {
        // Operations are passed by index because Operation is not a registered metatype;
        // readingsAgree rebuilds the list and picks the same one.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("body"); // empty: the fake server's own reply
        const QList<Operation> all = operations();
        for (int i = 0; i < all.size(); ++i) {
            const Operation &op = all[i];
            const auto row = [&](const char *shape, const QByteArray &body) {
                QTest::addRow("%s, %s", op.name, shape) << i << body;
            };
            row("the fake server's reply", QByteArray());
            // The same hostile rows are sent with a number status, a text status and a failure
            // status, so any status-dependent path is covered by both readings.
            row("hostile rows", wrapped(op, "1", hostile(op, "ROWS")));
            row("hostile rows, status as text", wrapped(op, "\"1\"", hostile(op, "ROWS")));
            row("hostile rows on failure", wrapped(op, "0", hostile(op, "ROWS")));
            row("rows in an object", wrapped(op, "1", R"({"a":{"K0":"x"}})"));
            row("rows null", wrapped(op, "1", "null"));
            row("rows a text", wrapped(op, "1", R"("rows")"));
            row("no rows", wrapped(op, "1", "[]"));
            row("envelope of wrong types",
                R"({"status":[1],"content":{"a":[null,true]},"data":7,"logs":"x","SOURCE":{"K0":1}})");
            // A bare list at the top leaves no envelope keys for the store to read.
            row("a list at the top", hostile(op, "ROWS"));
            // Each envelope key appears twice with different values, so both readings must settle
            // on the same occurrence.
            row("repeated envelope keys",
                hostile(op, R"({"status":0,"content":"first","SOURCE":[],"status":1,"content":"last","SOURCE":ROWS})"));
        }
    }

    void readingsAgree()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, body);
        const Operation op = operations().at(operation);
        // The fake server's own reply is not checked here. Every given body must be one simdjson
        // reads itself; otherwise both runs would go to Qt's parser and compare nothing.
        if (!body.isEmpty()) {
            // Every shape here is one simdjson reads itself.
            const std::optional<ParsedReply> parsed = ParsedReply::read(body);
            QVERIFY(parsed && parsed->readBySimdjson());
        }
        const Snapshot fast = run(op, body, false);
        const Snapshot qt = run(op, body, true);
        // The names are empty only when run() timed out.
        QVERIFY(!fast.names.isEmpty());
        QCOMPARE(fast.names, qt.names);
        QCOMPARE(fast.posted, qt.posted);
        // Indexing by position holds because the names, and so the lengths, were found equal just
        // above.
        for (qsizetype i = 0; i < fast.values.size(); ++i) {
            const QString d = difference(fast.values.at(i), qt.values.at(i), fast.names.at(i));
            QVERIFY2(d.isEmpty(), qPrintable(d));
        }
    }

    // The lists the screens ask for through their own requests: both
    // readings call the same callbacks with the same rows, and those rows
    // are what Qt's parse of the reply maps to.
    void managedListsAgree_data()
    {
        // Lists are passed by index for the same reason as operations.
        QTest::addColumn<int>("list");
        QTest::addColumn<QByteArray>("body");
        const QList<ManagedList> all = managedLists();
        for (int i = 0; i < all.size(); ++i) {
            const ManagedList &list = all[i];
            QStringList keys;
            for (std::string_view key : list.keys)
                keys << QString::fromLatin1(key.data(), qsizetype(key.size()));
            // This Operation exists only so hostile() can rename keys; none of these shapes uses
            // SOURCE, and send stays empty.
            const Operation op{list.name, list.path, "ROWS_AT", keys, {}};
            const auto row = [&](const char *shape, const QByteArray &body) {
                QTest::addRow("%s, %s", list.name, shape) << i << body;
            };
            row("hostile rows", managedReply(list.source, "1", hostile(op, "ROWS")));
            row("hostile rows, status as text", managedReply(list.source, "\"1\"", hostile(op, "ROWS")));
            row("hostile rows on failure", managedReply(list.source, "0", hostile(op, "ROWS")));
            row("hostile rows, status null", managedReply(list.source, "null", hostile(op, "ROWS")));
            row("rows an object", managedReply(list.source, "1", R"({"a":{"money":"1"}})"));
            row("rows a text", managedReply(list.source, "1", R"("none")"));
            row("no rows", managedReply(list.source, "1", "[]"));
            // With no status, the rows appear under both "content" and "data", so every list finds
            // them wherever it looks.
            row("no status", hostile(op, R"({"content":ROWS,"data":ROWS})"));
            row("a list at the top", hostile(op, "ROWS"));
            row("repeated keys", hostile(op, R"({"status":0,"content":[],"data":[],"status":1,"content":ROWS,"data":ROWS})"));
            // parsedReplies shows that 0.0 and 1e-400 are not read by simdjson, so the whole reply
            // goes to Qt's parser under both settings. The placeholders here are renamed later, in
            // managedListsAgree.
            row("read by Qt", managedReply(list.source, "1", R"([{"K0":0.0,"K1":-0.0,"K2":1e-400}])"));
            // Numbers past the 64-bit range also send the reply to Qt's parser.
            row("beyond 64 bits", managedReply(list.source, "1", R"([{"K0":18446744073709551616,"K1":-1e400}])"));
        }
    }

    void managedListsAgree()
    {
        QFETCH(int, list);
        QFETCH(QByteArray, body);
        const ManagedList managed = managedLists().at(list);
        // This renames the bare K0..K2 left in shapes that did not go through hostile(). Bodies
        // that did go through it hold no K placeholders any more.
        for (size_t k = 0; k < 3; ++k)
            body.replace("K" + QByteArray::number(qulonglong(k)), QByteArray(managed.keys[k].data(), qsizetype(managed.keys[k].size())));
        QList<QStringList> outcomes;
        // The two passes run the same request and body with the reading switched; outcome 0 is
        // simdjson's, outcome 1 is Qt's.
        for (const bool qtOnly : {false, true}) {
            f.reset();
            f.signIn();
            f.server().override(QString::fromLatin1(managed.path), devserver::Reply::raw(200, "application/json", body));
            ParsedReply::setQtOnly(qtOnly);
            QStringList got;
            // Callbacks append their lines in order, so the number of calls and their order are
            // part of the comparison too.
            managed.send([&got](const QStringList &lines) { got += lines; });
            const bool idle = f.waitIdle();
            ParsedReply::setQtOnly(false);
            // A timeout fails here, after the switch has been reset.
            QVERIFY(idle);
            outcomes << got;
        }
        QCOMPARE(outcomes.at(0), outcomes.at(1));
        // Row contents are checked only when a success-style callback ran. mid(1) drops the "ok"
        // or "refused" line before comparing with Qt's mapping.
        if (!outcomes.at(0).isEmpty() && outcomes.at(0).first() != QLatin1String("failure"))
            QCOMPARE(outcomes.at(0).mid(1), managed.expected(listAt(body, managed.source)));
    }

    // A screen's own list reply read into rows: each reading gives, page
    // after page, what Qt's parse of each page gives for the rows that are
    // objects, key by key (absent, null and kinds kept apart).
    void listRowsAgree_data()
    {
        // Pages go to one ReplyRows one after another, so rows from later pages must add to
        // earlier ones.
        QTest::addColumn<QByteArrayList>("pages");
        const QByteArray rows(kHostileRows);
        const auto data = [](const QByteArray &list) { return R"({"status":1,"data":)" + list + "}"; };
        QTest::newRow("hostile rows") << QByteArrayList{data(rows)};
        QTest::newRow("hostile rows, then a page") << QByteArrayList{data(rows), data(R"([{"K2":"p2"},{"K0":1}])")};
        // Mixes a page that is not JSON, an empty list, "data" as an object and a list at the top.
        // Only the first and last pages add rows.
        QTest::newRow("pages with nothing between")
            << QByteArrayList{data(R"([{"K0":"a"}])"), "<html>", data("[]"), R"({"data":{"K0":1}})",
                              R"([{"data":[{"K0":"top list"}]}])", data(R"([{"K0":"b"}])")};
        // The key "data" appears twice, and the expected rows come from whichever one
        // QJsonDocument keeps.
        QTest::newRow("repeated list key") << QByteArrayList{R"({"data":[{"K0":"first"}],"data":[{"K0":"last"}]})"};
        // The first two pages are read by Qt under both settings, since they hold a floating zero
        // and an underflow; the last goes back to simdjson.
        QTest::newRow("read by Qt, and refused")
            << QByteArrayList{data(R"([{"K0":0.0,"K1":"x"},{"K0":-0.0}])"), data(R"([{"K0":1e-400}])"), data(rows)};
    }

    void listRowsAgree()
    {
        QFETCH(QByteArrayList, pages);
        QList<QList<QJsonValue>> expected;
        // Expected rows come from QJsonDocument page by page, skipping elements that are not
        // objects, so the rows under test must skip them as well.
        for (const QByteArray &page : pages) {
            const QJsonArray list = QJsonDocument::fromJson(page).object().value(QStringLiteral("data")).toArray();
            for (const QJsonValue &row : list) {
                if (!row.isObject())
                    continue;
                QList<QJsonValue> values;
                // A row with a missing key gives Undefined here, which difference() keeps apart
                // from null.
                for (const char *key : {"K0", "K1", "K2"})
                    values.append(row.toObject().value(QLatin1StringView(key)));
                expected.append(values);
            }
        }
        for (const bool qtOnly : {false, true}) {
            ParsedReply::setQtOnly(qtOnly);
            // The rows object is rebuilt for each reading, so the second reading starts empty.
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
            // A row index one past the end and a key index past the three keys both read as
            // absent.
            QVERIFY(rows.value(rows.size(), 0).isUndefined());
            QVERIFY(rows.value(0, 3).isUndefined());
            // Emptying the rows is checked on a filled object under each reading.
            rows.clear();
            QCOMPARE(rows.size(), 0);
        }
    }

    // What each reading makes of the bytes, and which one reads them.
    void parsedReplies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // bySimdjson says which parser is expected to produce the reply. In rows that neither
        // parser accepts, it goes unchecked.
        QTest::addColumn<bool>("bySimdjson");
        QTest::newRow("plain") << QByteArray(R"({"a":"b","n":[1,-2,3.5,true,null,{}]})") << true;
        QTest::newRow("repeated keys") << QByteArray(R"({"a":1,"b":{"c":1,"c":[2]},"a":"last"})") << true;
        QTest::newRow("beyond the signed range") << QByteArray(R"([9223372036854775808,18446744073709551615])") << true;
        QTest::newRow("whole numbers written as decimals") << QByteArray(R"([1.0,1E2,-5e-1,4e-324])") << true;
        QTest::newRow("texts") << QByteArray(R"(["中文","\u4e2d\ud83d\ude00","\u0000","\/"])") << true;
        // Nesting 1024 deep is read by simdjson here, while 1025 deep below is not.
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
        // A lone number at the top is not taken by simdjson's reading.
        QTest::newRow("a number at the top") << QByteArray("1") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
        QTest::newRow("trailing text") << QByteArray(R"({"a":1} x)") << false;
        QTest::newRow("invalid UTF-8") << QByteArray("[\"\xed\xa0\x80\"]") << false;
        // An empty input is not taken by simdjson's reading either.
        QTest::newRow("empty") << QByteArray() << false;
    }

    void parsedReplies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, bySimdjson);
        // A reply must exist exactly when Qt's parse succeeds.
        const std::optional<ParsedReply> reply = ParsedReply::read(bytes);
        const std::optional<QJsonValue> qt = platform::parseJson(bytes);
        QCOMPARE(reply.has_value(), qt.has_value());
        if (!reply)
            return;
        QCOMPARE(reply->readBySimdjson(), bySimdjson);
        // The root is turned back into a QJsonValue and compared kind by kind, so integer against
        // double and -0.0 against 0 count as differences.
        const QString d = difference(reply->root().toJson(), *qt, QStringLiteral("root"));
        QVERIFY2(d.isEmpty(), qPrintable(d));
    }
};

int main(int argc, char **argv)
{
    // The application object is created before the test object, so the fixture member is built
    // with it already in place.
    QCoreApplication app(argc, argv);
    TestServerReaders test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server_readers.moc"
