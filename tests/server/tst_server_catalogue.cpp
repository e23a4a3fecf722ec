// The main request catalogue: requests, reply handling per store family,
// notifications, ordering, transport failures and the UTC+8 date texts.
#include "platform/net/cookie_store.h"
#include "server/vlk_user.h"
#include "tests/support/request_tables.h"
#include "tests/support/server_fixture.h"

#include "platform/core/log.h"
#include "server/notification_names.h"
#include "server/reply_stores.h"
#include "server/vlk_url_request.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <ctime>
#include <memory>

using devserver::DevServer;
using devserver::Reply;
using devserver::Request;

using test_support::ServerFixture;
using test_support::jsonReply;
using test_support::text;
using test_support::requests::Call;
using test_support::requests::calls;
using test_support::requests::Params;

namespace {

// 2016-06-04 00:26:40 UTC.
constexpr qint64 kNowMs = 1465000000000;

// Every test sends through this one shared request manager, so the results are read back from each
// store type's shared manager rather than from anything the call returns.
VLKUrlRequest *catalogue()
{
    return VLKUrlRequest::sharedManager();
}

// Messages captured while nothingSecretIsLogged runs. Only that test clears it, at its start, so
// it holds only that test's output.
QStringList g_log;
// The handler that was active before the capture was installed, kept so the test can put it back
// once its requests have finished.
QtMessageHandler g_previousHandler = nullptr;

// Ignores the message type and context and keeps only the text, so every level and category that
// passes the filter rules is recorded. Nothing is forwarded to the previous handler, so captured
// lines do not reach the console.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log.append(message);
}

// Turns a notification-name constant into a QString for comparison with postedNames(). A null
// pointer gives a null QString, but the callers only pass names after checking they are non-null.
QString n(const char *name)
{
    return name ? QString::fromUtf8(name) : QString();
}


// A store family's behaviour when a failed reply follows a good one.
struct Family
{
    // The row name shown in failedReply's data table.
    const char *name;
    // Sends the request through the catalogue. failedReply calls it twice, first against goodReply
    // and then against the failing reply, so it must hit path both times.
    std::function<void()> send;
    // The endpoint whose answer failedReply overrides. It must be the path that send actually
    // requests, or the overrides never apply.
    const char *path;
    // The successful envelope sent first. It must leave probe with a value that is neither
    // undefined nor an empty array, or failedReply stops at its first check.
    const char *goodReply;
    std::function<QJsonValue()> probe; // what a good reply filled
    // True means probe still equals the good value after the status-0 reply. False means probe
    // must become an empty array, which only a columnValue probe over an emptied column can give.
    bool keptOnFailure;
    const char *notification; // posted after the failed reply (nullptr: nothing)
    // A plain function pointer, so the table can name any store type through sharedStore<T>
    // without capturing anything.
    const ReplyStore *(*store)(); // where status and content go
};

// Adapts a store type's static sharedManager() to a free function returning the common ReplyStore
// pointer. This lets Family read status and content the same way for every store. It requires each
// Store pointer to convert to const ReplyStore*.
template <class Store>
const ReplyStore *sharedStore()
{
    return Store::sharedManager();
}

// Packs a column into one JSON array so list and scalar probes compare the same way in
// failedReply. A column holding "1" and "2" gives ["1","2"], and an empty column gives [], which
// is the value a non-kept family must show after failing.
QJsonValue columnValue(const ReplyColumn &column)
{
    // An immediately invoked lambda builds the variant list, so the array is made in one
    // expression. Each element goes through toVariant and back.
    return QJsonArray::fromVariantList([&] {
        QVariantList list;
        for (const QJsonValue &v : column)
            list.append(v.toVariant());
        return list;
    }());
}

