#pragma once
// A fake of the platform's API server for tests and the local run: routes by
// module and action under "/Vlk/", a small in-memory state seeded from the
// files devserver/seed/*.json, per-test overrides of any endpoint and, for
// tests, a log of every request.

#include "server_clock.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace devserver {

struct Request
{
    QString method;                   // "GET" or "POST"
    QString path;                     // the route after "/Vlk/", e.g. "Sso/doLogin"
    QStringList extra;                // segments after the route: "Share/ShareList/tid/5"
                                      // gives path "Share/ShareList", extra {"tid", "5"}
    QMap<QString, QString> query;     // parsed query string
    QMap<QString, QString> form;      // parsed form body
    QMap<QString, QString> cookies;   // name -> value
    QByteArray body;
    // Query and form together (form wins).
    [[nodiscard]] QMap<QString, QString> params() const;
    [[nodiscard]] QString param(const QString &key) const { return params().value(key); }
    [[nodiscard]] bool has(const QString &key) const { return params().contains(key); }
};

struct Reply
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QByteArray> setCookies;     // raw Set-Cookie values
    int delayMs = 0;
    bool drop = false;                // close the connection without a reply

    static Reply json(const QJsonValue &value);
    // {"status": status, "content": content}
    static Reply envelope(int status, const QJsonValue &content);
    static Reply raw(int httpStatus, const QByteArray &contentType, const QByteArray &body);
    static Reply dropped();
};

class DevServer;
class ChatService;
using Handler = std::function<Reply(const Request &, DevServer &)>;

class DevServer final
{
    Q_DISABLE_COPY_MOVE(DevServer)
public:
    DevServer();
    ~DevServer();

    // Listens on 127.0.0.1 (port 0 picks a free one). False on failure.
    bool start(quint16 port = 0);
    [[nodiscard]] quint16 port() const;
    // "http://127.0.0.1:<port>/Vlk/"
    [[nodiscard]] QString baseUrl() const;

    // A default handler for "Module/action", for any method or for one. A
    // path and method has one default handler: a registration that would
    // serve a method the path already serves is refused (false, logged and
    // listed in conflicts()), so that two route areas never replace each
    // other's handler. Tests replace one with override().
    bool route(const QString &path, Handler handler);
    bool route(const QString &method, const QString &path, Handler handler);
    // Per-test overrides take precedence over routes until cleared.
    void override(const QString &path, Handler handler);
    void override(const QString &path, const Reply &reply);
    void clearOverrides();

    // The in-memory state, for handlers and tests: the top-level keys of every
    // seed/*.json. A key belongs to one file; a second file's is ignored and
    // listed in conflicts().
    QJsonObject &state();
    // Back to the seed data; sessions and sign-in failure counts are dropped,
    // and so are the messaging service's accounts, messages and connections.
    void resetState();
    // The server's own clock (devserver/server_clock.h); resetState() puts it
    // back on the wall clock.
    [[nodiscard]] ServerClock &clock();
    // The messaging service beside the API (devserver/chat_service.h).
    [[nodiscard]] ChatService &chatService();
    // The account record of the user `uid` (devserver/route_support.h);
    // empty when none.
    [[nodiscard]] QJsonObject userRecord(const QString &uid) const;
    // Refused second routes ("POST Sso/doLogin", "* News/getNewsList") and
    // seed keys that a second file defines ("news in seed/app.json"); none
    // in a sound build.
    [[nodiscard]] QStringList conflicts() const;

    // Session: the sign-in handler starts one and puts the returned Set-Cookie
    // value into its reply; handlers ask for it. A session ends after
    // kSessionIdleMs of the server's clock without a request.
    static constexpr qint64 kSessionIdleMs = 30 * 60 * 1000;
    [[nodiscard]] QByteArray startSession(const QString &userId);
    // The user id of the request's session cookie, or an empty text.
    [[nodiscard]] QString sessionUser(const Request &request) const;
    // The request's session cookie (empty without one): the key of what a
    // handler remembers for one session only.
    [[nodiscard]] static QString sessionToken(const Request &request);
    // Forgets the request's session (sign-out).
    void endSession(const Request &request);
    // Forgets every session of the user but the one `keepToken` names (a
    // new login password).
    void endSessionsOf(const QString &userId, const QString &keepToken = {});
    // The reply for a request that needs a session and has none.
    static Reply needLogin();

    // The request log, kept for tests to read unless switched off: the
    // standalone server keeps none, which would hold every request's body,
    // form and cookies (and every unknown path) for the life of the run.
    void setRequestLogKept(bool kept);
    [[nodiscard]] QList<Request> requests() const;
    [[nodiscard]] QList<Request> requestsTo(const QString &path) const;
    void clearLog();
    // Paths asked for that no route or override served.
    [[nodiscard]] QStringList unknownPaths() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace devserver
