// The plugin's NetSession: one QNetworkAccessManager, with a cookie jar or a
// disk cache when asked for, carrying out GET and POST exchanges. What a
// reply must look like is for the caller to judge; this only reports what
// came back, and never sends a POST twice.

#include "platform/net/network_plugin/parts.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QTimeZone>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

#include <cstring>
#include <memory>

namespace vlk_network {

namespace {

using platform::NetCookie;
using platform::NetReply;
using platform::NetRequest;
using platform::NetSession;

constexpr char kTimedOutProperty[] = "vlkTimedOut";
constexpr char kTooLargeProperty[] = "vlkTooLarge";

QNetworkCookie toQt(const NetCookie &cookie)
{
    QNetworkCookie out(cookie.name, cookie.value);
    out.setDomain(cookie.domain);
    out.setPath(cookie.path);
    if (cookie.expirationDate.isValid())
        out.setExpirationDate(cookie.expirationDate);
    out.setSecure(cookie.secure);
    out.setHttpOnly(cookie.httpOnly);
    out.setSameSitePolicy(QNetworkCookie::SameSite(cookie.sameSite));
    return out;
}

NetCookie fromQt(const QNetworkCookie &cookie)
{
    NetCookie out;
    out.name = cookie.name();
    out.value = cookie.value();
    out.domain = cookie.domain();
    out.path = cookie.path();
    if (!cookie.isSessionCookie())
        out.expirationDate = cookie.expirationDate();
    out.secure = cookie.isSecure();
    out.httpOnly = cookie.isHttpOnly();
    out.sameSite = int(cookie.sameSitePolicy());
    return out;
}

QList<NetCookie> fromQt(const QList<QNetworkCookie> &cookies)
{
    QList<NetCookie> out;
    out.reserve(cookies.size());
    for (const QNetworkCookie &cookie : cookies)
        out.append(fromQt(cookie));
    return out;
}

// The jar, with its whole list and its single-cookie changes open.
class Jar final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::deleteCookie;
    using QNetworkCookieJar::insertCookie;
    using QNetworkCookieJar::setAllCookies;
};

// Qt's error texts may quote the URL, whose query carries the parameters
// (passwords and codes included); callers log them.
QString withoutQuery(QString message, const QUrl &url, int code)
{
    if (!url.hasQuery())
        return message;
    const QString bare = url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    for (const QString &form : {url.toString(), url.toDisplayString(),
                                QString::fromLatin1(url.toEncoded())})
        message.replace(form, bare);
    // Whatever form was quoted, no query text survives.
    if (message.contains(url.query(QUrl::FullyDecoded)) || message.contains(url.query()))
        return QStringLiteral("Network error %1").arg(code);
    return message;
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

// Whether a POST that Qt failed for not being able to send it again was in
// fact answered. Qt's HTTP thread may find the whole reply already there when
// it has just written the request (a server quick to answer a client that
// the machine holds up); it then reads that reply without noting that one is
// being read, and takes the end of the connection after it for a connection
// lost before any reply: it sends the request again, which the one-shot body
// refuses (ContentReSendError). A reply whose end is the end of the
// connection (no Content-Length, not chunked, not compressed: PHP's built-in
// server answers so) was read to that end before Qt came to the resend, so it
// is the server's whole answer. A reply of announced length or in chunks
// would have ended before the connection did; under this error it is cut
// short, and stays a failure.
bool answeredBeforeRefusedResend(const QNetworkReply *reply)
{
    return reply->error() == QNetworkReply::ContentReSendError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
        && !reply->header(QNetworkRequest::ContentLengthHeader).isValid()
        && !reply->hasRawHeader("Transfer-Encoding") && !reply->hasRawHeader("Content-Encoding");
}

NetReply readReply(QNetworkReply *reply, const QUrl &asked, qint64 maxBytes)
{
    NetReply out;
    out.url = asked;
    out.finalUrl = reply->url();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.httpStatus = status.isValid() ? status.toInt() : 0;
    out.timedOut = reply->property(kTimedOutProperty).toBool();
    out.tooLarge = reply->property(kTooLargeProperty).toBool()
        || (maxBytes > 0 && reply->bytesAvailable() > maxBytes);
    const bool answered = reply->error() == QNetworkReply::NoError || answeredBeforeRefusedResend(reply);
    if (!answered) {
        out.error = int(reply->error());
        out.errorString = withoutQuery(reply->errorString(), reply->url(), out.error);
    }
    out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (!out.timedOut && !out.tooLarge && answered)
        out.body = reply->readAll();
    return out;
}

class Session final : public NetSession
{
public:
    explicit Session(const Options &options)
    {
        m_manager = new QNetworkAccessManager(&m_context);
        if (options.cookieJar) {
            m_jar = new Jar(m_manager);
            m_manager->setCookieJar(m_jar);
        }
        if (!options.diskCacheFolder.isEmpty()) {
            m_cache = new QNetworkDiskCache(m_manager);
            m_cache->setCacheDirectory(options.diskCacheFolder);
            if (options.diskCacheBytes > 0)
                m_cache->setMaximumCacheSize(options.diskCacheBytes);
            m_manager->setCache(m_cache);
        }
    }

    // The context goes first (a member's destructor): its connections and
    // queued deliveries with it, so that no `done` runs for the replies the
    // manager, its child, then drops.
    ~Session() override = default;

    void start(const NetRequest &request, Done done) override
    {
        QNetworkRequest qtRequest(request.url);
#if QT_CONFIG(ssl)
        // Never through an unverified certificate. Plain http (a loopback
        // test server) leaves the TLS library unloaded.
        if (request.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
            QSslConfiguration tls = qtRequest.sslConfiguration();
            tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
            qtRequest.setSslConfiguration(tls);
        }
#endif
        switch (request.cache) {
        case NetRequest::Cache::None:
            qtRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            qtRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
            break;
        case NetRequest::Cache::PreferCache:
            qtRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
            break;
        case NetRequest::Cache::PreferNetwork:
            qtRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
            break;
        }
        if (request.transferTimeoutMs > 0)
            qtRequest.setTransferTimeout(request.transferTimeoutMs);

        QNetworkReply *reply = nullptr;
        if (request.verb == "POST") {
            qtRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
            // Qt's HTTP layer sends a request again by itself when the
            // connection closes before the reply, or when it takes the end
            // of a reply for that (answeredBeforeRefusedResend); a POST (an
            // order, a sign-in) may already have been carried out, so its
            // body is one that cannot be rewound, and the resend becomes a
            // failure. Qt writes the head only together with the body's
            // first bytes (up to 16 KiB), which it fetches from this thread:
            // a form goes out in one write, and a busy event loop here
            // delays all of it.
            qtRequest.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
            qtRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            auto *upload = new OneShotBody(request.body);
            reply = m_manager->post(qtRequest, upload);
            upload->setParent(reply);
        } else {
            reply = m_manager->get(qtRequest);
        }

        // The time-out counts from the send to the end of the reply. The
        // timer belongs to the reply and stops with it: a request that ends
        // leaves no timer registered for the rest of the time-out.
        if (request.timeoutMs > 0) {
            auto *timeout = new QTimer(reply);
            timeout->setSingleShot(true);
            QObject::connect(timeout, &QTimer::timeout, reply, [reply] {
                if (reply->isFinished())
                    return;
                reply->setProperty(kTimedOutProperty, true);
                reply->abort();
            });
            QObject::connect(reply, &QNetworkReply::finished, timeout, &QTimer::stop);
            timeout->start(request.timeoutMs);
        }
        // A body over the limit is refused as soon as its announced length or
        // the bytes received so far show it; the rest is never read.
        const qint64 maxBytes = request.maxBytes;
        if (maxBytes > 0) {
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
        }
        // `done` runs after the finished signal has returned, never inside
        // start(), and not at all once the session is gone.
        const QUrl asked = request.url;
        QObject::connect(reply, &QNetworkReply::finished, &m_context,
                         [this, reply, asked, maxBytes, done = std::move(done)]() mutable {
                             const NetReply result = readReply(reply, asked, maxBytes);
                             reply->deleteLater();
                             QMetaObject::invokeMethod(
                                 &m_context, [result, done = std::move(done)] {
                                     if (done)
                                         done(result);
                                 },
                                 Qt::QueuedConnection);
                         });
    }

    [[nodiscard]] QList<NetCookie> allCookies() const override
    {
        return m_jar ? fromQt(m_jar->allCookies()) : QList<NetCookie>();
    }

    void setAllCookies(const QList<NetCookie> &cookies) override
    {
        if (!m_jar)
            return;
        QList<QNetworkCookie> qtCookies;
        qtCookies.reserve(cookies.size());
        for (const NetCookie &cookie : cookies)
            qtCookies.append(toQt(cookie));
        m_jar->setAllCookies(qtCookies);
    }

    [[nodiscard]] QList<NetCookie> cookiesForUrl(const QUrl &url) const override
    {
        return m_jar ? fromQt(m_jar->cookiesForUrl(url)) : QList<NetCookie>();
    }

    void setCookie(const NetCookie &cookie) override
    {
        if (m_jar)
            m_jar->insertCookie(toQt(cookie));
    }

    void deleteCookie(const NetCookie &cookie) override
    {
        if (m_jar)
            m_jar->deleteCookie(toQt(cookie));
    }

    [[nodiscard]] std::optional<platform::NetCachedCopy> cachedCopy(const QUrl &url) const override
    {
        if (!m_cache)
            return std::nullopt;
        const QNetworkCacheMetaData meta = m_cache->metaData(url);
        if (!meta.isValid())
            return std::nullopt;
        const std::unique_ptr<QIODevice> data(m_cache->data(url));
        if (!data)
            return std::nullopt;
        platform::NetCachedCopy copy;
        copy.body = data->readAll();
        copy.expirationDate = meta.expirationDate();
        return copy;
    }

    void removeCachedCopy(const QUrl &url) override
    {
        if (m_cache)
            m_cache->remove(url);
    }

    void clearCache() override
    {
        if (m_cache)
            m_cache->clear();
    }

    [[nodiscard]] qint64 cacheBytes() const override { return m_cache ? m_cache->cacheSize() : 0; }

private:
    // The context of every reply's connection and of every queued delivery;
    // the manager is its child.
    QObject m_context;
    QNetworkAccessManager *m_manager = nullptr;
    Jar *m_jar = nullptr;
    QNetworkDiskCache *m_cache = nullptr;
};

} // namespace

platform::NetSession *makeSession(const platform::NetSession::Options &options)
{
    return new Session(options);
}

} // namespace vlk_network