// Builds the table anew on each call. failedReply_data and failedReply both call it and address
// rows only by index, so the row order must stay the same between the two calls.
QList<Family> families()
{
    // Fetched once. Each send lambda copies the pointer, which stays valid because the manager is
    // shared for the whole run.
    auto *c = catalogue();
    // keptOnFailure depends on the store, not on the shape of the data. The invited friends and
    // repayment schedule lists keep their rows, while the news, product, recharge, card and bank
    // lists empty theirs. The two productLook rows share one request and show the product fields
    // kept but the log emptied.
    return {
        {"news list", [=] { c->getInfromationList_and("1", "10"); }, "News/getNewsList",
         R"({"status":1,"content":[{"new_id":"1","title":"a","add_time":"1464743100","introduction":"i","title_picture":"p"}]})",
         [] { return columnValue(VLKInfromation::sharedManager()->tittle()); }, false, kNewsListNotification,
         &sharedStore<VLKInfromation>},
        {"invited friends", [=] { c->getInviteFriendsAward(); }, "InviteFriendsInfoApi/getInviteFriendsAward",
         R"({"status":1,"content":[{"userfriend_name":"f","addtime":"1","register_award":"1","invest_award":"2","userfriend_id":"9","vouchers":"0"}]})",
         [] { return columnValue(getInviteFriendsAwardInformation::sharedManager()->userfriend_id()); }, true,
         kInviteFriendsAwardNotification,
         &sharedStore<getInviteFriendsAwardInformation>},
        {"friend's investments", [=] { c->getFriendsInvestDetail("9"); }, "FriendsInvestDetailApi/getFriendsInvestDetail",
         R"({"status":1,"content":[{"user_id":"9","product_id":"1","total_money":"5","endtime":1464796770,"add_time":"x","trade_status":"0","product_name":"p"}]})",
         [] { return columnValue(getFriendsInvestDetailInformation::sharedManager()->end_time()); }, false,
         kFriendBorrowDetailNotification,
         &sharedStore<getFriendsInvestDetailInformation>},
        {"news detail", [=] { c->getInfromation("1"); }, "News/getNewsDetail",
         R"({"status":1,"content":{"content":"<p>x</p>","new_id":"1","title":"t"}})",
         [] { return getNewsDetailInformation::sharedManager()->message(); }, true, nullptr,
         &sharedStore<getNewsDetailInformation>},
        {"invite counts", [=] { c->getCountData(); }, "InviteFriendsInfoApi/getCountData",
         R"({"status":1,"content":{"count":3,"register_award":"1","invest_award":"2","vouchers":"0"}})",
         [] { return getCountDataInformation::sharedManager()->count(); }, true, kInviteCountDataNotification,
         &sharedStore<getCountDataInformation>},
        {"registration", [=] { c->doRegister_password_invite_uid("1", "2", std::nullopt); }, "Sso/doRegister",
         R"({"status":1,"content":"ok","data":{"uid":"77","username":"1"}})",
         [] { return doRegisterInformation::sharedManager()->uid(); }, true, kRegisterNotification,
         &sharedStore<doRegisterInformation>},
        {"home", [=] { c->indexData(); }, "Index/indexData",
         R"({"status":1,"content":"ok","data":{"product":{"type_1":[]},"news":[],"lunbo":[]}})",
         [] { return indexDataInformation::sharedManager()->products(); }, true, nullptr,
         &sharedStore<indexDataInformation>},
        {"product fields", [=] { c->productLook(QStringLiteral("1")); }, "product/productLook",
         R"({"status":1,"content":"ok","data":{"info":{"product_name":"P1"},"logs":[{"user_money":"1","username":"u","user_id":"2","add_time":"0"}]}})",
         [] { return ProductLookInformation::sharedManager()->product_name(); }, true, nullptr,
         &sharedStore<ProductLookInformation>},
        {"product log", [=] { c->productLook(QStringLiteral("1")); }, "product/productLook",
         R"({"status":1,"content":"ok","data":{"info":{"product_name":"P1"},"logs":[{"user_money":"1","username":"u","user_id":"2","add_time":"0"}]}})",
         [] { return columnValue(ProductLookInformation::sharedManager()->user_money()); }, false, nullptr,
         &sharedStore<ProductLookInformation>},
        {"earnings estimate", [=] { c->getEarnByUserInput_earn_type_rate_limit_time_original_use_money("1", "1", "1", "1", "1", "1"); },
         "product/getEarnByUserInput", R"({"status":1,"content":"ok","data":{"earn":"1.00","total":"12.00"}})",
         [] { return GetEarnByUserInputInformation::sharedManager()->total(); }, true, kEarnByUserInputNotification,
         &sharedStore<GetEarnByUserInputInformation>},
        {"repayment schedule", [=] { c->confirmTrade_money_moneys_0_voucher_ids_voucher_money(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), std::nullopt, std::nullopt); },
         "product/confirmTrade",
         R"({"status":1,"content":"ok","data":{"money":"1","earnResult":[{"original_money":"0","earn_date_tpl":"a","earn_money":"3","earn_date":"b","earn_date_extra":""}]}})",
         [] { return columnValue(ConfirmTradeInformation::sharedManager()->earn_money()); }, true,
         kConfirmTradeNotification,
         &sharedStore<ConfirmTradeInformation>},
        {"product list", [=] { c->ProductLst_page_wid(5, 1, 0); }, "ProductLst/productLst",
         R"({"status":1,"content":"ok","data":[{"pid":"1","product_name":"a","rate":"1","full_status":"0","limit_time":"1","min_money":"1","total_money":"1","total_money_yes":"0"}]})",
         [] { return columnValue(ProductLstInformation::sharedManager()->pid()); }, false, nullptr,
         &sharedStore<ProductLstInformation>},
        {"recharge list", [=] { c->RechargeListPage_pageNum("1", "8"); }, "Recharge/rechargeList",
         R"({"status":1,"content":"ok","data":[{"id":"5","order_no":"o","user_id":"1","tyep":"2","type":"X","recharge_money":"1","payment_type":"1","payment_status":"1","bankcard":"1","addtime":"1","addip":"1","remark":"r","verifytime":"1","verifyremark":"v"}]})",
         [] { return columnValue(rechargeListInformation::sharedManager()->type()); }, false, nullptr,
         &sharedStore<rechargeListInformation>},
        {"bound cards", [=] { c->BankListUserID("1"); }, "UserBank/bankList",
         R"({"status":1,"content":"ok","data":[{"id":"31","user_id":"1","bankcard":"6","bank":"2","branch":"b","pid":"1","cid":"2","xid":"3","addtime":"1","addip":"1","status":"2","redline":"1","bankname":"n"}]})",
         [] { return columnValue(bankListInformation::sharedManager()->statsus()); }, false, kBankCardListNotification,
         &sharedStore<bankListInformation>},
        {"one card", [=] { c->UserBankInfoUser_id_bank_card("1", "6"); }, "UserBank/userBankInfo",
         R"({"status":1,"content":"ok","data":{"id":"31","bankcard":"6","statsus":"2","status":"9","province":"p"}})",
         [] { return userBankInfomation::sharedManager()->statsus(); }, true, kUserBankInfoNotification,
         &sharedStore<userBankInfomation>},
        {"banks", [=] { c->OpeningBankList(); }, "BankInfo/openingBank",
         R"({"status":1,"content":"ok","data":[{"id":"1","status":"1","order":"1","type_id":"1","pid":"0","name":"n","value":"v","addtime":"1","addip":"1"}]})",
         [] { return columnValue(openingBankInformation::sharedManager()->name()); }, false,
         kOpeningBankListNotification,
         &sharedStore<openingBankInformation>},
    };
}

} // namespace

