#include "platform/net/http_client.h"

#include "platform/core/log.h"
#include "platform/core/values.h"
#include "platform/net/cookie_store.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QUrl>

#include <atomic>

namespace platform {

namespace {

constexpr int kDefaultTimeoutMs = 60 * 1000;

QString mebibytes(qint64 bytes)
{
    return QStringLiteral("%1 MiB").arg(double(bytes) / (1024.0 * 1024.0));
}

// The reply types that the platform parses as JSON.
bool isJsonContentType(const QByteArray &header)
{
    const QByteArray type = header.split(';').constFirst().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type == "text/javascript"
        || type == "text/html";
}

QByteArray encodeComponent(const QString &text)
{
    // Everything but the unreserved characters, so that "+", "&", "=" and "%"
    // reach the server as themselves.
    return QUrl::toPercentEncoding(text);
}

QString methodName(HttpMethod method)
{
    return method == HttpMethod::Get ? QStringLiteral("GET") : QStringLiteral("POST");
}

// What one exchange produced before the reply mode looks at the body.
struct Exchange
{
    bool ok = false;
    HttpError error;
    QByteArray contentType;
    QByteArray body;
};

HttpError tooLarge(qint64 maxBytes)
{
    HttpError error;
    error.kind = HttpError::Kind::TooLarge;
    // The limit goes to the log, never the body.
    error.message = QStringLiteral("The reply is larger than %1").arg(mebibytes(maxBytes));
    return error;
}

Exchange readReply(const NetReply &reply, qint64 maxBytes)
{
    Exchange result;
    result.error.httpStatus = reply.httpStatus;
    if (reply.timedOut) {
        result.error.kind = HttpError::Kind::Timeout;
        result.error.message = QStringLiteral("The request timed out");
        return result;
    }
    if (reply.tooLarge) {
        result.error = tooLarge(maxBytes);
        result.error.httpStatus = reply.httpStatus;
        return result;
    }
    if (reply.httpStatus != 0 && (reply.httpStatus < 200 || reply.httpStatus > 299)) {
        result.error.kind = HttpError::Kind::HttpStatus;
        result.error.message = QStringLiteral("HTTP status %1").arg(reply.httpStatus);
        return result;
    }
    if (reply.error != 0 || reply.httpStatus == 0) {
        result.error.kind = HttpError::Kind::Connection;
        result.error.message = reply.errorString;
        return result;
    }
    result.ok = true;
    result.contentType = reply.contentType;
    result.body = reply.body;
    return result;
}

// Delivers a failure that was known before any byte went out, after the
// current event so that the caller never sees its callback run inside send().
void failLater(QObject *context, HttpClient::Failure failure, HttpError error,
               std::atomic<int> &inFlight)
{
    QMetaObject::invokeMethod(
        context,
        [failure = std::move(failure), error = std::move(error), &inFlight] {
            --inFlight;
            if (failure)
                failure(error);
        },
        Qt::QueuedConnection);
}

} // namespace

struct HttpClient::Private
{
    // Lives on the main thread and is where every request starts and every
    // reply is handled.
    QObject *context = nullptr;
    // The session with the jar: made by the first request (it loads the
    // network plugin, which a start must not pay for before its first
    // frame; the session's cookies are restored into the jar before it).
    CookieJar jar;
    std::atomic<int> timeoutMs{kDefaultTimeoutMs};
    std::atomic<int> inFlight{0};

    // A reply mode's reading of an exchange that succeeded; a failed one goes
    // to the failure callback as it is, whatever the mode.
    using Done = std::function<void(const Exchange &)>;

    // Runs on the main thread.
    void start(HttpMethod method, const QUrl &url, const QByteArray &body, qint64 maxBytes,
               const HttpClient::Failure &failure, const Done &done)
    {
        NetSession *session = jar.session();
        if (!session) {
            HttpError error;
            error.kind = HttpError::Kind::Connection;
            error.message = QStringLiteral("The network plugin is missing; nothing can be sent");
            failLater(context, failure, error, inFlight);
            return;
        }
        NetRequest request;
        request.url = url;
        if (method == HttpMethod::Post) {
            request.verb = "POST";
            request.body = body;
            request.contentType = QByteArrayLiteral("application/x-www-form-urlencoded");
        }
        // The time-out counts from the send to the end of the reply.
        request.timeoutMs = timeoutMs.load();
        // A body over the limit is refused as soon as its announced length or
        // the bytes received so far show it; the rest is never read.
        request.maxBytes = maxBytes;
        // The session, owned by the client, is the context: nothing cancels
        // a request.
        session->start(request, [this, failure, done, method, maxBytes](const NetReply &reply) {
            const Exchange exchange = readReply(reply, maxBytes);
            --inFlight;
            debugLog("HttpClient", __LINE__,
                     QStringLiteral("%1 %2: %3")
                         .arg(methodName(method), reply.url.path(),
                              exchange.ok ? QStringLiteral("HTTP %1").arg(exchange.error.httpStatus)
                                          : exchange.error.message));
            if (exchange.ok)
                done(exchange);
            else if (failure)
                failure(exchange.error);
        });
    }

