// The network plugin's session, loaded as the program loads it: what one
// exchange reports, when its callback runs, what the disk cache keeps.

#include "tests/net/net_tests.h"

#include "platform/net/network_plugin.h"
#include "tests/support/server_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using platform::NetReply;
using platform::NetRequest;
using platform::NetSession;

namespace {

// One fixed reply to every request, each connection answered and closed.
struct FixedServer
{
    // Listens on the loopback address with no port given, so the system picks one; url() reads it
    // back with serverPort().
    QTcpServer server;
    QByteArray reply;
    // Counts replies written, one for each connection whose read held the blank line that ends the
    // request headers; the cache test uses it to tell network fetches from disk answers.
    int hits = 0;

    explicit FixedServer(QByteArray fixed) : reply(std::move(fixed))
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // The socket is the context object, so this handler is dropped along with the
                // socket once it is deleted.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++hits;
                    socket->write(reply);
                    // Closing after the write, together with "Connection: close" in the reply,
                    // ends every exchange after a single request.
                    socket->disconnectFromHost();
                });
                // Sockets from nextPendingConnection() are children of the server, and each one is
                // deleted once its peer has gone.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    [[nodiscard]] QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(path));
    }
};

// Null when the plugin cannot be loaded; otherwise the caller owns the session that
// createSession() returned.
std::unique_ptr<NetSession> makeSession(const NetSession::Options &options = {})
{
    platform::NetworkPlugin *plugin = platform::networkPlugin();
    return std::unique_ptr<NetSession>(plugin ? plugin->createSession(options) : nullptr);
}

} // namespace

class NetworkPluginTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The route echoes the method and the raw body as JSON, so a case can check what actually
        // reached the server.
        m_fx.server().route(QStringLiteral("Test/plugin"), [](const devserver::Request &request, devserver::DevServer &) {
            return devserver::Reply::json(QJsonObject{{QStringLiteral("method"), request.method},
                                                      {QStringLiteral("body"), QString::fromLatin1(request.body)}});
        });
        // Fails the whole run at once if the plugin does not load, since every case needs a
        // session from it.
        QVERIFY(platform::networkPlugin());
    }
    void init() { m_fx.reset(); }
    void cleanup() { m_fx.verifyServed(); }

    // GET and POST as asked; `done` once, after start() has returned.
    void reportsTheExchange_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::newRow("GET") << QByteArray("GET");
        QTest::newRow("POST") << QByteArray("POST");
    }

    void reportsTheExchange()
    {
        QFETCH(QByteArray, verb);
        const auto session = makeSession();
        QVERIFY(session);
        NetRequest request;
        request.verb = verb;
        request.url = QUrl(m_fx.server().baseUrl() + QStringLiteral("Test/plugin?x=1"));
        // "%2B" is sent as it stands, and a POST must get it back unchanged; a GET's body is not
        // checked.
        request.body = "a=1&b=%2B";
        request.contentType = "application/x-www-form-urlencoded";
        request.timeoutMs = 5000;
        request.maxBytes = 1024;
        QList<NetReply> replies;
        session->start(request, [&replies](const NetReply &reply) { replies.append(reply); });
        // Still empty just after start() returns, which proves the callback is never run inside
        // start().
        QVERIFY(replies.isEmpty());
        QTRY_COMPARE(replies.size(), 1);
        // The extra wait gives a second callback time to arrive; the count must still be one.
        QTest::qWait(50);
        QCOMPARE(replies.size(), 1);
        const NetReply &reply = replies.first();
        QCOMPARE(reply.url, request.url);
        QCOMPARE(reply.httpStatus, 200);
        QCOMPARE(reply.error, 0);
        QVERIFY(!reply.timedOut && !reply.tooLarge);
        QVERIFY(reply.contentType.startsWith("application/json"));
        const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        QCOMPARE(body.value(QStringLiteral("method")).toString(), QString::fromLatin1(verb));
        QCOMPARE(m_fx.server().requestsTo(QStringLiteral("Test/plugin")).size(), 1);
        if (verb == "POST")
            QCOMPARE(body.value(QStringLiteral("body")).toString(), QStringLiteral("a=1&b=%2B"));
    }

    // Failures at the transport carry no body and no query in their text.
    void failureTextLeavesTheQueryOut()
    {
        // The probe takes a free port and then releases it, so nothing listens there and the
        // connection is refused at the transport.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        const auto session = makeSession();
        NetRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/Vlk/Sso/doLogin?password=s3cret").arg(port));
        std::optional<NetReply> got;
        session->start(request, [&got](const NetReply &reply) { got = reply; });
        QTRY_VERIFY(got);
        QCOMPARE(got->httpStatus, 0);
        QVERIFY(got->error != 0);
        QVERIFY(got->body.isEmpty());
        QVERIFY(!got->errorString.isEmpty());
        // The password appears only in the query, so finding it here would mean the URL's query
        // leaked into the error text.
        QVERIFY2(!got->errorString.contains(QLatin1String("s3cret")), qPrintable(got->errorString));
    }

    // A session destroyed with exchanges outstanding calls none of them back.
    void destroyedSessionCallsNothing()
    {
        auto session = makeSession({true, {}, 0});
        int calls = 0;
        NetRequest request;
        request.url = QUrl(m_fx.server().baseUrl() + QStringLiteral("Test/plugin"));
        for (int i = 0; i < 3; ++i)
            session->start(request, [&calls](const NetReply &) { ++calls; });
        // One pass of the event loop lets the three exchanges get under way before the session is
        // destroyed.
        QTest::qWait(0);
        session.reset();
        // 300 ms leaves time for any late callback to show up in calls.
        QTest::qWait(300);
        QCOMPARE(calls, 0);
    }

    // What the server lets a cache keep is kept, with its expiry, and only
    // when the request allows it.
    void diskCacheKeepsWhatItMay()
    {
        // The far-off Expires keeps the stored copy fresh, and Content-Length 5 matches the
        // "PNG!!" body.
        FixedServer server("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                           "Expires: Fri, 01 Jan 2100 00:00:00 GMT\r\nContent-Length: 5\r\nConnection: close\r\n\r\nPNG!!");
        QTemporaryDir folder;
        // Disk cache in a temporary folder, capped at 1 MiB (1024 * 1024 bytes).
        const auto session = makeSession({false, folder.path(), 1024 * 1024});
        const auto fetch = [&session](const QUrl &url, NetRequest::Cache cache) {
            NetRequest request;
            request.url = url;
            request.cache = cache;
            std::optional<NetReply> got;
            session->start(request, [&got](const NetReply &reply) { got = reply; });
            // After 5 s without a reply this returns the text "timed out", so the comparison fails
            // and shows why.
            return QTest::qWaitFor([&got] { return got.has_value(); }, 5000) ? got->body : QByteArray("timed out");
        };
        QCOMPARE(fetch(server.url(QStringLiteral("none.png")), NetRequest::Cache::None), QByteArray("PNG!!"));
        // A request made with Cache::None leaves nothing on disk.
        QVERIFY(!session->cachedCopy(server.url(QStringLiteral("none.png"))));

        QCOMPARE(fetch(server.url(QStringLiteral("kept.png")), NetRequest::Cache::PreferNetwork), QByteArray("PNG!!"));
        const std::optional<platform::NetCachedCopy> copy = session->cachedCopy(server.url(QStringLiteral("kept.png")));
        QVERIFY(copy);
        QCOMPARE(copy->body, QByteArray("PNG!!"));
        QCOMPARE(copy->expirationDate.date().year(), 2100);
        // Two hits: one for each network fetch so far, none.png and kept.png.
        QCOMPARE(server.hits, 2);
        // A fresh copy answers without the server.
        QCOMPARE(fetch(server.url(QStringLiteral("kept.png")), NetRequest::Cache::PreferCache), QByteArray("PNG!!"));
        // Still two, so the PreferCache fetch was served from the disk copy.
        QCOMPARE(server.hits, 2);

        session->removeCachedCopy(server.url(QStringLiteral("kept.png")));
        QVERIFY(!session->cachedCopy(server.url(QStringLiteral("kept.png"))));
        // A session without a cache, or a jar, answers empty.
        const auto bare = makeSession();
        QVERIFY(!bare->cachedCopy(server.url(QStringLiteral("kept.png"))));
        platform::NetCookie cookie;
        cookie.name = "a";
        bare->setCookie(cookie);
        QVERIFY(bare->allCookies().isEmpty());
    }

private:
    test_support::ServerFixture m_fx;
};

int runNetworkPluginTests(int argc, char **argv)
{
    NetworkPluginTest test;
    // qExec returns 0 when every test passes and a non-zero value otherwise.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_network_plugin.moc"