// A QtTest object: each private slot is a test function run in declaration order, and an _data
// slot feeds rows to the slot of the same name. The single fixture f is shared by every test, so
// init must reset it each time.
class TestServerCatalogue : public QObject
{
    Q_OBJECT

    ServerFixture f;

private slots:
    void initTestCase()
    {
        f.useClock(kNowMs);
        // Every reply below carries its own "status".
    }
    // Runs before every test function and before each data row, so overrides, stores, the session
    // and posted notifications from one row never reach the next.
    void init() { f.reset(); }
    // Runs after each test function and data row, including one whose checks failed.
    void cleanup() { f.verifyServed(); }

    // Every operation: its verb, path, exact parameters and notification
    // against the fake server's default answers.
    void requests_data()
    {
        // Rows carry only an index into calls(), because QFETCH needs a metatype-registered type
        // and int already is one.
        QTest::addColumn<int>("row");
        const QList<Call> all = calls();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }

    // For each catalogued call: sign in, send it against the fake server's default answer, then
    // check the single request it made and the notifications posted.
    void requests()
    {
        QFETCH(int, row);
        const Call call = calls().at(row);
        // Signs in first, so calls that need a session carry the cookie instead of being refused.
        f.signIn();
        call.send();
        QVERIFY(f.waitIdle());
        // Only the request log entries for this call's path are taken. The log is cleared in
        // reset, so earlier rows do not count.
        const QList<Request> seen = f.server().requestsTo(QString::fromUtf8(call.path));
        // Exactly one request: a duplicate send or a retry fails here.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().method, QString::fromLatin1(call.method));
        // A GET is compared by its query parameters and any other verb by its form body, both
        // against the table's exact parameter map.
        QCOMPARE(seen.first().method == QLatin1String("GET") ? seen.first().query : seen.first().form, call.params);
        // The call must post its own notification and nothing else. A call with no notification in
        // the table must post nothing at all.
        QCOMPARE(f.postedNames(), call.notification ? QStringList{n(call.notification)} : QStringList());
    }

    void statusParsing_data()
    {
        // Each row gives the raw JSON put after "status": and the integer the stores must read
        // from it.
        QTest::addColumn<QByteArray>("status"); // empty: no "status" key
        QTest::addColumn<int>("value");
        QTest::newRow("1") << QByteArray("1") << 1;
        // A numeric string counts the same as the number.
        QTest::newRow("\"1\"") << QByteArray("\"1\"") << 1;
        QTest::newRow("0") << QByteArray("0") << 0;
        // Any non-zero value, not only 1, is kept as given.
        QTest::newRow("2") << QByteArray("2") << 2;
        // Missing key, non-numeric text and null all read as 0, which is failure.
        QTest::newRow("missing") << QByteArray() << 0;
        QTest::newRow("\"abc\"") << QByteArray("\"abc\"") << 0;
        QTest::newRow("null") << QByteArray("null") << 0;
    }

    // Any non-zero status is success for this catalogue.
    void statusParsing()
    {
        QFETCH(QByteArray, status);
        QFETCH(int, value);
        // Builds the envelope head. For example, status "2" gives {"status":2, and an empty status
        // gives just { so the key is absent rather than empty.
        const QByteArray head = status.isEmpty() ? QByteArray("{") : "{\"status\":" + status + ",";
        const QByteArray detail = head + R"("content":{"content":"<p>x</p>","new_id":"5","title":"t"}})";
        // Two different stores are fed the same status so both parsers are checked in one row.
        f.server().override(QStringLiteral("News/getNewsDetail"), jsonReply(detail.constData()));
        const QByteArray look = head + R"("content":"c","data":{"info":{"pid":"5"},"logs":[]}})";
        f.server().override(QStringLiteral("product/productLook"), jsonReply(look.constData()));

        // Both requests are sent before one waitIdle, so they are in flight together and may be
        // handled in either order.
        catalogue()->getInfromation(QStringLiteral("5"));
        catalogue()->productLook(QStringLiteral("5"));
        QVERIFY(f.waitIdle());
        auto *detailStore = getNewsDetailInformation::sharedManager();
        auto *lookStore = ProductLookInformation::sharedManager();
        QCOMPARE(detailStore->status(), value);
        QCOMPARE(lookStore->status(), value);
        const bool ok = value != 0;
        // After reset the stores start empty. A failing status must leave the detail message and
        // the product pid undefined, while a success fills them from the nested content and info.
        QCOMPARE(detailStore->message(), ok ? text("<p>x</p>") : QJsonValue(QJsonValue::Undefined));
        QCOMPARE(lookStore->pid(), ok ? text("5") : QJsonValue(QJsonValue::Undefined));
        QStringList expected;
        // Only a success posts, and then each request posts its own notification.
        if (ok)
            expected = QStringList{n(kNewsDetailNotification), n(kProductLookNotification)};
        QStringList names = f.postedNames();
        // Both lists are sorted because the two replies may arrive in either order.
        names.sort();
        expected.sort();
        QCOMPARE(names, expected);
    }

    // Indexes into families() for the same metatype reason as requests_data.
    void failedReply_data()
    {
        QTest::addColumn<int>("row");
        const QList<Family> all = families();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }

