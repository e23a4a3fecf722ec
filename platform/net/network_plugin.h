#pragma once
// The interface of the network plugin (vlk_network), in Qt Core and standard
// types only. Qt Network, and the Kerberos, proxy and resolver libraries it
// brings, cost a start a few milliseconds just to be mapped; the plugin that
// holds every use of them is loaded the first time something goes out on
// the network (a request, a picture, a connection, the reachability watch),
// which is after the first frame. It carries no copy of our own libraries.
//
// Everything here lives on the thread that made it (the main thread), and
// every callback runs there. A callback never runs inside the call that
// started its work.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <optional>

class QIODevice;

namespace platform {

// One cookie, with every attribute the jar and the archive keep. `sameSite`
// holds QNetworkCookie::SameSite's values (0 default, 1 none, 2 lax,
// 3 strict).
struct NetCookie
{
    QByteArray name;
    QByteArray value;
    QString domain;
    QString path;
    QDateTime expirationDate; // invalid for a session cookie
    bool secure = false;
    bool httpOnly = false;
    int sameSite = 0;

    // Same name, domain and path: one replaces the other in a jar.
    [[nodiscard]] bool hasSameIdentifier(const NetCookie &other) const
    {
        return name == other.name && domain == other.domain && path == other.path;
    }
    friend bool operator==(const NetCookie &, const NetCookie &) = default;
};

// One HTTP exchange as a session carries it out.
struct NetRequest
{
    enum class Cache {
        None,          // neither read from nor stored in the disk cache
        PreferCache,   // a stored copy the cache judges current answers
        PreferNetwork, // asked again unless the stored copy is fresh
    };

    QByteArray verb = "GET"; // "GET" or "POST"
    QUrl url;
    // POST: sent once and never again; a connection that drops before the
    // reply fails the request instead of sending it a second time.
    QByteArray body;
    QByteArray contentType; // of the body
    Cache cache = Cache::None;
    // From the start to the end of the reply (0: none); the reply then
    // fails with `timedOut`.
    int timeoutMs = 0;
    // Longest wait between two received pieces (0: none); Qt's transfer
    // time-out, a connection failure when it passes.
    int transferTimeoutMs = 0;
    // A reply announcing or bringing more fails with `tooLarge` and the rest
    // is not read.
    qint64 maxBytes = 0;
};

struct NetReply
{
    QUrl url;           // as it was asked for
    QUrl finalUrl;      // where the reply came from, after redirects
    int httpStatus = 0; // 0 when no reply came
    bool timedOut = false;
    bool tooLarge = false;
    // QNetworkReply::NetworkError's value (0: none) and Qt's text, from which
    // the query of `url` has been taken out.
    int error = 0;
    QString errorString;
    QByteArray contentType;
    QByteArray body; // empty unless the exchange succeeded at the transport
};

// What a session has stored for a URL in its disk cache.
struct NetCachedCopy
{
    QByteArray body;
    QDateTime expirationDate; // invalid when the server gave none
};

// A network access manager with, as it was made, a cookie jar or a disk cache.
class NetSession
{
public:
    struct Options
    {
        bool cookieJar = false;
        QString diskCacheFolder; // empty: no disk cache
        qint64 diskCacheBytes = 0;
    };
    using Done = std::function<void(const NetReply &reply)>;

    virtual ~NetSession() = default;

    // Starts the exchange; `done` runs once, on the session's thread, unless
    // the session is destroyed first. https requests verify the peer.
    virtual void start(const NetRequest &request, Done done) = 0;

    // The jar (sessions made with one; empty answers otherwise). The jar
    // follows QNetworkCookieJar's rules: cookiesForUrl matches domain and
    // path, sends secure cookies only over https and leaves expired ones out.
    [[nodiscard]] virtual QList<NetCookie> allCookies() const = 0;
    virtual void setAllCookies(const QList<NetCookie> &cookies) = 0;
    [[nodiscard]] virtual QList<NetCookie> cookiesForUrl(const QUrl &url) const = 0;
    // Inserts, or replaces the cookie with the same identifier.
    virtual void setCookie(const NetCookie &cookie) = 0;
    virtual void deleteCookie(const NetCookie &cookie) = 0;

    // The disk cache (sessions made with one).
    [[nodiscard]] virtual std::optional<NetCachedCopy> cachedCopy(const QUrl &url) const = 0;
    virtual void removeCachedCopy(const QUrl &url) = 0;
    // Empties the disk cache; the bytes it holds.
    virtual void clearCache() {}
    [[nodiscard]] virtual qint64 cacheBytes() const { return 0; }
};

// A TCP connection, TLS-wrapped on request (peer verified), for a protocol
// of our own on top of it.
class NetStreamSocket
{
public:
    struct Callbacks
    {
        std::function<void()> ready; // connected, and encrypted when TLS was asked for
        std::function<void()> readyRead;
        // QAbstractSocket::SocketError's value and Qt's text.
        std::function<void(int error, const QString &text)> failed;
        std::function<void()> disconnected;
    };

    // Destroying it drops the connection without any callback.
    virtual ~NetStreamSocket() = default;

    // Once per socket; a plain connection makes no TLS object at all.
    virtual void connectToHost(const QString &host, quint16 port, bool tls) = 0;
    // Read and write the connection's bytes through it; owned by the socket,
    // nullptr before connectToHost().
    [[nodiscard]] virtual QIODevice *device() = 0;
    virtual void setLowDelay(bool on) = 0;
    virtual void setReadBufferSize(qint64 bytes) = 0;
    virtual void disconnectFromHost() = 0;
    virtual void abort() = 0;
};

class NetworkPlugin
{
public:
    virtual ~NetworkPlugin() = default;

    // The caller owns what these answer.
    [[nodiscard]] virtual NetSession *createSession(const NetSession::Options &options) = 0;
    [[nodiscard]] virtual NetStreamSocket *createStreamSocket(NetStreamSocket::Callbacks callbacks) = 0;

    // Watches the system's reachability: `changed` runs with
    // QNetworkInformation::Reachability's and TransportMedium's values, first
    // when the backend knows them, then on each change, until `context` is
    // destroyed. False when no backend can tell.
    virtual bool watchReachability(QObject *context, std::function<void(int reachability, int medium)> changed) = 0;
};

// The environment variable that names the plugin file (tests); otherwise it
// is looked for next to the program.
inline constexpr char kNetworkPluginVariable[] = "VLK_NETWORK_PLUGIN";

// The plugin, loaded on the first call; nullptr (said once as a warning)
// when it is missing, and then nothing goes out on the network.
[[nodiscard]] NetworkPlugin *networkPlugin();
// True once networkPlugin() has been called, whether the plugin loaded or was
// found missing (start-up checks: nothing asks for it before the first frame).
[[nodiscard]] bool networkPluginLoaded();
[[nodiscard]] QString networkPluginPath();

} // namespace platform

#define VLK_NETWORK_PLUGIN_IID "vlicai.vlk.NetworkPlugin/1.0"
Q_DECLARE_INTERFACE(platform::NetworkPlugin, VLK_NETWORK_PLUGIN_IID)
