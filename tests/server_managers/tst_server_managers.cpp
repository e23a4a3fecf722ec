// The second request catalogue, the request managers and their record models,
// driven against the in-process fake server.

#include "devserver/route_support.h"
#include "platform/net/http_client.h"
#include "platform/services/toast_presenter.h"
#include "server/api_base_url.h"
#include "server/net_work_afn_request.h"
#include "server/record_model.h"
#include "server/notification_names.h"
#include "server/request_managers.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"
#include "tests/support/request_tables.h"
#include "tests/support/server_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <memory>

using devserver::Reply;
// Registers Reply with the meta-type system so it can be a QTest data column and be read back with
// QFETCH, as the transport-failure rows do.
Q_DECLARE_METATYPE(devserver::Reply)
using namespace test_support::requests;

namespace {

// Log lines of the application's category, for the one operation that logs.
QStringList g_logLines;
// Holds the handler that qInstallMessageHandler returned in initTestCase. captureLog chains to it
// and cleanupTestCase puts it back. It stays null until initTestCase runs.
QtMessageHandler g_previousHandler = nullptr;

// Keeps only messages whose category name is exactly "vlk", so a sub-category such as "vlk.net" is
// not captured. Every message, captured or not, still goes on to the previous handler, so normal
// test output is unchanged.
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "vlk")
        g_logLines.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// Qt Test runs initTestCase once, then init, the test function and cleanup for every data row, and
// finally cleanupTestCase. Tests can therefore rely on a freshly reset fixture, empty toast
// records and an empty log at the start of each row.
class TestServerManagers final : public QObject
{
    Q_OBJECT

private:
    // Fake server plus helpers (sign-in, SMS codes, notification counts, user records). It is
    // shared by all tests and reset before every row, so state built up inside one test does not
    // leak into the next.
    test_support::ServerFixture m_fx;
    // Installed as the global toast presenter for the whole run, so tests can read what was shown
    // and how many times it was hidden.
    platform::RecordingToastPresenter m_toasts;

    // QVERIFY inside a helper returns only from the helper. The calling test keeps running after a
    // failed wait, but the failure is still recorded.
    static void waitIdle()
    {
        QVERIFY(test_support::waitForIdleNetwork());
    }

    // Calls the operation and waits for its request to finish; the callback's
    // summaries, in order.
    QList<QJsonValue> run(const QString &name)
    {
        // A shared list, captured by value, so a callback that fires after run has returned still
        // writes to valid memory instead of a dead stack frame.
        auto got = std::make_shared<QList<QJsonValue>>();
        // Each callback invocation appends one value, so a callback that runs twice shows up as
        // two entries rather than being hidden.
        operations().value(name).call([got](const QJsonValue &v) { got->append(v); });
        waitIdle();
        // Returns a snapshot taken once the network is idle; anything the callback adds later is
        // not counted.
        return *got;
    }

private slots:
    // The filter rule turns on debug output of the "vlk" category, which the transport-failure
    // test counts through captureLog.
    void initTestCase()
    {
        platform::ToastPresenter::setInstance(&m_toasts);
        g_previousHandler = qInstallMessageHandler(captureLog);
        QLoggingCategory::setFilterRules(QStringLiteral("vlk.debug=true"));
    }

