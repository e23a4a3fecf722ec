// The fake platform server seen from the wire: routing, overrides, the
// request log, the session and the seed data.

#include "devserver/dev_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <memory>

using devserver::DevServer;
using devserver::Reply;
using devserver::Request;

Q_DECLARE_METATYPE(devserver::Reply)

namespace {

struct Response
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QList<QByteArray> setCookies;
    [[nodiscard]] QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

} // namespace

class DevServerTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QVERIFY(m_server.port() != 0);
        QCOMPARE(m_server.baseUrl(), QStringLiteral("http://127.0.0.1:%1/Vlk/").arg(m_server.port()));
    }

    void cleanup()
    {
        m_server.clearOverrides();
        m_server.clearLog();
        m_server.resetState();
    }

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

    void overridesReplyAsTold_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("any JSON") << Reply::json(QJsonArray{1, "二"}) << QNetworkReply::NoError << 200
                                  << QByteArray("application/json") << QByteArray(R"([1,"二"])");
        QTest::newRow("envelope") << Reply::envelope(0, QStringLiteral("失败"))
                                  << QNetworkReply::NoError << 200 << QByteArray("application/json")
                                  << QJsonDocument(QJsonObject{{"status", 0}, {"content", "失败"}})
                                         .toJson(QJsonDocument::Compact);
        QTest::newRow("status 500")
            << Reply::raw(500, "application/json", "{}") << QNetworkReply::InternalServerError << 500
            << QByteArray("application/json") << QByteArray("{}");
        QTest::newRow("content type")
            << Reply::raw(200, "text/plain; charset=gbk", "plain") << QNetworkReply::NoError << 200
            << QByteArray("text/plain; charset=gbk") << QByteArray("plain");
        Reply delayed = Reply::envelope(1, QStringLiteral("later"));
        delayed.delayMs = 150;
        QTest::newRow("delay") << delayed << QNetworkReply::NoError << 200
                               << QByteArray("application/json") << delayed.body;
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
        QElapsedTimer clock;
        clock.start();
        const Response response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=abc123");
        QCOMPARE(response.error, error);
        QCOMPARE(response.status, status);
        QCOMPARE(response.contentType, contentType);
        QCOMPARE(response.body, body);
        QVERIFY(clock.elapsed() >= reply.delayMs);
        QCOMPARE(m_server.requestsTo(QStringLiteral("Sso/doLogin")).size() >= 1, true);
        QVERIFY(m_server.unknownPaths().isEmpty());
    }

    void clearingOverridesRestoresRoutes()
    {
        m_server.override(QStringLiteral("MyAccountApi/showMyAccount"),
                          [](const Request &, DevServer &) { return Reply::envelope(1, QStringLiteral("stub")); });
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount")).json().value("content").toString(), "stub");
        m_server.clearOverrides();
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount")).json().value("content").toString(),
                 QStringLiteral("请先登录"));
    }

    void logRecordsMethodPathParamsAndCookies()
    {
        get(QStringLiteral("MyAccountApi/showMyAccount?page=2&q=%E4%B8%AD+%2B"), "a=1; PHPSESSID=xyz");
        post(QStringLiteral("Sso/doLogin?via=query&username=fromQuery"),
             "username=13800138000&password=a%26b%3Dc&code=");

        const QList<Request> log = m_server.requests();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0).method, "GET");
        QCOMPARE(log.at(0).path, "MyAccountApi/showMyAccount");
        QCOMPARE(log.at(0).query, (QMap<QString, QString>{{"page", "2"}, {"q", "中 +"}}));
        QCOMPARE(log.at(0).cookies, (QMap<QString, QString>{{"a", "1"}, {"PHPSESSID", "xyz"}}));
        QVERIFY(log.at(0).form.isEmpty());

        const Request &login = log.at(1);
        QCOMPARE(login.method, "POST");
        QCOMPARE(login.path, "Sso/doLogin");
        QCOMPARE(login.form.value("password"), "a&b=c");
        QVERIFY(login.has("code"));
        QCOMPARE(login.param("code"), QString());
        QCOMPARE(login.param("via"), "query");
        QCOMPARE(login.param("username"), "13800138000"); // the form wins over the query
        QVERIFY(login.cookies.isEmpty());
    }

    // A path and method has one default handler; only an override replaces
    // it, and the later of two overrides wins until they are cleared.
    void onlyOverridesReplaceRoutes()
    {
        const auto answer = [](const char *text) {
            return [text](const Request &, DevServer &) {
                return Reply::envelope(1, QString::fromUtf8(text));
            };
        };
        const QString path = QStringLiteral("Test/replaced");
        QVERIFY(m_server.route(QStringLiteral("GET"), path, answer("get")));
        QVERIFY(m_server.route(QStringLiteral("POST"), path, answer("post")));
        QVERIFY(!m_server.route(QStringLiteral("post"), path, answer("second post")));
        QVERIFY(!m_server.route(path, answer("any")));
        QCOMPARE(m_server.conflicts(), (QStringList{"POST Test/replaced", "* Test/replaced"}));
        QCOMPARE(get(path).json().value("content").toString(), "get");
        QCOMPARE(post(path, {}).json().value("content").toString(), "post");

        m_server.override(path, answer("first override"));
        m_server.override(path, answer("second override"));
        QCOMPARE(get(path).json().value("content").toString(), "second override");
        QCOMPARE(post(path, {}).json().value("content").toString(), "second override");

        m_server.clearOverrides();
        QCOMPARE(get(path).json().value("content").toString(), "get");
        QCOMPARE(post(path, {}).json().value("content").toString(), "post");

        const QString anyPath = QStringLiteral("Test/any");
        QVERIFY(m_server.route(anyPath, answer("any")));
        QVERIFY(!m_server.route(QStringLiteral("GET"), anyPath, answer("get")));
        QCOMPARE(get(anyPath).json().value("content").toString(), "any");
    }

    // The route areas and seed files never register a path and method, or
    // define a state key, twice.
    void builtInRoutesAndSeedsHaveNoConflicts()
    {
        const DevServer fresh;
        QCOMPARE(fresh.conflicts(), QStringList());
    }

    void extraSegmentsReachTheRoute()
    {
        m_server.route(QStringLiteral("Test/ShareList"), [](const Request &request, DevServer &) {
            return Reply::json(QJsonArray::fromStringList(request.extra));
        });
        const Response response = get(QStringLiteral("Test/ShareList/tid/5/uid/7"));
        QCOMPARE(response.status, 200);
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
        m_server.route(QStringLiteral("Seed/links"), [](const Request &, DevServer &) {
            return Reply::envelope(1, QJsonObject{{"pic", "https://static.vlicai.example/news/11.png"},
                                                  {"url", "https://www.vlicai.example/activity/1"}});
        });
        const QJsonObject content = get(QStringLiteral("Seed/links")).json().value("content").toObject();
        const QString pic = content.value("pic").toString();
        const QString page = content.value("url").toString();
        QCOMPARE(pic, m_server.baseUrl() + "static/news/11.png");
        QCOMPARE(page, m_server.baseUrl() + "www/activity/1");

        const Response picture = fetch(QStringLiteral("GET"), pic, {}, {});
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.contentType, QByteArray("image/png"));
        QVERIFY(picture.body.startsWith("\x89PNG"));
        const Response html = fetch(QStringLiteral("GET"), page, {}, {});
        QCOMPARE(html.status, 200);
        QVERIFY(html.contentType.startsWith("text/html"));
    }

    void unknownPathsAreRecordedAndAnswered404_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("unknown action") << "Vlk/Nope/nothing" << "Nope/nothing";
        QTest::newRow("module case matters") << "Vlk/sso/doLogin" << "sso/doLogin";
        QTest::newRow("route for another method") << "Vlk/Sso/doLogin" << "Sso/doLogin";
        QTest::newRow("outside /Vlk/") << "favicon.ico" << "/favicon.ico";
    }

    void unknownPathsAreRecordedAndAnswered404()
    {
        QFETCH(QString, url);
        QFETCH(QString, recorded);
        const Response response = fetch(QStringLiteral("GET"), rootUrl() + url, {}, {});
        QCOMPARE(response.status, 404);
        QCOMPARE(m_server.unknownPaths(), QStringList{recorded});
        QCOMPARE(m_server.requests().size(), 1);
    }

    void signInCountsFailuresAndStartsSession()
    {
        Response response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=wrong");
        QCOMPARE(response.json().value("status").toInt(), 0);
        QCOMPARE(response.json().value("content").toString(), QStringLiteral("用户名或密码错误"));
        QCOMPARE(response.json().value("data").toObject().value("num").toInt(), 1);
        QVERIFY(response.setCookies.isEmpty());
        response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=");
        QCOMPARE(response.json().value("data").toObject().value("num").toInt(), 2);

        response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=abc123");
        const QJsonObject reply = response.json();
        QCOMPARE(reply.value("status").toInt(), 1);
        QCOMPARE(reply.value("content").toString(), QStringLiteral("登录成功"));
        // What the account completed, and of the trade password only that
        // one is set.
        const QJsonObject data = reply.value("data").toObject();
        QCOMPARE(data.keys(), (QStringList{"bankcard", "card_num", "pay_password", "realname", "uid"}));
        QCOMPARE(data.value("uid").toString(), "1001");
        QCOMPARE(data.value("pay_password").toString(), "1");
        for (const char *key : {"realname", "card_num", "bankcard"})
            QVERIFY2(!data.value(QLatin1String(key)).toString().isEmpty(), key);

        QCOMPARE(response.setCookies.size(), 1);
        const QByteArray cookie = response.setCookies.first();
        QVERIFY(cookie.startsWith("PHPSESSID="));
        QVERIFY(cookie.contains("; Path=/"));
        const QByteArray pair = cookie.left(cookie.indexOf(';'));

        // The session cookie opens the account; a made-up one does not.
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount"), pair).json().value("status").toInt(), 1);
        const QJsonObject refused = get(QStringLiteral("MyAccountApi/showMyAccount"), "PHPSESSID=forged").json();
        QCOMPARE(refused, (QJsonObject{{"status", 0}, {"content", QStringLiteral("请先登录")}}));
    }

    void fiveFailuresDemandTheCode()
    {
        for (int i = 1; i <= 5; ++i)
            post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=x");
        Response response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=abc123");
        QCOMPARE(response.json().value("status").toInt(), 0);
        QCOMPARE(response.json().value("data").toObject().value("num").toInt(), 5);
        response = post(QStringLiteral("Sso/doLogin"), "username=13800138000&password=abc123&code=123456");
        QCOMPARE(response.json().value("status").toInt(), 1);
    }

    void accountSummaryNeedsSession()
    {
        const Response response = get(QStringLiteral("MyAccountApi/showMyAccount"));
        QCOMPARE(response.json(), (QJsonObject{{"status", 0}, {"content", QStringLiteral("请先登录")}}));

        const QByteArray cookie = m_server.startSession(QStringLiteral("1001"));
        const QJsonObject reply =
            get(QStringLiteral("MyAccountApi/showMyAccount"), cookie.left(cookie.indexOf(';'))).json();
        QCOMPARE(reply.value("status").toInt(), 1);
        const QJsonObject content = reply.value("content").toObject();
        for (const char *key : {"use_money", "total", "earned", "red_package", "phone", "vouchers"})
            QVERIFY2(content.contains(QLatin1String(key)), key);
        QCOMPARE(content.value("phone").toString(), "13800138000");
    }

    // The calls screens send outside the catalogues: signing out ends the
    // session the cookie named and no other; the payment channels come as
    // {id, name}.
    void signOutAndPaymentChannels()
    {
        const QByteArray first = m_server.startSession(QStringLiteral("1001"));
        const QByteArray second = m_server.startSession(QStringLiteral("1001"));
        const QByteArray pair = first.left(first.indexOf(';'));
        const QByteArray other = second.left(second.indexOf(';'));
        QCOMPARE(fetch(QStringLiteral("POST"), m_server.baseUrl() + "Sso/doLogout", {}, pair).json().value("status").toInt(), 1);
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount"), pair).json().value("content").toString(),
                 QStringLiteral("请先登录"));
        QCOMPARE(get(QStringLiteral("MyAccountApi/showMyAccount"), other).json().value("status").toInt(), 1);

        const QJsonArray channels = post(QStringLiteral("Recharge/onlinePayList"), {}).json().value("content").toArray();
        QVERIFY(!channels.isEmpty());
        QVERIFY(channels.first().toObject().contains("id"));
        QVERIFY(channels.first().toObject().contains("name"));
    }

