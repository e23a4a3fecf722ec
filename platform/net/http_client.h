#pragma once
// The HTTP session client every server call goes through: one network
// session (of the network plugin, loaded by the first request) and one
// cookie jar for the process, GET with a query string and
// POST with a form body, JSON replies. Callbacks run on the main thread. A
// request is never cancelled and lives until one of its callbacks has run,
// whatever becomes of the object that sent it.

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <functional>

namespace platform {

class CookieJar;

// Request parameters; keys go out in sorted order, as the platform sends them.
using Params = QMap<QString, QString>;

struct HttpError
{
    enum class Kind { Connection, Timeout, HttpStatus, ContentType, BadJson, BadUrl, TooLarge };
    Kind kind = Kind::Connection;
    int httpStatus = 0;   // the status code when there was a reply
    QString message;      // for logs and tests; never shown to users
};

enum class HttpMethod { Get, Post };

class HttpClient final
{
    Q_DISABLE_COPY_MOVE(HttpClient)
public:
    using Success = std::function<void(const QJsonValue &reply)>;
    using RawSuccess = std::function<void(const QByteArray &body)>;
    // Reads a reply's body itself; false when it is not JSON.
    using Reader = std::function<bool(const QByteArray &body)>;
    using Failure = std::function<void(const HttpError &error)>;

    // The largest reply body read: far above any reply of the platform's API,
    // so that a runaway reply fails as a transport failure (Kind::TooLarge)
    // before it fills the memory. Raw downloads (pictures) get more room.
    static constexpr qint64 kMaxJsonReplyBytes = 4 * 1024 * 1024;
    static constexpr qint64 kMaxRawReplyBytes = 32 * 1024 * 1024;

    // The one client of the process, created on the main thread on first use.
    static HttpClient &shared();

    // A reply succeeds only when its status is 2xx, its content type is one of
    // "application/json", "text/json", "text/javascript", "text/html", its
    // body is at most kMaxJsonReplyBytes (a longer one is not read to its
    // end) and parses as JSON; anything else calls `failure` (Kind::Connection
    // when the network plugin is missing). Exactly one of the
    // callbacks runs, on the main thread; either may be empty. Safe to call
    // from any thread.
    void send(HttpMethod method, const QString &url, const Params &params,
              Success success, Failure failure);
    void get(const QString &url, const Params &params, Success success, Failure failure)
    {
        send(HttpMethod::Get, url, params, std::move(success), std::move(failure));
    }
    void post(const QString &url, const Params &params, Success success, Failure failure)
    {
        send(HttpMethod::Post, url, params, std::move(success), std::move(failure));
    }
    // Like send(), for a caller that parses the body itself: an acceptable
    // reply's bytes go to `reader`; when it finds no JSON, `failure` runs
    // as send() would run it.
    void sendReading(HttpMethod method, const QString &url, const Params &params,
                     Reader reader, Failure failure);
    // Raw mode: a 2xx reply's bytes as they are, whatever the content type,
    // up to kMaxRawReplyBytes.
    void sendRaw(HttpMethod method, const QString &url, const Params &params,
                 RawSuccess success, Failure failure);

    // The jar of every request; main thread only.
    [[nodiscard]] CookieJar *cookieJar() const;

    // 60 s unless changed (tests shorten it).
    void setTimeoutMs(int ms);
    [[nodiscard]] int timeoutMs() const;
    [[nodiscard]] int requestsInFlight() const;

private:
    HttpClient();
    ~HttpClient();
    struct Private;
    Private *d;
};

// "k1=v1&k2=v2": every key and value percent-encoded as UTF-8, "+", "&", "="
// and "%" included; keys in sorted order.
[[nodiscard]] QByteArray formEncode(const Params &params);
// The URL with the parameters appended as its query ("?" or "&" when the URL
// already carries one).
[[nodiscard]] QString urlWithQuery(const QString &url, const Params &params);

} // namespace platform