    // Undoes initTestCase: restores the earlier message handler and clears the global presenter,
    // so it does not point at the destroyed member.
    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previousHandler);
        platform::ToastPresenter::setInstance(nullptr);
    }

    // Per-row reset. The counts checked in each test start at zero because toasts and log lines
    // are cleared here, not in cleanup.
    void init()
    {
        m_fx.reset();
        m_toasts.clear();
        g_logLines.clear();
    }

    // Qt Test calls cleanup after every row, including rows whose test body failed and returned
    // early, so this fixture check always runs.
    void cleanup()
    {
        m_fx.verifyServed();
    }

    // Every operation sends its one request: verb, path, and exactly the
    // parameters it should (GET in the query, POST in the form body).
    void sendsItsRequest_data()
    {
        // One row per catalogue entry, tagged with its name, so an operation added to operations()
        // is checked without editing this test.
        QTest::addColumn<QString>("name");
        for (auto it = operations().cbegin(); it != operations().cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }

    // For GET, the parameters must be exactly the query and the body must be empty. For POST, the
    // form must match and the query must be empty (Params() is an empty map).
    void sendsItsRequest()
    {
        QFETCH(QString, name);
        const Operation op = operations().value(name);
        // A status-1 envelope is a reply that every operation answers with exactly one callback,
        // which the size check right after relies on.
        m_fx.server().override(op.path, Reply::envelope(1, QStringLiteral("好")));

        QCOMPARE(run(name).size(), 1);

        // Exactly one recorded request to the path means the operation neither retried nor sent
        // twice.
        const QList<devserver::Request> seen = m_fx.server().requestsTo(op.path);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().method, op.method);
        if (op.method == QLatin1String("GET")) {
            QCOMPARE(seen.first().query, op.sent);
            QVERIFY(seen.first().body.isEmpty());
        } else {
            QCOMPARE(seen.first().form, op.sent);
            QCOMPARE(seen.first().query, Params());
        }
    }

    // What each callback receives, and when it is called at all (an
    // undefined expectation means: not called).
    void callbacks_data()
    {
        // expected holds the summary the callback should produce. An Undefined value means the
        // callback must not run at all.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QJsonValue>("expected");
        // A parsed reply can never yield Undefined, so this sentinel cannot collide with a real
        // summary, not even one with null content.
        const QJsonValue notCalled(QJsonValue::Undefined);
        // Builds a row from UTF-8 literals; the reply stays raw bytes so malformed shapes reach
        // the client exactly as written.
        const auto row = [](const char *tag, const char *name, const char *reply, const QJsonValue &expected) {
            QTest::newRow(tag) << QString::fromUtf8(name) << QByteArray(reply) << expected;
        };

        // The second catalogue: ok only for status 1; content as received.
        row("sc status 1", "getphoneNum", R"({"status":1,"content":"400-800-6688"})", json(R"({"ok":true,"content":"400-800-6688"})"));
        // The string "1" counts as status 1 just like the number does, and content is passed
        // through unchanged, here an array.
        row("sc status \"1\"", "getphoneNum", R"({"status":"1","content":[1]})", json(R"({"ok":true,"content":[1]})"));
        row("sc status 0", "getphoneNum", R"({"status":0,"content":"请先登录"})", json(R"({"ok":false,"content":"请先登录"})"));
        row("sc status 2", "getphoneNum", R"({"status":2,"content":"x"})", json(R"({"ok":false,"content":"x"})"));
        // A missing, null or non-numeric status gives ok false, but the content is still handed
        // over.
        row("sc status missing", "getphoneNum", R"({"content":"x"})", json(R"({"ok":false,"content":"x"})"));
        row("sc status null", "getphoneNum", R"({"status":null,"content":"x"})", json(R"({"ok":false,"content":"x"})"));
        row("sc status text", "getphoneNum", R"({"status":"ok","content":"x"})", json(R"({"ok":false,"content":"x"})"));
        row("sc content null", "getphoneNum", R"({"status":1,"content":null})", json(R"({"ok":true,"content":null})"));
        // Missing content leaves the "content" key out of the summary, which distinguishes it from
        // an explicit null in the row above.
        row("sc content missing", "getphoneNum", R"({"status":1})", json(R"({"ok":true})"));
        // A top-level array is not an envelope: ok false and no content key.
        row("sc reply a list", "getphoneNum", R"([1,2])", json(R"({"ok":false})"));
        // The whole-reply operations: ok whatever the status.
        row("whole wxqq status 0", "getQQWechatNum", R"({"status":0,"weixin":"vlk","qq":"8"})",
            json(R"({"ok":true,"content":{"status":0,"weixin":"vlk","qq":"8"}})"));
        // The whole-reply operations hand over the entire object, status included, as the content,
        // and report ok true even for status 0.
        row("whole financial", "getShufflingImage", R"({"status":1,"content":[{"id":"1"}]})",
            json(R"({"ok":true,"content":{"status":1,"content":[{"id":"1"}]}})"));
        row("whole productImg status 0", "getProductPhotoDetail", R"({"status":0,"content":[]})",
            json(R"({"ok":true,"content":{"status":0,"content":[]}})"));
        // A list reply is handed over as content with ok true.
        row("whole appVersion list", "updateApp", R"([{"version":"2.0"}])", json(R"({"ok":true,"content":[{"version":"2.0"}]})"));
        // The certify page maps "content" whatever the status.
        row("certify status 0", "updateCertifyPage",
            R"({"status":0,"content":{"real_status":"2","realname":"张三","card_type":1,"card_num":null}})",
            json(R"({"real_status":2,"realname":"张三","card_type":"1","card_num":""})"));
        // Non-object content yields the defaults: real_status 0 and empty strings. In the row
        // above, "2" becomes the number 2, 1 becomes "1" and null becomes "".
        row("certify content text", "updateCertifyPage", R"({"status":1,"content":"未认证"})",
            json(R"({"real_status":0,"realname":"","card_type":"","card_num":""})"));

        // Record lists: every reply, mapped from their own place.
        row("recharge list", "rechargeList",
            R"({"status":1,"data":{"data":[{"remark":"快捷充值","recharge_money":"100.00","addtime":"1464743100","payment_status":"1"},
                                          {"remark":"网银","recharge_money":50,"payment_status":"0"}]}})",
            json(R"([{"remark":"快捷充值","recharge_money":"100.00","addtime":"1464743100","payment_status":"到账"},
                     {"remark":"网银","recharge_money":"50","payment_status":"充值未到账"}])"));
        // The recharge list maps records whatever the status; code 2 gets the same unpaid text as
        // code 0.
        row("recharge list status 0", "rechargeList", R"({"status":0,"data":{"data":[{"payment_status":2}]}})",
            json(R"([{"payment_status":"充值未到账"}])"));
        // Recharge records are read from data.data, so a flat data array yields an empty list, but
        // the callback still runs.
        row("recharge list flat data", "rechargeList", R"({"status":1,"data":[{"payment_status":"1"}]})", json("[]"));
        // Cash records are read from data itself, one level shallower than recharge. Their status
        // and finance_status codes are turned into texts.
        row("cash list status 0", "cashList", R"({"status":0,"data":[{"bankname":"招商银行","total":"500","status":"2","finance_status":"1"}]})",
            json(R"([{"bankname":"招商银行","total":"500","status":"提现失败","finance_status":"待审核"}])"));
        // No data key, or a list reply, still calls back with an empty list.
        row("cash list data missing", "cashList", R"({"status":1,"content":"无记录"})", json("[]"));
        row("cash list reply a list", "cashList", R"([])", json("[]"));
        // Details are read from "content". "typename" fills typeName, and the numeric time arrives
        // as text.
        row("mingxi status 1", "mingXiList", R"({"status":1,"content":[{"typename":"充值","money":"5000.00","created_time":1464743100}]})",
            json(R"([{"typeName":"充值","money":"5000.00","created_time":"1464743100"}])"));
        // Status 0 gives an empty list; status null still maps the content; a missing status calls
        // nothing.
        row("mingxi status 0", "mingXiList", R"({"status":0,"content":"请先登录"})", json("[]"));
        row("mingxi status null", "mingXiList", R"({"status":null,"content":[{"remark":"x"}]})", json(R"([{"remark":"x"}])"));
        row("mingxi status missing", "mingXiList", R"({"content":[{"remark":"x"}]})", notCalled);

        // Content, only for status 1.
        row("invite check \"1\"", "getInvestCheck", R"({"status":"1","content":{"invite_code":"A1","invite_uid":0}})",
            json(R"({"invite_code":"A1","invite_uid":0})"));
        // For these operations, anything but status 1 (or "1") means the callback is not called at
        // all.
        row("invite check 0", "getInvestCheck", R"({"status":0,"content":"x"})", notCalled);
        row("invite check 2", "getInvestCheck", R"({"status":2,"content":{}})", notCalled);
        row("item detail 1", "getItemDetail", R"({"status":1,"content":{"0":{"borrow_id":"501"}}})", json(R"({"0":{"borrow_id":"501"}})"));
        row("item detail missing", "getItemDetail", R"({"content":{}})", notCalled);
        row("borrow detail 1", "getBorrowDetail", R"({"status":1,"content":{"name":"车贷"}})", json(R"({"name":"车贷"})"));
        row("borrow detail null", "getBorrowDetail", R"({"status":null,"content":{"name":"车贷"}})", notCalled);
        row("money detail 1", "showMoneyDetail", R"({"status":1,"content":{"total":"1"}})", json(R"({"total":"1"})"));
        row("money detail 2", "showMoneyDetail", R"({"status":2,"content":{"total":"1"}})", notCalled);
        // A list reply has no status, so nothing is called.
        row("money detail list", "showMoneyDetail", R"([{"status":1}])", notCalled);
        // Lower-case "id" is dropped from card records while upper-case "ID" is kept, and the
        // numeric user_id arrives as "1001".
        row("cards 1, ID only from \"ID\"", "realInsert",
            R"({"status":1,"data":[{"id":"7","user_id":1001,"bankcard":"6222","bank":"3","status":"2","bankname":"工商银行"},{"ID":"9"}]})",
            json(R"([{"user_id":"1001","bankcard":"6222","bank":"3","status":"2","bankname":"工商银行"},{"ID":"9"}])"));
        // A card list with status 0 calls nothing, even though data is present.
        row("cards 0", "realInsert", R"({"status":0,"data":[{"ID":"9"}]})", notCalled);

        // Flags, every reply.
        row("pay password 1", "setPayPassword", R"({"status":1,"content":"设置成功"})", QJsonValue(true));
        row("pay password \"1\"", "setPayPassword", R"({"status":"1"})", QJsonValue(true));
        row("pay password 0", "setPayPassword", R"({"status":0,"content":"x"})", QJsonValue(false));
        row("pay password 2", "setPayPassword", R"({"status":2})", QJsonValue(false));
        row("phone code 2", "getPhoneCode", R"({"status":2})", QJsonValue(false));
        row("phone code missing", "getPhoneCode", R"({"content":"x"})", QJsonValue(false));
        row("phone code list", "getPhoneCode", R"([1])", QJsonValue(false));
        row("phone code 1", "getPhoneCode", R"({"status":1})", QJsonValue(true));

        // The whole reply, every reply.
        row("invest both 0", "getInvestDetailBoth", R"({"status":0,"content":"请先登录"})", json(R"({"status":0,"content":"请先登录"})"));
        row("realname 0", "realnameAuthentication", R"({"status":0})", json(R"({"status":0})"));
        row("online pay 0", "onlinePay", R"({"status":0,"content":"x"})", json(R"({"status":0,"content":"x"})"));
        row("baofoo 1", "onlinePayBaofoo", R"({"status":1,"content":{"retCode":"0000"}})", json(R"({"status":1,"content":{"retCode":"0000"}})"));
        row("cash action list", "authenticationPhoneCode", R"([1])", json("[1]"));
    }

    // Status 200 and a JSON content type keep the transport checks satisfied, so only the body
    // varies between rows.
    void callbacks()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, reply);
        QFETCH(QJsonValue, expected);
        m_fx.server().override(operations().value(name).path, Reply::raw(200, "application/json", reply));

        const QList<QJsonValue> got = run(name);

        // An Undefined expectation demands zero calls; otherwise exactly one call with an equal
        // summary.
        if (expected.isUndefined()) {
            QCOMPARE(got.size(), 0);
        } else {
            QCOMPARE(got.size(), 1);
            QCOMPARE(got.first(), expected);
        }
    }

    // A transport failure calls nothing; getTasteCashUsedInfo logs it, but
    // never its parameters.
    void transportFailureCallsNothing_data()
    {
        // Four ways a request can fail before any callback logic runs: an HTTP error status, a
        // wrong content type, an unparseable body and a dropped connection.
        QTest::addColumn<Reply>("reply");
        QTest::newRow("http 500") << Reply::raw(500, "application/json", R"({"status":1})");
        QTest::newRow("content type") << Reply::raw(200, "text/plain", R"({"status":1})");
        QTest::newRow("not json") << Reply::raw(200, "application/json", "<html>");
        QTest::newRow("dropped") << Reply::dropped();
    }

    void transportFailureCallsNothing()
    {
        QFETCH(Reply, reply);
        // Operations taken from several of the reply-handling groups in the callbacks rows, all
        // served the same failing reply.
        const QStringList names{QStringLiteral("getphoneNum"), QStringLiteral("getQQWechatNum"),
                                QStringLiteral("updateCertifyPage"), QStringLiteral("getTasteCashUsedInfo"),
                                QStringLiteral("mingXiList"), QStringLiteral("setPayPassword"),
                                QStringLiteral("onlinePay"), QStringLiteral("getItemDetail")};
        // All overrides are set first; each operation is then run and awaited on its own, so its
        // callbacks are attributed correctly.
        for (const QString &name : names)
            m_fx.server().override(operations().value(name).path, reply);

        for (const QString &name : names)
            QVERIFY2(run(name).isEmpty(), qPrintable(name));

        // Over all eight failures, exactly one captured "vlk" line names getTasteCashUsedInfo, so
        // only that operation logs, and only once.
        const QStringList logged = g_logLines.filter(QStringLiteral("getTasteCashUsedInfo"));
        QCOMPARE(logged.size(), 1);
        // No captured line may contain any value of kProbe.
        for (const QString &line : std::as_const(g_logLines)) {
            for (const QString &secret : kProbe)
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }

    // The failure callbacks of our own: a page, a withdrawal or a card add or
    // change that comes to nothing (dropped, or past the client's time-out)
    // calls `failure` once and `success` never, also when the late reply
    // arrives; a refused page counts as a failure, while a refused
    // withdrawal or card request is a reply like any other. The card
    // requests' notifications stay as they were: posted for a reply only.
    void failureCallbacks_data()
    {
        // Each operation gets four rows: answered, refused, dropped and timed out, with the
        // expected success and failure counts.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("successes");
        QTest::addColumn<int>("failures");
        // refusalFails marks the page lists, where a status-0 reply goes to failure; for the other
        // operations a refusal is an ordinary reply.
        const struct
        {
            const char *operation;
            bool refusalFails;
        } operations[] = {{"rechargeList", true}, {"cashList", true}, {"cashAction", false},
                          {"addBankCard", false}, {"editBankCard", false}};
        for (const auto &op : operations) {
            const QByteArray name(op.operation);
            // An answered request is one success and no failure for every operation.
            QTest::newRow(name + " answered") << QString::fromLatin1(op.operation) << QStringLiteral("ok") << 1 << 0;
            QTest::newRow(name + " refused") << QString::fromLatin1(op.operation) << QStringLiteral("refused")
                                             << (op.refusalFails ? 0 : 1) << (op.refusalFails ? 1 : 0);
            // Dropped and late replies must give one failure and no success for every operation.
            QTest::newRow(name + " dropped") << QString::fromLatin1(op.operation) << QStringLiteral("dropped") << 0 << 1;
            QTest::newRow(name + " timed out") << QString::fromLatin1(op.operation) << QStringLiteral("late") << 0 << 1;
        }
    }

    void failureCallbacks()
    {
        QFETCH(QString, operation);
        QFETCH(QString, reply);
        QFETCH(int, successes);
        QFETCH(int, failures);
        // The client timeout is lowered to 300 ms so the late rows finish quickly; the late reply
        // is delayed 3 × 300 = 900 ms.
        constexpr int kTimeoutMs = 300;
        const QMap<QString, QString> paths{{QStringLiteral("rechargeList"), QStringLiteral("Recharge/rechargeList")},
                                           {QStringLiteral("cashList"), QStringLiteral("Cash/cashList")},
                                           {QStringLiteral("cashAction"), QStringLiteral("Cash/cashAction")},
                                           {QStringLiteral("addBankCard"), QStringLiteral("BankCard/addBankCard")},
                                           {QStringLiteral("editBankCard"), QStringLiteral("BankCard/editBankCard")}};
        // The refusal is a status-0 envelope. Every other row starts from a success body with one
        // record under data.data, so a late reply would count as a success if it were still
        // delivered.
        Reply answer = Reply::json(test_support::json(
            reply == QLatin1String("refused") ? "{'status':0,'content':'拒绝'}"
                                              : "{'status':1,'content':'成功','data':{'data':[{'id':'1'}]}}"));
        // Dropped replaces the answer outright, whereas late keeps the success body and only
        // delays it.
        if (reply == QLatin1String("dropped"))
            answer = Reply::dropped();
        if (reply == QLatin1String("late"))
            answer.delayMs = 3 * kTimeoutMs;
        m_fx.server().override(paths.value(operation), answer);
        // The timeout is set on the shared client. The scope guard restores 60 × 1000 = 60000 ms
        // even when a QCOMPARE returns early, so later tests keep the long timeout.
        platform::HttpClient::shared().setTimeoutMs(kTimeoutMs);
        const auto restoreTimeout = qScopeGuard([] { platform::HttpClient::shared().setTimeoutMs(60 * 1000); });

        // Counters are captured by reference; the callbacks run during the waits below, while this
        // frame is still alive.
        int succeeded = 0;
        int failed = 0;
        const auto failure = [&failed] { ++failed; };
        const auto records = [&succeeded](const QList<VLKRecordMode> &) { ++succeeded; };
        // Both lists ask for page 2. The bank-card calls take only a failure callback; their
        // success shows up only as a posted notification.
        if (operation == QLatin1String("rechargeList"))
            VLKRecordManager().rechargeListWithPage_Seccess(2, records, failure);
        else if (operation == QLatin1String("cashList"))
            VLKRecordManager().cashListWithPage_Seccess(2, records, failure);
        else if (operation == QLatin1String("cashAction"))
            VLKRechargeModeManager().authenticationPhoneCodeWithDic_success(
                {{QStringLiteral("cash_money"), QStringLiteral("100")}}, [&succeeded](const QJsonValue &) { ++succeeded; },
                failure);
        else if (operation == QLatin1String("addBankCard"))
            VLKUrlRequest::sharedManager()->addBankCardBankcard_bank_branch_pid_cid_xid_phoneCode(
                QStringLiteral("6222"), QStringLiteral("1"), QStringLiteral("支行"), QStringLiteral("1"),
                QStringLiteral("11"), QStringLiteral("111"), QStringLiteral("123456"), failure);
        else
            VLKUrlRequest::sharedManager()->editBankCardBankcard_bank_branch_pid_cid_xid_phoneCode__id(
                QStringLiteral("6222"), QStringLiteral("1"), QStringLiteral("支行"), QStringLiteral("1"),
                QStringLiteral("11"), QStringLiteral("111"), QStringLiteral("123456"), QStringLiteral("31"), failure);
        // After the first wait a late reply is still in flight. Waiting another 900 ms lets it
        // arrive, so a success that fired after the timeout would be counted.
        waitIdle();
        // A late reply has had the time to arrive.
        if (reply == QLatin1String("late"))
            QTest::qWait(3 * kTimeoutMs);

        // Card requests post their notification once for any reply, refused included, and not for
        // a drop or timeout: 1 − failures. That count then stands in for successes, so the checks
        // below treat all five operations alike.
        if (operation.endsWith(QLatin1String("BankCard"))) {
            const QString notification = QString::fromLatin1(
                operation == QLatin1String("addBankCard") ? kAddBankCardNotification : kUpdateBankCardNotification);
            QCOMPARE(m_fx.postedCount(notification), 1 - failures);
            succeeded = m_fx.postedCount(notification);
        }
        QCOMPARE(succeeded, successes);
        QCOMPARE(failed, failures);
        // One request only: a timeout or drop must not trigger a resend.
        QCOMPARE(m_fx.server().requestsTo(paths.value(operation)).size(), 1);
    }

    // The waiting toast goes up before the request and stays up: the caller
    // hides it, and after a transport failure nobody does.
    void setTasteCashShowsWaitingToast()
    {
        // A dropped reply leaves only the toast behaviour to observe.
        m_fx.server().override(QStringLiteral("MyTasteApi/setTasteCash"), Reply::dropped());
        bool called = false;
        // The toast check runs straight after the call, before any event-loop turn, so the toast
        // must already be shown synchronously, ahead of the request.
        VLKSafeCenterRequest().setTasteCash_complete(kProbe, [&called](bool, const QJsonValue &) { called = true; });
        QCOMPARE(m_toasts.shown(), QStringList{QStringLiteral("正在加载...")});

        // After the failure nothing hides the toast and nothing shows it again.
        waitIdle();
        QVERIFY(!called);
        QCOMPARE(m_toasts.hides(), 0);
        QCOMPARE(m_toasts.shown().size(), 1);
    }

    // A callback still runs when the object that sent the request, and the
    // screen that owned it, are gone by the time the reply arrives.
    void callbackRunsAfterSenderIsGone()
    {
        // The 50 ms delay makes both replies arrive after the sender objects and the screen are
        // destroyed, which happens synchronously right after sending.
        Reply slow = Reply::envelope(1, QStringLiteral("好"));
        slow.delayMs = 50;
        m_fx.server().override(QStringLiteral("AboutRule/phoneNum"), slow);
        m_fx.server().override(QStringLiteral("Sso/setPayPassword"), slow);

        // The callbacks hold the screen as screens hand themselves over: a
        // guarded pointer, which tells them the screen has gone.
        auto screen = std::make_unique<QObject>();
        // The QPointer turns null when the screen object is deleted, so each callback can record
        // whether the screen was gone when it ran.
        const QPointer<QObject> guard(screen.get());
        auto catalogue = std::make_unique<VLKSafeCenterRequest>();
        auto manager = std::make_unique<VLKSetTradePasswordManager>();
        struct Result
        {
            bool ok;
            bool screenGone;
        };
        // The results live in a shared list so both callbacks keep it alive however long they
        // outlive the senders.
        auto results = std::make_shared<QList<Result>>();
        catalogue->getphoneNum([results, guard](bool ok, const QJsonValue &) { results->append({ok, guard.isNull()}); });
        manager->setPayPassword_complete(QStringLiteral("123456"),
                                         [results, guard](bool ok) { results->append({ok, guard.isNull()}); });
        // Senders go first, then the screen; all three are gone before the event loop delivers
        // either reply.
        catalogue.reset();
        manager.reset();
        screen.reset();

        // QTRY_COMPARE spins the event loop, by default for up to five seconds, until both
        // callbacks have run.
        QTRY_COMPARE(results->size(), 2);
        for (const Result &result : std::as_const(*results)) {
            // ok true together with screenGone true proves each callback ran after its sender and
            // screen were destroyed.
            QVERIFY(result.ok);
            QVERIFY(result.screenGone);
        }
    }

    // The version check starts its request from a background thread; the
    // completion still runs on the main thread.
    void updateAppFromBackgroundThread()
    {
        m_fx.server().override(QStringLiteral("appVersion/appVersion"), Reply::envelope(1, QJsonObject{{"version", "2.0.0"}}));
        // Written by the completion and read only after the QTRY wait below, which also keeps this
        // frame alive until the completion has run.
        QThread *completedOn = nullptr;
        QJsonValue reply;
        // QThread::create runs the lambda on the worker. The request object is a temporary
        // destroyed on that thread right after sending, before any reply.
        std::unique_ptr<QThread> worker(QThread::create([&completedOn, &reply] {
            VLKSafeCenterRequest().updateApp_complete({{"type", "ios"}}, [&completedOn, &reply](bool, const QJsonValue &r) {
                completedOn = QThread::currentThread();
                reply = r;
            });
        }));
        worker->start();
        // The worker only sends and returns, so it is expected to finish well within the five
        // seconds.
        QVERIFY(worker->wait(5000));

        // Spins the main event loop until the completion has run.
        QTRY_VERIFY(completedOn != nullptr);
        QCOMPARE(completedOn, QCoreApplication::instance()->thread());
        QCOMPARE(reply.toObject().value("content").toObject().value("version"), QJsonValue("2.0.0"));
        // value(0) yields a default Request when none was recorded, so a missing request fails the
        // comparison instead of indexing out of range. The parentheses protect the braced
        // initializer's comma from the macro.
        QCOMPARE(m_fx.server().requestsTo(QStringLiteral("appVersion/appVersion")).value(0).query,
                 (Params{{"type", "ios"}}));
    }

    // Each row sets one field to a code and reads back the stored text; "before" optionally sets
    // an earlier code first.
    void recordStatusTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");   // a code set first, when not empty
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paid") << "payment_status" << "" << "1" << "到账";
        QTest::newRow("unpaid 0") << "payment_status" << "" << "0" << "充值未到账";
        QTest::newRow("unpaid 2") << "payment_status" << "" << "2" << "充值未到账";
        QTest::newRow("cash done") << "status" << "" << "1" << "提现成功";
        QTest::newRow("cash pending") << "status" << "" << "0" << "审核中，24小时之内到账";
        QTest::newRow("cash failed") << "status" << "" << "2" << "提现失败";
        QTest::newRow("cash review") << "status" << "" << "3" << "提现复审中";
        QTest::newRow("finance 1") << "finance_status" << "" << "1" << "待审核";
        QTest::newRow("finance 2") << "finance_status" << "" << "2" << "通过";
        // Finance code 3 on a fresh record stores an empty text, but after code 2 it leaves the
        // earlier text in place, so an unknown code does not overwrite the field.
        QTest::newRow("finance 3 new") << "finance_status" << "" << "3" << "";
        QTest::newRow("finance 3 keeps") << "finance_status" << "2" << "3" << "通过";
        // The status setter does replace an earlier code: 1, then 0, stores the text for 0.
        QTest::newRow("status over code") << "status" << "1" << "0" << "审核中，24小时之内到账";
    }

    void recordStatusTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        VLKRecordMode record;
        // Any field name other than payment_status or status goes to the finance_status setter.
        const auto set = [&](const QString &value) {
            if (field == QLatin1String("payment_status"))
                record.setPayment_status(value);
            else if (field == QLatin1String("status"))
                record.setStatus(value);
            else
                record.setFinance_status(value);
        };
        // An empty "before" means only one setter call, so the field starts from the record's
        // default.
        if (!before.isEmpty())
            set(before);
        set(code);
        // Reads back through the getter that matches the field.
        const QString stored = field == QLatin1String("payment_status") ? record.payment_status()
                               : field == QLatin1String("status")       ? record.status()
                                                                        : record.finance_status();
        QCOMPARE(stored, expected);
    }

    // Key mapping: "typename" fills typeName, numbers arrive as text, keys the
    // record lacks (or holds as null or nested values) leave fields empty and
    // run no setter; lists skip what is not an object; anything but a list
    // maps to no records.
    void recordMapping()
    {
        // One full object, a bare string and a small object. The expectations show that null
        // remark, nested bankname, unknown finance code "9" and unknown key "extra" all leave
        // nothing, while status 0 and negative money are turned into text.
        const QJsonArray list = json(R"([
            {"typename":"投资","money":-2000.5,"created_time":1464829500,"remark":null,"status":0,
             "finance_status":"9","bankname":{"a":1},"addtime":"1464829500","total":"3","recharge_money":"4","extra":"x"},
            "text",
            {"payment_status":"1"}])").toArray();
        const QList<VLKRecordMode> records = VLKRecordMode::listFromJson(list);
        // The string element is skipped, leaving two records; the second shows code "1" mapped to
        // its text.
        QCOMPARE(summary(records), json(R"([
            {"typeName":"投资","money":"-2000.5","created_time":"1464829500","status":"审核中，24小时之内到账",
             "addtime":"1464829500","total":"3","recharge_money":"4"},
            {"payment_status":"到账"}])"));

        // An object, a string, null and Undefined all give empty lists for both record types.
        for (const QJsonValue &notList : {json(R"({"data":[]})"), json(R"("x")"), QJsonValue(), QJsonValue(QJsonValue::Undefined)}) {
            QVERIFY(VLKRecordMode::listFromJson(notList).isEmpty());
            QVERIFY(VLKRechargeCardMode::listFromJson(notList).isEmpty());
        }
    }

    // Every endpoint of this area has a default handler that answers with an
    // envelope (the paths the main catalogue shares are served by its routes).
    void defaultRoutesAnswer_data()
    {
        // Paths served by the main catalogue's routes; rows are made only for operations whose
        // path is not in this list.
        static const QStringList shared{
            "BankCard/sendBankCardSms", "InviteFriendsInfoApi/getCountData", "InviteFriendsInfoApi/getInviteFriendsAward",
            "FriendsInvestDetailApi/getFriendsInvestDetail", "MyTasteApi/setTasteCash", "Recharge/rechargeList",
            "Cash/cashList", "Sso/setPayPassword", "UserBank/bankList", "Recharge/onlinePay", "Cash/sendCashSms",
            "Cash/cashAction"};
        QTest::addColumn<QString>("name");
        for (auto it = operations().cbegin(); it != operations().cend(); ++it) {
            if (!shared.contains(it->path))
                QTest::newRow(qPrintable(it.key())) << it.key();
        }
    }

    void defaultRoutesAnswer()
    {
        QFETCH(QString, name);
        // Signs in on the server and sets the local user id, so every operation is asked as a
        // signed-in user and must answer with one callback and one request.
        m_fx.signIn(QStringLiteral("1001"));
        VLKUser::shareUser()->setUser_id(QStringLiteral("1001"));
        const QList<QJsonValue> got = run(name);
        QCOMPARE(got.size(), 1);
        QCOMPARE(m_fx.server().requestsTo(operations().value(name).path).size(), 1);
    }

    // The default handlers of the fake server answer these operations
    // coherently for a signed-in user.
    void defaultRoutesForSignedInUser()
    {
        // One continuous scenario: server state built by each step, such as passwords, withdrawals
        // and cards, carries into the next, because the fixture is reset only between tests.
        m_fx.signIn(QStringLiteral("1001"));
        const VLKSafeCenterRequest sc;
        QList<QJsonValue> got;
        // Every VLKSafeCenterRequest result lands in got as an ok/content summary, taken off in
        // order below.
        const auto keep = [&got](bool ok, const QJsonValue &content) { got.append(summary(ok, content)); };

        // Vouchers usable for 2000: the 1000-minimum one only.
        sc.getCouponList_complete({{"status", "notUse"}, {"money", "2000"}}, keep);
        // takeLast pulls the voucher result, the only entry so far, and checks the first usable
        // voucher's award_id.
        waitIdle();
        QCOMPARE(got.takeLast().toObject().value("content").toArray().at(0).toObject().value("award_id"), QJsonValue("71"));

        // Both forms of realSelect and of showMyTaste. Replies may arrive in
        // any order, so each request is awaited on its own.
        sc.getCertifyStatus(keep);
        // Each request is awaited before the next is sent, so got fills in send order and
        // takeFirst matches each request.
        waitIdle();
        QCOMPARE(got.takeFirst(), json(R"({"ok":true,"content":{"real_status":1}})"));
        sc.showMyTaste_complete({{"user_id", "1001"}}, keep);
        waitIdle();
        QCOMPARE(got.takeFirst().toObject().value("content").toObject().value("avaliable_money"), QJsonValue("3000"));
        QJsonValue whole;
        // This manager hands over the whole reply; its content must match what getCertifyStatus
        // reported.
        VLKRechargeModeManager().realnameAuthenticationSuccess([&whole](const QJsonValue &v) { whole = v; });
        waitIdle();
        QCOMPARE(whole.toObject().value("content"), json(R"({"real_status":1})"));

        // Using experience gold changes the list; a second use fails.
        const Params use{{"user_id", "1001"}, {"taste_id", "301"}, {"divce", "ios"}};
        // Both uses are awaited one at a time: the first must succeed and the second must be
        // refused, and the list afterwards shows the voucher as used.
        sc.toUseTaste_complete(use, keep);
        waitIdle();
        sc.toUseTaste_complete(use, keep);
        waitIdle();
        sc.getTasteCashList_complete({{"user_id", "1001"}}, keep);
        waitIdle();
        QCOMPARE(got.takeFirst(), json(R"({"ok":true,"content":{"taste_status":"1"}})"));
        QCOMPARE(got.takeFirst().toObject().value("ok"), QJsonValue(false));
        QCOMPARE(got.takeFirst().toObject().value("content").toArray().at(0).toObject().value("taste_status"), QJsonValue("1"));

        // A new login password is the one the sign-in record holds.
        m_fx.sendSmsCode(devserver::sms::kLoginPassword);
        sc.updateLoginPassword_complete({{"old_login_password", "abc123"}, {"new_login_password", "n3w+pass"}, {"code", "123456"}}, keep);
        waitIdle();
        QCOMPARE(got.takeFirst(), json(R"({"ok":true,"content":"登录密码修改成功"})"));
        QCOMPARE(m_fx.server().userRecord(QStringLiteral("1001")).value("password"), QJsonValue("n3w+pass"));

        // The trade password changes where the sign-in and trade checks read
        // it; the reset needs the verified ID number.
        const QJsonObject user = m_fx.server().userRecord(QStringLiteral("1001"));
        m_fx.sendSmsCode(devserver::sms::kPayPassword);
        m_fx.sendSmsCode(devserver::sms::kPayPasswordReset);
        sc.updatePayPassword_complete({{"old_pay_password", user.value("pay_password").toString()},
                                       {"new_pay_password", "654321"}, {"code", "123456"}}, keep);
        waitIdle();
        // The reset with a wrong card_num is refused, and the pay password stays at the 654321 set
        // by the update.
        sc.retrievePayPassword_complete({{"new_pay_password", "777888"}, {"again_pay_password", "777888"},
                                         {"code", "123456"}, {"card_num", "000"}}, keep);
        waitIdle();
        QCOMPARE(got.takeFirst().toObject().value("ok"), QJsonValue(true));
        QCOMPARE(got.takeFirst().toObject().value("ok"), QJsonValue(false));
        QCOMPARE(m_fx.server().userRecord(QStringLiteral("1001")).value("pay_password"), QJsonValue("654321"));
        // With the recorded card_num the reset goes through and replaces the password.
        sc.retrievePayPassword_complete({{"new_pay_password", "777888"}, {"again_pay_password", "777888"},
                                         {"code", "123456"}, {"card_num", user.value("card_num").toString()}}, keep);
        waitIdle();
        QCOMPARE(got.takeFirst().toObject().value("ok"), QJsonValue(true));
        QCOMPARE(m_fx.server().userRecord(QStringLiteral("1001")).value("pay_password"), QJsonValue("777888"));

        // The whole-reply endpoints and the manager-only ones.
        sc.getQQWechatNum(keep);
        QJsonValue detail;
        // Two requests are in flight under one wait. Order does not matter here because each
        // result goes to a different place.
        VLKInvestmentModeManager().getInvestDetailBothsuccess([&detail](const QJsonValue &v) { detail = v; });
        waitIdle();
        QCOMPARE(got.takeFirst().toObject().value("content").toObject().value("weixin"), QJsonValue("vlicai_service"));
        // The first investment's id feeds the item-detail request.
        const QString tradeId = detail.toObject().value("content").toArray().at(0).toObject().value("id").toString();
        QVERIFY(!tradeId.isEmpty());

        // The local user id is set before the item-detail request; the requests earlier in this
        // test ran without it.
        VLKUser::shareUser()->setUser_id(QStringLiteral("1001"));
        QJsonValue item;
        VLKInvestmentModeManager().getItemDetailBothWithID_success(tradeId, [&item](const QJsonValue &v) { item = v; });
        waitIdle();
        // Item detail keeps its record under the key "0", whose borrow_id feeds the borrow-detail
        // request.
        const QString borrowId = item.toObject().value("0").toObject().value("borrow_id").toString();
        QJsonValue borrow;
        VLKInvestmentModeManager().getBorrowDetailWithID_success(borrowId, [&borrow](const QJsonValue &v) { borrow = v; });
        waitIdle();
        QVERIFY(borrow.toObject().contains("zqxmjs"));
        // Every keep result has been taken; none arrived from the manager-only requests.
        QVERIFY(got.isEmpty());

        // The fund overview shows the balances of the account summary, and a
        // withdrawal lowers them and appears in the records under review,
        // with the name of the card's bank.
        QJsonValue overview;
        // The same overview request is sent before and after the withdrawal, to compare balances.
        const auto askOverview = [&overview] {
            VLKCashDetailModeManager().getshowMoneyDetailsuccess([&overview](const QJsonValue &v) { overview = v; });
        };
        askOverview();
        waitIdle();
        // Before the withdrawal 12580.50 is available; after withdrawing 500 it must be 12580.50 −
        // 500 = 12080.50.
        QCOMPARE(overview.toObject().value("use_money"), QJsonValue("12580.50"));
        QJsonValue cashReply;
        m_fx.sendSmsCode(devserver::sms::kWithdrawal);
        VLKRechargeModeManager().authenticationPhoneCodeWithDic_success(
            {{"cash_money", "500"}, {"phonecode", "123456"}, {"bank", "31"}},
            [&cashReply](const QJsonValue &v) { cashReply = v; });
        waitIdle();
        // The withdrawal's whole reply reports status 1 as a number.
        QCOMPARE(cashReply.toObject().value("status"), QJsonValue(1));
        askOverview();
        waitIdle();
        QCOMPARE(overview.toObject().value("use_money"), QJsonValue("12080.50"));
        QList<VLKRecordMode> cashRecords;
        VLKRecordManager().cashListWithPage_Seccess(1, [&cashRecords](const QList<VLKRecordMode> &list) {
            cashRecords = list;
        });
        waitIdle();
        // Two cash records: the first matches the 500 withdrawal just made, still under review,
        // and the second carries the same bank name.
        QCOMPARE(cashRecords.size(), 2);
        QCOMPARE(summary(cashRecords.mid(0, 1)), json(R"([{"bankname":"工商银行","total":"500.00",
            "addtime":"1465000000","status":"审核中，24小时之内到账","finance_status":"待审核"}])"));
        QCOMPARE(cashRecords.at(1).bankname(), QStringLiteral("工商银行"));

        // A referrer bound through the sign-in module is the one the
        // referrer check reports.
        NetWorkAFNRequest::Post_parameters_success_failure(ApiBaseUrl() + QStringLiteral("Sso/setRegisterInvite"),
                                                           {{"invite_uid", "1000"}}, {}, {});
        waitIdle();
        QJsonValue invite;
        InviteCheckManager().getInvestChecksuccess([&invite](const QJsonValue &v) { invite = v; });
        waitIdle();
        QCOMPARE(invite.toObject().value("invite_uid"), QJsonValue("1000"));

        // The sign-in reply's bank card follows the bound cards.
        const auto post = [](const char *path, const Params &params) {
            NetWorkAFNRequest::Post_parameters_success_failure(ApiBaseUrl() + QString::fromUtf8(path), params, {}, {});
        };
        // Deleting card 31 clears the sign-in record's bankcard; adding a new card, after a fresh
        // SMS code, sets it to the new number.
        post("BankCard/deleteBankCard", {{"id", "31"}});
        waitIdle();
        QVERIFY(m_fx.server().userRecord(QStringLiteral("1001")).value("bankcard").isNull());
        m_fx.sendSmsCode(devserver::sms::kBankCard);
        post("BankCard/addBankCard", {{"bankcard", "6225880000000001"}, {"bank", "3"}, {"branch", "深圳分行"},
                                      {"pid", "2"}, {"cid", "22"}, {"xid", "221"}, {"phoneCode", "123456"}});
        waitIdle();
        QCOMPARE(m_fx.server().userRecord(QStringLiteral("1001")).value("bankcard"), QJsonValue("6225880000000001"));
    }

    // Without a session the user's own endpoints answer "请先登录".
    void defaultRoutesWithoutSession()
    {
        // No sign-in after the reset, so no session: the list reports ok false with the text shown
        // below.
        QList<QJsonValue> got;
        VLKSafeCenterRequest().getTasteCashList_complete({{"user_id", "1001"}},
            [&got](bool ok, const QJsonValue &content) { got.append(summary(ok, content)); });
        // Money detail calls back only for status 1, so without a session its callback must not
        // run.
        bool detailCalled = false;
        VLKCashDetailModeManager().getshowMoneyDetailsuccess([&detailCalled](const QJsonValue &) { detailCalled = true; });
        waitIdle();
        QCOMPARE(got, QList<QJsonValue>{json(R"({"ok":false,"content":"请先登录"})")});
        QVERIFY(!detailCalled);
    }
};

// Runs the tests under a QCoreApplication without GUI; the moc include supplies the meta-object
// code for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestServerManagers)
#include "tst_server_managers.moc"
