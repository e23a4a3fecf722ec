// The fake platform server seen from the wire: routing, overrides, the
// request log, the session, the seed data and what it refuses.

#include "devserver/dev_server.h"
#include "devserver/payment_gateway.h"
#include "devserver/route_support.h"
#include "tests/support/voucher_cap_cases.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

#include <memory>

using devserver::DevServer;
using devserver::Reply;
using devserver::Request;

// Registers devserver::Reply as a meta-type. QTest::addColumn<Reply> and QFETCH(Reply, reply) in
// overridesReplyAsTold need this to carry a whole reply through a data row.
Q_DECLARE_METATYPE(devserver::Reply)

namespace {

// What fetch() read back from one request, kept apart so each test compares only the parts it
// cares about. When fetch gives up after its wait, only error is set: status stays 0 and the byte
// fields stay empty.
struct Response
{
    // Qt's verdict on the reply. It is NoError for a plain 200 and InternalServerError for a 500,
    // while status and body are still filled. A dropped connection gives RemoteHostClosedError,
    // and fetch's own wait running out gives TimeoutError.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // The HTTP status read from the reply's attribute. It is 0 when no response arrived at all, as
    // in the "drop" row.
    int status = 0;
    // The Content-Type header byte for byte, with any charset parameter kept, so the "content
    // type" row can compare it exactly.
    QByteArray contentType;
    QByteArray body;
    // One entry per Set-Cookie line, each still carrying its attributes such as "; Path=/".
    // Callers cut at the first ';' to get the name=value pair they send back as a Cookie header.
    QList<QByteArray> setCookies;
    // Parses the body as a JSON object. An array body or a non-JSON body gives an empty object,
    // which extraSegmentsReachTheRoute checks before reading the array from body itself.
    [[nodiscard]] QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

} // namespace

// The tests share one started server and one network manager. cleanup puts the server back to its
// seed between tests. The private helpers turn a uid into a session cookie and a form into a
// request, so each test states only its paths, forms and expectations.
class DevServerTest final : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before all tests. The server picks its port when it starts, so a zero port would
    // mean it never bound. Every relative path below is appended to baseUrl: the loopback address
    // at that port, under /Vlk/.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QVERIFY(m_server.port() != 0);
        QCOMPARE(m_server.baseUrl(), QStringLiteral("http://127.0.0.1:%1/Vlk/").arg(m_server.port()));
    }

    // Runs after every test, in this order: overrides dropped, request log cleared, state back to
    // the seed. Tests that compare exact logs (one unknown path, two requests) or exact balances
    // such as 12580.50 depend on starting from this clean point.
    void cleanup()
    {
        m_server.clearOverrides();
        m_server.clearLog();
        m_server.resetState();
    }

    // The seed account 1001 that most tests sign in as. It holds 13800138000 / abc123 and a name,
    // an ID number, a card and a trade password. Asking for an unknown uid returns an empty object
    // rather than failing.
    void seedHoldsTheSignInUser()
    {
        const QJsonObject user = m_server.userRecord(QStringLiteral("1001"));
        QCOMPARE(user.value("username").toString(), "13800138000");
        QCOMPARE(user.value("password").toString(), "abc123");
        QVERIFY(!user.value("realname").toString().isEmpty());
        QVERIFY(!user.value("card_num").toString().isEmpty());
        QVERIFY(!user.value("bankcard").toString().isEmpty());
        QVERIFY(!user.value("pay_password").toString().isEmpty());
        QVERIFY(m_server.state().value("accounts").toObject().contains("1001"));
        QVERIFY(m_server.userRecord(QStringLiteral("no such uid")).isEmpty());
    }

    // Each row gives an override Reply for Sso/doLogin, then the error, status, Content-Type and
    // body the client should observe through QNetworkAccessManager.
    void overridesReplyAsTold_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");

        // Reply::json sends any JSON value, here an array, compactly as application/json. The
        // non-ASCII element arrives as raw UTF-8, not escaped.
        QTest::newRow("any JSON") << Reply::json(QJsonArray{1, "二"}) << QNetworkReply::NoError << 200
                                  << QByteArray("application/json") << QByteArray(R"([1,"二"])");
        // envelope(status, content) is the platform's {"status","content"} object. The expected
        // bytes are built by serialising the same QJsonObject, whose keys Qt keeps sorted, so key
        // order cannot make the comparison fail.
        QTest::newRow("envelope") << Reply::envelope(0, QStringLiteral("失败"))
                                  << QNetworkReply::NoError << 200 << QByteArray("application/json")
                                  << QJsonDocument(QJsonObject{{"status", 0}, {"content", "失败"}})
                                         .toJson(QJsonDocument::Compact);
        // Reply::raw passes its status through. Qt then reports InternalServerError but still
        // delivers the 500 status and the "{}" body.
        QTest::newRow("status 500")
            << Reply::raw(500, "application/json", "{}") << QNetworkReply::InternalServerError << 500
            << QByteArray("application/json") << QByteArray("{}");
        // A raw content type with a charset parameter is sent unchanged, so the client sees
        // exactly what the override named.
        QTest::newRow("content type")
            << Reply::raw(200, "text/plain; charset=gbk", "plain") << QNetworkReply::NoError << 200
            << QByteArray("text/plain; charset=gbk") << QByteArray("plain");
        // delayMs holds the answer back by 150 ms. The test checks this with its elapsed-time
        // assertion; the body must match the envelope's own bytes.
        Reply delayed = Reply::envelope(1, QStringLiteral("later"));
        delayed.delayMs = 150;
        QTest::newRow("delay") << delayed << QNetworkReply::NoError << 200
                               << QByteArray("application/json") << delayed.body;
        // Reply::dropped() closes the connection without answering. The client sees
        // RemoteHostClosedError, status 0, no Content-Type and an empty body.
        QTest::newRow("drop") << Reply::dropped() << QNetworkReply::RemoteHostClosedError << 0
                              << QByteArray() << QByteArray();
    }

    void overridesReplyAsTold()
    {
        QFETCH(Reply, reply);
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        // Overrides win over the seeded route for the same path.
        m_server.override(QStringLiteral("Sso/doLogin"), reply);
        // The clock starts before the request, so a delayed reply shows up as elapsed time at
        // least as long as delayMs. Rows without a delay have delayMs 0, which always passes.
        QElapsedTimer clock;
        clock.start();
        const Response response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=abc123");
        QCOMPARE(response.error, error);
        QCOMPARE(response.status, status);
        QCOMPARE(response.contentType, contentType);
        QCOMPARE(response.body, body);
        QVERIFY(clock.elapsed() >= reply.delayMs);
        // Overridden requests still go into the request log. The check only asks for at least one
        // entry for the path.
        QCOMPARE(m_server.requestsTo(QStringLiteral("Sso/doLogin")).size() >= 1, true);
        // A path answered by an override counts as known and is never added to unknownPaths.
        QVERIFY(m_server.unknownPaths().isEmpty());
    }

    // An override may be a handler taking the request and the server. The seeded showMyAccount
    // route, asked without a cookie, answers the sign-in refusal, so the "stub" content proves the
    // override answered.
    void clearingOverridesRestoresRoutes()
    {
        m_server.override(QStringLiteral("MyAccountApi/showMyAccount"),
                          [](const Request &, DevServer &) { return Reply::envelope(1, QStringLiteral("stub")); });
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount")).json().value("content").toString(), "stub");
        // clearOverrides brings the seeded handler back. The same cookie-less GET again gets
        // "请先登录" from the real route.
        m_server.clearOverrides();
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount")).json().value("content").toString(),
                 QStringLiteral("请先登录"));
    }

    // One GET with a query and a Cookie header, then one POST carrying parameters both in its
    // query and in its form body. The log must show how each part was decoded and kept apart.
    void logRecordsMethodPathParamsAndCookies()
    {
        get(QStringLiteral("MyAccountApi/showMyAccount?page=2&q=%E4%B8%AD+%2B"), "a=1; PHPSESSID=xyz");
        // username appears in the query ("fromQuery") and in the form. The password encodes '&'
        // and '=' so they travel inside one value, and code is sent empty.
        post(QStringLiteral("Sso/doLogin?via=query&username=fromQuery"),
             "username=13800138000&password=a%26b%3Dc&code=");

        // requests() holds the requests in arrival order, so at(0) is the GET and at(1) the POST.
        const QList<Request> log = m_server.requests();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0).method, "GET");
        QCOMPARE(log.at(0).path, "MyAccountApi/showMyAccount");
        // Query values are percent-decoded as in form encoding: '+' becomes a space and %2B a plus
        // sign, giving the "中 +" value.
        QCOMPARE(log.at(0).query, (QMap<QString, QString>{{"page", "2"}, {"q", "中 +"}}));
        // The Cookie header is split at "; " into name/value pairs, with PHPSESSID kept as an
        // ordinary entry.
        QCOMPARE(log.at(0).cookies, (QMap<QString, QString>{{"a", "1"}, {"PHPSESSID", "xyz"}}));
        // A GET's parameters stay in query. Its form map is empty.
        QVERIFY(log.at(0).form.isEmpty());

        const Request &login = log.at(1);
        QCOMPARE(login.method, "POST");
        QCOMPARE(login.path, "Sso/doLogin");
        // The body's %26 and %3D decode back to '&' and '=', so "a&b=c" survives as one password
        // value.
        QCOMPARE(login.form.value("password"), "a&b=c");
        // An empty "code=" still counts as present: has() is true while param() gives an empty
        // string.
        QVERIFY(login.has("code"));
        QCOMPARE(login.param("code"), QString());
        // param() falls back to the query when the form lacks the key: "via" exists only in the
        // query.
        QCOMPARE(login.param("via"), "query");
        QCOMPARE(login.param("username"), "13800138000"); // the form wins over the query
        // The POST sent no Cookie header, so its cookie map is empty.
        QVERIFY(login.cookies.isEmpty());
    }

    // A path and method has one default handler; only an override replaces
    // it, and the later of two overrides wins until they are cleared.
    void onlyOverridesReplaceRoutes()
    {
        // Builds a handler that answers an envelope with status 1 and the fixed text. The captured
        // pointer refers to a string literal, so it outlives the handler.
        const auto answer = [](const char *text) {
            return [text](const Request &, DevServer &) {
                return Reply::envelope(1, QString::fromUtf8(text));
            };
        };
        const QString path = QStringLiteral("Test/replaced");
        // route() returns true when this method and path are new. GET and POST on the same path
        // are separate routes.
        QVERIFY(m_server.route(QStringLiteral("GET"), path, answer("get")));
        QVERIFY(m_server.route(QStringLiteral("POST"), path, answer("post")));
        // Methods are compared without regard to case. "post" clashes with the POST route, is
        // refused, and leaves the first handler in place.
        QVERIFY(!m_server.route(QStringLiteral("post"), path, answer("second post")));
        // A route without a method answers every method, so it clashes with the method routes
        // already on this path and is refused.
        QVERIFY(!m_server.route(path, answer("any")));
        // Each refused registration is recorded as "METHOD path", with the method upper-cased and
        // "*" for a method-less one. Two entries for the two refusals, in order.
        QCOMPARE(m_server.conflicts(), (QStringList{"POST Test/replaced", "* Test/replaced"}));
        QCOMPARE(get(path).json().value("content").toString(), "get");
        QCOMPARE(post(path, {}).json().value("content").toString(), "post");

        // An override covers a path for every method. The second call replaces the first rather
        // than adding to it.
        m_server.override(path, answer("first override"));
        m_server.override(path, answer("second override"));
        QCOMPARE(get(path).json().value("content").toString(), "second override");
        QCOMPARE(post(path, {}).json().value("content").toString(), "second override");

        // Clearing the overrides brings back the per-method defaults: GET and POST answer their
        // own texts again.
        m_server.clearOverrides();
        QCOMPARE(get(path).json().value("content").toString(), "get");
        QCOMPARE(post(path, {}).json().value("content").toString(), "post");

        // The reverse case: a method-less route registered first makes a later GET on the same
        // path a conflict, and the "*" handler answers the GET.
        const QString anyPath = QStringLiteral("Test/any");
        QVERIFY(m_server.route(anyPath, answer("any")));
        QVERIFY(!m_server.route(QStringLiteral("GET"), anyPath, answer("get")));
        QCOMPARE(get(anyPath).json().value("content").toString(), "any");
    }

    // The route areas and seed files never register a path and method, or
    // define a state key, twice.
    void builtInRoutesAndSeedsHaveNoConflicts()
    {
        // A server that is constructed but never started already knows its built-in routes and
        // seeds. conflicts() needs no port, and the list joins into the failure message when it is
        // not empty.
        const DevServer fresh;
        const QStringList conflicts = fresh.conflicts();
        QVERIFY2(conflicts.isEmpty(), qPrintable(conflicts.join(QStringLiteral(", "))));
    }

    void extraSegmentsReachTheRoute()
    {
        // Registering on a fresh path succeeds, so the result is not checked. The handler echoes
        // request.extra back as a JSON array.
        m_server.route(QStringLiteral("Test/ShareList"), [](const Request &request, DevServer &) {
            return Reply::json(QJsonArray::fromStringList(request.extra));
        });
        // The request path is four segments longer than the route. The server matches the route's
        // two segments and hands the rest over in order.
        const Response response = get(QStringLiteral("Test/ShareList/tid/5/uid/7"));
        QCOMPARE(response.status, 200);
        // The body is an array, so json() gives an empty object. The array is parsed from body
        // directly.
        QCOMPARE(response.json(), QJsonObject());
        QCOMPARE(QJsonDocument::fromJson(response.body).array(), QJsonArray({"tid", "5", "uid", "7"}));
        const QList<Request> logged = m_server.requestsTo(QStringLiteral("Test/ShareList"));
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged.first().extra, QStringList({"tid", "5", "uid", "7"}));
    }

    // Pictures and pages that the seed data names on the platform's hosts
    // are served by this server, so nothing a test loads leaves the machine.
    void seedAddressesPointAtThisServer()
    {
        // The handler answers with addresses on the platform's own hosts. The checks that follow
        // show the server rewrites them in its replies.
        m_server.route(QStringLiteral("Seed/links"), [](const Request &, DevServer &) {
            return Reply::envelope(1, QJsonObject{{"pic", "https://static.vlicai.example/news/11.png"},
                                                  {"url", "https://www.vlicai.example/activity/1"}});
        });
        const QJsonObject content = get(QStringLiteral("Seed/links")).json().value("content").toObject();
        const QString pic = content.value("pic").toString();
        const QString page = content.value("url").toString();
        // An address on the static host becomes baseUrl + "static/" + its path, and one on the web
        // host becomes baseUrl + "www/" + its path. Both now point at this server.
        QCOMPARE(pic, m_server.baseUrl() + "static/news/11.png");
        QCOMPARE(page, m_server.baseUrl() + "www/activity/1");

        // The rewritten addresses are already absolute, so fetch() is called with them directly
        // rather than through get(), which would prefix baseUrl a second time.
        const Response picture = fetch(QStringLiteral("GET"), pic, {}, {});
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.contentType, QByteArray("image/png"));
        // The body starts with the PNG file signature: a real image is served, not a placeholder
        // text.
        QVERIFY(picture.body.startsWith("\x89PNG"));
        const Response html = fetch(QStringLiteral("GET"), page, {}, {});
        QCOMPARE(html.status, 200);
        // startsWith, because a charset parameter may follow the media type.
        QVERIFY(html.contentType.startsWith("text/html"));
    }

    // url is relative to the server root, without the /Vlk/ prefix. recorded is the entry
    // unknownPaths() must then hold.
    void unknownPathsAreRecordedAndAnswered404_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("recorded");
        // Under /Vlk/ the path is recorded without the prefix.
        QTest::newRow("unknown action") << "Vlk/Nope/nothing" << "Nope/nothing";
        // Module names match case-sensitively: "sso" finds no route.
        QTest::newRow("module case matters") << "Vlk/sso/doLogin" << "sso/doLogin";
        // Sso/doLogin is routed for POST only, as every sign-in in these tests shows. A GET there
        // is unknown, like any unrouted path.
        QTest::newRow("route for another method") << "Vlk/Sso/doLogin" << "Sso/doLogin";
        // Outside /Vlk/ the whole path is recorded, leading slash included.
        QTest::newRow("outside /Vlk/") << "favicon.ico" << "/favicon.ico";
    }

    void unknownPathsAreRecordedAndAnswered404()
    {
        QFETCH(QString, url);
        QFETCH(QString, recorded);
        // rootUrl, not baseUrl, so the rows can place a path inside or outside the prefix
        // themselves.
        const Response response = fetch(QStringLiteral("GET"), rootUrl() + url, {}, {});
        QCOMPARE(response.status, 404);
        // Exactly one entry, because cleanup cleared the log before this row.
        QCOMPARE(m_server.unknownPaths(), QStringList{recorded});
        // Unknown requests are also kept in the main request log.
        QCOMPARE(m_server.requests().size(), 1);
    }

    void signInCountsFailuresAndStartsSession()
    {
        // A wrong password answers status 0 with data.num as the running count of failures, 1
        // here, and sets no cookie.
        Response response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=wrong");
        QCOMPARE(response.json().value("status").toInt(), 0);
        QCOMPARE(response.json().value("content").toString(), QStringLiteral("用户名或密码错误"));
        QCOMPARE(response.json().value("data").toObject().value("num").toInt(), 1);
        QVERIFY(response.setCookies.isEmpty());
        // An empty password counts as a failure too, taking num to 2.
        response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=");
        QCOMPARE(response.json().value("data").toObject().value("num").toInt(), 2);

        // With fewer than five failures, the right password signs in without any code.
        response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=abc123");
        const QJsonObject reply = response.json();
        QCOMPARE(reply.value("status").toInt(), 1);
        QCOMPARE(reply.value("content").toString(), QStringLiteral("登录成功"));
        // What the account completed, and of the trade password only that
        // one is set.
        const QJsonObject data = reply.value("data").toObject();
        // QJsonObject returns keys() sorted, so this compares the exact set of fields the sign-in
        // sends and nothing more.
        QCOMPARE(data.keys(), (QStringList{"bankcard", "card_num", "pay_password", "realname", "uid"}));
        QCOMPARE(data.value("uid").toString(), "1001");
        // pay_password is a flag that a trade password is set.
        // codeChecksGuardRegistrationAndRecovery sets "112233" and also reads "1" back.
        QCOMPARE(data.value("pay_password").toString(), "1");
        for (const char *key : {"realname", "card_num", "bankcard"})
            QVERIFY2(!data.value(QLatin1String(key)).toString().isEmpty(), key);

        // Exactly one Set-Cookie: the session.
        QCOMPARE(response.setCookies.size(), 1);
        const QByteArray cookie = response.setCookies.first();
        QVERIFY(cookie.startsWith("PHPSESSID="));
        QVERIFY(cookie.contains("; Path=/"));
        // Cutting at the first ';' gives "PHPSESSID=<id>", which is what a later request sends as
        // its Cookie header.
        const QByteArray pair = cookie.left(cookie.indexOf(';'));

        // The session cookie opens the account; a made-up one does not.
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount"), pair).json().value("status").toInt(), 1);
        // An unknown session id gets exactly the sign-in envelope, with no data field.
        const QJsonObject refused = get(QStringLiteral("MyAccountApi/showMyAccount"), "PHPSESSID=forged").json();
        QCOMPARE(refused, (QJsonObject{{"status", 0}, {"content", QStringLiteral("请先登录")}}));
    }

    void fiveFailuresDemandTheCode()
    {
        // Five wrong passwords. Their replies are not checked here;
        // signInCountsFailuresAndStartsSession covers the counting.
        for (int i = 1; i <= 5; ++i)
            post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=x");
        // From five failures on, even the right password is refused while no code is given. num
        // stays at 5, so this refusal is not counted as a failure.
        Response response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=abc123");
        QCOMPARE(response.json().value("status").toInt(), 0);
        QCOMPARE(response.json().value("data").toObject().value("num").toInt(), 5);
        // Asks for the sign-in code for this phone. The server's code is the seed's sms_code,
        // "123456".
        QCOMPARE(post(QStringLiteral("Sso/sendLoginSms"), "username=13800138000").json().value("status").toInt(), 1);
        // The right password together with that code signs in.
        response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=abc123&code=123456");
        QCOMPARE(response.json().value("status").toInt(), 1);
    }

    void accountSummaryNeedsSession()
    {
        // Without a cookie the summary answers the sign-in refusal envelope exactly.
        const Response response = get(QStringLiteral("MyAccountApi/showMyAccount"));
        QCOMPARE(response.json(), (QJsonObject{{"status", 0}, {"content", QStringLiteral("请先登录")}}));

        // startSession opens a session for the uid directly, with no sign-in request. It returns a
        // Set-Cookie style value whose attributes are cut off here.
        const QByteArray cookie = m_server.startSession(QStringLiteral("1001"));
        const QJsonObject reply =
            get(QStringLiteral("MyAccountApi/showMyAccount"), cookie.left(cookie.indexOf(';'))).json();
        QCOMPARE(reply.value("status").toInt(), 1);
        const QJsonObject content = reply.value("content").toObject();
        // Only the presence of each summary field is checked. phone is then compared with the seed
        // user's number.
        for (const char *key : {"use_money", "total", "earned", "red_package", "phone", "vouchers"})
            QVERIFY2(content.contains(QLatin1String(key)), key);
        QCOMPARE(content.value("phone").toString(), "13800138000");
    }

    // The calls screens send outside the catalogues: signing out ends the
    // session the cookie named and no other; the payment channels come as
    // {id, name}.
    void signOutAndPaymentChannels()
    {
        // Two sessions of the same user, so signing out one can be checked against the other.
        const QByteArray first = m_server.startSession(QStringLiteral("1001"));
        const QByteArray second = m_server.startSession(QStringLiteral("1001"));
        const QByteArray pair = first.left(first.indexOf(';'));
        const QByteArray other = second.left(second.indexOf(';'));
        // fetch is called directly because post() sends no cookie, and logout must name the
        // session to end.
        QCOMPARE(fetch(QStringLiteral("POST"), m_server.baseUrl() + "Sso/doLogout", {}, pair).json().value("status").toInt(), 1);
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount"), pair).json().value("content").toString(),
                 QStringLiteral("请先登录"));
        // The other session of the same user is still open.
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount"), other).json().value("status").toInt(), 1);

        // Sent without a cookie. The first channel must carry id and name.
        const QJsonArray channels = post(QStringLiteral("Recharge/onlinePayList"), {}).json().value("content").toArray();
        QVERIFY(!channels.isEmpty());
        QVERIFY(channels.first().toObject().contains("id"));
        QVERIFY(channels.first().toObject().contains("name"));
    }

    // The local payment gateway takes an order only with the signature the
    // order's own key gives, pays it once and credits the account then.
    void paymentGatewayChecksSignaturesAndPaysOnce()
    {
        const QByteArray me = session(QStringLiteral("1001"));
        // A recharge order for 1001 through channel 1: 100 yuan, the account's own verified
        // identity and its own card.
        const QByteArray order =
            "payment_type=1&recharge_money=100&" + identity(QStringLiteral("1001")) + "&bankcard=6222021234567890123";
        // The order answers the parameters to sign and a key for this order.
        const QJsonObject content = call("POST", "Recharge/onlinePay", order, me).value("content").toObject();
        const QJsonObject parameter = content.value("parameter").toObject();
        const QString key = content.value("llpay_config").toObject().value("key").toString();
        // The key has 32 characters.
        QCOMPARE(key.size(), 32);
        // A second, identical order gets a different key, so a key from one order cannot sign
        // another.
        const QString otherKey = call("POST", "Recharge/onlinePay", order, me).value("content").toObject()
                                     .value("llpay_config").toObject().value("key").toString();
        QVERIFY(otherKey != key);

        // Copies the order's parameters and signs them with the given key. The amount and the
        // signature are set after signing, so an amount other than the order's is not what was
        // signed. Each value is percent-encoded once and the fields are joined as a form body.
        const auto signedForm = [&](const QString &signKey, const QString &money) {
            QMap<QString, QString> fields;
            for (auto it = parameter.begin(); it != parameter.end(); ++it)
                fields.insert(it.key(), it.value().toString());
            const QString sign = devserver::signBankCardOrder(fields, signKey);
            fields.insert(QStringLiteral("money_order"), money);
            fields.insert(QStringLiteral("sign"), sign);
            QUrlQuery query;
            for (auto it = fields.begin(); it != fields.end(); ++it)
                query.addQueryItem(it.key(), QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
            return query.toString(QUrl::FullyEncoded).toUtf8();
        };
        // Reads the gateway's ret_code from the JSON reply of a POST to the given path.
        const auto retCode = [&](const char *path, const QByteArray &form, const QByteArray &cookie) {
            return call("POST", path, form, cookie).value("ret_code").toString();
        };
        // A signature made with another order's key is refused as 1001.
        QCOMPARE(retCode("paygate/card/verify", signedForm(otherKey, QStringLiteral("100")), me), "1001");
        // The right key, but with the amount changed to 10000, is also refused as 1001.
        QCOMPARE(retCode("paygate/card/verify", signedForm(key, QStringLiteral("10000")), me), "1001");
        // Shown to a session that is not the owner's, the order is not there.
        QCOMPARE(retCode("paygate/card/verify", signedForm(key, QStringLiteral("100")), {}), "1002");
        // A session of another user, 1000, also gets 1002.
        QCOMPARE(retCode("paygate/card/verify", signedForm(key, QStringLiteral("100")), session(QStringLiteral("1000"))),
                 "1002");
        // Verifies the order as its owner with the right signature. Only a "0000" answer yields
        // the token; any other answer yields an empty token, so a later pay visibly fails.
        const auto token = [&] {
            const QJsonObject shown = call("POST", "paygate/card/verify", signedForm(key, QStringLiteral("100")), me);
            return shown.value("ret_code").toString() == QLatin1StringView("0000") ? shown.value("token").toString().toUtf8()
                                                                  : QByteArray();
        };

        // Payment names the order by the no_order the order itself returned.
        const QByteArray pay = "no_order=" + parameter.value("no_order").toString().toUtf8();
        // The owner's available balance as the summary formats it, a string with two decimals.
        const auto balance = [&] {
            return call("GET", "MyAccountApi/showMyAccount", {}, me).value("content").toObject().value("use_money").toString();
        };
        // Without the token the order was shown with, from another session or
        // with a token already spent, nothing is paid.
        QByteArray issued = token();
        // The token has 32 characters.
        QCOMPARE(issued.size(), 32);
        // Paying without a token is refused as 1004.
        QCOMPARE(retCode("paygate/card/pay", pay, me), "1004");
        // The right token with no session is also 1004.
        QCOMPARE(retCode("paygate/card/pay", pay + "&token=" + issued, {}), "1004");
        // outcome=failure makes the payment fail (2001) and uses up the token: the same token then
        // gets 1004.
        QCOMPARE(retCode("paygate/card/pay", pay + "&token=" + issued + "&outcome=failure", me), "2001");
        QCOMPARE(retCode("paygate/card/pay", pay + "&token=" + issued, me), "1004");
        // None of the attempts above changed the seed balance of 12580.50.
        QCOMPARE(balance(), "12580.50");
        // A fresh verify issues a new token for the same unpaid order.
        issued = token();
        // Paying with it succeeds: 12580.50 + 100 = 12680.50.
        QCOMPARE(retCode("paygate/card/pay", pay + "&token=" + issued, me), "0000");
        QCOMPARE(balance(), "12680.50");
        // A paid order can no longer be verified (1003).
        QCOMPARE(retCode("paygate/card/verify", signedForm(key, QStringLiteral("100")), me), "1003");
        // The spent token cannot pay again, and the balance stays at 12680.50.
        QCOMPARE(retCode("paygate/card/pay", pay + "&token=" + issued, me), "1004");
        QCOMPARE(balance(), "12680.50");
        // An order number that does not exist gets 1002.
        QCOMPARE(retCode("paygate/card/pay", "no_order=R0", me), "1002");
    }

    // The web cashier likewise pays a trade only with the token its page
    // was shown with, from the session it was shown to: not anonymously, and
    // not from another sign-in of the same user.
    void cashierPaysOnlyAShownTrade()
    {
        const QByteArray me = session(QStringLiteral("1001"));
        const QByteArray meElsewhere = session(QStringLiteral("1001"));
        // Two startSession calls for one uid give two distinct sessions.
        QVERIFY(meElsewhere != me);
        // The channel-8 recharge path returns a tradeNo for the cashier page.
        const QByteArray tradeNo = call("POST", "Recharge/onlinePayBaofoo",
                                        "payment_type=8&recharge_money=200&" + identity(QStringLiteral("1001")) + "&bankcard=6222021234567890123",
                                        me).value("content").toObject().value("tradeNo").toString().toUtf8();
        // Showing the trade without a session gives retCode 1002 and no token.
        QCOMPARE(call("GET", "paygate/cashier/trade", "tradeNo=" + tradeNo, {}).value("retCode").toString(), "1002");
        // Shown to its owner's session, the trade issues a 32-character token.
        const QByteArray issued =
            call("GET", "paygate/cashier/trade", "tradeNo=" + tradeNo, me).value("token").toString().toUtf8();
        QCOMPARE(issued.size(), 32);
        // Paying without the token is refused (1004).
        QCOMPARE(call("POST", "paygate/cashier/pay", "tradeNo=" + tradeNo, me).value("retCode").toString(), "1004");
        // Paying with the token but no session is refused.
        QCOMPARE(call("POST", "paygate/cashier/pay", "tradeNo=" + tradeNo + "&token=" + issued, {}).value("retCode")
                     .toString(), "1004");
        // Paying with the token from another session of the same user is refused: the token is
        // tied to the session it was shown to.
        QCOMPARE(call("POST", "paygate/cashier/pay", "tradeNo=" + tradeNo + "&token=" + issued, meElsewhere)
                     .value("retCode").toString(), "1004");
        // No refused attempt moved the seed balance of 12580.50.
        QCOMPARE(call("GET", "MyAccountApi/showMyAccount", {}, me).value("content").toObject().value("use_money")
                     .toString(), "12580.50");
        // The owner's session with its token pays: 12580.50 + 200 = 12780.50.
        QCOMPARE(call("POST", "paygate/cashier/pay", "tradeNo=" + tradeNo + "&token=" + issued, me).value("retCode")
                     .toString(), "0000");
        QCOMPARE(call("GET", "MyAccountApi/showMyAccount", {}, me).value("content").toObject().value("use_money")
                     .toString(), "12780.50");
    }

    void orderAmounts_data()
    {
        QTest::addColumn<QByteArray>("channel");
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<QString>("refusal"); // empty: the order is made
        // Each amount is refused on channel 1 with the format message: an exponent, three decimal
        // places, a negative value, zero, a leading space, a trailing dot, hexadecimal, or no
        // number at all.
        for (const char *amount : {"1e3", "1e308", "0.001", "100.005", "-5", "0", "0.00", " 100", "100.", "0x10", "abc"})
            QTest::newRow(amount) << QByteArray("1") << QByteArray(amount) << QStringLiteral("充值金额错误");
        // Channel 1's single-order limit: 50000.01 is refused with its own message, while exactly
        // 50000 is accepted.
        QTest::newRow("past the channel's limit") << QByteArray("1") << QByteArray("50000.01")
                                                  << QStringLiteral("充值金额超过单笔限额");
        QTest::newRow("at the limit") << QByteArray("1") << QByteArray("50000") << QString();
        // Channel 8 takes one fen and 100000.00, above channel 1's limit.
        QTest::newRow("one fen") << QByteArray("8") << QByteArray("0.01") << QString();
        QTest::newRow("the other channel's limit") << QByteArray("8") << QByteArray("100000.00") << QString();
        // Channel 5 is not a payment channel.
        QTest::newRow("no such channel") << QByteArray("5") << QByteArray("100") << QStringLiteral("不支持的支付方式");
    }
    // Both gateways' orders take plain decimals with at most two places,
    // above 0 and within the channel's limit; nothing else is opened.
    void orderAmounts()
    {
        QFETCH(QByteArray, channel);
        QFETCH(QByteArray, amount);
        QFETCH(QString, refusal);
        const QByteArray me = session(QStringLiteral("1001"));
        // The amount is percent-encoded, so " 100" travels with its space and reaches the server's
        // check intact.
        const QByteArray form = "payment_type=" + channel + "&recharge_money=" + QUrl::toPercentEncoding(QString::fromLatin1(amount))
                                + "&" + identity(QStringLiteral("1001")) + "&bankcard=6222021234567890123";
        // Both recharge paths get the same form and must give the same verdict.
        for (const char *path : {"Recharge/onlinePay", "Recharge/onlinePayBaofoo"}) {
            const QJsonObject reply = call("POST", path, form, me);
            QCOMPARE(reply.value("status").toInt(), refusal.isEmpty() ? 1 : 0);
            if (!refusal.isEmpty())
                QCOMPARE(reply.value("content").toString(), refusal);
        }
        // pageNum 50 lists every recharge record of 1001.
        const int opened = int(call("POST", "Recharge/rechargeList", "page=1&pageNum=50", me).value("data").toObject()
                                   .value("data").toArray().size());
        // The count after both paths: a refusal leaves the one record the seed holds, and an
        // accepted amount opens one per path, so 1 + 2 = 3.
        QCOMPARE(opened, refusal.isEmpty() ? 3 : 1);
    }

    // A withdrawal: the amount as a plain decimal within the balance; the
    // fee notice's 0.5% is booked for a user who has not invested; the
    // first paid recharge's card becomes the quick-pay card.
    void withdrawalAmountsAndFee()
    {
        // User 1000 has no trade password to start with, and a withdrawal needs one (see
        // withdrawalNeedsATradePassword), so it sets one first.
        const QByteArray me = session(QStringLiteral("1000"));
        QCOMPARE(call("POST", "Sso/setPayPassword", "pay_password=trade123", me).value("status").toInt(), 1);
        // A withdrawal to 1000's own card with the seed code 123456.
        const auto withdraw = [&](const char *money) {
            return call("POST", "Cash/cashAction",
                        "cash_money=" + QByteArray(money) + "&phonecode=123456&bank=6228481234567890128", me);
        };
        // The code is asked for first. The refused attempts below do not stop the later 100 from
        // succeeding.
        QCOMPARE(call("GET", "Cash/sendCashSms", {}, me).value("status").toInt(), 1);
        // "abc" and the exponent "1e2" fail the format check before any balance check.
        QCOMPARE(withdraw("abc").value("content").toString(), QStringLiteral("提现金额格式错误"));
        QCOMPARE(withdraw("1e2").value("content").toString(), QStringLiteral("提现金额格式错误"));
        // 100 is more than 1000 has available.
        QCOMPARE(withdraw("100").value("content").toString(), QStringLiteral("可用余额不足"));

        // A 200 recharge through the cashier, to 1000's card.
        const QByteArray tradeNo = call("POST", "Recharge/onlinePayBaofoo",
                                        "payment_type=8&recharge_money=200&" + identity(QStringLiteral("1000")) + "&bankcard=6228481234567890128",
                                        me).value("content").toObject().value("tradeNo").toString().toUtf8();
        // Before the paid recharge, the card's status is "1".
        QCOMPARE(firstRow(call("POST", "UserBank/bankList", "user_id=1000", me).value("data")).value("status").toString(),
                 "1");
        const QByteArray issued =
            call("GET", "paygate/cashier/trade", "tradeNo=" + tradeNo, me).value("token").toString().toUtf8();
        // The owner pays the trade with its token.
        QCOMPARE(call("POST", "paygate/cashier/pay", "tradeNo=" + tradeNo + "&token=" + issued, me).value("retCode")
                     .toString(), "0000");
        // After the first paid recharge, the card's status turns "2".
        QCOMPARE(firstRow(call("POST", "UserBank/bankList", "user_id=1000", me).value("data")).value("status").toString(),
                 "2");

        // 200.01 is still refused, so the available balance is now below that amount.
        QCOMPARE(withdraw("200.01").value("content").toString(), QStringLiteral("可用余额不足"));
        // 100 is accepted.
        QCOMPARE(withdraw("100").value("status").toInt(), 1);
        const QJsonObject record = firstRow(call("POST", "Cash/cashList", "page=1", me).value("data"));
        // The fee is 0.5% of 100.00 = 0.50, and the credited amount is 100.00 - 0.50 = 99.50.
        // credied is the server's own key.
        QCOMPARE(record.value("total").toString(), "100.00");
        QCOMPARE(record.value("fee").toString(), "0.50");
        QCOMPARE(record.value("credied").toString(), "99.50");
        // The record names the bank of the card withdrawn to.
        QCOMPARE(record.value("bankname").toString(), QStringLiteral("招商银行"));
        // The fund detail books the whole 100.00 leaving the balance, fee included.
        const QJsonObject detail = firstRow(call("GET", "MoneyMingxiApi/getMingxi", {}, me));
        QCOMPARE(detail.value("money").toString(), "-100.00");
        QCOMPARE(detail.value("created_time").toString(), QStringLiteral("2016-06-04 08:26:40"));
    }

    // A card number is 1 to 20 ASCII digits, when added and when changed.
    void cardNumbersAreDigits()
    {
        const QByteArray me = session(QStringLiteral("1001"));
        // A valid bank and area and the code, so only the number can cause a refusal.
        const QByteArray rest = "&bank=3&branch=b&pid=2&cid=22&xid=221&phoneCode=123456";
        // A space, Latin letters, full-width digits and 21 digits are each refused, both on adding
        // and on changing 1001's card 31.
        for (const QString &number : {QStringLiteral("6225 8801"), QStringLiteral("6225abc"), QStringLiteral("６２２５"),
                                      QString(21, u'6')}) {
            const QByteArray card = "bankcard=" + QUrl::toPercentEncoding(number);
            QCOMPARE(call("POST", "BankCard/addBankCard", card + rest, me).value("content").toString(),
                     QStringLiteral("银行卡号格式错误"));
            QCOMPARE(call("POST", "BankCard/editBankCard", card + rest + "&id=31", me).value("content").toString(),
                     QStringLiteral("银行卡号格式错误"));
        }
        // The refusals above came with no code sent, so the number is checked before the code. The
        // code is sent only now, for the accepted add.
        QCOMPARE(call("GET", "BankCard/sendBankCardSms", {}, me).value("status").toInt(), 1);
        // Twenty digits, the upper bound, is accepted.
        QCOMPARE(call("POST", "BankCard/addBankCard", "bankcard=" + QByteArray(20, '6') + rest, me).value("status")
                     .toInt(), 1);
    }

    // The vouchers an order uses leave the account's count of vouchers (the
    // seed's "3" to start with); a refused order leaves the count.
    void usedVouchersLeaveTheCount()
    {
        const QByteArray me = session(QStringLiteral("1001"));
        // The summary's vouchers count as a JSON value; the server sends it as a string.
        const auto count = [&] {
            return call("GET", "MyAccountApi/showMyAccount", {}, me).value("content").toObject().value("vouchers");
        };
        // Each order checks the trade password first, since one check allows one order. The
        // vouchers argument carries the voucher_money field with it.
        const auto order = [&](const QByteArray &vouchers) {
            checkTradePassword(me);
            return call("POST", "product/doTrade", "product_id=1&money=1000&voucher_ids=" + vouchers, me)
                .value("status")
                .toInt();
        };
        QCOMPARE(count(), QJsonValue("3"));
        // Voucher 71 on a 1000 order is spent, and the count drops from 3 to 2.
        QCOMPARE(order("71,&voucher_money=10"), 1);
        QCOMPARE(count(), QJsonValue("2"));
        // 71 is already spent, so the pair is refused. 75 stays unspent and the count stays 2.
        QCOMPARE(order("75,71,&voucher_money=20"), 0);
        QCOMPARE(count(), QJsonValue("2"));
        // 75 and 76 together are accepted, and the count drops to 0.
        QCOMPARE(order("75,76,&voucher_money=15"), 1);
        QCOMPARE(count(), QJsonValue("0"));
    }

    // One account record is what every endpoint reads: an order with a
    // voucher, a recharge and a withdrawal show in the balances, the
    // records, the fund details, the vouchers and the product's log.
    void ordersAndFundsChangeTheOneRecord()
    {
        const QByteArray me = session(QStringLiteral("1001"));
        checkTradePassword(me);
        // The order's reply is exactly the success envelope.
        QCOMPARE(call("POST", "product/doTrade", "product_id=1&money=1000&voucher_ids=71,&voucher_money=10", me),
                 (QJsonObject{{"status", 1}, {"content", QStringLiteral("投资成功")}}));

        const QJsonObject summary = call("GET", "MyAccountApi/showMyAccount", {}, me).value("content").toObject();
        // 12580.50 - 1000 = 11580.50: the whole amount leaves the balance, and the voucher does
        // not reduce it.
        QCOMPARE(summary.value("use_money").toString(), "11580.50");
        // The invested total reads 3000.00 after this 1000 order.
        QCOMPARE(call("GET", "MoneyDetailApi/showMoneyDetail", {}, me).value("content").toObject().value("total_invest"),
                 QJsonValue("3000.00"));
        // The first entry of the investment list is this order, for 1000.00 in product 1.
        const QJsonObject investment =
            call("GET", "InvestDetailApi/getInvestDetailBoth", {}, me).value("content").toArray().first().toObject();
        QCOMPARE(investment.value("total_money").toString(), "1000.00");
        QCOMPARE(investment.value("product_id").toString(), "1");
        // The item detail is asked for by the investment's own id.
        const QJsonObject detail = call("GET", "InvestItemDetailApi/getItemDetail",
                                        "user_id=1001&trade_id=" + investment.value("id").toString().toUtf8(), me)
                                       .value("content").toObject();
        // The detail's entries are keyed "0", "1", and so on; the first names borrow 501.
        QCOMPARE(detail.value("0").toObject().value("borrow_id").toString(), "501");
        // The newest fund detail is the order's -1000.00.
        QCOMPARE(firstRow(call("GET", "MoneyMingxiApi/getMingxi", {}, me)).value("money").toString(), "-1000.00");
        // Voucher 71 now shows among the used vouchers.
        QCOMPARE(firstRow(call("GET", "AwardApi/search", "status=use", me)).value("award_id").toString(), "71");
        const QJsonObject product = call("GET", "product/productLook", "pid=1", me).value("data").toObject();
        // Product 1's raised total reads 61000 after the order, and the product log's last entry
        // is 1001's.
        QCOMPARE(product.value("info").toObject().value("total_money_yes").toString(), "61000");
        QCOMPARE(product.value("logs").toArray().last().toObject().value("user_id").toString(), "1001");
        // The product page's account block equals the summary read above: both come from one
        // record.
        QCOMPARE(product.value("account").toObject(), summary);

        // A recharge order waits at the local gateway until it is paid there.
        const QJsonObject trade = call("POST", "Recharge/onlinePayBaofoo",
                                       "payment_type=8&recharge_money=200&" + identity(QStringLiteral("1001")) + "&bankcard=6222021234567890123",
                                       me).value("content").toObject();
        // The newest row of 1001's recharge list.
        const auto lastRecharge = [&] {
            return firstRow(call("POST", "Recharge/rechargeList", "page=1", me).value("data").toObject().value("data"));
        };
        QCOMPARE(lastRecharge().value("recharge_money").toString(), "200.00");
        // A recharge stays at payment_status "0" until it is paid, and reads "1" after.
        QCOMPARE(lastRecharge().value("payment_status").toString(), "0");
        const QByteArray tradeNo = trade.value("tradeNo").toString().toUtf8();
        const QByteArray issued =
            call("GET", "paygate/cashier/trade", "tradeNo=" + tradeNo, me).value("token").toString().toUtf8();
        QCOMPARE(call("POST", "paygate/cashier/pay", "tradeNo=" + tradeNo + "&token=" + issued, me)
                     .value("retCode").toString(), "0000");
        QCOMPARE(lastRecharge().value("payment_status").toString(), "1");

        // The withdrawal code, then 500 out: 11580.50 + 200 - 500 = 11280.50.
        QCOMPARE(call("GET", "Cash/sendCashSms", {}, me).value("status").toInt(), 1);
        QCOMPARE(call("POST", "Cash/cashAction", "cash_money=500&phonecode=123456&bank=6222021234567890123", me)
                     .value("status").toInt(), 1);
        const QJsonObject overview = call("GET", "MoneyDetailApi/showMoneyDetail", {}, me).value("content").toObject();
        QCOMPARE(overview.value("use_money").toString(), "11280.50");
        // no_use_money reads 2500.00 and the total 52780.50 after these moves.
        QCOMPARE(overview.value("no_use_money").toString(), "2500.00");
        QCOMPARE(overview.value("total").toString(), "52780.50");
        // The summary and the overview show the same available balance.
        QCOMPARE(call("GET", "MyAccountApi/showMyAccount", {}, me).value("content").toObject().value("use_money"),
                 overview.value("use_money"));
        const QJsonObject withdrawal = firstRow(call("POST", "Cash/cashList", "page=1", me).value("data"));
        // The new withdrawal waits at status "0" and names the bank of card 6222021234567890123.
        QCOMPARE(withdrawal.value("status").toString(), "0");
        QCOMPARE(withdrawal.value("bankname").toString(), QStringLiteral("工商银行"));

        // A red packet adds to an order from its own total.
        checkTradePassword(me);
        // An order of 100 using 8 from the red packet.
        QCOMPARE(call("POST", "product/doTrade", "product_id=3&money=100&moneys_0=8", me).value("status").toInt(), 1);
        const QJsonObject after = call("GET", "MyAccountApi/showMyAccount", {}, me).value("content").toObject();
        // The red packet falls by the 8 used to 80.00, while the balance still pays the full 100:
        // 11280.50 - 100 = 11180.50.
        QCOMPARE(after.value("red_package").toString(), "80.00");
        QCOMPARE(after.value("use_money").toString(), "11180.50");
    }

    void refusedOrdersChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QString>("message");
        // Product 99 does not exist.
        QTest::newRow("no such product") << QByteArray("product_id=99&money=100&moneys_0=0") << "产品不存在";
        // 20000 is more than the seed balance of 12580.50.
        QTest::newRow("above the balance") << QByteArray("product_id=1&money=20000&moneys_0=0") << "余额不足";
        // 500 is below product 2's minimum.
        QTest::newRow("below the minimum") << QByteArray("product_id=2&money=500&moneys_0=0") << "投资金额低于起投金额";
        // 1000 is more than product 2 has left.
        QTest::newRow("product full") << QByteArray("product_id=2&money=1000&moneys_0=0") << "可投金额不足";
        // Amounts are plain decimals with at most two places.
        QTest::newRow("amount not a number") << QByteArray("product_id=1&money=nan&moneys_0=0") << "投资金额格式错误";
        QTest::newRow("amount infinite") << QByteArray("product_id=1&money=inf&moneys_0=0") << "投资金额格式错误";
        QTest::newRow("amount with three places") << QByteArray("product_id=1&money=100.001&moneys_0=0")
                                                  << "投资金额格式错误";
        QTest::newRow("amount with an exponent") << QByteArray("product_id=1&money=1e2&moneys_0=0") << "投资金额格式错误";
        QTest::newRow("amount negative") << QByteArray("product_id=1&money=-100&moneys_0=0") << "投资金额格式错误";
        // Without moneys_0 the order is refused as a parameter error; the other rows send 0.
        QTest::newRow("no red packet amount") << QByteArray("product_id=1&money=100")
                                              << "参数错误：缺少红包金额moneys_0";
        // A non-numeric or exponent red-packet amount is refused as not enough red packet.
        QTest::newRow("red packet not a number") << QByteArray("product_id=1&money=100&moneys_0=nan") << "红包余额不足";
        QTest::newRow("red packet with an exponent") << QByteArray("product_id=1&money=100&moneys_0=1e1") << "红包余额不足";
        // Product 9 has 50 left with a minimum of 100, so 40 is below the minimum and 100 is above
        // what is left.
        QTest::newRow("tail below the rest") << QByteArray("product_id=9&money=40&moneys_0=0") << "投资金额低于起投金额";
        QTest::newRow("tail above the rest") << QByteArray("product_id=9&money=100&moneys_0=0") << "可投金额不足";
        // 100 is more than the red packet's 88 total.
        QTest::newRow("red packet above its total") << QByteArray("product_id=1&money=100&moneys_0=100") << "红包余额不足";
        // Voucher 71 is accepted on 1000 orders elsewhere but refused on this 100 order.
        QTest::newRow("voucher asks for more") << QByteArray("product_id=1&money=100&voucher_ids=71,&voucher_money=10")
                                                << "代金券不可用";
        // Voucher 73 is already used in the seed.
        QTest::newRow("voucher used") << QByteArray("product_id=1&money=1000&voucher_ids=73,&voucher_money=20")
                                      << "代金券不可用";
        // 81 is a usable voucher of the user 1000.
        QTest::newRow("someone else's voucher") << QByteArray("product_id=1&money=1000&voucher_ids=81,&voucher_money=10")
                                                << "代金券不可用";
        // Each usable at 1000, but 25 yuan where the cap allows 20.
        QTest::newRow("vouchers above the cap")
            << QByteArray("product_id=1&money=1000&voucher_ids=71,75,76,&voucher_money=25") << "您当前投资金额最多可用20元代金券";
    }

    void refusedOrdersChangeNothing()
    {
        QFETCH(QByteArray, form);
        QFETCH(QString, message);
        const QByteArray me = session(QStringLiteral("1001"));
        // Snapshots of both accounts and of the products, to compare after the refusal.
        const QJsonObject before = m_server.userRecord(QStringLiteral("1001"));
        const QJsonObject other = m_server.userRecord(QStringLiteral("1000"));
        const QJsonArray products = m_server.state().value("products").toArray();
        // The password is checked first, so the refusal comes from the order itself and not from a
        // missing check.
        checkTradePassword(me);
        // The refusal is exactly the status-0 envelope with the row's message.
        QCOMPARE(call("POST", "product/doTrade", form, me), (QJsonObject{{"status", 0}, {"content", message}}));
        QCOMPARE(m_server.userRecord(QStringLiteral("1001")), before);
        QCOMPARE(m_server.userRecord(QStringLiteral("1000")), other);
        QCOMPARE(m_server.state().value("products").toArray(), products);
    }

    // An order follows a right trade password of the same session, one
    // order per check: the order itself carries no password.
    void orderNeedsItsPasswordCheck()
    {
        const QByteArray me = session(QStringLiteral("1001"));
        const QByteArray elsewhere = session(QStringLiteral("1001"));
        const QByteArray order = "product_id=1&money=100&moneys_0=0";
        const auto status = [&](const QByteArray &cookie) {
            return call("POST", "product/doTrade", order, cookie);
        };
        // The refusal an order gets without a valid check in its own session.
        const QJsonObject refused{{"status", 0}, {"content", QStringLiteral("请先验证交易密码")}};
        QCOMPARE(status(me), refused);
        // A wrong trade password opens nothing.
        QCOMPARE(call("POST", "product/checkTradePayPassword", "pay_password=wrong", me).value("status").toInt(), 0);
        QCOMPARE(status(me), refused);
        // A check in another session of the same user does not serve this session.
        checkTradePassword(elsewhere);
        QCOMPARE(status(me), refused);
        checkTradePassword(me);
        // After its own check, this session's order goes through.
        QCOMPARE(status(me).value("status").toInt(), 1);
        // That order used up the check, so the next order is refused.
        QCOMPARE(status(me), refused);
        // The other session's earlier check still stands and serves one order there.
        QCOMPARE(status(elsewhere).value("status").toInt(), 1);
    }

    // A tail product (50 left of a minimum of 100) is previewed and bought
    // for exactly what is left, and is full afterwards.
    void tailProductIsBoughtWhole()
    {
        const QByteArray me = session(QStringLiteral("1001"));
        // The preview accepts exactly the 50 left, below the product's minimum, and formats it as
        // 50.00.
        const QJsonObject preview = call("POST", "product/confirmTrade", "pid=9&money=50&moneys_0=0", me);
        QCOMPARE(preview.value("status").toInt(), 1);
        QCOMPARE(preview.value("data").toObject().value("money").toString(), "50.00");
        // 40 is below the minimum and is not the whole rest.
        QCOMPARE(call("POST", "product/confirmTrade", "pid=9&money=40&moneys_0=0", me).value("content").toString(),
                 QStringLiteral("投资金额低于起投金额"));
        // 50.001 has three decimal places.
        QCOMPARE(call("POST", "product/confirmTrade", "pid=9&money=50.001&moneys_0=0", me).value("content").toString(),
                 QStringLiteral("投资金额格式错误"));
        checkTradePassword(me);
        QCOMPARE(call("POST", "product/doTrade", "product_id=9&money=50&moneys_0=0", me).value("status").toInt(), 1);
        const QJsonObject info =
            call("GET", "product/productLook", "pid=9", me).value("data").toObject().value("info").toObject();
        // With the 50 booked, the raised total reaches 50000 and full_status turns "1".
        QCOMPARE(info.value("total_money_yes").toString(), "50000");
        QCOMPARE(info.value("full_status").toString(), "1");
        // 12580.50 - 50 = 12530.50.
        QCOMPARE(call("GET", "MyAccountApi/showMyAccount", {}, me).value("content").toObject().value("use_money").toString(),
                 "12530.50");
    }

    // A name verified stays verified: neither verified again nor sent back
    // to review. An ID number serves one account, verified or under review,
    // its final "X" in either case.
    void identityIsVerifiedOnceAndHeldByOneAccount()
    {
        const QByteArray seedUser = session(QStringLiteral("1001"));
        const QJsonObject seedRecord = m_server.userRecord(QStringLiteral("1001"));
        const auto verify = [this](const QByteArray &cookie, const QString &uid, const char *name, const char *number) {
            return call("POST", "RealName/getRealName",
                        "user_id=" + uid.toUtf8() + "&real_name=" + QUrl::toPercentEncoding(QString::fromUtf8(name))
                            + "&id_number=" + number,
                        cookie);
        };
        const auto submit = [this](const QByteArray &cookie, const char *path, const char *name, const char *number) {
            return call("POST", path,
                        "realname=" + QUrl::toPercentEncoding(QString::fromUtf8(name)) + "&card_num=" + number
                            + "&card_type=1",
                        cookie);
        };
        // The refusal an account that is already verified gets.
        const QJsonObject verified{{"status", 0}, {"content", QStringLiteral("您已完成实名认证")}};
        // The seed user is refused on direct verification and on both review paths, even with
        // other details, and its record does not change.
        QCOMPARE(verify(seedUser, QStringLiteral("1001"), "王五", "11010119900101123X"), verified);
        QCOMPARE(submit(seedUser, "RealCheckApi/realInsert", "王五", "11010119900101123X"), verified);
        QCOMPARE(submit(seedUser, "RealCheckApi/realUpdate", "王五", "11010119900101123X"), verified);
        QCOMPARE(m_server.userRecord(QStringLiteral("1001")), seedRecord);

        // Three fresh accounts. The verification calls name the first as 1002 and the second as
        // 1003.
        const QByteArray first = newcomer("13911110001");
        const QByteArray second = newcomer("13911110002");
        const QByteArray third = newcomer("13911110003");
        const QJsonObject taken{{"status", 0}, {"content", QStringLiteral("该身份证号码已被其他账户使用")}};
        // These ID numbers are already held by existing accounts, so both the direct verify and
        // the review submission are refused.
        QCOMPARE(verify(first, QStringLiteral("1002"), "张三", "110101199001011234"), taken);
        QCOMPARE(submit(first, "RealCheckApi/realInsert", "李四", "110101198502024321"), taken);
        // The first newcomer verifies with the number ending in capital X.
        QCOMPARE(verify(first, QStringLiteral("1002"), "王五", "11010119900101123X").value("status").toInt(), 1);
        // The same number with a lowercase x counts as the same number and is taken.
        QCOMPARE(verify(second, QStringLiteral("1003"), "王五", "11010119900101123x"), taken);
        // The third newcomer's submission goes under review.
        QCOMPARE(submit(third, "RealCheckApi/realInsert", "赵六", "110101199203034567").value("status").toInt(), 1);
        // A number under review already holds it against others.
        QCOMPARE(verify(second, QStringLiteral("1003"), "赵六", "110101199203034567"), taken);
        // The second newcomer verifies with a free number, and then counts as verified on both
        // later calls.
        QCOMPARE(verify(second, QStringLiteral("1003"), "钱七", "110101199304045678").value("status").toInt(), 1);
        QCOMPARE(verify(second, QStringLiteral("1003"), "钱七", "110101199304045678"), verified);
        QCOMPARE(submit(second, "RealCheckApi/realUpdate", "钱七", "110101199304045678"), verified);
        // real_status 1 marks the second newcomer verified.
        QCOMPARE(m_server.userRecord(QStringLiteral("1003")).value("real_status").toInt(), 1);
        // The first newcomer's record keeps the number as it was sent, with a capital X.
        QCOMPARE(m_server.userRecord(QStringLiteral("1002")).value("card_num").toString(), "11010119900101123X");
    }

    void cardBindingsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QString>("message");
        // A valid bank and area, so the card number is what gets refused.
        const QByteArray place = "&bank=3&branch=b&pid=2&cid=22&xid=221";
        // 6228481234567890128 is user 1000's card.
        QTest::newRow("another account's card") << QByteArray("BankCard/addBankCard")
                                                << "bankcard=6228481234567890128" + place << "该银行卡已被其他账户绑定";
        // 6222021234567890123 is one of 1001's own cards.
        QTest::newRow("a card of its own") << QByteArray("BankCard/addBankCard") << "bankcard=6222021234567890123" + place
                                           << "该银行卡已绑定";
        // Bank 99 is not one the form offers.
        QTest::newRow("no such bank") << QByteArray("BankCard/addBankCard")
                                      << QByteArray("bankcard=6225880000000001&bank=99&branch=b&pid=2&cid=22&xid=221")
                                      << "不支持的开户银行";
        // District 999 does not exist.
        QTest::newRow("no such district") << QByteArray("BankCard/addBankCard")
                                          << QByteArray("bankcard=6225880000000001&bank=3&branch=b&pid=2&cid=22&xid=999")
                                          << "开户地区错误";
        // City 22 does not belong to province 1.
        QTest::newRow("a city of another province")
            << QByteArray("BankCard/addBankCard") << QByteArray("bankcard=6225880000000001&bank=3&branch=b&pid=1&cid=22&xid=221")
            << "开户地区错误";
        // The levels shifted down by one: a city id given as the province and a district as the
        // city.
        QTest::newRow("a city for a province") << QByteArray("BankCard/addBankCard")
                                               << QByteArray("bankcard=6225880000000001&bank=3&branch=b&pid=0&cid=2&xid=22")
                                               << "开户地区错误";
        // Card 31 changed to user 1000's number.
        QTest::newRow("changed to another account's card")
            << QByteArray("BankCard/editBankCard") << "id=31&bankcard=6228481234567890128" + place << "该银行卡已被其他账户绑定";
        // Card 31 changed to the number of the account's second card, which the test adds first.
        QTest::newRow("changed to its other card's number")
            << QByteArray("BankCard/editBankCard") << "id=31&bankcard=6225880000000002" + place << "该银行卡已绑定";
        QTest::newRow("changed to no such bank") << QByteArray("BankCard/editBankCard")
                                                 << QByteArray("id=31&bankcard=6222021234567890123&bank=99&branch=b&pid=2"
                                                               "&cid=22&xid=221")
                                                 << "不支持的开户银行";
        // No bank is given, and province 9 does not hold city 22.
        QTest::newRow("changed to no such area") << QByteArray("BankCard/editBankCard")
                                                 << QByteArray("id=31&bankcard=6222021234567890123&branch=b&pid=9&cid=22"
                                                               "&xid=221")
                                                 << "开户地区错误";
    }
    // A card number serves one card of one account, and a card's bank and
    // areas are ones the form's wheels offer, when added and when changed;
    // nothing changes on a refusal.
    void cardBindingsAreRefused()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, form);
        QFETCH(QString, message);
        const QByteArray me = session(QStringLiteral("1001"));
        // Adds a second card to 1001 so the rows can clash with it.
        QCOMPARE(addCard(me, "bankcard=6225880000000002&bank=2&branch=b&pid=2&cid=23&xid=231").value("status").toInt(), 1);
        // A code for the refused call below; the result is not checked.
        call("GET", "BankCard/sendBankCardSms", {}, me);
        // Snapshot of all accounts, to show the refusal changed nothing.
        const QJsonObject accounts = m_server.state().value("accounts").toObject();
        QCOMPARE(call("POST", path.constData(), form + "&phoneCode=123456", me),
                 (QJsonObject{{"status", 0}, {"content", message}}));
        QCOMPARE(m_server.state().value("accounts").toObject(), accounts);
    }

    // What the card form sends back unchanged stays acceptable: a card keeps
    // its own number and the seed's cards their areas.
    void cardsKeepTheirOwnNumberAndPlace()
    {
        const QByteArray me = session(QStringLiteral("1000"));
        // A code for the change that follows.
        call("GET", "BankCard/sendBankCardSms", {}, me);
        // User 1000 sends card 32 back with its own number and seed area, and the change is
        // accepted.
        QCOMPARE(call("POST", "BankCard/editBankCard",
                      "id=32&bankcard=6228481234567890128&branch=b&pid=1&cid=21&xid=212&phoneCode=123456", me)
                     .value("status")
                     .toInt(),
                 1);
        // The card info reads the district name back from the stored area.
        QCOMPARE(call("POST", "UserBank/userBankInfo", "bank_card=6228481234567890128", me).value("data").toObject()
                     .value("xian").toString(),
                 QStringLiteral("朝阳区"));
    }

    // A registration names an existing referrer or none, and a bound
    // referrer stays: the same one again changes nothing, another is refused.
    void referrerExistsAndStays()
    {
        const QByteArray user = "username=13911110004";
        // Sends and checks the registration code for this phone.
        call("GET", "Sso/sendRegisterSms", user, {});
        QCOMPARE(call("POST", "Sso/checkRegisterSms", user + "&code=123456", {}).value("status").toInt(), 1);
        // An unknown referrer uid refuses the registration.
        QCOMPARE(call("POST", "Sso/doRegister", user + "&password=pw1234&invite_uid=99999", {}),
                 (QJsonObject{{"status", 0}, {"content", QStringLiteral("推荐人不存在")}}));
        // No account was created: the next uid, 1002, is still empty.
        QVERIFY(m_server.userRecord(QStringLiteral("1002")).isEmpty());
        const Response registered = post(QStringLiteral("Sso/doRegister"), user + "&password=pw1234&invite_uid=1001");
        QCOMPARE(registered.json().value("status").toInt(), 1);
        // The registration's own session cookie.
        const QByteArray cookie = registered.setCookies.value(0);
        const QByteArray invited = cookie.left(cookie.indexOf(';'));
        const auto bind = [this](const QByteArray &session, const char *referrer) {
            return call("POST", "Sso/setRegisterInvite", "invite_uid=" + QByteArray(referrer), session);
        };
        const QJsonObject unchangeable{{"status", 0}, {"content", QStringLiteral("邀请码不可更改")}};
        // A bound referrer cannot be changed to another account.
        QCOMPARE(bind(invited, "1000"), unchangeable);
        // Binding the same referrer again is accepted and changes nothing.
        QCOMPARE(bind(invited, "1001").value("status").toInt(), 1);
        // Naming the referrer by its phone number also counts as the same referrer.
        QCOMPARE(bind(invited, "13800138000").value("status").toInt(), 1);
        QCOMPARE(call("GET", "InviteCheckApi/getUserInvite", {}, invited).value("content").toObject().value("invite_uid"),
                 QJsonValue("1001"));

        // A newcomer registered without a referrer binds one, once.
        const QByteArray uninvited = newcomer("13911110005");
        QCOMPARE(bind(uninvited, "1000").value("status").toInt(), 1);
        QCOMPARE(bind(uninvited, "1001"), unchangeable);
        QCOMPARE(call("GET", "InviteCheckApi/getUserInvite", {}, uninvited).value("content").toObject().value("invite_uid"),
                 QJsonValue("1000"));
    }

    // An employee binds to the first account that asks; another account
    // asking gets a refusal without the employee's name and ID number.
    void employeeBindsToOneAccount()
    {
        const QByteArray first = session(QStringLiteral("1000"));
        const QByteArray later = session(QStringLiteral("1001"));
        // User 1000 is first to ask for S001 and gets it bound.
        const QJsonObject bound = call("POST", "Staff/getStaff", "user_id=1000&staff_id=S001", first);
        QCOMPARE(bound.value("content").toObject().value("data").toObject().value("staff_id").toString(), "S001");
        const QJsonObject before = m_server.userRecord(QStringLiteral("1001"));
        // 1001's request is refused with an envelope that has no data, so the employee's details
        // are not sent.
        QCOMPARE(call("POST", "Staff/getStaff", "user_id=1001&staff_id=S001", later),
                 (QJsonObject{{"status", 0}, {"content", QStringLiteral("该员工编号已绑定其他账户")}}));
        QCOMPARE(m_server.userRecord(QStringLiteral("1001")), before);
        // The account S001 is bound to may ask again.
        QCOMPARE(call("POST", "Staff/getStaff", "user_id=1000&staff_id=S001", first).value("status").toInt(), 1);
    }

    // A recharge order names the account's own verified name and ID number
    // (its final "X" in either case) and one of its own cards: a new user
    // cannot pay in with another user's identity and card.
    void rechargeNeedsTheAccountsOwnIdentityAndCard()
    {
        const QByteArray me = newcomer("13911110006");
        // A channel-8 order of 50000 from the newcomer's session; returns the reply's content.
        const auto order = [this, &me](const char *path, const QByteArray &identity, const char *card) {
            return call("POST", path, "payment_type=8&recharge_money=50000&" + identity + "&bankcard=" + card, me)
                .value("content");
        };
        const QByteArray seedIdentity = identity(QStringLiteral("1001"));
        // An unverified newcomer is refused on both paths, even with the seed user's identity.
        for (const char *path : {"Recharge/onlinePay", "Recharge/onlinePayBaofoo"})
            QCOMPARE(order(path, seedIdentity, "6222021234567890123"), QJsonValue(QStringLiteral("请先完成实名认证")));

        // The newcomer (1002) verifies with the number ending in X.
        QCOMPARE(call("POST", "RealName/getRealName",
                      "user_id=1002&real_name=" + QUrl::toPercentEncoding(QStringLiteral("王五"))
                          + "&id_number=11010119900101123X",
                      me).value("status").toInt(),
                 1);
        // It adds a card of its own.
        QCOMPARE(addCard(me, "bankcard=6225880000000003&bank=1&branch=b&pid=2&cid=22&xid=221").value("status").toInt(), 1);
        // Its own identity, with the final x sent in lowercase.
        const QByteArray own = "realname=" + QUrl::toPercentEncoding(QStringLiteral("王五")) + "&usercardid=11010119900101123x";
        for (const char *path : {"Recharge/onlinePay", "Recharge/onlinePayBaofoo"}) {
            // The seed user's identity does not match the newcomer's.
            QCOMPARE(order(path, seedIdentity, "6225880000000003"), QJsonValue(QStringLiteral("充值信息与实名信息不符")));
            // The right name with another ID number does not match.
            QCOMPARE(order(path, "realname=" + QUrl::toPercentEncoding(QStringLiteral("王五")) + "&usercardid=110101199001011234",
                           "6225880000000003"),
                     QJsonValue(QStringLiteral("充值信息与实名信息不符")));
            // The seed user's card is not one of the newcomer's cards.
            QCOMPARE(order(path, own, "6222021234567890123"), QJsonValue(QStringLiteral("请使用本人绑定的银行卡")));
        }
        // None of the refusals opened a recharge record.
        QVERIFY(m_server.userRecord(QStringLiteral("1002")).value("recharge_list").toArray().isEmpty());
        // With its own identity and card, the channel-1 order is accepted.
        QCOMPARE(call("POST", "Recharge/onlinePay", "payment_type=1&recharge_money=100&" + own + "&bankcard=6225880000000003",
                      me).value("status").toInt(),
                 1);
        // The channel-8 path answers retCode "0000" in its content.
        QCOMPARE(order("Recharge/onlinePayBaofoo", own, "6225880000000003").toObject().value("retCode").toString(), "0000");
    }

    // A withdrawal carries no trade password, but needs an account that has
    // set one; nothing is frozen before.
    void withdrawalNeedsATradePassword()
    {
        const QByteArray me = session(QStringLiteral("1000"));
        // state() gives write access. The whole accounts object is replaced so user 1000 holds
        // 500.00, and the refusal can only be about the missing trade password.
        m_server.state()["accounts"] = [&] {
            QJsonObject accounts = m_server.state().value("accounts").toObject();
            QJsonObject user = accounts.value("1000").toObject();
            user.insert("use_money", "500.00");
            accounts.insert("1000", user);
            return accounts;
        }();
        const QJsonObject before = m_server.userRecord(QStringLiteral("1000"));
        const QByteArray form = "cash_money=100&phonecode=123456&bank=6228481234567890128";
        // No trade password is set, so the withdrawal is refused before anything else.
        QCOMPARE(call("POST", "Cash/cashAction", form, me),
                 (QJsonObject{{"status", 0}, {"content", QStringLiteral("请先设置交易密码")}}));
        // The refusal froze nothing: the record is unchanged.
        QCOMPARE(m_server.userRecord(QStringLiteral("1000")), before);
        QCOMPARE(call("POST", "Sso/setPayPassword", "pay_password=trade123", me).value("status").toInt(), 1);
        // With the password set and a code sent, the same form goes through.
        call("GET", "Cash/sendCashSms", {}, me);
        QCOMPARE(call("POST", "Cash/cashAction", form, me).value("status").toInt(), 1);
    }

    // The server's voucher cap is the picker's, amount for amount
    // (tst_rewards_coupon_rules reads the same table).
    void voucherCapIsThePickers_data() { addVoucherCapRows(); }
    void voucherCapIsThePickers()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QFETCH(int, limit);
        // voucherCap gives the text and the limit for an amount string; both must equal the shared
        // table's row.
        const devserver::VoucherCapAmount cap = devserver::voucherCap(amount);
        QCOMPARE(cap.text, text);
        QCOMPARE(cap.limit, limit);
    }

    // An order takes what the picker allows at the cap's float edges and
    // refuses one yuan more: 102674.99 (2053.4998 exactly) allows 2054,
    // 102725.01 (2054.5002 exactly) only 2054 as well.
    void ordersHoldVouchersToThePickersCap()
    {
        const QByteArray me = session(QStringLiteral("1001"));
        // 1001 gets 300000.00 and two extra coupons worth 2054 and 2055 with no minimum, so only
        // the cap decides.
        QJsonObject accounts = m_server.state().value("accounts").toObject();
        QJsonObject user = accounts.value("1001").toObject();
        user.insert("use_money", "300000.00");
        QJsonArray coupons = user.value("coupons").toArray();
        for (const char *value : {"2054", "2055"})
            coupons.append(QJsonObject{{"id", value}, {"award_id", value}, {"award_value", value}, {"status", "notUse"},
                                       {"min_money", "0"}});
        user.insert("coupons", coupons);
        accounts.insert("1001", user);
        // The edited accounts object is written back whole.
        m_server.state().insert("accounts", accounts);

        // Each order checks the trade password first, then uses one voucher at its full value.
        const auto order = [&](const char *money, const char *voucher) {
            checkTradePassword(me);
            return call("POST", "product/doTrade",
                        "product_id=5&money=" + QByteArray(money) + "&voucher_ids=" + voucher + ",&voucher_money=" + voucher,
                        me);
        };
        // The cap message at these amounts names 2054.
        const QJsonObject overCap{{"status", 0}, {"content", QStringLiteral("您当前投资金额最多可用2054元代金券")}};
        // 2055 is refused at both float edges.
        QCOMPARE(order("102674.99", "2055"), overCap);
        QCOMPARE(order("102725.01", "2055"), overCap);
        // 2054 at 102674.99 is accepted.
        QCOMPARE(order("102674.99", "2054").value("status").toInt(), 1);
        QStringList spent;
        for (const QJsonValue &coupon : call("GET", "AwardApi/search", "status=use", me).value("content").toArray())
            spent.append(coupon.toObject().value("award_id").toString());
        // The used list is the seed's 73 and the new 2054.
        QCOMPARE(spent, (QStringList{"73", "2054"}));
    }

    void previewRefusesWhatTheOrderWould_data()
    {
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QString>("message");
        // 81 is a usable voucher of the user 1000.
        QTest::newRow("someone else's voucher") << QByteArray("pid=1&money=1000&voucher_ids=81,&voucher_money=10")
                                                << "代金券不可用";
        QTest::newRow("voucher used") << QByteArray("pid=1&money=1000&voucher_ids=73,&voucher_money=20") << "代金券不可用";
        QTest::newRow("voucher asks for more") << QByteArray("pid=1&money=100&voucher_ids=71,&voucher_money=10")
                                                << "代金券不可用";
        QTest::newRow("vouchers above the cap") << QByteArray("pid=1&money=1000&voucher_ids=71,75,76,&voucher_money=25")
                                                 << "您当前投资金额最多可用20元代金券";
        // 88.01 is more than the red packet's 88.
        QTest::newRow("red packet above its total") << QByteArray("pid=1&money=100&moneys_0=88.01") << "红包余额不足";
        QTest::newRow("a usable choice") << QByteArray("pid=1&money=1000&voucher_ids=71,75,&voucher_money=20")
                                         << QString();
        // Exactly the whole 88 is accepted.
        QTest::newRow("the whole red packet") << QByteArray("pid=1&money=100&moneys_0=88") << QString();
    }
    // The preview checks the vouchers' owner and state, the cap and the
    // red-packet total as the order does, and spends nothing.
    void previewRefusesWhatTheOrderWould()
    {
        QFETCH(QByteArray, form);
        QFETCH(QString, message);
        const QByteArray me = session(QStringLiteral("1001"));
        // Snapshot of all accounts to show the preview spends nothing.
        const QJsonObject accounts = m_server.state().value("accounts").toObject();
        const QJsonObject reply = call("POST", "product/confirmTrade", form, me);
        // An empty message means only acceptance is checked; otherwise the exact refusal envelope.
        if (message.isEmpty())
            QCOMPARE(reply.value("status").toInt(), 1);
        else
            QCOMPARE(reply, (QJsonObject{{"status", 0}, {"content", message}}));
        QCOMPARE(m_server.state().value("accounts").toObject(), accounts);
    }

    // The standalone server keeps no request log: what arrives, bodies and
    // cookies included, is not held for the life of the run.
    void standaloneKeepsNoRequestLog()
    {
        DevServer standalone;
        // Log keeping is switched off before start.
        standalone.setRequestLogKept(false);
        QVERIFY(standalone.start());
        const QString base = standalone.baseUrl();
        // A sign-in with a 1000-byte password and a cookie: nothing of it may be held.
        fetch(QStringLiteral("POST"), base + "Sso/doLogin", "username=13800138000&password=" + QByteArray(1000, 'x'),
              "PHPSESSID=abc");
        // Unknown paths still answer 404.
        QCOMPARE(fetch(QStringLiteral("GET"), base + "No/suchPath", {}, {}).status, 404);
        // Neither the request log nor the unknown paths hold anything.
        QVERIFY(standalone.requests().isEmpty());
        QVERIFY(standalone.unknownPaths().isEmpty());
    }

    // Registration and password recovery act on the request after the code
    // check, which carries no code: each needs its own check, once. A new
    // account starts empty, sets its trade password once, and the sign-in
    // says only that one is set.
    void codeChecksGuardRegistrationAndRecovery()
    {
        const QByteArray user = "username=13911112222";
        const auto status = [this](const char *path, const QByteArray &form, const QByteArray &cookie = {}) {
            return call("POST", path, form, cookie).value("status").toInt();
        };
        // Registration without a code check is refused.
        QCOMPARE(status("Sso/doRegister", user + "&password=pw1234"), 0);
        QCOMPARE(status("Sso/sendRegisterSms", user), 1);
        // A wrong code does not check, so registration is still refused.
        QCOMPARE(status("Sso/checkRegisterSms", user + "&code=654321"), 0);
        QCOMPARE(status("Sso/doRegister", user + "&password=pw1234"), 0);
        QCOMPARE(status("Sso/checkRegisterSms", user + "&code=123456"), 1);
        // After the right check, registration succeeds and answers uid 1002 with the phone.
        const Response registered = post(QStringLiteral("Sso/doRegister"), user + "&password=pw1234&invite_uid=1001");
        QCOMPARE(registered.json().value("data").toObject(),
                 (QJsonObject{{"uid", "1002"}, {"username", "13911112222"}}));
        const QByteArray cookie = registered.setCookies.value(0);
        const QByteArray newcomer = cookie.left(cookie.indexOf(';'));
        // A new account starts with 0.00 and no usable vouchers, and its referrer is recorded.
        QCOMPARE(call("GET", "MyAccountApi/showMyAccount", {}, newcomer).value("content").toObject().value("use_money"),
                 QJsonValue("0.00"));
        QVERIFY(call("GET", "AwardApi/search", "status=notUse", newcomer).value("content").toArray().isEmpty());
        QCOMPARE(call("GET", "InviteCheckApi/getUserInvite", {}, newcomer).value("content").toObject().value("invite_uid"),
                 QJsonValue("1001"));
        // The first trade password is set; a second set is refused.
        QCOMPARE(status("Sso/setPayPassword", "pay_password=112233", newcomer), 1);
        QCOMPARE(status("Sso/setPayPassword", "pay_password=999999", newcomer), 0);
        const QJsonObject data = call("POST", "Sso/doLogin", user + "&password=pw1234", {}).value("data").toObject();
        // The sign-in flags a set trade password as "1", and realname is null for an unverified
        // account.
        QCOMPARE(data.value("pay_password"), QJsonValue("1"));
        QCOMPARE(data.value("realname"), QJsonValue(QJsonValue::Null));

        // Recovery without a code check is refused.
        QCOMPARE(status("Sso/updatePassword", user + "&password=new567"), 0);
        QCOMPARE(status("Sso/sendUpdatePwdSms", user), 1);
        QCOMPARE(status("Sso/checkUpdatePwdSms", user + "&code=123456"), 1);
        QCOMPARE(status("Sso/updatePassword", user + "&password=new567"), 1);
        // A check serves one update: the second is refused, and the new password signs in.
        QCOMPARE(status("Sso/updatePassword", user + "&password=again8"), 0);
        QCOMPARE(status("Sso/doLogin", user + "&password=new567"), 1);
    }

    // Each SMS code serves the request it was sent for: asked for first, for
    // that phone, purpose and user, for five minutes of the server's clock,
    // once; the fifth wrong code voids it. A request is "who METHOD path
    // form", who being "me" (1001), "other" (1000) or "none"; "%1" in the
    // form that takes the code stands for the code typed.
    void smsCodeServesOnlyItsRequest_data()
    {
        // Requests run before the code is sent, to make the code needed.
        QTest::addColumn<QStringList>("before"); // makes the code needed
        QTest::addColumn<QString>("send");
        QTest::addColumn<QStringList>("others"); // codes that do not serve
        QTest::addColumn<QString>("take");
        QTest::addColumn<QString>("after"); // uses the code a check let through
        // Five wrong sign-ins make the sign-in code needed.
        const QString wrongLogin = QStringLiteral("none POST Sso/doLogin username=13800138000&password=x");
        // Another purpose's code for the same phone, and a sign-in code for another phone, must
        // not serve this sign-in.
        QTest::newRow("sign-in") << QStringList(5, wrongLogin) << "none POST Sso/sendLoginSms username=13800138000"
                                 << QStringList{"none POST Sso/sendUpdatePwdSms username=13800138000",
                                                "none POST Sso/sendLoginSms username=13700137000"}
                                 << "none POST Sso/doLogin username=13800138000&password=abc123&code=%1" << QString();
        // Another phone's registration code, and a phone-change code for the same number, must not
        // serve.
        QTest::newRow("registration") << QStringList() << "none POST Sso/sendRegisterSms username=13911112222"
                                      << QStringList{"none POST Sso/sendRegisterSms username=13911113333",
                                                     "me GET PhoneCheckApi/phoneSendSms phone=13911112222"}
                                      << "none POST Sso/checkRegisterSms username=13911112222&code=%1"
                                      << "none POST Sso/doRegister username=13911112222&password=pw1234";
        // A sign-in code for the same phone, and a recovery code for another phone, must not
        // serve.
        QTest::newRow("recovery") << QStringList() << "none POST Sso/sendUpdatePwdSms username=13800138000"
                                  << QStringList{"none POST Sso/sendLoginSms username=13800138000",
                                                 "none POST Sso/sendUpdatePwdSms username=13700137000"}
                                  << "none POST Sso/checkUpdatePwdSms username=13800138000&code=%1"
                                  << "none POST Sso/updatePassword username=13800138000&password=abc456";
        // Another user's code for the same phone, and a registration code for it, must not serve.
        QTest::newRow("phone") << QStringList() << "me GET PhoneCheckApi/phoneSendSms phone=13911112222"
                               << QStringList{"other GET PhoneCheckApi/phoneSendSms phone=13911112222",
                                              "none POST Sso/sendRegisterSms username=13911112222"}
                               << "me POST PhoneCheckApi/phoneUpdate phone=13911112222&code=%1" << QString();
        // Another user's code, and the same user's trade-password code, must not serve.
        QTest::newRow("login password")
            << QStringList() << "me GET AlterLoginPasswordApi/phoneSendSms"
            << QStringList{"other GET AlterLoginPasswordApi/phoneSendSms", "me GET AlterPayPasswordApi/phoneSendSms"}
            << "me POST AlterLoginPasswordApi/updateLoginPassword old_login_password=abc123&new_login_password=abc456&code=%1"
            << QString();
        QTest::newRow("trade password")
            << QStringList() << "me GET AlterPayPasswordApi/phoneSendSms"
            << QStringList{"other GET AlterPayPasswordApi/phoneSendSms", "me GET ResetPayPasswordApi/phoneSendSms"}
            << "me POST AlterPayPasswordApi/updatePayPassword old_pay_password=1&new_pay_password=abc456&code=%1"
            << QString();
        QTest::newRow("trade password reset")
            << QStringList() << "me GET ResetPayPasswordApi/phoneSendSms"
            << QStringList{"other GET ResetPayPasswordApi/phoneSendSms", "me GET AlterPayPasswordApi/phoneSendSms"}
            << "me GET ResetPayPasswordApi/UpdatePayPassword new_pay_password=abc456&again_pay_password=abc456"
               "&card_num=110101199001011234&code=%1"
            << QString();
        // Another user's withdrawal code, and the same user's card code, must not serve.
        QTest::newRow("withdrawal") << QStringList() << "me GET Cash/sendCashSms"
                                    << QStringList{"other GET Cash/sendCashSms", "me GET BankCard/sendBankCardSms"}
                                    << "me POST Cash/cashAction cash_money=1&phonecode=%1&bank=6222021234567890123"
                                    << QString();
        // The card code is sent by POST here; another user's card code and the same user's
        // withdrawal code must not serve.
        QTest::newRow("card added") << QStringList() << "me POST BankCard/sendBankCardSms"
                                    << QStringList{"other GET BankCard/sendBankCardSms", "me POST Cash/sendCashSms"}
                                    << "me POST BankCard/addBankCard bankcard=6225880123456789&bank=3&branch=b&pid=2"
                                       "&cid=22&xid=221&phoneCode=%1"
                                    << QString();
        QTest::newRow("card changed") << QStringList() << "me GET BankCard/sendBankCardSms"
                                      << QStringList{"other GET BankCard/sendBankCardSms", "me GET Cash/sendCashSms"}
                                      << "me POST BankCard/editBankCard bankcard=6225880123456789&branch=b&pid=2"
                                         "&cid=22&xid=221&id=31&phoneCode=%1"
                                      << QString();
    }

    void smsCodeServesOnlyItsRequest()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, send);
        QFETCH(QStringList, others);
        QFETCH(QString, take);
        QFETCH(QString, after);
        // A fixed server clock, so the five-minute lifetime is counted from a known moment.
        m_server.clock().set(QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()));
        const QByteArray me = session(QStringLiteral("1001"));
        const QByteArray other = session(QStringLiteral("1000"));
        // Splits "who METHOD path form" at spaces. A missing form gives an empty value, and "%1"
        // is replaced by the code.
        const auto run = [&](const QString &request, const QString &code = {}) {
            const QStringList parts = request.split(u' ');
            const QByteArray cookie = parts.at(0) == u"me" ? me : parts.at(0) == u"other" ? other : QByteArray();
            const QString fields = parts.value(3);
            const QByteArray form = (fields.contains(u"%1") ? fields.arg(code) : fields).toUtf8();
            return call(qPrintable(parts.at(1)), qPrintable(parts.at(2)), form, cookie);
        };
        // A send must succeed.
        const auto sent = [&](const QString &request) { QCOMPARE(run(request).value("status").toInt(), 1); };
        // Runs the code-taking request with a code and returns its message.
        const auto content = [&](const QString &code) { return run(take, code).value("content").toString(); };
        const QString gone = QStringLiteral("验证码已失效，请重新获取");
        // The seed's code, the one every send hands out.
        const QString right = m_server.state().value("sms_code").toString();
        QCOMPARE(right, "123456");

        for (const QString &request : before)
            run(request);
        // Before any send, even the right code counts as gone.
        QCOMPARE(content(right), gone);
        // Each code sent for something else is sent successfully but still leaves this request's
        // code gone.
        for (const QString &request : others) {
            sent(request);
            QCOMPARE(content(right), gone);
        }
        sent(send);
        // Four wrong codes get the plain error. The fifth voids the code, and after that even the
        // right one is gone.
        for (int tries = 1; tries < 5; ++tries)
            QCOMPARE(content(QStringLiteral("654321")), QStringLiteral("验证码错误"));
        QCOMPARE(content(QStringLiteral("654321")), QStringLiteral("验证码错误次数过多，请重新获取"));
        QCOMPARE(content(right), gone);

        // A new send, then exactly 300 seconds: the code has expired.
        sent(send);
        m_server.clock().advanceSecs(5 * 60);
        QCOMPARE(content(right), gone);
        sent(send);
        // A new send, then 299 seconds: still valid, and the request succeeds.
        m_server.clock().advanceSecs(5 * 60 - 1);
        QCOMPARE(run(take, right).value("status").toInt(), 1);
        // The request that relies on the checked code goes through once.
        if (!after.isEmpty())
            sent(after);
        // Making the code needed again shows the used code does not serve twice.
        for (const QString &request : before)
            run(request);
        QCOMPARE(content(right), gone);
    }

    // The mark of a checked registration or recovery code serves the next
    // request once, and only while the code would have lasted.
    void checkedCodeMarkExpiresWithItsCode()
    {
        m_server.clock().set(QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()));
        const auto status = [this](const char *path, const QByteArray &form) {
            return call("POST", path, form, {}).value("status").toInt();
        };
        const QByteArray user = "username=13800138000";
        // A recovery code sent, then checked 240 seconds later.
        QCOMPARE(status("Sso/sendUpdatePwdSms", user), 1);
        m_server.clock().advanceSecs(4 * 60);
        QCOMPARE(status("Sso/checkUpdatePwdSms", user + "&code=123456"), 1);
        m_server.clock().advanceSecs(60);
        // Sixty seconds on, 300 from the send, the check's mark has expired with the code, so the
        // update is refused and the password stays abc123.
        QCOMPARE(call("POST", "Sso/updatePassword", user + "&password=taken1", {}).value("content").toString(),
                 QStringLiteral("请先验证手机验证码"));
        QCOMPARE(m_server.userRecord(QStringLiteral("1001")).value("password").toString(), "abc123");

        const QByteArray newcomer = "username=13911112222";
        QCOMPARE(status("Sso/sendRegisterSms", newcomer), 1);
        QCOMPARE(status("Sso/checkRegisterSms", newcomer + "&code=123456"), 1);
        // A registration check's mark lapses the same way after 300 seconds.
        m_server.clock().advanceSecs(5 * 60);
        QCOMPARE(status("Sso/doRegister", newcomer + "&password=pw1234"), 0);
        // A fresh send and check let the registration through.
        QCOMPARE(status("Sso/sendRegisterSms", newcomer), 1);
        QCOMPARE(status("Sso/checkRegisterSms", newcomer + "&code=123456"), 1);
        QCOMPARE(status("Sso/doRegister", newcomer + "&password=pw1234"), 1);
    }

    // Five failures ask for the code; ten lock the account for 15 minutes
    // of the server's clock, the right password included; the count then
    // starts again.
    void tenSignInFailuresLockTheAccount()
    {
        m_server.clock().set(QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()));
        const auto login = [this](const QByteArray &password, const QByteArray &code = {}) {
            QByteArray form = "username=13800138000&password=" + password;
            if (!code.isEmpty())
                form += "&code=" + code;
            return call("POST", "Sso/doLogin", form, {});
        };
        // num climbs 1 to 5 with each wrong password.
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(login("x").value("data").toObject().value("num").toInt(), i);
        // From the fifth failure on, a code is needed.
        QCOMPARE(call("POST", "Sso/sendLoginSms", "username=13800138000", {}).value("status").toInt(), 1);
        // Failures 6 to 9, with a valid code, still answer the plain error.
        for (int i = 6; i <= 9; ++i)
            QCOMPARE(login("x", "123456").value("content").toString(), QStringLiteral("用户名或密码错误"));
        const QJsonObject locked{{"status", 0},
                                 {"content", QStringLiteral("登录失败次数过多，账户已锁定，请15分钟后再试")},
                                 {"data", QJsonObject{{"num", 10}}}};
        // The tenth failure locks the account, answering num 10.
        QCOMPARE(login("x", "123456"), locked);
        // The right password is locked out as well.
        QCOMPARE(login("abc123", "123456"), locked);
        // 899 seconds in, the account is still locked; one more second ends the lock.
        m_server.clock().advanceSecs(15 * 60 - 1);
        QCOMPARE(login("abc123", "123456"), locked);
        m_server.clock().advanceSecs(1);
        // The count starts again at 1, so the right password needs no code.
        QCOMPARE(login("x").value("data").toObject().value("num").toInt(), 1);
        QCOMPARE(login("abc123").value("status").toInt(), 1);
    }

    // Five wrong trade passwords in a row, at an order or at a change, lock
    // it until the next day of the server's clock (UTC+8); a right one
    // starts the count again.
    void fiveWrongTradePasswordsLockItForTheDay()
    {
        // The platform's zone, UTC+8, where the day boundary falls.
        const QTimeZone platformZone(8 * 3600);
        m_server.clock().set(QDateTime(QDate(2026, 3, 2), QTime(10, 0), platformZone));
        QByteArray me = session(QStringLiteral("1001"));
        const auto check = [&](const char *password) {
            return call("POST", "product/checkTradePayPassword", "pay_password=" + QByteArray(password), me)
                .value("content").toString();
        };
        const QString wrong = QStringLiteral("交易密码错误");
        const QString locked = QStringLiteral("交易密码错误次数过多，请明天再试");
        // Four wrong trade passwords in a row.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(check("2"), wrong);
        // A right one resets the count, and the order it allows goes through.
        QCOMPARE(check("1"), QStringLiteral("交易密码正确"));
        const QByteArray order = "product_id=1&money=100&moneys_0=0";
        QCOMPARE(call("POST", "product/doTrade", order, me).value("content").toString(), QStringLiteral("投资成功"));
        // Four more wrong. The wrong old password on the change is the fifth and locks it.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(check("2"), wrong);
        QCOMPARE(call("GET", "AlterPayPasswordApi/phoneSendSms", {}, me).value("status").toInt(), 1);
        QCOMPARE(call("POST", "AlterPayPasswordApi/updatePayPassword",
                      "old_pay_password=2&new_pay_password=abc456&code=123456", me).value("content").toString(),
                 locked);
        // While locked, even the right password is refused, for checks and for changes.
        QCOMPARE(check("1"), locked);
        QCOMPARE(call("POST", "AlterPayPasswordApi/updatePayPassword",
                      "old_pay_password=1&new_pay_password=abc456&code=123456", me).value("content").toString(),
                 locked);
        // No check passed, so the order is refused.
        QCOMPARE(call("POST", "product/doTrade", order, me).value("content").toString(), QStringLiteral("请先验证交易密码"));
        // One second before midnight in UTC+8, with a new session: the lock is on the account.
        m_server.clock().set(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59), platformZone));
        me = session(QStringLiteral("1001"));
        QCOMPARE(check("1"), locked);
        // Midnight ends the lock, and the right password passes.
        m_server.clock().advanceSecs(1);
        QCOMPARE(check("1"), QStringLiteral("交易密码正确"));
        // The locked change did not alter the password.
        QCOMPARE(m_server.userRecord(QStringLiteral("1001")).value("pay_password").toString(), "1");
    }

    // Every path that sets a new trade password takes 6 to 20 ASCII letters
    // or digits; the seed user's "1", set before, still opens orders.
    void newTradePasswordsFollowTheRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one digit") << "1" << false;
        QTest::newRow("five") << "abc12" << false;
        QTest::newRow("six") << "abc123" << true;
        QTest::newRow("twenty") << QString(20, u'7') << true;
        QTest::newRow("twenty-one") << QString(21, u'7') << false;
        QTest::newRow("a space") << "abc 123" << false;
        QTest::newRow("a sign") << "abc-123" << false;
        QTest::newRow("full-width digits") << QStringLiteral("１２３４５６") << false;
    }

    void newTradePasswordsFollowTheRule()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        // Percent-encoded, so spaces and full-width characters arrive as sent.
        const QByteArray fresh = QUrl::toPercentEncoding(password);
        const QString rule = QStringLiteral("交易密码必须由6-20位字母或数字组合");
        // An empty string for success, otherwise the refusal's message.
        const auto outcome = [&](const QJsonObject &reply) {
            return reply.value("status").toInt() == 1 ? QString() : reply.value("content").toString();
        };
        const QString expected = accepted ? QString() : rule;

        // User 1000 has no trade password, so it takes the first-set path.
        const QByteArray newcomer = session(QStringLiteral("1000"));
        QCOMPARE(outcome(call("POST", "Sso/setPayPassword", "pay_password=" + fresh, newcomer)), expected);

        // 1001 changes its password from "1", with a check and a code.
        const QByteArray me = session(QStringLiteral("1001"));
        checkTradePassword(me);
        QCOMPARE(call("GET", "AlterPayPasswordApi/phoneSendSms", {}, me).value("status").toInt(), 1);
        QCOMPARE(outcome(call("POST", "AlterPayPasswordApi/updatePayPassword",
                              "old_pay_password=1&new_pay_password=" + fresh + "&code=123456", me)),
                 expected);
        // Reset to the seed, so the reset path also starts from "1".
        m_server.resetState();
        const QByteArray again = session(QStringLiteral("1001"));
        QCOMPARE(call("GET", "ResetPayPasswordApi/phoneSendSms", {}, again).value("status").toInt(), 1);
        // The reset path takes the ID number and the code.
        QCOMPARE(outcome(call("GET", "ResetPayPasswordApi/UpdatePayPassword",
                              "new_pay_password=" + fresh + "&again_pay_password=" + fresh
                                  + "&card_num=110101199001011234&code=123456",
                              again)),
                 expected);
        // An accepted password is stored as sent; a refused one leaves "1".
        QCOMPARE(m_server.userRecord(QStringLiteral("1001")).value("pay_password").toString(),
                 accepted ? password : QStringLiteral("1"));
    }

    // What moves money or cards answers POST only (a GET link cannot delete
    // a card); what the client sends as GET stays GET.
    void moneyAndCardRoutesAnswerPostOnly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("withdrawal") << "Cash/cashAction" << QByteArray("cash_money=1&phonecode=123456&bank=31");
        QTest::newRow("card added") << "BankCard/addBankCard"
                                    << QByteArray("bankcard=6225880123456789&bank=3&branch=b&pid=2&cid=22&xid=221"
                                                  "&phoneCode=123456");
        QTest::newRow("card changed") << "BankCard/editBankCard"
                                      << QByteArray("bankcard=6225880123456789&branch=b&pid=2&cid=22&xid=221&id=31"
                                                    "&phoneCode=123456");
        QTest::newRow("card deleted") << "BankCard/deleteBankCard" << QByteArray("id=31");
        QTest::newRow("trade password") << "product/checkTradePayPassword" << QByteArray("pay_password=1");
        QTest::newRow("order") << "product/doTrade" << QByteArray("product_id=1&money=100&moneys_0=0");
        QTest::newRow("preview") << "product/confirmTrade" << QByteArray("pid=1&money=100&moneys_0=0");
    }

    void moneyAndCardRoutesAnswerPostOnly()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, query);
        const QByteArray me = session(QStringLiteral("1001"));
        // Codes for the withdrawal and card rows, and a trade-password check for the order row, so
        // the POST succeeds.
        QCOMPARE(call("GET", "Cash/sendCashSms", {}, me).value("status").toInt(), 1);
        QCOMPARE(call("GET", "BankCard/sendBankCardSms", {}, me).value("status").toInt(), 1);
        checkTradePassword(me);
        const QJsonObject before = m_server.userRecord(QStringLiteral("1001"));
        const QJsonObject state = m_server.state();
        // The same fields sent as a GET query.
        const Response response = fetch(QStringLiteral("GET"), m_server.baseUrl() + path + u'?' + QString::fromLatin1(query),
                                        {}, me);
        // GET is 404 and recorded as unknown, and neither the user record nor the whole state
        // changed.
        QCOMPARE(response.status, 404);
        QCOMPARE(m_server.unknownPaths(), QStringList{path});
        QCOMPARE(m_server.userRecord(QStringLiteral("1001")), before);
        QCOMPARE(m_server.state(), state);
        // Cleared, so the later unknownPaths check covers only the requests after it.
        m_server.clearLog();
        // The same fields by POST succeed.
        QCOMPARE(call("POST", qPrintable(path), query, me).value("status").toInt(), 1);

        // The GET routes of the client's own catalogues.
        QCOMPARE(call("GET", "ResetPayPasswordApi/phoneSendSms", {}, me).value("status").toInt(), 1);
        // These routes answer GET with 200, and none of them is unknown.
        for (const char *getPath : {"Cash/sendCashSms", "BankCard/sendBankCardSms", "ResetPayPasswordApi/UpdatePayPassword",
                                    "MyTasteApi/setTasteCash"})
            QVERIFY2(fetch(QStringLiteral("GET"), m_server.baseUrl() + QString::fromLatin1(getPath), {}, me).status == 200,
                     getPath);
        QVERIFY(m_server.unknownPaths().isEmpty());
    }

    // A session ends after 30 minutes of the server's clock without a
    // request; every request starts the 30 minutes again.
    void idleSessionsEnd()
    {
        // A fixed clock, so the idle time counts from a known moment.
        m_server.clock().set(QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()));
        const QByteArray me = session(QStringLiteral("1001"));
        const QByteArray idle = session(QStringLiteral("1001"));
        const auto content = [&](const QByteArray &cookie) {
            return call("GET", "MyAccountApi/showMyAccount", {}, cookie).value("content");
        };
        // Three requests 1799 seconds apart keep one session alive.
        for (int i = 0; i < 3; ++i) {
            m_server.clock().advanceSecs(30 * 60 - 1);
            QVERIFY(content(me).isObject());
        }
        // The other session saw no request for 5397 seconds and has ended.
        QCOMPARE(content(idle), QJsonValue(QStringLiteral("请先登录")));
        // After 30 minutes without a request, the first session ends too.
        m_server.clock().advanceSecs(30 * 60);
        QCOMPARE(content(me), QJsonValue(QStringLiteral("请先登录")));
        Request request;
        // mid(10) cuts the 10-character "PHPSESSID=", and the ended session maps to no user.
        request.cookies.insert(QStringLiteral("PHPSESSID"), QString::fromLatin1(me.mid(10)));
        QVERIFY(m_server.sessionUser(request).isEmpty());
    }

    // A new login password ends the user's other sessions (a change keeps
    // the session that made it, a recovery keeps none); other users' stay.
    void newLoginPasswordsEndOtherSessions()
    {
        const QByteArray me = session(QStringLiteral("1001"));
        const QByteArray elsewhere = session(QStringLiteral("1001"));
        const QByteArray other = session(QStringLiteral("1000"));
        const auto signedIn = [&](const QByteArray &cookie) {
            return call("GET", "MyAccountApi/showMyAccount", {}, cookie).value("status").toInt() == 1;
        };
        // A code, then a change of login password from this session.
        QCOMPARE(call("GET", "AlterLoginPasswordApi/phoneSendSms", {}, me).value("status").toInt(), 1);
        QCOMPARE(call("POST", "AlterLoginPasswordApi/updateLoginPassword",
                      "old_login_password=abc123&new_login_password=abc456&code=123456", me).value("status").toInt(),
                 1);
        // The session that made the change stays signed in; the user's other session ends, and
        // user 1000's stays.
        QVERIFY(signedIn(me));
        QVERIFY(!signedIn(elsewhere));
        QVERIFY(signedIn(other));

        const QByteArray user = "username=13800138000";
        // A recovery from no session: both of 1001's sessions end, 1000's stays, and the new
        // password signs in.
        QCOMPARE(call("POST", "Sso/sendUpdatePwdSms", user, {}).value("status").toInt(), 1);
        QCOMPARE(call("POST", "Sso/checkUpdatePwdSms", user + "&code=123456", {}).value("status").toInt(), 1);
        QCOMPARE(call("POST", "Sso/updatePassword", user + "&password=abc789", {}).value("status").toInt(), 1);
        QVERIFY(!signedIn(me));
        QVERIFY(signedIn(other));
        QCOMPARE(call("POST", "Sso/doLogin", user + "&password=abc789", {}).value("status").toInt(), 1);
    }

