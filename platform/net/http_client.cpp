#include "platform/net/http_client.h"

#include "platform/core/log.h"
#include "platform/core/values.h"
#include "platform/net/cookie_store.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

#include <atomic>
#include <cstring>

namespace platform {

namespace {

constexpr int kDefaultTimeoutMs = 60 * 1000;
constexpr char kTimedOutProperty[] = "vlkTimedOut";
constexpr char kTooLargeProperty[] = "vlkTooLarge";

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

// Qt's error texts may quote the URL, whose query carries the parameters
// (passwords and codes included); messages end up in logs.
QString withoutQuery(QString message, const QUrl &url, QNetworkReply::NetworkError code)
{
    if (!url.hasQuery())
        return message;
    const QString bare = url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    for (const QString &form : {url.toString(), url.toDisplayString(),
                                QString::fromLatin1(url.toEncoded())})
        message.replace(form, bare);
    // Whatever form was quoted, no query text survives.
    if (message.contains(url.query(QUrl::FullyDecoded)) || message.contains(url.query()))
        return QStringLiteral("Network error %1").arg(int(code));
    return message;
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

Exchange readReply(QNetworkReply *reply, qint64 maxBytes)
{
    Exchange result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.error.httpStatus = status.isValid() ? status.toInt() : 0;
    if (reply->property(kTimedOutProperty).toBool()) {
        result.error.kind = HttpError::Kind::Timeout;
        result.error.message = QStringLiteral("The request timed out");
        return result;
    }
    if (reply->property(kTooLargeProperty).toBool() || reply->bytesAvailable() > maxBytes) {
        const int httpStatus = result.error.httpStatus;
        result.error = tooLarge(maxBytes);
        result.error.httpStatus = httpStatus;
        return result;
    }
    if (status.isValid() && (result.error.httpStatus < 200 || result.error.httpStatus > 299)) {
        result.error.kind = HttpError::Kind::HttpStatus;
        result.error.message = QStringLiteral("HTTP status %1").arg(result.error.httpStatus);
        return result;
    }
    if (reply->error() != QNetworkReply::NoError || !status.isValid()) {
        result.error.kind = HttpError::Kind::Connection;
        result.error.message = withoutQuery(reply->errorString(), reply->url(), reply->error());
        return result;
    }
    result.ok = true;
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.body = reply->readAll();
    return result;
}

// A request body that can be read once only.
class OneShotBody final : public QIODevice
{
public:
    explicit OneShotBody(QByteArray body) : m_body(std::move(body)) { open(QIODevice::ReadOnly); }
    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] qint64 bytesAvailable() const override
    {
        return m_body.size() - m_read + QIODevice::bytesAvailable();
    }
    bool reset() override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_body.size()) - m_read);
        std::memcpy(data, m_body.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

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
    // Owns the manager and the jar; lives on the main thread and is where
    // every request starts and every reply is handled.
    QObject *context = nullptr;
    // Made by the first request: a network access manager costs about 10 ms
    // and half a megabyte of memory to make, which a start pays before its
    // first frame otherwise (the session's cookies are restored into the jar
    // before it).
    QNetworkAccessManager *manager = nullptr;
    CookieJar *jar = nullptr;
    std::atomic<int> timeoutMs{kDefaultTimeoutMs};
    std::atomic<int> inFlight{0};

    // A reply mode's reading of an exchange that succeeded; a failed one goes
    // to the failure callback as it is, whatever the mode.
    using Done = std::function<void(const Exchange &)>;

    // On the main thread.
    QNetworkAccessManager *ensureManager()
    {
        if (!manager) {
            manager = new QNetworkAccessManager(context);
            manager->setCookieJar(jar);
        }
        return manager;
    }

    // Runs on the main thread.
    void start(HttpMethod method, const QUrl &url, const QByteArray &body, qint64 maxBytes,
               const HttpClient::Failure &failure, const Done &done)
    {
        QNetworkRequest request(url);
#if QT_CONFIG(ssl)
        // The platform never lets a request through an unverified certificate.
        // Plain http (a loopback test server) leaves the TLS library unloaded.
        if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
            QSslConfiguration tls = request.sslConfiguration();
            tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
            request.setSslConfiguration(tls);
        }
#endif
        QNetworkReply *reply = nullptr;
        if (method == HttpMethod::Get) {
            reply = ensureManager()->get(request);
        } else {
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("application/x-www-form-urlencoded"));
            // Qt's HTTP layer sends a request again by itself when the
            // connection closes before the reply; a POST (an order, a
            // sign-in) may already have been carried out, so its body is
            // one that cannot be rewound, and that becomes a failure.
            request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            auto *upload = new OneShotBody(body);
            reply = ensureManager()->post(request, upload);
            upload->setParent(reply);
        }
        // The time-out counts from the send to the end of the reply. The
        // timer belongs to the reply and stops with it: a request that ends
        // leaves no timer registered for the rest of the minute.
        auto *timeout = new QTimer(reply);
        timeout->setSingleShot(true);
        QObject::connect(timeout, &QTimer::timeout, reply, [reply] {
            if (reply->isFinished())
                return;
            reply->setProperty(kTimedOutProperty, true);
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, timeout, &QTimer::stop);
        timeout->start(timeoutMs.load());
        // A body over the limit is refused as soon as its announced length or
        // the bytes received so far show it; the rest is never read.
        const auto refuseBeyond = [reply, maxBytes](qint64 bytes) {
            if (bytes <= maxBytes || reply->isFinished())
                return;
            reply->setProperty(kTooLargeProperty, true);
            reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseBeyond] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid())
                refuseBeyond(length.toLongLong());
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [refuseBeyond](qint64 received, qint64) { refuseBeyond(received); });
        // The client, not the sender, is the context: nothing cancels a request.
        QObject::connect(reply, &QNetworkReply::finished, context, [this, reply, failure, done, method, maxBytes] {
            const Exchange exchange = readReply(reply, maxBytes);
            reply->deleteLater();
            --inFlight;
            debugLog("HttpClient", __LINE__,
                     QStringLiteral("%1 %2: %3")
                         .arg(methodName(method), reply->url().path(),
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
    d->jar = new CookieJar(d->context);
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
    return d->jar;
}

QNetworkAccessManager *HttpClient::networkManager() const
{
    return d->ensureManager();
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