    void send(HttpMethod method, const QString &url, const Params &params, qint64 maxBytes,
              const HttpClient::Failure &failure, Done done)
    {
        ++inFlight;
        const QUrl target(method == HttpMethod::Get ? urlWithQuery(url, params) : url,
                          QUrl::TolerantMode);
        const QString scheme = target.scheme().toLower();
        if (!target.isValid() || target.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            HttpError error;
            error.kind = HttpError::Kind::BadUrl;
            error.message = QStringLiteral("Not an http(s) URL");
            failLater(context, failure, error, inFlight);
            return;
        }
        const QByteArray body = method == HttpMethod::Post ? formEncode(params) : QByteArray();
        if (QThread::currentThread() == context->thread()) {
            start(method, target, body, maxBytes, failure, done);
            return;
        }
        QMetaObject::invokeMethod(
            context,
            [this, method, target, body, maxBytes, failure, done] {
                start(method, target, body, maxBytes, failure, done);
            },
            Qt::QueuedConnection);
    }
};

HttpClient &HttpClient::shared()
{
    // Never released, like the platform's shared session; the pointer stays
    // reachable so leak checkers do not count it.
    static HttpClient *const instance = new HttpClient;
    return *instance;
}

HttpClient::HttpClient()
    : d(new Private)
{
    d->context = new QObject;
    // Replies must be handled on the main thread whoever asked first.
    if (QCoreApplication *app = QCoreApplication::instance();
        app && QThread::currentThread() != app->thread())
        d->context->moveToThread(app->thread());
}

HttpClient::~HttpClient()
{
    delete d->context;
    delete d;
}

void HttpClient::send(HttpMethod method, const QString &url, const Params &params,
                      Success success, Failure failure)
{
    sendReading(
        method, url, params,
        [success = std::move(success)](const QByteArray &body) {
            const std::optional<QJsonValue> json = parseJson(body);
            if (!json)
                return false;
            if (success)
                success(*json);
            return true;
        },
        std::move(failure));
}

void HttpClient::sendReading(HttpMethod method, const QString &url, const Params &params,
                             Reader reader, Failure failure)
{
    d->send(method, url, params, kMaxJsonReplyBytes, failure,
            [reader = std::move(reader), failure](const Exchange &exchange) {
                HttpError error = exchange.error;
                if (!isJsonContentType(exchange.contentType)) {
                    error.kind = HttpError::Kind::ContentType;
                    error.message = QStringLiteral("Unacceptable content type: %1")
                                        .arg(QString::fromLatin1(exchange.contentType));
                    if (failure)
                        failure(error);
                    return;
                }
                if (!reader || reader(exchange.body))
                    return;
                error.kind = HttpError::Kind::BadJson;
                error.message = QStringLiteral("The reply is not JSON");
                if (failure)
                    failure(error);
            });
}

void HttpClient::sendRaw(HttpMethod method, const QString &url, const Params &params,
                         RawSuccess success, Failure failure)
{
    d->send(method, url, params, kMaxRawReplyBytes, failure, [success = std::move(success)](const Exchange &exchange) {
        if (success)
            success(exchange.body);
    });
}

CookieJar *HttpClient::cookieJar() const
{
    return &d->jar;
}

void HttpClient::setTimeoutMs(int ms)
{
    d->timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

int HttpClient::timeoutMs() const
{
    return d->timeoutMs.load();
}

int HttpClient::requestsInFlight() const
{
    return d->inFlight.load();
}

QByteArray formEncode(const Params &params)
{
    QByteArray out;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!out.isEmpty())
            out += '&';
        out += encodeComponent(it.key());
        out += '=';
        out += encodeComponent(it.value());
    }
    return out;
}

QString urlWithQuery(const QString &url, const Params &params)
{
    if (params.isEmpty())
        return url;
    const qsizetype hash = url.indexOf(u'#');
    QString head = hash < 0 ? url : url.left(hash);
    const QString fragment = hash < 0 ? QString() : url.mid(hash);
    if (!head.contains(u'?'))
        head += u'?';
    else if (!head.endsWith(u'?') && !head.endsWith(u'&'))
        head += u'&';
    return head + QString::fromLatin1(formEncode(params)) + fragment;
}

} // namespace platform
