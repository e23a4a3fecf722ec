#include "devserver/dev_server.h"

#include "devserver/chat_service.h"
#include "devserver/route_support.h"
#include "devserver/payment_gateway.h"
#include "devserver/routes.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <map>

namespace devserver {

namespace {

constexpr char kSessionCookie[] = "PHPSESSID";
constexpr char kApiPrefix[] = "/Vlk/";

// The seed data names pictures and pages on the platform's own hosts; every
// reply points them at this server instead (the app area's routes serve
// them), so that nothing a test or the local run loads leaves the machine.
constexpr char kSeedStaticHost[] = "https://static.vlicai.example/";
constexpr char kSeedWebHost[] = "https://www.vlicai.example/";

QString decodeComponent(QByteArray text)
{
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// "a=1&b=2" as browsers and PHP read it: "+" is a space, later keys win.
QMap<QString, QString> parseForm(const QByteArray &encoded)
{
    QMap<QString, QString> out;
    for (const QByteArray &pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            out.insert(decodeComponent(pair), QString());
        else
            out.insert(decodeComponent(pair.left(eq)), decodeComponent(pair.mid(eq + 1)));
    }
    return out;
}

QMap<QString, QString> parseCookies(const QByteArray &header)
{
    QMap<QString, QString> out;
    for (const QByteArray &part : header.split(';')) {
        const QByteArray item = part.trimmed();
        const qsizetype eq = item.indexOf('=');
        if (eq <= 0)
            continue;
        out.insert(QString::fromUtf8(item.left(eq).trimmed()),
                   QString::fromUtf8(item.mid(eq + 1).trimmed()));
    }
    return out;
}

QString methodText(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    default:
        return QStringLiteral("OTHER");
    }
}

QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    QByteArray value;
    for (const auto &header : request.headers()) {
        if (header.first.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!value.isEmpty())
            value += "; ";
        value += header.second;
    }
    return value;
}

// The top-level keys of every seed file; `conflicts` gets each key that a
// later file (in name order) defines again, which keeps the first file's.
QJsonObject loadSeeds(QStringList &conflicts)
{
    QJsonObject state;
    const QDir dir(QStringLiteral(VLK_DEVSERVER_SEED_DIR));
    const QStringList files =
        dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical("devserver: cannot read seed file %s", qPrintable(name));
            continue;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (!document.isObject()) {
            qCritical("devserver: seed file %s is not a JSON object: %s", qPrintable(name),
                      qPrintable(error.errorString()));
            continue;
        }
        const QJsonObject seed = document.object();
        for (auto it = seed.begin(); it != seed.end(); ++it) {
            if (state.contains(it.key())) {
                qCritical("devserver: seed key %s of %s is defined by an earlier file; ignored",
                          qPrintable(it.key()), qPrintable(name));
                conflicts.append(QStringLiteral("%1 in seed/%2").arg(it.key(), name));
                continue;
            }
            state.insert(it.key(), it.value());
        }
    }
    return state;
}

// The one path where the messaging service accepts WebSocket upgrades.
constexpr char kImSocketPath[] = "/Vlk/im/socket";

// The HTTP front: every request under "/Vlk/" goes through our own table, so
// that a handler can delay its reply or drop the connection. An upgrade to a
// WebSocket reaches handleRequest() first: true without a reply accepts it
// (newWebSocketConnection follows), false refuses it.
class HttpFront final : public QAbstractHttpServer
{
public:
    using Sink = std::function<void(const QHttpServerRequest &, QTcpSocket *)>;

    explicit HttpFront(Sink sink)
        : m_sink(std::move(sink))
    {
    }

    // The one place that starts listening: later Qt versions replace listen()
    // with bind().
    quint16 listenOnLoopback(quint16 port) { return listen(QHostAddress::LocalHost, port); }

