/*
 * Tests of the HTTP client against the test server fixture and against hand-written QTcpServer
 * peers. They cover form and query encoding, a round trip of awkward characters, the error kind
 * each transport failure maps to, a POST that is not sent twice, replies sent before the request
 * is read, accepted content types, raw mode, main-thread callbacks, body size caps and time-out
 * timers. send and sendRaw wrap HttpClient::shared() with callbacks that record into a shared
 * Outcome, and the slots poll it with QTRY macros because replies arrive through the event loop.
 * initTestCase adds an echo route once. Each slot then resets the server in init, while cleanup
 * restores the 60-second time-out, waits until no request is in flight and verifies the server.
 */
#include "tests/net/net_tests.h"

#include "platform/net/http_client.h"
#include "tests/net/http_thread_hold.h"
#include "tests/support/server_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <memory>

using platform::HttpClient;
using platform::HttpError;
using platform::HttpMethod;
using platform::Params;

// These declarations let the types serve as columns of the _data tables and be read back with
// QFETCH.
Q_DECLARE_METATYPE(platform::Params)
Q_DECLARE_METATYPE(platform::HttpMethod)
Q_DECLARE_METATYPE(platform::HttpError::Kind)
Q_DECLARE_METATYPE(devserver::Reply)

namespace {

// What the callbacks of one request saw.
struct Outcome
{
    // Callbacks are counted rather than flagged, so a test sees a callback that ran twice, or both
    // the success and the failure callback running for one request.
    int successes = 0;
    int failures = 0;
    QJsonValue json;
    QByteArray raw;
    HttpError error;
    // Starts true and is cleared by noteThread the first time any callback runs off the
    // application's main thread.
    bool allOnMainThread = true;
    [[nodiscard]] int calls() const { return successes + failures; }
};

using OutcomePtr = std::shared_ptr<Outcome>;

void noteThread(Outcome &outcome)
{
    // Compares the running thread with the thread of the QCoreApplication instance, which is the
    // main thread.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        outcome.allOnMainThread = false;
}

OutcomePtr send(HttpMethod method, const QString &url, const Params &params = {})
{
    // The Outcome is owned by a shared pointer copied into both callbacks. It stays alive as long
    // as the client keeps them, even after the test slot has returned.
    auto outcome = std::make_shared<Outcome>();
    HttpClient::shared().send(
        method, url, params,
        [outcome](const QJsonValue &reply) {
            noteThread(*outcome);
            ++outcome->successes;
            outcome->json = reply;
        },
        [outcome](const HttpError &error) {
            noteThread(*outcome);
            ++outcome->failures;
            outcome->error = error;
        });
    return outcome;
}

OutcomePtr sendRaw(const QString &url)
{
    // Unlike send, these callbacks do not note their thread, so raw outcomes keep allOnMainThread
    // true whatever thread runs them.
    auto outcome = std::make_shared<Outcome>();
    HttpClient::shared().sendRaw(
        HttpMethod::Get, url, {},
        [outcome](const QByteArray &body) {
            ++outcome->successes;
            outcome->raw = body;
        },
        [outcome](const HttpError &error) {
            ++outcome->failures;
            outcome->error = error;
        });
    return outcome;
}

QJsonObject toJson(const QMap<QString, QString> &map)
{
    // Turns the server's parsed query or form map into a JSON object, so it can be compared with
    // the echo route's reply, which is order-free.
    QJsonObject out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// A port on which nothing listens: taken from the system, then given back.
quint16 closedPort()
{
    // Listening on port 0 lets the system pick a free port. 0 is returned if even that fails,
    // which the data function checks with QVERIFY.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Sends from inside a QObject that is deleted before the reply arrives.
class Sender final : public QObject
{
public:
    // The callbacks capture only the outcome, never this, so they touch nothing of a Sender
    // deleted before the reply arrives.
    void go(const QString &url, OutcomePtr outcome)
    {
        HttpClient::shared().get(
            url, {}, [outcome](const QJsonValue &reply) {
                ++outcome->successes;
                outcome->json = reply;
            },
            [outcome](const HttpError &error) {
                ++outcome->failures;
                outcome->error = error;
            });
    }
};

} // namespace

class HttpClientTest final : public QObject
{
    Q_OBJECT

private slots:
    // Registered once for the whole run. The tests expect the echo route to still be there after
    // each reset in init.
    void initTestCase()
    {
        // Every request's query, form and method, as the server parsed them.
        m_fx.server().route(QStringLiteral("Test/echo"), [](const devserver::Request &request,
                                                      devserver::DevServer &) {
            // Echoes the method and the query and form maps exactly as the server parsed them, so
            // tests check decoding on the server's side, not the client's.
            return devserver::Reply::json(QJsonObject{
                {QStringLiteral("method"), request.method},
                {QStringLiteral("query"), toJson(request.query)},
                {QStringLiteral("form"), toJson(request.form)}});
        });
    }

    void init() { m_fx.reset(); }

    void cleanup()
    {
        // Restored after every slot because some tests shorten or lengthen the time-out on the
        // shared client.
        HttpClient::shared().setTimeoutMs(60000);
        // Waits for in-flight requests to drain, so a late reply from one slot cannot land in the
        // next.
        QTRY_COMPARE(HttpClient::shared().requestsInFlight(), 0);
        m_fx.verifyServed();
    }

    void encodesFormLiterally_data()
    {
        QTest::addColumn<Params>("params");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("empty") << Params{} << QByteArray();
        // '+' becomes %2B and a space becomes %20, never '+'. '&', '=' and '%' are escaped too, so
        // the server cannot split or decode a value differently from how it was sent.
        QTest::newRow("reserved characters")
            << Params{{QStringLiteral("a"), QStringLiteral("1+1")},
                      {QStringLiteral("b c"), QStringLiteral("x&y=z%")}}
            << QByteArray("a=1%2B1&b%20c=x%26y%3Dz%25");
        // Keys come out sorted: "A" before "z" because upper case sorts first. An empty value
        // still gives "A=", and non-ASCII text is percent-encoded as UTF-8.
        QTest::newRow("utf-8, keys sorted")
            << Params{{QStringLiteral("z"), QStringLiteral("中")}, {QStringLiteral("A"), QString()}}
            << QByteArray("A=&z=%E4%B8%AD");
    }

    void encodesFormLiterally()
    {
        QFETCH(Params, params);
        QFETCH(QByteArray, encoded);
        QCOMPARE(platform::formEncode(params), encoded);
    }

    void appendsQueryToUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<Params>("params");
        QTest::addColumn<QString>("expected");
        const Params one{{QStringLiteral("k"), QStringLiteral("v")}};
        QTest::newRow("no query") << "http://h/Vlk/A/b" << one << "http://h/Vlk/A/b?k=v";
        // When the URL already has a query, the new pair joins it with '&' instead of starting a
        // second '?'.
        QTest::newRow("query in path")
            << "http://h/Vlk/MobileAdv/indexAdv?page_seat=1&islogin=0" << one
            << "http://h/Vlk/MobileAdv/indexAdv?page_seat=1&islogin=0&k=v";
        // A bare trailing '?' is reused rather than doubled.
        QTest::newRow("bare question mark") << "http://h/Vlk/A/b?" << one << "http://h/Vlk/A/b?k=v";
        QTest::newRow("no params") << "http://h/Vlk/A/b?x=1" << Params{} << "http://h/Vlk/A/b?x=1";
        // The query goes before the fragment, so "#top" stays last.
        QTest::newRow("fragment stays last") << "http://h/p#top" << one << "http://h/p?k=v#top";
    }

    void appendsQueryToUrl()
    {
        QFETCH(QString, url);
        QFETCH(Params, params);
        QFETCH(QString, expected);
        QCOMPARE(platform::urlWithQuery(url, params), expected);
    }

    // What the server parses is exactly what was sent, whatever the characters.
    void formRoundTripsThroughServer_data()
    {
        QTest::addColumn<HttpMethod>("method");
        QTest::addColumn<QString>("path");
        const QString echo = QStringLiteral("Test/echo");
        QTest::newRow("GET") << HttpMethod::Get << echo;
        QTest::newRow("POST") << HttpMethod::Post << echo;
        QTest::newRow("GET, path carries a query") << HttpMethod::Get << echo + "?page_seat=1&islogin=0";
        // The paths that carry a query check that the path's own pairs survive for POST too,
        // alongside the form body.
        QTest::newRow("POST, path carries a query") << HttpMethod::Post << echo + "?page_seat=1";
    }

    void formRoundTripsThroughServer()
    {
        QFETCH(HttpMethod, method);
        QFETCH(QString, path);
        // Each value holds a character that form encoding must escape, and "100%25%" would change
        // if anything decoded it twice. The key with spaces and the value with leading and
        // trailing spaces check that nothing is trimmed.
        const Params params{{QStringLiteral("name"), QStringLiteral("张三 李四")},
                            {QStringLiteral("plus"), QStringLiteral("a+b")},
                            {QStringLiteral("amp"), QStringLiteral("x&y")},
                            {QStringLiteral("eq"), QStringLiteral("k=v")},
                            {QStringLiteral("pct"), QStringLiteral("100%25%")},
                            {QStringLiteral("spaced key + "), QStringLiteral(" lead and trail ")},
                            {QStringLiteral("empty"), QString()}};
        const OutcomePtr outcome = send(method, m_fx.server().baseUrl() + path, params);
        QTRY_COMPARE(outcome->calls(), 1);
        QCOMPARE(outcome->successes, 1);

        const QJsonObject reply = outcome->json.toObject();
        const bool isGet = method == HttpMethod::Get;
        QCOMPARE(reply.value("method").toString(), isGet ? "GET" : "POST");
        // GET puts the params into the query and POST into the body. Pairs written into the path
        // reach the query with either method, so they are added to the expected query for both.
        QJsonObject expectedQuery = isGet ? toJson(params) : QJsonObject();
        if (path.contains(u'?')) {
            expectedQuery.insert(QStringLiteral("page_seat"), QStringLiteral("1"));
            if (path.contains(QLatin1String("islogin")))
                expectedQuery.insert(QStringLiteral("islogin"), QStringLiteral("0"));
        }
        QCOMPARE(reply.value("query").toObject(), expectedQuery);
        QCOMPARE(reply.value("form").toObject(), isGet ? QJsonObject() : toJson(params));
    }

    void everyTransportFailureFails_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("useOverride");
        QTest::addColumn<devserver::Reply>("reply");
        QTest::addColumn<HttpError::Kind>("kind");
        QTest::addColumn<int>("httpStatus");

        // Listening was stopped on this port, so connecting to it is refused, giving a Connection
        // error with httpStatus 0.
        const quint16 port = closedPort();
        QVERIFY(port != 0);
        const QString nobody = QStringLiteral("http://127.0.0.1:%1/Vlk/Sso/doLogin").arg(port);
        const devserver::Reply none;
        const QByteArray ok = R"({"status":1})";
        // The server holds this reply for 5000 ms while the slot cuts the client's time-out to 200
        // ms, so the time-out fires first.
        devserver::Reply slow = devserver::Reply::json(QJsonObject{{"status", 1}});
        slow.delayMs = 5000;

        QTest::newRow("refused") << nobody << false << none << HttpError::Kind::Connection << 0;
        QTest::newRow("time-out") << QString() << true << slow << HttpError::Kind::Timeout << 0;
        // A JSON body does not rescue an error status: 500 and 404 fail as HttpStatus and carry
        // the code.
        QTest::newRow("HTTP 500") << QString() << true
                                  << devserver::Reply::raw(500, "application/json", ok)
                                  << HttpError::Kind::HttpStatus << 500;
        QTest::newRow("HTTP 404") << QString() << true
                                  << devserver::Reply::raw(404, "text/html", ok)
                                  << HttpError::Kind::HttpStatus << 404;
        // Valid JSON under a type outside the accepted set fails as ContentType, and so does a
        // missing type. httpStatus still reports the 200.
        QTest::newRow("text/plain") << QString() << true
                                    << devserver::Reply::raw(200, "text/plain", ok)
                                    << HttpError::Kind::ContentType << 200;
        QTest::newRow("no content type") << QString() << true << devserver::Reply::raw(200, "", ok)
                                         << HttpError::Kind::ContentType << 200;
        QTest::newRow("bad JSON") << QString() << true
                                  << devserver::Reply::raw(200, "application/json", "{\"status\":")
                                  << HttpError::Kind::BadJson << 200;
        // text/html is an accepted type, so an empty body gets past the type check and fails only
        // as BadJson.
        QTest::newRow("empty body") << QString() << true
                                    << devserver::Reply::raw(200, "text/html", "")
                                    << HttpError::Kind::BadJson << 200;
        QTest::newRow("dropped") << QString() << true << devserver::Reply::dropped()
                                 << HttpError::Kind::Connection << 0;
        // Neither URL can be sent over HTTP, so both fail as BadUrl before any connection is made.
        QTest::newRow("not http") << "ftp://127.0.0.1/Vlk/Sso/doLogin" << false << none
                                  << HttpError::Kind::BadUrl << 0;
        QTest::newRow("garbage URL") << "::not a url::" << false << none
                                     << HttpError::Kind::BadUrl << 0;
    }