    // A failed reply stores status 0 and the message, then keeps or empties
    // what the good reply left, as each store does.
    void failedReply()
    {
        QFETCH(int, row);
        const Family family = families().at(row);
        const QString path = QString::fromUtf8(family.path);
        // The good reply comes first, so the later failure has something to keep or clear.
        f.server().override(path, jsonReply(family.goodReply));
        family.send();
        QVERIFY(f.waitIdle());
        const QJsonValue good = family.probe();
        // Guards against an empty good result. Without it, a store that never filled anything
        // would pass the "emptied" check trivially.
        QVERIFY(!good.isUndefined() && good != QJsonValue(QJsonArray()));
        QCOMPARE(family.store()->status(), 1);

        // Drops the good reply's notification, so only what the failure posts is compared.
        f.clearPosted();
        // A failing envelope whose content is a message string. The next checks expect that exact
        // string in content.
        f.server().override(path, jsonReply(R"({"status":0,"content":"失败"})"));
        family.send();
        QVERIFY(f.waitIdle());
        // Status 0 and the server's message, for the screen to show.
        QCOMPARE(family.store()->status(), 0);
        QCOMPARE(family.store()->content(), text("失败"));
        const QJsonValue after = family.probe();
        // A kept value must equal the good one exactly. An emptied one must be an empty array,
        // never undefined.
        if (family.keptOnFailure)
            QCOMPARE(after, good);
        else
            QCOMPARE(after, QJsonValue(QJsonArray()));
        // Some stores post on success but not on failure. For example, the news detail has no
        // notification here, while statusParsing shows it posting after a good reply.
        QCOMPARE(f.postedNames(), family.notification ? QStringList{n(family.notification)} : QStringList());
    }

    // Stores with status and content only, and where the rows come from.
    void columnsTakeTheirKeys()
    {
        f.signIn();
        // Two pay-type rows, and the envelope has no "content". Row keys map to differently named
        // columns, and each row's "status" stays separate from the envelope's.
        f.server().override(QStringLiteral("Recharge/getPayType"),
                          jsonReply(R"({"status":1,"data":[{"id":"1","name":"a","status":"1","description":"d1"},)"
                                    R"({"id":"2","name":"b","status":"0","description":"d2"}]})"));
        auto *c = catalogue();
        // The next three calls use the fake server's default answers, so the expected values
        // below, such as the cash id "41", change if those defaults change.
        c->GetPayType();
        c->CashListPage_pageNum("1", "8");
        // The seed user's own verified name, ID number and card.
        c->onlinePayPayment_type_recharge_money_realname_usercardid_bankcard("1", "100", "张三", "110101199001011234",
                                                                               "6222021234567890123");
        // 1001 is the uid that signIn uses by default.
        c->BankListUserID("1001");
        QVERIFY(f.waitIdle());

        auto *payTypes = getPayTypeInformation::sharedManager();
        // The description column is filled from each row's "description" key, in row order.
        QCOMPARE(payTypes->descrip(), (QList<QJsonValue>{text("d1"), text("d2")}));
        // Each row's "status" goes to its own column, while the store's status below is the
        // envelope's 1.
        QCOMPARE(payTypes->rechargeStatus(), (QList<QJsonValue>{text("1"), text("0")}));
        QCOMPARE(payTypes->status(), 1);
        QCOMPARE(cashListInformaiton::sharedManager()->cashStatus(), QList<QJsonValue>{text("1")});
        QCOMPARE(cashListInformaiton::sharedManager()->cashId(), QList<QJsonValue>{text("41")});
        // The order list is read at the reply's top level.
        QCOMPARE(onlinePayInformation::sharedManager()->money_order(), QList<QJsonValue>{text("100")});
        QCOMPARE(bankListInformation::sharedManager()->bankImage(), QList<QJsonValue>{text("1")});
        QCOMPARE(bankListInformation::sharedManager()->statsus(), QList<QJsonValue>{text("2")});

        // Each card row's "status" goes to its column; the store's own
        // status stays the reply's.
        f.server().override(QStringLiteral("Recharge/getRechargeBankCardList"),
                          jsonReply(R"({"status":"1","data":[{"id":"31","bankcard":"6222","status":"2"},)"
                                    R"({"id":"32","bankcard":"6228","status":"0"}]})"));
        c->GetRechargeBankCardList();
        QVERIFY(f.waitIdle());
        auto *cards = getRechargeBankCardListInformation::sharedManager();
        QCOMPARE(cards->status(), 1);
        QCOMPARE(cards->bankStatus(), (QList<QJsonValue>{text("2"), text("0")}));
        QCOMPARE(cards->clipId(), (QList<QJsonValue>{text("31"), text("32")}));

        // An order list only inside "data" leaves every column empty.
        f.server().override(QStringLiteral("Recharge/onlinePay"),
                          jsonReply(R"({"status":1,"data":{"llpay_config":[{"money_order":"1"}]}})"));
        c->onlinePayPayment_type_recharge_money_realname_usercardid_bankcard("1", "100", "n", "1", "6");
        QVERIFY(f.waitIdle());
        // The earlier "100" is gone: a reply without the top-level list replaces the columns with
        // empty ones rather than keeping the old rows.
        QVERIFY(onlinePayInformation::sharedManager()->money_order().isEmpty());
        QVERIFY(onlinePayInformation::sharedManager()->RSA_PRIVATE_KEY().isEmpty());
    }

    // Rows lacking a key, or not objects, keep the columns parallel.
    void rowsStayParallel()
    {
        // Three rows: a full object, the bare number 7, and an object whose bankname is explicitly
        // null.
        f.server().override(QStringLiteral("UserBank/bankList"),
                          jsonReply(R"({"status":1,"data":[{"id":"1","bankname":"a"},7,{"id":"3","bankname":null}]})"));
        catalogue()->BankListUserID(QStringLiteral("1"));
        QVERIFY(f.waitIdle());
        auto *store = bankListInformation::sharedManager();
        // Column redline is missing from every row, so it must be three nulls.
        const QList<QJsonValue> nulls{QJsonValue(), QJsonValue(), QJsonValue()};
        // The non-object row still takes a slot, as null, so index 2 keeps pointing at the third
        // row.
        QCOMPARE(store->bankid(), (QList<QJsonValue>{text("1"), QJsonValue(), text("3")}));
        // An explicit null and a missing row both appear as the default null value.
        QCOMPARE(store->bankname(), (QList<QJsonValue>{text("a"), QJsonValue(), QJsonValue()}));
        QCOMPARE(store->redline(), nulls);
        // Every column in the schema has one entry per row, so the same index in any two columns
        // always refers to the same row.
        for (int c = 0; c < store->schema().columnCount(); ++c)
            QCOMPARE(store->column(c).size(), 3);
    }

