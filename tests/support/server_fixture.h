#pragma once
// The shared set-up of every test program that talks to the fake platform
// server: one in-process server per program with ApiBaseUrl aimed at it, and
// a full reset before each case (overrides, server state and log, cookies, an
// in-memory settings store, every reply store, the session user, a recording
// push client, the notification log, the clock when the program uses one).
// After each case, verifyServed() fails the case when a request reached a
// path the server does not serve. The network plugin is the one ctest names
// in VLK_NETWORK_PLUGIN, or, in a program started by hand, the one the build
// put beside the application; a reset fails its case with one line saying
// so when that plugin does not load.
//
//     class TestX : public QObject {
//         Q_OBJECT
//         test_support::ServerFixture m_fx;
//     private Q_SLOTS:
//         void init() { m_fx.reset(); }
//         void cleanup() { m_fx.verifyServed(); }
//         ...
//     };

#include "devserver/dev_server.h"
#include "platform/core/notification_center.h"
#include "platform/core/scheduler.h"
#include "platform/net/network_plugin.h"
#include "platform/services/push_client.h"
#include "tests/support/network_idle.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace platform {
// A cookie as a failed comparison shows it.
[[nodiscard]] char *toString(const NetCookie &cookie);
} // namespace platform

namespace test_support {

// The program's fake server, started on first use.
[[nodiscard]] devserver::DevServer &server();
// The last request to `path` that server saw; an empty one (no method, no
// parameters) before any, so that a check on it fails instead of the
// program aborting.
[[nodiscard]] devserver::Request lastRequestTo(const QString &path);

// JSON written with single quotes ("{'status':1}"), so that test sources stay
// readable and moc does not meet raw strings.
[[nodiscard]] QJsonObject json(const char *singleQuoted);
[[nodiscard]] devserver::Reply jsonReply(const char *singleQuoted);
// A UTF-8 literal as a JSON text.
[[nodiscard]] QJsonValue text(const char *utf8);

// A cookie with the attributes that matter to most cases, the others at
// their defaults (a session cookie, sent over http and https).
[[nodiscard]] platform::NetCookie cookie(const QByteArray &name, const QByteArray &value,
                                         const QString &domain = {}, const QString &path = {});

// The cookies of a Set-Cookie header as a jar takes them from `url` (its
// host and path where the header names none).
[[nodiscard]] QList<platform::NetCookie> cookiesFromHeader(const QByteArray &setCookie, const QUrl &url);

struct Posted
{
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

class ServerFixture
{
    Q_DISABLE_COPY_MOVE(ServerFixture)
public:
    ServerFixture() = default;
    ~ServerFixture();

    [[nodiscard]] devserver::DevServer &server() const { return test_support::server(); }
    [[nodiscard]] platform::RecordingPushClient &push() { return m_push; }

    // Programs without the kit fixture: a virtual clock as the scheduler
    // from now on, back at `nowMs` after every reset.
    void useClock(qint64 nowMs);
    [[nodiscard]] platform::VirtualScheduler &clock() { return *m_clock; }

    // Everything back to a fresh install against the seed data; fails the
    // current case (QTest) when the network plugin does not load.
    void reset();
    // Fails the current case (QTest) when a request reached an unserved path.
    void verifyServed() const;

    // Gives the cookie jar a server session of user `uid`, as a sign-in
    // would, without filling the session user.
    void signIn(const QString &uid = QStringLiteral("1001")) const;
    // The server sends an SMS code for `purpose` (devserver::sms), as the
    // request that asks for one would: to the phone of user `uid` for its
    // session, or with `uid` empty to `phone` for a signed-out form.
    void sendSmsCode(const char *purpose, const QString &uid = QStringLiteral("1001"), const QString &phone = {}) const;

    // Waits until every request in flight has been answered and handled.
    [[nodiscard]] static bool waitIdle() { return waitForIdleNetwork(); }

    // Notifications posted since the last reset (or clearPosted), in order.
    [[nodiscard]] const QList<Posted> &posted() const { return m_posted; }
    [[nodiscard]] QStringList postedNames() const;
    [[nodiscard]] int postedCount(const QString &name) const;
    void clearPosted() { m_posted.clear(); }
    // Runs inside each post, before it is recorded.
    std::function<void(const platform::Notification &)> onPost;

    // Installs the posted-notification recorder again (after something reset
    // the notification centre).
    void recordNotifications();

private:
    platform::RecordingPushClient m_push;
    std::unique_ptr<platform::VirtualScheduler> m_clock;
    qint64 m_clockStartMs = 0;
    QList<Posted> m_posted;
    bool m_installed = false;
    platform::NotificationCenter::ObserverId m_recorder = 0;
};

} // namespace test_support