    static QHttpServerResponder responderFor(const QHttpServerRequest &request,
                                             QTcpSocket *socket)
    {
        return makeResponder(request, socket);
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        if (headerValue(request, "Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
            return request.url().path() == QLatin1StringView(kImSocketPath);
        m_sink(request, socket);
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    Sink m_sink;
};

Request readRequest(const QHttpServerRequest &httpRequest)
{
    Request request;
    request.method = methodText(httpRequest.method());
    const QUrl url = httpRequest.url();
    request.path = url.path(QUrl::FullyEncoded);
    request.query = parseForm(url.query(QUrl::FullyEncoded).toLatin1());
    request.body = httpRequest.body();
    const QByteArray contentType = headerValue(httpRequest, "Content-Type").toLower();
    if (!request.body.isEmpty()
        && (contentType.isEmpty() || contentType.startsWith("application/x-www-form-urlencoded")))
        request.form = parseForm(request.body);
    request.cookies = parseCookies(headerValue(httpRequest, "Cookie"));
    return request;
}

} // namespace

QMap<QString, QString> Request::params() const
{
    QMap<QString, QString> all = query;
    all.insert(form);
    return all;
}

Reply Reply::json(const QJsonValue &value)
{
    Reply reply;
    if (value.isObject()) {
        reply.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else if (value.isArray()) {
        reply.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    } else {
        // A bare value: the one element of a one-element array.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        reply.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return reply;
}

Reply Reply::envelope(int status, const QJsonValue &content)
{
    return json(QJsonObject{{QStringLiteral("status"), status},
                            {QStringLiteral("content"), content}});
}

Reply Reply::raw(int httpStatus, const QByteArray &contentType, const QByteArray &body)
{
    Reply reply;
    reply.status = httpStatus;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

Reply Reply::dropped()
{
    Reply reply;
    reply.drop = true;
    return reply;
}

struct DevServer::Private
{
    struct Routes
    {
        Handler any;
        QMap<QString, Handler> byMethod;
    };

    // A reply held back by a delay; the responder writes once the time is up.
    struct Pending
    {
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        Reply reply;
    };

    DevServer *q = nullptr;
    std::unique_ptr<HttpFront> http;
    std::unique_ptr<ChatService> chat;
    ServerClock clock;
    quint16 port = 0;
    QMap<QString, Routes> routes;
    QMap<QString, Handler> overrides;
    QJsonObject state;
    QStringList routeConflicts;
    QStringList seedConflicts;
    struct Session
    {
        QString userId;
        qint64 lastRequestMs = 0;
    };
    QHash<QByteArray, Session> sessions;
    bool logKept = true;
    QList<Request> log;
    QStringList unknown;
    std::map<quint64, Pending> pending;
    quint64 nextPending = 1;

    Reply dispatch(Request &request);
    // The request's session, kept alive by it; an idle one ends.
    void touchSession(const Request &request);
    bool addRoute(const QString &method, const QString &path, Handler handler);
    void loadState();
    void respond(const QHttpServerRequest &httpRequest, QTcpSocket *socket, const Reply &reply);
};

Reply DevServer::Private::dispatch(Request &request)
{
    touchSession(request);
    const QString prefix = QString::fromLatin1(kApiPrefix);
    QStringList segments;
    if (request.path.startsWith(prefix)) {
        for (const QString &segment : request.path.mid(prefix.size()).split(u'/'))
            segments.append(QString::fromUtf8(QByteArray::fromPercentEncoding(segment.toUtf8())));
        while (!segments.isEmpty() && segments.constLast().isEmpty())
            segments.removeLast();
    }
    request.path = segments.isEmpty() ? request.path : segments.join(u'/');

    // The longest "Module/action[/...]" prefix that has an override, else a
    // route; the remaining segments go to the handler as `extra`.
    const Handler *handler = nullptr;
    auto findIn = [&](auto &&lookup) {
        for (qsizetype length = segments.size(); length > 0 && !handler; --length) {
            const QString key = QStringList(segments.mid(0, length)).join(u'/');
            handler = lookup(key);
            if (handler) {
                request.path = key;
                request.extra = segments.mid(length);
            }
        }
    };
    findIn([&](const QString &key) -> const Handler * {
        auto it = overrides.constFind(key);
        return it == overrides.cend() ? nullptr : &it.value();
    });
    findIn([&](const QString &key) -> const Handler * {
        auto it = routes.constFind(key);
        if (it == routes.cend())
            return nullptr;
        auto byMethod = it->byMethod.constFind(request.method);
        if (byMethod != it->byMethod.cend())
            return &byMethod.value();
        return it->any ? &it->any : nullptr;
    });

    if (logKept)
        log.append(request);
    if (!handler) {
        if (logKept)
            unknown.append(request.path);
        return Reply::raw(404, "text/plain", "Not found");
    }
    // Copied: a handler may replace routes or overrides while it runs.
    const Handler run = *handler;
    return run(request, *q);
}

void DevServer::Private::touchSession(const Request &request)
{
    const auto it = sessions.find(DevServer::sessionToken(request).toLatin1());
    if (it == sessions.end())
        return;
    const qint64 now = clock.nowMs();
    if (now - it->lastRequestMs >= kSessionIdleMs)
        sessions.erase(it);
    else
        it->lastRequestMs = now;
}

bool DevServer::Private::addRoute(const QString &method, const QString &path, Handler handler)
{
    // An empty method stands for any method.
    auto it = routes.find(path);
    if (it != routes.end()) {
        const bool taken = it->any || (method.isEmpty() ? !it->byMethod.isEmpty() : it->byMethod.contains(method));
        if (taken) {
            const QString what = (method.isEmpty() ? QStringLiteral("*") : method) + u' ' + path;
            qCritical("devserver: a second default handler for %s refused", qPrintable(what));
            routeConflicts.append(what);
            return false;
        }
    }
    Routes &entry = routes[path];
    if (method.isEmpty())
        entry.any = std::move(handler);
    else
        entry.byMethod.insert(method, std::move(handler));
    return true;
}

void DevServer::Private::loadState()
{
    seedConflicts.clear();
    state = loadSeeds(seedConflicts);
}

void DevServer::Private::respond(const QHttpServerRequest &httpRequest, QTcpSocket *socket,
                                 const Reply &reply)
{
    auto write = [](QHttpServerResponder &responder, QTcpSocket *target, const Reply &out) {
        if (out.drop) {
            target->abort();
            return;
        }
        responder.writeStatusLine(QHttpServerResponder::StatusCode(out.status));
        responder.writeHeader("Content-Type", out.contentType);
        for (const QByteArray &cookie : out.setCookies)
            responder.writeHeader("Set-Cookie", cookie);
        responder.writeHeader("Content-Length", QByteArray::number(out.body.size()));
        responder.writeBody(out.body);
    };

    Reply local = reply;
    // Only texts name addresses; a picture's bytes stay as they are.
    if (local.contentType.startsWith("application/json") || local.contentType.startsWith("text/")) {
        const QByteArray base = q->baseUrl().toLatin1();
        local.body.replace(kSeedStaticHost, base + kSeedPicturesRoute + '/');
        local.body.replace(kSeedWebHost, base + kSeedPagesRoute + '/');
    }
    Pending held{std::make_shared<QHttpServerResponder>(HttpFront::responderFor(httpRequest, socket)),
                 socket, local};
    const quint64 id = nextPending++;
    pending.emplace(id, std::move(held));
    // Written from the event loop even without a delay: dropping the
    // connection from inside the request handler would pull the socket from
    // under the HTTP front.
    auto *timer = new QTimer(http.get());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, http.get(), [this, id, timer, write] {
        timer->deleteLater();
        auto it = pending.find(id);
        if (it == pending.end())
            return;
        Pending entry = std::move(it->second);
        pending.erase(it);
        if (entry.socket && entry.socket->state() == QAbstractSocket::ConnectedState)
            write(*entry.responder, entry.socket, entry.reply);
    });
    timer->start(qMax(0, reply.delayMs));
}

DevServer::DevServer()
    : d(std::make_unique<Private>())
{
    d->q = this;
    d->http = std::make_unique<HttpFront>([this](const QHttpServerRequest &request,
                                                 QTcpSocket *socket) {
        Request parsed = readRequest(request);
        const Reply reply = d->dispatch(parsed);
        d->respond(request, socket, reply);
    });
    d->loadState();
    d->chat = std::make_unique<ChatService>(*this);
    QObject::connect(d->http.get(), &QAbstractHttpServer::newWebSocketConnection, d->http.get(), [this] {
        while (d->http->hasPendingWebSocketConnections())
            d->chat->acceptConnection(d->http->nextPendingWebSocketConnection());
    });
    registerAppRoutes(*this);
    registerAccountRoutes(*this);
    registerInvestRoutes(*this);
    registerFundsRoutes(*this);
    registerRewardsRoutes(*this);
    registerPaymentGatewayRoutes(*this);
    registerChatServiceRoutes(*this);
}

DevServer::~DevServer()
{
    // Responders go before the sockets they point to.
    d->pending.clear();
    d->chat.reset();
    d->http.reset();
}

bool DevServer::start(quint16 port)
{
    d->port = d->http->listenOnLoopback(port);
    return d->port != 0;
}

quint16 DevServer::port() const
{
    return d->port;
}

QString DevServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(d->port).arg(QLatin1String(kApiPrefix));
}

bool DevServer::route(const QString &path, Handler handler)
{
    return d->addRoute(QString(), path, std::move(handler));
}

bool DevServer::route(const QString &method, const QString &path, Handler handler)
{
    return d->addRoute(method.toUpper(), path, std::move(handler));
}

void DevServer::override(const QString &path, Handler handler)
{
    d->overrides.insert(path, std::move(handler));
}

void DevServer::override(const QString &path, const Reply &reply)
{
    override(path, [reply](const Request &, DevServer &) { return reply; });
}

void DevServer::clearOverrides()
{
    d->overrides.clear();
}

QJsonObject &DevServer::state()
{
    return d->state;
}

void DevServer::resetState()
{
    d->loadState();
    d->sessions.clear();
    d->clock.reset();
    d->chat->clear();
    d->chat->reset();
}

ServerClock &DevServer::clock()
{
    return d->clock;
}

ChatService &DevServer::chatService()
{
    return *d->chat;
}

QJsonObject DevServer::userRecord(const QString &uid) const
{
    return d->state.value(QLatin1StringView(kAccountsKey)).toObject().value(uid).toObject();
}

QStringList DevServer::conflicts() const
{
    return d->routeConflicts + d->seedConflicts;
}

QByteArray DevServer::startSession(const QString &userId)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray token =
        QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
    d->sessions.insert(token, {userId, d->clock.nowMs()});
    return QByteArray(kSessionCookie) + '=' + token + "; Path=/; HttpOnly";
}

QString DevServer::sessionToken(const Request &request)
{
    return request.cookies.value(QString::fromLatin1(kSessionCookie));
}

QString DevServer::sessionUser(const Request &request) const
{
    const QString token = sessionToken(request);
    if (token.isEmpty())
        return {};
    const Private::Session session = d->sessions.value(token.toLatin1());
    if (d->clock.nowMs() - session.lastRequestMs >= kSessionIdleMs)
        return {};
    return session.userId;
}

void DevServer::endSession(const Request &request)
{
    d->sessions.remove(request.cookies.value(QString::fromLatin1(kSessionCookie)).toLatin1());
}

void DevServer::endSessionsOf(const QString &userId, const QString &keepToken)
{
    const QByteArray keep = keepToken.toLatin1();
    d->sessions.removeIf([&](QHash<QByteArray, Private::Session>::iterator it) {
        return it->userId == userId && it.key() != keep;
    });
}

Reply DevServer::needLogin()
{
    return Reply::envelope(0, QStringLiteral("请先登录"));
}

void DevServer::setRequestLogKept(bool kept)
{
    d->logKept = kept;
    if (!kept)
        clearLog();
}

QList<Request> DevServer::requests() const
{
    return d->log;
}

QList<Request> DevServer::requestsTo(const QString &path) const
{
    QList<Request> out;
    for (const Request &request : d->log) {
        if (request.path == path)
            out.append(request);
    }
    return out;
}

void DevServer::clearLog()
{
    d->log.clear();
    d->unknown.clear();
}

QStringList DevServer::unknownPaths() const
{
    return d->unknown;
}

} // namespace devserver