    void homeReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<bool>("productsCleared");
        // Status 1 with an empty data object posts nothing and keeps the products.
        QTest::newRow("empty data") << QByteArray(R"({"status":1,"content":"c","data":{}})") << false << false;
        // A failing reply, here one refusing for lack of a session, posts nothing and keeps the
        // products.
        QTest::newRow("no session") << QByteArray(R"({"status":0,"content":"请先登录"})") << false << false;
        // A data list instead of an object is ignored, and the products are kept.
        QTest::newRow("data as list") << QByteArray(R"({"status":1,"content":"c","data":[1]})") << false << false;
        // A non-empty data object posts, and its missing product key clears the products.
        QTest::newRow("no product") << QByteArray(R"({"status":1,"content":"c","data":{"news":[]}})") << true << true;
    }

    void homeReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, posted);
        QFETCH(bool, productsCleared);
        // The first call uses the default answer so that products hold an object, which makes kept
        // versus cleared observable.
        catalogue()->indexData();
        QVERIFY(f.waitIdle());
        auto *store = indexDataInformation::sharedManager();
        QVERIFY(store->products().isObject());
        // Only the second reply's notification is compared.
        f.clearPosted();
        f.server().override(QStringLiteral("Index/indexData"), jsonReply(reply.constData()));
        catalogue()->indexData();
        QVERIFY(f.waitIdle());
        QCOMPARE(f.postedNames(), posted ? QStringList{n(kIndexDataNotification)} : QStringList());
        QCOMPARE(store->products().isUndefined(), productsCleared);
        // Every case takes content from the reply's top level, whether or not it posted.
        QCOMPARE(store->content(), test_support::json(reply.constData()).value(QStringLiteral("content")));
    }

    // Keys nested in "data" or "info" never overwrite the envelope's status
    // and content, nor a list column; keys the store lacks are ignored, and a
    // "data" without logs leaves the log empty.
    void keyValuePasses()
    {
        // Nested data and info carry their own status, content and addtime, and data holds a
        // scalar user_money. The test checks that none of these reach envelope or list fields, and
        // that the unknown "novel" key is ignored.
        f.server().override(QStringLiteral("product/productLook"),
                          jsonReply(R"({"status":1,"content":"top","novel":"x","data":{"status":0,"content":"inner",)"
                                    R"("user_money":"9","info":{"status":"0","content":"info","addtime":"x",)"
                                    R"("product_name":"P","rate":"0.12"},"logs":[{"user_money":"1","username":"u",)"
                                    R"("user_id":"2","add_time":"1464743150"}]}})"));
        catalogue()->productLook(QStringLiteral("1"));
        QVERIFY(f.waitIdle());
        auto *store = ProductLookInformation::sharedManager();
        // The nested status 0 and "0" do not turn the reply into a failure.
        QCOMPARE(store->status(), 1);
        QCOMPARE(store->content(), text("top"));
        QCOMPARE(store->product_name(), text("P"));
        // The list column comes only from logs rows, not from data's scalar "9".
        QCOMPARE(store->user_money(), QList<QJsonValue>{text("1")});
        // 50 seconds into the minute: the minute, not rounded up.
        QCOMPARE(store->addtime(), QList<QJsonValue>{text("2016-06-01 09:05")});
        QCOMPARE(f.postedNames(), QStringList{n(kProductLookNotification)});

        // A later reply without logs replaces product_name and empties the log columns, so the
        // columns are not appended to or kept.
        f.server().override(QStringLiteral("product/productLook"),
                          jsonReply(R"({"status":1,"content":"c2","data":{"info":{"product_name":"Q"}}})"));
        catalogue()->productLook(QStringLiteral("1"));
        QVERIFY(f.waitIdle());
        QCOMPARE(store->product_name(), text("Q"));
        QVERIFY(store->user_money().isEmpty());
        QVERIFY(store->addtime().isEmpty());

        // status 1 with an empty "data": posted, product kept, log empty.
        f.clearPosted();
        f.server().override(QStringLiteral("product/productLook"), jsonReply(R"({"status":1,"content":"c3","data":{}})"));
        catalogue()->productLook(QStringLiteral("1"));
        QVERIFY(f.waitIdle());
        QCOMPARE(store->product_name(), text("Q"));
        // Unlike homeReply, an empty data object here still posts.
        QCOMPARE(f.postedNames(), QStringList{n(kProductLookNotification)});
    }

    // What the invest road reads from the confirmation: the top of "data"
    // and the product under "data"."product", with the schedule.
    void confirmationFields()
    {
        f.server().override(QStringLiteral("product/confirmTrade"),
                          jsonReply(R"({"status":1,"content":"ok","data":{"virtualData":{"moneys_0":"20"},)"
                                    R"("totalEarn":36.5,"money":"1000","useMoney":"980","first_day":"2016-06-05",)"
                                    R"("last_day":"2016-09-05","post_data":{"pid":"7"},"product":{"product_name":"稳盈1号",)"
                                    R"("pid":"7","rate":"0.12","add_rate":"0.01","limit_time":"3","min_money":"100",)"
                                    R"("total_money":"100000","total_money_yes":"5000","full_status":"0","earn_type":"1",)"
                                    R"("product_type":"2","status":"0","content":"inner"},"earnResult":[{"original_money":"0",)"
                                    R"("earn_date_tpl":"2016-07-05","earn_money":"10","earn_date":"1","earn_date_extra":""},)"
                                    R"({"original_money":"1000","earn_date_tpl":"2016-09-05","earn_money":"10",)"
                                    R"("earn_date":"3","earn_date_extra":""}]}})"));
        // Arguments are product id, amount, the moneys_0 value and no voucher ids or voucher
        // money.
        catalogue()->confirmTrade_money_moneys_0_voucher_ids_voucher_money(QStringLiteral("7"), QStringLiteral("1000"),
                                                                           QStringLiteral("20"), std::nullopt,
                                                                           std::nullopt);
        QVERIFY(f.waitIdle());
        auto *store = ConfirmTradeInformation::sharedManager();
        // The product's own status "0" and content "inner" do not overwrite the envelope's values.
        QCOMPARE(store->status(), 1);
        QCOMPARE(store->content(), text("ok"));
        // virtualData is kept as the whole object, not flattened.
        QCOMPARE(store->virtualData().toObject().value(QStringLiteral("moneys_0")), text("20"));
        // A numeric field stays a JSON number, not text.
        QCOMPARE(store->totalEarn(), QJsonValue(36.5));
        QCOMPARE(store->money(), text("1000"));
        QCOMPARE(store->first_day(), text("2016-06-05"));
        QCOMPARE(store->last_day(), text("2016-09-05"));
        // The product object is kept whole and also flattened into the fields below.
        QCOMPARE(store->product().toObject().value(QStringLiteral("pid")), text("7"));
        QCOMPARE(store->product_name(), text("稳盈1号"));
        QCOMPARE(store->pid(), text("7"));
        QCOMPARE(store->rate(), text("0.12"));
        QCOMPARE(store->add_rate(), text("0.01"));
        QCOMPARE(store->limit_time(), text("3"));
        QCOMPARE(store->earn_type(), text("1"));
        QCOMPARE(store->product_type(), text("2"));
        QCOMPARE(store->total_money_yes(), text("5000"));
        // earnResult rows become parallel columns in reply order: two rows give two entries each.
        QCOMPARE(store->earn_money(), (QList<QJsonValue>{text("10"), text("10")}));
        QCOMPARE(store->earn_date_tpl(), (QList<QJsonValue>{text("2016-07-05"), text("2016-09-05")}));
        // data() keeps the whole data object, so keys without an accessor of their own, such as
        // useMoney, stay readable.
        QCOMPARE(store->data().toObject().value(QStringLiteral("useMoney")), text("980"));
        QCOMPARE(f.postedNames(), QStringList{n(kConfirmTradeNotification)});
    }

    // The experience-gold grant takes its top-level "money" and
    // "description" into its store.
    void tasteCashFillsItsStore()
    {
        // No override is set: money and description come from the fake server's default answer,
        // read from the reply's top level.
        catalogue()->tasteCashs();
        QVERIFY(f.waitIdle());
        auto *store = registedTasteCashInfo::shareManager();
        QCOMPARE(store->money(), text("5000"));
        QCOMPARE(store->descriptions(), text("恭喜您获得5000元体验金"));
        QCOMPARE(f.postedNames(), QStringList{n(kSendTasteCashNotification)});
    }

    // The news list holds the newest page only; an empty page keeps its
    // (empty) "content" and still posts.
    void newsListPages()
    {
        // Answers by page number: pages 1 and 2 have rows, and any other page gets an empty
        // content list.
        f.server().override(QStringLiteral("News/getNewsList"), [](const Request &request, DevServer &) {
            // The handler looks at the request's page parameter, so each call below selects its
            // own reply.
            if (request.param(QStringLiteral("page")) == QLatin1String("1"))
                return jsonReply(R"({"status":1,"content":[{"new_id":"1","title":"a","add_time":"1464743100",)"
                                 R"("introduction":"i","title_picture":"p"},{"new_id":"2","title":"b",)"
                                 R"("add_time":"1464743100","introduction":"j","title_picture":"q"}]})");
            if (request.param(QStringLiteral("page")) == QLatin1String("2"))
                return jsonReply(R"({"status":1,"content":[{"new_id":"3","title":"c","add_time":"1464743100",)"
                                 R"("introduction":"k","title_picture":"r"}]})");
            return jsonReply(R"({"status":1,"content":[]})");
        });
        auto *store = VLKInfromation::sharedManager();
        catalogue()->getInfromationList_and(QStringLiteral("1"), QStringLiteral("10"));
        QVERIFY(f.waitIdle());
        // The news rows are read from the envelope's "content", not from "data".
        QCOMPARE(store->newsId(), (QList<QJsonValue>{text("1"), text("2")}));
        catalogue()->getInfromationList_and(QStringLiteral("2"), QStringLiteral("10"));
        QVERIFY(f.waitIdle());
        // Page 2 replaces page 1's rows rather than appending to them.
        QCOMPARE(store->newsId(), QList<QJsonValue>{text("3")});
        QCOMPARE(store->tittle(), QList<QJsonValue>{text("c")});

        f.clearPosted();
        catalogue()->getInfromationList_and(QStringLiteral("3"), QStringLiteral("10"));
        QVERIFY(f.waitIdle());
        QCOMPARE(store->status(), 1);
        // An empty page leaves content as the empty array itself, and status stays 1.
        QCOMPARE(store->content(), QJsonValue(QJsonArray()));
        for (int c = 0; c < store->schema().columnCount(); ++c)
            QVERIFY(store->column(c).isEmpty());
        // The empty page still posts, so observers learn the list is now empty.
        QCOMPARE(f.postedNames(), QStringList{n(kNewsListNotification)});
    }

    // Two replies to one endpoint out of order: the last to arrive wins and
    // both notify.
    void lastReplyToArriveWins()
    {
        // Echoes the requested pid into data.info.pid and delays the reply for "first" by 300 ms,
        // so "second" is answered first.
        f.server().override(QStringLiteral("product/productLook"), [](const Request &request, DevServer &) {
            const QString pid = request.param(QStringLiteral("pid"));
            Reply reply = Reply::json(QJsonObject{
                {QStringLiteral("status"), 1},
                {QStringLiteral("data"), QJsonObject{{QStringLiteral("info"), QJsonObject{{QStringLiteral("pid"), pid}}}}}});
            reply.delayMs = pid == QLatin1String("first") ? 300 : 0;
            return reply;
        });
        QList<QJsonValue> seen;
        // onPost runs before each notification is recorded, so seen holds the pid observers read
        // at each post. It captures seen by reference, and the next reset clears onPost before
        // seen goes out of scope.
        f.onPost = [&](const platform::Notification &) { seen.append(ProductLookInformation::sharedManager()->pid()); };
        catalogue()->productLook(QStringLiteral("first"));
        catalogue()->productLook(QStringLiteral("second"));
        QVERIFY(f.waitIdle());
        // Both replies are handled and both post, in arrival order rather than send order.
        QCOMPARE(seen, (QList<QJsonValue>{text("second"), text("first")}));
        // The store ends with the later arrival, even though that request was sent first: replies
        // are not matched to the latest request.
        QCOMPARE(ProductLookInformation::sharedManager()->pid(), text("first"));
    }

    void transportFailure_data()
    {
        // Each kind is an index into the replies array below, so the two orders must match.
        QTest::addColumn<int>("kind");
        QTest::newRow("HTTP 500") << 0;
        QTest::newRow("plain text") << 1;
        QTest::newRow("not JSON") << 2;
        QTest::newRow("connection dropped") << 3;
    }

    // Nothing is stored, posted or bound.
    void transportFailure()
    {
        QFETCH(int, kind);
        // A valid success envelope, so any failure that still got stored would be visible in the
        // checks.
        const QByteArray body = R"({"status":1,"content":"x","data":{"uid":"1"}})";
        // In order: a 500 status with a JSON body, a 200 with a text/plain type but a JSON body, a
        // 200 JSON type with a body that is not JSON, and a dropped connection.
        const Reply replies[] = {Reply::raw(500, "application/json", body), Reply::raw(200, "text/plain", body),
                                 Reply::raw(200, "application/json", "<html>"), Reply::dropped()};
        // The same failure is applied to login, the news list and the bank list.
        for (const char *path : {"Sso/doLogin", "News/getNewsList", "UserBank/bankList"})
            f.server().override(QString::fromLatin1(path), replies[kind]);
        // Seeded values, so "nothing stored" is testable: any handling of the failed reply would
        // overwrite the 7s or the kept row.
        loginInformation::sharedManager()->setStatus(7);
        VLKInfromation::sharedManager()->setStatus(7);
        VLKInfromation::sharedManager()->setTittle({text("kept")});

        catalogue()->LoginUserName_password_code_sender(QStringLiteral("u"), QStringLiteral("p"), std::nullopt, 0);
        catalogue()->getInfromationList_and(QStringLiteral("1"), QStringLiteral("10"));
        catalogue()->BankListUserID(QStringLiteral("1"));
        QVERIFY(f.waitIdle());
        // A dropped connection may be retried once by the transport.
        QVERIFY(f.server().requests().size() >= 3);
        // The seeds survive, so no store took the failed reply's status or rows.
        QCOMPARE(loginInformation::sharedManager()->status(), 7);
        QCOMPARE(VLKInfromation::sharedManager()->status(), 7);
        QCOMPARE(VLKInfromation::sharedManager()->tittle(), QList<QJsonValue>{text("kept")});
        QVERIFY(f.posted().isEmpty());
        // The body's data.uid would bind a push account and load the user if login had been
        // handled. Neither may happen.
        QVERIFY(f.push().accounts().isEmpty());
        QVERIFY(!VLKUser::shareUser()->isLoad());
    }

    // The caller's area object is filled even when the caller let go of it,
    // and released once the reply has been handled.
    void areaObjectOutlivesCaller()
    {
        // provinces stays held by the test. dropped is moved into the call below, so the pending
        // request holds its only reference.
        auto provinces = openingBankAreaInformation::create();
        auto dropped = openingBankAreaInformation::create();
        const std::weak_ptr<openingBankAreaInformation> watch = dropped;
        catalogue()->OpeningBankAreaListPid_info(QStringLiteral("0"), provinces);
        catalogue()->OpeningBankAreaListPid_info(QStringLiteral("2"), std::move(dropped));
        // Before the reply comes, the request still holds the object.
        QVERIFY(!watch.expired());
        QVERIFY(f.waitIdle());
        // QTRY_VERIFY keeps processing events until the condition holds or it times out, since the
        // release may come after waitIdle returns.
        QTRY_VERIFY(watch.expired());
        // Pid 0 fills the caller's object from the fake server's default list: two rows, kept in
        // parallel.
        QCOMPARE(provinces->cityName(), (QList<QJsonValue>{text("北京市"), text("广东省")}));
        QCOMPARE(provinces->cityId(), (QList<QJsonValue>{text("1"), text("2")}));
        // Each request posts once, including the one whose caller let go of its object.
        QCOMPARE(f.postedNames(), (QStringList{n(kBankAreaNotification), n(kBankAreaNotification)}));
    }

    void dateStamp_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        // Codes are checked against this one instant, which reads 09:05:00 in UTC+8.
        const qint64 t = 1464743100; // 2016-06-01 09:05:00 UTC+8
        // Code 0 and any code above 6, such as 7, give an empty string.
        QTest::newRow("0") << t << 0 << QString();
        QTest::newRow("1") << t << 1 << QStringLiteral("09:05");
        QTest::newRow("2") << t << 2 << QStringLiteral("06月01日09:05");
        QTest::newRow("3") << t << 3 << QStringLiteral("2016年06月01日 09:05");
        QTest::newRow("4") << t << 4 << QStringLiteral("2016年06月01日");
        QTest::newRow("5") << t << 5 << QStringLiteral("2016-06-01");
        QTest::newRow("6") << t << 6 << QStringLiteral("2016-06-01 09:05");
        QTest::newRow("7") << t << 7 << QString();
        // 1464743100 + 53670 s is 23:59:30 in UTC+8. A zone further east, or rounding the minute
        // up, would move it to the next day.
        QTest::newRow("late evening stays on its day") << qint64(1464796770) << 5 << QStringLiteral("2016-06-01");
        // Plus the 28800 s offset this is one second before the epoch in UTC+8 wall time. Negative
        // seconds must work, and the minute shown is 23:59 of the prior day, truncated.
        QTest::newRow("before 1970") << qint64(-28801) << 6 << QStringLiteral("1969-12-31 23:59");
        // This instant is midnight in UTC+8 at the start of the leap day, but still the previous
        // day in UTC and in the process's zone. A wrong zone would show the day before.
        QTest::newRow("leap day") << qint64(1456675200) << 4 << QStringLiteral("2016年02月29日");
    }

    // Always UTC+8, whatever the process's zone (set elsewhere in main()).
    void dateStamp()
    {
        QFETCH(qint64, seconds);
        QFETCH(int, code);
        QFETCH(QString, expected);
        // The QDateTime is in the process's local zone, so dateStamp_format must convert to UTC+8
        // itself.
        const QDateTime date = QDateTime::fromSecsSinceEpoch(seconds);
        QCOMPARE(catalogue()->dateStamp_format(date, code), expected);
    }

    // The news list and friends' investments format their times as
    // "yyyy-MM-dd" in UTC+8, from numbers and numeric texts alike.
    void replyDates()
    {
        // Two times 60 s apart: 1464796770 is 23:59:30 and 1464796830 is 00:00:30 of the next day
        // in UTC+8. One is text and one a number, and they must fall on different days.
        f.server().override(QStringLiteral("News/getNewsList"),
                          jsonReply(R"({"status":1,"content":[{"new_id":"1","title":"a","add_time":"1464796770",)"
                                    R"("introduction":"i","title_picture":"p"},{"new_id":"2","title":"b",)"
                                    R"("add_time":1464796830,"introduction":"j","title_picture":"q"}]})"));
        catalogue()->getInfromationList_and(QStringLiteral("1"), QStringLiteral("10"));
        QVERIFY(f.waitIdle());
        // In the process's zone both instants fall on the same day, so only UTC+8 formatting gives
        // two different dates.
        QCOMPARE(VLKInfromation::sharedManager()->addTime(), (QList<QJsonValue>{text("2016-06-01"), text("2016-06-02")}));
    }

    // Passwords, codes, card and ID numbers, cookies and order replies stay
    // out of the log.
    void nothingSecretIsLogged()
    {
        g_log.clear();
        // Captures every message from here on, saving the previous handler to put back afterwards.
        g_previousHandler = qInstallMessageHandler(captureLog);
        // Turns on the vlk debug category so the request and reply logging paths actually run.
        QLoggingCategory::setFilterRules(QStringLiteral("vlk.debug=true"));
        auto *c = catalogue();
        // Login with phone, password and code, so the session cookie exists and all three values
        // can be searched for in the log.
        c->LoginUserName_password_code_sender(QStringLiteral("13800138000"), QStringLiteral("abc123"),
                                              QStringLiteral("123456"), 0);
        QVERIFY(f.waitIdle());
        c->checkTradePayPassword(QStringLiteral("1"));
        // The order follows its password check.
        QVERIFY(f.waitIdle());
        // The order, online payment and cash requests carry card, ID and code values that must not
        // be logged.
        c->doTrade_money_moneys_0_voucher_ids_voucher_money("1", "100", QStringLiteral("0"), std::nullopt, std::nullopt);
        c->onlinePayPayment_type_recharge_money_realname_usercardid_bankcard("1", "100", "张三", "110101199001011234",
                                                                              "6222021234567890123");
        c->CashActionCash_money_phonecode_bank("10", "123456", "31");
        QVERIFY(f.waitIdle());
        qInstallMessageHandler(g_previousHandler);
        QLoggingCategory::setFilterRules(QString());

        const QString all = g_log.join(QLatin1Char('\n'));
        // A positive check, so an empty log cannot pass the secrecy checks trivially. The order
        // reply's message must be present.
        QVERIFY2(all.contains(QStringLiteral("投资")), "the order reply's message is logged");
        const QList<platform::NetCookie> cookies = platform::CookieStore::shared().allCookies();
        // The session cookies must exist, so that their values join the list below.
        QVERIFY(!cookies.isEmpty());
        QStringList secrets{QStringLiteral("abc123"), QStringLiteral("123456"), QStringLiteral("110101199001011234"),
                            QStringLiteral("6222021234567890123"), QStringLiteral("test-only")};
        // Each cookie value is added as Latin-1 text, as it would appear in a log line.
        for (const platform::NetCookie &cookie : cookies)
            secrets.append(QString::fromLatin1(cookie.value));
        for (const QString &secret : secrets)
            QVERIFY2(!all.contains(secret), qPrintable(secret));
    }
};

int main(int argc, char **argv)
{
    // Far from UTC+8, so that a date formatted in the local zone shows.
    qputenv("TZ", "America/Los_Angeles");
    // Makes the C library read the new TZ. It is set before the application and tests start, so
    // every local-time conversion uses it.
    tzset();
    QCoreApplication app(argc, argv);
    TestServerCatalogue test;
    // qExec gets the command-line arguments, so test functions and rows can be chosen from the
    // command line.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server_catalogue.moc"
