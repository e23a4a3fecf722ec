// The network plugin is loaded late, and its absence fails safe. Each case
// runs in a process of its own (the plugin is loaded once per process):
// restoring the session cookies at launch leaves it unloaded, and so does
// removing some of them; the first read of the jar loads it and finds them; without the plugin a request fails as
// a connection failure, after the call that sent it.

#include "platform/core/settings_store.h"
#include "platform/net/cookie_store.h"
#include "platform/net/http_client.h"
#include "server/session_cookies.h"
#include "tests/support/server_fixture.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimeZone>

#include <memory>

using platform::CookieStore;
using platform::NetCookie;

class NetLazyTest final : public QObject
{
    Q_OBJECT

private slots:
    void restoredCookiesWaitForTheJar()
    {
        NetCookie first = test_support::cookie("PHPSESSID", "old", QStringLiteral("127.0.0.1"), QStringLiteral("/"));
        NetCookie other = test_support::cookie("lang", "zh", QStringLiteral("127.0.0.1"), QStringLiteral("/Vlk/"));
        other.expirationDate = QDateTime::currentDateTimeUtc().addDays(30);
        NetCookie again = first; // later in the archive: it wins
        again.value = "new";
        NetCookie elsewhere = test_support::cookie("x", "1", QStringLiteral("example.com"), QStringLiteral("/"));
        auto settings = platform::SettingsStore::inMemory();
        settings->setObject(CookieStore::archive({first, other, again, elsewhere}),
                            QString::fromLatin1(platform::kCookiesSettingsKey));
        platform::SettingsStore::setStandard(std::move(settings));

        QCOMPARE(SessionCookies::restoreSessionCookies(), 4);
        QVERIFY(!platform::networkPluginLoaded());

        const QList<NetCookie> sent = CookieStore::shared().cookiesForUrl(
            QUrl(QStringLiteral("http://127.0.0.1:8080/Vlk/Sso/doLogin")));
        QVERIFY(platform::networkPluginLoaded());
        QCOMPARE(sent, (QList<NetCookie>{other, again}));
        QCOMPARE(CookieStore::shared().allCookies(), (QList<NetCookie>{other, again, elsewhere}));
    }

    // A launch that finds its session expired drops the host's cookies
    // before anything has gone out: the plugin stays unloaded, and the jar,
    // once made, holds only the others.
    void removedBeforeTheJarIsMade()
    {
        const NetCookie session = test_support::cookie("PHPSESSID", "s", QStringLiteral("127.0.0.1"), QStringLiteral("/"));
        const NetCookie elsewhere = test_support::cookie("x", "1", QStringLiteral("example.com"), QStringLiteral("/"));
        const NetCookie above = test_support::cookie("y", "2", QStringLiteral(".example.com"), QStringLiteral("/"));
        auto settings = platform::SettingsStore::inMemory();
        settings->setObject(CookieStore::archive({session, elsewhere, above}),
                            QString::fromLatin1(platform::kCookiesSettingsKey));
        platform::SettingsStore::setStandard(std::move(settings));
        QCOMPARE(SessionCookies::restoreSessionCookies(), 3);

        CookieStore::shared().removeCookiesForHost(QStringLiteral("www.example.com"));
        QVERIFY(!platform::networkPluginLoaded());
        QCOMPARE(CookieStore::shared().allCookies(), (QList<NetCookie>{session}));
        QVERIFY(platform::networkPluginLoaded());

        // Once the jar is made, the removals work on it.
        CookieStore::shared().removeAll();
        QVERIFY(CookieStore::shared().allCookies().isEmpty());
    }

    void missingPluginFailsAsConnection()
    {
        qputenv(platform::kNetworkPluginVariable, "/nonexistent/vlk_network.so");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("network plugin")));
        for (const platform::HttpMethod method : {platform::HttpMethod::Get, platform::HttpMethod::Post}) {
            int successes = 0;
            QList<platform::HttpError> failures;
            platform::HttpClient::shared().send(
                method, QStringLiteral("http://127.0.0.1:9/Vlk/Sso/doLogin"),
                {{QStringLiteral("password"), QStringLiteral("secret")}},
                [&successes](const QJsonValue &) { ++successes; },
                [&failures](const platform::HttpError &error) { failures.append(error); });
            QVERIFY(failures.isEmpty()); // never inside send()
            QTRY_COMPARE(failures.size(), 1);
            QCOMPARE(failures.first().kind, platform::HttpError::Kind::Connection);
            QVERIFY2(failures.first().message.contains(QLatin1String("plugin")),
                     qPrintable(failures.first().message));
            QCOMPARE(successes, 0);
            QCOMPARE(platform::HttpClient::shared().requestsInFlight(), 0);
        }
        // The jar answers empty and takes nothing, without crashing.
        CookieStore::shared().setCookie(test_support::cookie("a", "1", QStringLiteral("127.0.0.1"), QStringLiteral("/")));
        QVERIFY(CookieStore::shared().allCookies().isEmpty());
        QVERIFY(platform::networkPluginPath().contains(QLatin1String("nonexistent")));
    }
};

QTEST_GUILESS_MAIN(NetLazyTest)

#include "tst_net_lazy.moc"