private:
    // The server root without /Vlk/, for paths outside the prefix.
    QString rootUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.port()); }

    // A GET relative to baseUrl, with an optional Cookie header.
    Response get(const QString &path, const QByteArray &cookies = {})
    {
        return fetch(QStringLiteral("GET"), m_server.baseUrl() + path, {}, cookies);
    }

    // A session cookie ("PHPSESSID=...") for the user.
    void checkTradePassword(const QByteArray &cookie)
    {
        // Checks the seed trade password "1" in the given session, failing the test otherwise.
        // Each check allows one order.
        QCOMPARE(call("POST", "product/checkTradePayPassword", "pay_password=1", cookie).value("status").toInt(), 1);
    }

    // A new account of its own, registered and signed in: its session.
    QByteArray newcomer(const QByteArray &phone)
    {
        // Sends and checks the registration code, registers, and returns the name=value pair of
        // the new session.
        const QByteArray user = "username=" + phone;
        call("GET", "Sso/sendRegisterSms", user, {});
        call("POST", "Sso/checkRegisterSms", user + "&code=123456", {});
        const QByteArray cookie = post(QStringLiteral("Sso/doRegister"), user + "&password=pw1234").setCookies.value(0);
        return cookie.left(cookie.indexOf(';'));
    }

    // A card added to the session's account through its SMS code.
    QJsonObject addCard(const QByteArray &cookie, const QByteArray &form)
    {
        // Sends the card code, then adds the card with the seed code.
        call("GET", "BankCard/sendBankCardSms", {}, cookie);
        return call("POST", "BankCard/addBankCard", form + "&phoneCode=123456", cookie);
    }

    // The verified name and ID number of the user as a recharge order
    // carries them.
    QByteArray identity(const QString &uid)
    {
        // The record's verified name and ID number. Only the name is percent-encoded.
        const QJsonObject user = m_server.userRecord(uid);
        return "realname=" + QUrl::toPercentEncoding(user.value("realname").toString())
               + "&usercardid=" + user.value("card_num").toString().toUtf8();
    }

    // A session opened for the uid, cut to "PHPSESSID=<id>".
    QByteArray session(const QString &uid)
    {
        const QByteArray cookie = m_server.startSession(uid);
        return cookie.left(cookie.indexOf(';'));
    }

    // A request with the form in the query (GET) or the body (POST).
    QJsonObject call(const char *method, const char *path, const QByteArray &form, const QByteArray &cookie)
    {
        // For a GET the form goes into the query; for a POST it goes into the body.
        const QString url = m_server.baseUrl() + QString::fromLatin1(path);
        if (qstrcmp(method, "GET") == 0)
            return fetch(QStringLiteral("GET"), form.isEmpty() ? url : url + u'?' + QString::fromUtf8(form), {}, cookie).json();
        return fetch(QStringLiteral("POST"), url, form, cookie).json();
    }

    // The first row of a reply's content array.
    static QJsonObject firstRow(const QJsonObject &reply) { return firstRow(reply.value("content")); }
    static QJsonObject firstRow(const QJsonValue &rows) { return rows.toArray().first().toObject(); }

    // A POST with no cookie.
    Response post(const QString &path, const QByteArray &form)
    {
        return fetch(QStringLiteral("POST"), m_server.baseUrl() + path, form, {});
    }

    Response fetch(const QString &method, const QString &url, const QByteArray &form,
                   const QByteArray &cookies)
    {
        // TolerantMode parses hand-written URLs leniently.
        QNetworkRequest request{QUrl(url, QUrl::TolerantMode)};
        // Each test states its cookies itself.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        // Cookies are handled by hand, so the manager's cookie jar never carries a session from
        // one test to another.
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (!cookies.isEmpty())
            request.setRawHeader("Cookie", cookies);
        // The reply is deleted once fetch returns.
        std::unique_ptr<QNetworkReply> reply;
        if (method == QLatin1String("POST")) {
            // A form body, so the server parses it as fields.
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            reply.reset(m_network.post(request, form));
        } else {
            reply.reset(m_network.get(request));
        }
        Response response;
        // qWaitFor runs the event loop, so this in-process server can answer while the test waits;
        // it gives up after 10 seconds.
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000)) {
            response.error = QNetworkReply::TimeoutError;
            return response;
        }
        response.error = reply->error();
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.contentType = reply->rawHeader("Content-Type");
        response.body = reply->readAll();
        // Qt joins repeated Set-Cookie headers with newlines, so they are split into one entry
        // each.
        for (const auto &header : reply->rawHeaderPairs()) {
            if (header.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
                response.setCookies += header.second.split('\n');
        }
        return response;
    }

    // One server and one manager serve every test.
    DevServer m_server;
    QNetworkAccessManager m_network;
};

// No GUI is needed; the core event loop serves both the server and the network.
QTEST_GUILESS_MAIN(DevServerTest)
#include "tst_devserver.moc"