private:
    QString rootUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.port()); }

    Response get(const QString &path, const QByteArray &cookies = {})
    {
        return fetch(QStringLiteral("GET"), m_server.baseUrl() + path, {}, cookies);
    }

    Response post(const QString &path, const QByteArray &form)
    {
        return fetch(QStringLiteral("POST"), m_server.baseUrl() + path, form, {});
    }

    Response fetch(const QString &method, const QString &url, const QByteArray &form,
                   const QByteArray &cookies)
    {
        QNetworkRequest request{QUrl(url, QUrl::TolerantMode)};
        // Each test states its cookies itself.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (!cookies.isEmpty())
            request.setRawHeader("Cookie", cookies);
        std::unique_ptr<QNetworkReply> reply;
        if (method == QLatin1String("POST")) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            reply.reset(m_network.post(request, form));
        } else {
            reply.reset(m_network.get(request));
        }
        Response response;
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000)) {
            response.error = QNetworkReply::TimeoutError;
            return response;
        }
        response.error = reply->error();
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.contentType = reply->rawHeader("Content-Type");
        response.body = reply->readAll();
        for (const auto &header : reply->rawHeaderPairs()) {
            if (header.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
                response.setCookies += header.second.split('\n');
        }
        return response;
    }

    DevServer m_server;
    QNetworkAccessManager m_network;
};

QTEST_GUILESS_MAIN(DevServerTest)
#include "tst_devserver.moc"