    void everyTransportFailureFails()
    {
        QFETCH(QString, url);
        QFETCH(bool, useOverride);
        QFETCH(devserver::Reply, reply);
        QFETCH(HttpError::Kind, kind);
        QFETCH(int, httpStatus);
        // Rows without a URL of their own point at one server path, which is given the row's
        // reply.
        if (useOverride) {
            url = m_fx.server().baseUrl() + QStringLiteral("Test/failing");
            m_fx.server().override(QStringLiteral("Test/failing"), reply);
        }
        if (kind == HttpError::Kind::Timeout)
            HttpClient::shared().setTimeoutMs(200);

        // Each row runs twice, once with GET and once with POST, so each method's path maps the
        // same failure to the same kind.
        for (HttpMethod method : {HttpMethod::Get, HttpMethod::Post}) {
            const OutcomePtr outcome =
                send(method, url, {{QStringLiteral("password"), QStringLiteral("s3cret-value")}});
            // The longer wait leaves room for the refused and time-out rows. The in-flight check
            // then confirms the failed request has also left the client.
            QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 10000);
            QTRY_COMPARE(HttpClient::shared().requestsInFlight(), 0);
            QCOMPARE(outcome->failures, 1);
            QCOMPARE(outcome->successes, 0);
            QCOMPARE(outcome->error.kind, kind);
            QCOMPARE(outcome->error.httpStatus, httpStatus);
            QVERIFY(!outcome->error.message.isEmpty());
            // Messages go to logs: they never quote the parameters.
            QVERIFY2(!outcome->error.message.contains(QLatin1String("s3cret")),
                     qPrintable(outcome->error.message));
            QVERIFY(outcome->allOnMainThread);
        }
    }

    // A connection that closes before the reply comes is a failure of that
    // one request: a POST (an order, a sign-in) reaches the server once, and
    // is never sent again behind the caller's back; a GET may be.
    void postsReachTheServerOnce()
    {
        // The log is cleared first, so the single-arrival count below counts only this POST.
        m_fx.server().clearLog();
        m_fx.server().override(QStringLiteral("Test/dropping"), devserver::Reply::dropped());
        const QString url = m_fx.server().baseUrl() + QStringLiteral("Test/dropping");
        // A kept-alive connection first, as after any earlier request.
        const OutcomePtr first = send(HttpMethod::Get, m_fx.server().baseUrl() + QStringLiteral("Test/echo"));
        QTRY_COMPARE(first->calls(), 1);
        const OutcomePtr order = send(HttpMethod::Post, url, {{QStringLiteral("pid"), QStringLiteral("1")}});
        QTRY_COMPARE_WITH_TIMEOUT(order->calls(), 1, 10000);
        QTRY_COMPARE(HttpClient::shared().requestsInFlight(), 0);
        QCOMPARE(order->failures, 1);
        QCOMPARE(order->error.kind, HttpError::Kind::Connection);
        // The server log shows one arrival, so the dropped POST was not sent again.
        QCOMPARE(m_fx.server().requestsTo(QStringLiteral("Test/dropping")).size(), 1);
    }

    // A peer that sends its reply before it reads the request, then reads it
    // and closes: the POST reaches the peer once, and a whole reply is the
    // answer. Qt's HTTP thread, held a moment after writing each request as
    // a busy machine may hold it, finds the reply already there; one that the
    // end of the connection ends is what it took for a lost connection. A
    // reply that the connection cuts short stays a failure.
    void answersBeforeTheRequestIsRead_data()
    {
        QTest::addColumn<QByteArray>("framing");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answered");
        // The reply body; its announced length is derived from this UTF-8 encoding, not from the
        // character count.
        const QByteArray json = QStringLiteral(R"({"status":1,"content":"登录成功"})").toUtf8();
        const QByteArray length = QByteArray::number(json.size());
        QTest::newRow("ended by the connection") << QByteArray() << json << true;
        QTest::newRow("of announced length") << "Content-Length: " + length + "\r\n" << json << true;
        QTest::newRow("of announced length, cut short")
            << "Content-Length: " + QByteArray::number(json.size() + 20) + "\r\n" << json << false;
        // One chunk is sent without the terminating zero-size chunk, so the chunked body never
        // completes and the request must fail.
        QTest::newRow("in chunks, cut short") << QByteArray("Transfer-Encoding: chunked\r\n")
                                              << QByteArray::number(json.size(), 16) + "\r\n" + json + "\r\n" << false;
    }

    void answersBeforeTheRequestIsRead()
    {
        QFETCH(QByteArray, framing);
        QFETCH(QByteArray, body);
        QFETCH(bool, answered);
        // Connection: close makes the end of the connection the end of the reply in the row that
        // has no framing header.
        const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\nConnection: close\r\n"
            + framing + "\r\n" + body;

        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        int requests = 0;
        // The peer writes the whole reply as soon as the connection is accepted, before reading
        // any of the request.
        connect(&server, &QTcpServer::newConnection, this, [&server, &reply, &requests] {
            QTcpSocket *socket = server.nextPendingConnection();
            socket->write(reply);
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, received, &requests] {
                *received += socket->readAll();
                const qsizetype headEnd = received->indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                // The head is lower-cased, so "Content-Length" is found however the client spells
                // it.
                const QByteArray head = received->left(headEnd).toLower();
                const qsizetype field = head.indexOf("\r\ncontent-length:");
                const qsizetype length =
                    field < 0 ? 0 : head.mid(field + 17).split('\r').constFirst().trimmed().toLongLong();
                // A request is counted only once its head and full body have arrived. The peer
                // then closes, so each POST is seen whole and at most once.
                if (received->size() < headEnd + 4 + length)
                    return;
                ++requests;
                socket->disconnectFromHost();
            });
        });
        const QString url = QStringLiteral("http://127.0.0.1:%1/Vlk/Sso/doLogin").arg(server.serverPort());

        constexpr int kPosts = 5;
        // At the end the test expects the hold to have engaged once per POST.
        const HttpThreadHold hold(5);
        for (int i = 1; i <= kPosts; ++i) {
            const OutcomePtr outcome = send(HttpMethod::Post, url, {{QStringLiteral("password"), QStringLiteral("a+b c")}});
            QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 10000);
            // The peer has read exactly i whole requests, so no POST was sent twice, whatever the
            // outcome was.
            QTRY_COMPARE(requests, i);
            if (!answered) {
                QCOMPARE(outcome->failures, 1);
                QCOMPARE(outcome->error.kind, HttpError::Kind::Connection);
                continue;
            }
            QVERIFY2(outcome->successes == 1, qPrintable(outcome->error.message));
            QCOMPARE(outcome->json.toObject().value("content").toString(), QStringLiteral("登录成功"));
        }
        QCOMPARE(hold.holds(), kPosts);
    }

    void acceptsOnlyJsonContentTypes_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("accepted");
        // Accepted types include text/html with a charset parameter, and matching ignores case.
        // application/xml is refused as ContentType.
        QTest::newRow("application/json") << QByteArray("application/json") << true;
        QTest::newRow("text/json") << QByteArray("text/json") << true;
        QTest::newRow("text/javascript") << QByteArray("text/javascript") << true;
        QTest::newRow("text/html with charset") << QByteArray("text/html; charset=utf-8") << true;
        QTest::newRow("upper case") << QByteArray("Application/JSON") << true;
        QTest::newRow("application/xml") << QByteArray("application/xml") << false;
    }

    void acceptsOnlyJsonContentTypes()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(bool, accepted);
        // The same body is served to both the JSON request and the raw request, so raw mode's
        // bytes can be compared with it exactly.
        const QByteArray body = R"({"status":"1","content":[1,2]})";
        m_fx.server().override(QStringLiteral("Test/typed"), devserver::Reply::raw(200, contentType, body));
        const QString url = m_fx.server().baseUrl() + QStringLiteral("Test/typed");

        const OutcomePtr outcome = send(HttpMethod::Get, url);
        QTRY_COMPARE(outcome->calls(), 1);
        QCOMPARE(outcome->successes, accepted ? 1 : 0);
        if (accepted)
            QCOMPARE(outcome->json.toObject().value("content").toArray(), QJsonArray({1, 2}));
        else
            QCOMPARE(outcome->error.kind, HttpError::Kind::ContentType);

        // Raw mode hands over the bytes whatever the type.
        const OutcomePtr raw = sendRaw(url);
        QTRY_COMPARE(raw->calls(), 1);
        QCOMPARE(raw->successes, 1);
        QCOMPARE(raw->raw, body);
    }

    void rawModeStillFailsOnStatus()
    {
        // Raw mode skips the type and JSON checks, but a 503 still fails as HttpStatus with its
        // code.
        m_fx.server().override(QStringLiteral("Test/raw"), devserver::Reply::raw(503, "text/plain", "busy"));
        const OutcomePtr raw = sendRaw(m_fx.server().baseUrl() + QStringLiteral("Test/raw"));
        QTRY_COMPARE(raw->calls(), 1);
        QCOMPARE(raw->failures, 1);
        QCOMPARE(raw->error.kind, HttpError::Kind::HttpStatus);
        QCOMPARE(raw->error.httpStatus, 503);
    }

    void callbacksRunOnMainThreadForWorkerRequests()
    {
        const QString good = m_fx.server().baseUrl() + QStringLiteral("Test/echo");
        const QString refused = QStringLiteral("http://127.0.0.1:%1/Vlk/x").arg(closedPort());
        OutcomePtr success;
        OutcomePtr failure;
        // The lambda captures by reference. The locals outlive the worker because the slot waits
        // below for it to finish before leaving.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            success = send(HttpMethod::Post, good, {{QStringLiteral("from"), QStringLiteral("worker")}});
            failure = send(HttpMethod::Get, refused);
        }));
        worker->start();
        // The worker has finished before the replies are checked. Callbacks for requests it sent
        // must still run, on the main thread.
        QTRY_VERIFY(worker->isFinished());
        QTRY_COMPARE(success->calls(), 1);
        QTRY_COMPARE(failure->calls(), 1);
        QCOMPARE(success->successes, 1);
        QCOMPARE(success->json.toObject().value("form").toObject().value("from").toString(), "worker");
        QCOMPARE(failure->failures, 1);
        QVERIFY(success->allOnMainThread);
        QVERIFY(failure->allOnMainThread);
    }

    void requestOutlivesItsSender()
    {
        devserver::Reply slow = devserver::Reply::envelope(1, QStringLiteral("late"));
        // A 100 ms delay, so the Sender is deleted before the reply comes back.
        slow.delayMs = 100;
        m_fx.server().override(QStringLiteral("Test/slow"), slow);
        auto outcome = std::make_shared<Outcome>();
        // QPointer becomes null when its object is deleted, which the next check uses to confirm
        // the deletion.
        QPointer<Sender> sender = new Sender;
        sender->go(m_fx.server().baseUrl() + QStringLiteral("Test/slow"), outcome);
        delete sender;
        QVERIFY(sender.isNull());
        // Right after the deletion the request is still counted in flight; it was not cancelled
        // along with its sender.
        QCOMPARE(HttpClient::shared().requestsInFlight(), 1);
        QTRY_COMPARE(outcome->calls(), 1);
        QCOMPARE(outcome->successes, 1);
        QCOMPARE(outcome->json.toObject().value("content").toString(), "late");
    }

    void keepsLargeIntegersExact()
    {
        m_fx.server().override(QStringLiteral("Test/big"),
                          devserver::Reply::raw(200, "application/json", R"({"id":9007199254740993})"));
        const OutcomePtr outcome = send(HttpMethod::Get, m_fx.server().baseUrl() + QStringLiteral("Test/big"));
        QTRY_COMPARE(outcome->calls(), 1);
        QCOMPARE(outcome->json.toObject().value("id").toInteger(), Q_INT64_C(9007199254740993));
    }

    // Bodies up to the limit are read; a longer one fails as a transport
    // failure whose message names the limit, never the body. Raw downloads
    // have a limit of their own.
    void replyBodiesAreCapped_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        // Rows at and one byte over each limit. The raw limit is separate, so a raw body one byte
        // over the JSON limit still passes.
        const qint64 json = HttpClient::kMaxJsonReplyBytes;
        QTest::newRow("JSON at the limit") << false << json << true;
        QTest::newRow("JSON one byte over") << false << json + 1 << false;
        QTest::newRow("raw beyond the JSON limit") << true << json + 1 << true;
        QTest::newRow("raw one byte over its own limit") << true << HttpClient::kMaxRawReplyBytes + 1 << false;
    }

    void replyBodiesAreCapped()
    {
        QFETCH(bool, raw);
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        const QByteArray head = "{\"status\":1,\"pad\":\"";
        const QByteArray tail = "\"}";
        // Padding makes the body exactly size bytes. The head is 19 bytes and the tail 2, so the
        // "pad" string is size minus 21 characters long.
        const QByteArray body = head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
        QCOMPARE(qint64(body.size()), size);
        m_fx.server().override(QStringLiteral("Test/huge"), devserver::Reply::raw(200, "application/json", body));
        const QString url = m_fx.server().baseUrl() + QStringLiteral("Test/huge");

        const OutcomePtr outcome = raw ? sendRaw(url) : send(HttpMethod::Get, url);
        // Bodies near the limits take longer to serve, hence the 20-second wait.
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 20000);
        QCOMPARE(outcome->successes, accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(raw ? qint64(outcome->raw.size()) : qint64(outcome->json.toObject().value("pad").toString().size()),
                     raw ? size : size - head.size() - tail.size());
            return;
        }
        QCOMPARE(outcome->error.kind, HttpError::Kind::TooLarge);
        const qint64 limit = raw ? HttpClient::kMaxRawReplyBytes : HttpClient::kMaxJsonReplyBytes;
        // The limit is expected in whole MiB, found by integer division of the byte limit by 1024
        // * 1024.
        QVERIFY2(outcome->error.message.contains(QStringLiteral("%1 MiB").arg(limit / (1024 * 1024))),
                 qPrintable(outcome->error.message));
        // No run of the padding may appear, so the message does not quote the body.
        QVERIFY(!outcome->error.message.contains(QLatin1String("xxxx")));
    }

    // A reply that announces a body over the limit fails at once: the client
    // neither waits for nor reads the rest.
    void announcedOversizeFailsWithoutReadingTheBody()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QByteArray received;
        connect(&server, &QTcpServer::newConnection, this, [&server, &received] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, &received] {
                received += socket->readAll();
                if (!received.contains("\r\n\r\n"))
                    return;
                // The reply announces 1073741824 bytes, 2 to the 30th, but sends only a few and
                // keeps the connection open. Only the header can end the request quickly.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                              "Content-Length: 1073741824\r\n\r\n{\"status\":1,");
            });
        });
        // The 30-second time-out is longer than the 10-second bound checked below, so a failure
        // inside that bound cannot come from the time-out.
        HttpClient::shared().setTimeoutMs(30000);
        QElapsedTimer clock;
        clock.start();
        const OutcomePtr outcome =
            send(HttpMethod::Get, QStringLiteral("http://127.0.0.1:%1/Vlk/Test/huge").arg(server.serverPort()));
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 10000);
        QVERIFY2(clock.elapsed() < 10000, "failed before the time-out, not by it");
        QCOMPARE(outcome->failures, 1);
        QCOMPARE(outcome->error.kind, HttpError::Kind::TooLarge);
    }

    // A request that has ended leaves no time-out timer behind: none fires
    // once every reply is in, however short the time-out.
    void timeoutTimersEndWithTheirReplies()
    {
        // A 400 ms time-out, then ten requests alternating between GET and POST.
        HttpClient::shared().setTimeoutMs(400);
        std::vector<OutcomePtr> outcomes;
        for (int i = 0; i < 10; ++i)
            outcomes.push_back(send(i % 2 ? HttpMethod::Post : HttpMethod::Get,
                                    m_fx.server().baseUrl() + QStringLiteral("Test/echo")));
        QTRY_COMPARE(HttpClient::shared().requestsInFlight(), 0);
        for (const OutcomePtr &outcome : outcomes)
            QCOMPARE(outcome->successes, 1);
        TimerEventCounter counter;
        QCoreApplication::instance()->installEventFilter(&counter);
        // Waiting 800 ms, twice the time-out, gives every leftover time-out timer the chance to
        // fire while the counter is watching.
        QTest::qWait(800);
        QCoreApplication::instance()->removeEventFilter(&counter);
        QCOMPARE(counter.singleShots, 0);
    }

private:
    // Timer events of one-shot timers that are gone with nothing to call.
    struct TimerEventCounter final : QObject
    {
        int singleShots = 0;
        // Counts timer events delivered to objects whose class is QSingleShotTimer, found from the
        // meta-object's class name. It returns false, so each event still reaches its object.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Timer
                && qstrcmp(watched->metaObject()->className(), "QSingleShotTimer") == 0)
                ++singleShots;
            return false;
        }
    };

    test_support::ServerFixture m_fx;
};

// Runs every slot of the HTTP client tests with the given command line and returns QTest::qExec's
// result, which is zero only when all of them pass.
int runHttpClientTests(int argc, char **argv)
{
    HttpClientTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_http_client.moc"
