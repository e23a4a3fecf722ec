/*
 * Tests of the cookie store. A fixture jar holds cookies of several domains, paths and security
 * flags, and drives the tests of URL matching, host removal, replacement and expiry. Archive tests
 * check that archive and unarchive round-trip every attribute, reproduce fixed bytes and refuse
 * malformed input. One end-to-end test signs in against the test server through the shared HTTP
 * client. It then archives the session cookie into an in-memory settings store, empties the shared
 * jar and restores it. That test expects the shared client to send the cookies held by
 * CookieStore::shared().
 */
#include "tests/net/net_tests.h"

#include "platform/core/settings_store.h"
#include "platform/net/cookie_store.h"
#include "platform/net/http_client.h"
#include "tests/support/server_fixture.h"

#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <QTimeZone>

#include <memory>

using platform::CookieStore;
using platform::HttpClient;
using platform::NetCookie;

namespace {

// The value is "v-" followed by the name, so "hostOnly" gets "v-hostOnly". Each fixture cookie
// therefore has a distinct value that a replacement test can tell apart from a newer one. No
// expiry is set here.
NetCookie makeCookie(const QByteArray &name, const QString &domain, const QString &path, bool secure = false)
{
    NetCookie cookie;
    cookie.name = name;
    cookie.value = "v-" + name;
    cookie.domain = domain;
    cookie.path = path;
    cookie.secure = secure;
    return cookie;
}

// Names go into a set, so comparisons ignore order and collapse duplicates. Two cookies named
// "hostOnly" on different paths become one entry, which is why the replacement test counts them by
// hand instead.
QSet<QByteArray> namesOf(const QList<NetCookie> &cookies)
{
    QSet<QByteArray> names;
    for (const NetCookie &cookie : cookies)
        names.insert(cookie.name);
    return names;
}

// Builds the expected side of a comparison with namesOf, so data rows can list names in any order.
QSet<QByteArray> nameSet(const QByteArrayList &names)
{
    return QSet<QByteArray>(names.cbegin(), names.cend());
}

// A jar with cookies of several domains, paths and security.
struct JarFixture
{
    // The jar is declared before the store because members are initialised in declaration order.
    // The store is built on the jar's address, so reversing the two would hand it a pointer to an
    // unconstructed jar.
    platform::CookieJar jar;
    CookieStore store{&jar};

    // Six cookies. The data rows below expect a leading dot in the domain to match the domain and
    // its subdomains, a bare host to match that host only, "/Vlk" to match only that path and what
    // lies under it, and the secure one to go only over https.
    JarFixture()
    {
        store.setCookie(makeCookie("hostOnly", QStringLiteral("api.example.com"), QStringLiteral("/")));
        store.setCookie(makeCookie("wholeDomain", QStringLiteral(".example.com"), QStringLiteral("/")));
        store.setCookie(makeCookie("vlkPath", QStringLiteral("api.example.com"), QStringLiteral("/Vlk")));
        store.setCookie(
            makeCookie("secure", QStringLiteral("api.example.com"), QStringLiteral("/"), true));
        store.setCookie(makeCookie("sibling", QStringLiteral("www.example.com"), QStringLiteral("/")));
        store.setCookie(makeCookie("other", QStringLiteral("other.org"), QStringLiteral("/")));
    }
};

// Sends one request through the shared client and returns its parsed reply.
QJsonObject call(platform::HttpMethod method, const QString &url, const platform::Params &params = {})
{
    // Reply and flag are shared pointers copied into the callbacks. A callback that runs after
    // call has returned, for example after the wait below gave up, then writes into live objects
    // instead of dead locals.
    auto reply = std::make_shared<QJsonObject>();
    auto done = std::make_shared<bool>(false);
    HttpClient::shared().send(
        method, url, params,
        [reply, done](const QJsonValue &value) {
            *reply = value.toObject();
            *done = true;
        },
        [done](const platform::HttpError &) { *done = true; });
    // The failure callback also sets done, so an error returns an empty object at once instead of
    // waiting out the 5000 ms. Only a real time-out yields the "timedOut" marker.
    if (!QTest::qWaitFor([&] { return *done; }, 5000))
        return {{QStringLiteral("timedOut"), true}};
    return *reply;
}

} // namespace

// Cookie store tests run against the shared test server, whose state is reset before each slot.
class CookieStoreTest final : public QObject
{
    Q_OBJECT

private slots:
    // Resets the server fixture before every slot, so a session from one test cannot carry into
    // the next.
    void init() { m_fx.reset(); }
    // Checks after every slot what the server fixture served during it.
    void cleanup() { m_fx.verifyServed(); }

    // The order matters. An anonymous account request must fail, sign-in must make the same
    // request succeed, and after the jar is emptied it must fail again. That last failure proves
    // the cookie, not some other state, carries the session, and that restoring it brings success
    // back.
    void sessionCookieTravelsThroughSettingsArchive()
    {
        const QString base = m_fx.server().baseUrl();
        const QString account = base + QStringLiteral("MyAccountApi/showMyAccount");

        QJsonObject reply = call(platform::HttpMethod::Get, account);
        QCOMPARE(reply.value("status").toInt(), 0);
        QCOMPARE(reply.value("content").toString(), QStringLiteral("请先登录"));

        reply = call(platform::HttpMethod::Post, base + QStringLiteral("Sso/doLogin"),
                     {{QStringLiteral("username"), QStringLiteral("13800138000")},
                      {QStringLiteral("password"), QStringLiteral("abc123")}});
        QCOMPARE(reply.value("status").toInt(), 1);

        reply = call(platform::HttpMethod::Get, account);
        QCOMPARE(reply.value("status").toInt(), 1);
        QCOMPARE(reply.value("content").toObject().value("use_money").toString(), "12580.50");
        // Reads the cookie the server actually received rather than the jar's copy, so the final
        // comparison checks what went over the wire.
        const QString sessionCookie =
            test_support::lastRequestTo(QStringLiteral("MyAccountApi/showMyAccount")).cookies.value("PHPSESSID");
        QVERIFY(!sessionCookie.isEmpty());

        // What the sign-in screen keeps: the cookies for the sign-in URL.
        const QList<NetCookie> cookies =
            CookieStore::shared().cookiesForUrl(QUrl(base + QStringLiteral("Sso/doLogin")));
        QCOMPARE(namesOf(cookies), nameSet({"PHPSESSID"}));
        auto settings = platform::SettingsStore::inMemory();
        // Stored under kCookiesSettingsKey, the key that restoreFromSettings reads back.
        settings->setObject(CookieStore::archive(cookies), QString::fromLatin1(platform::kCookiesSettingsKey));

        // A restart: an empty jar until the archive is restored.
        CookieStore::shared().removeAll();
        // With the jar empty the account call reports status 0 again, confirming the session lived
        // only in the jar.
        QCOMPARE(call(platform::HttpMethod::Get, account).value("status").toInt(), 0);
        // restoreFromSettings returns how many cookies it put back: here 1, the session cookie
        // archived above.
        QCOMPARE(CookieStore::shared().restoreFromSettings(*settings), 1);
        reply = call(platform::HttpMethod::Get, account);
        QCOMPARE(reply.value("status").toInt(), 1);
        QCOMPARE(test_support::lastRequestTo(QStringLiteral("MyAccountApi/showMyAccount")).cookies.value("PHPSESSID"),
                 sessionCookie);
    }

    void archiveKeepsEveryAttribute()
    {
        // The value holds separator characters and non-text bytes, and its length is given
        // explicitly. The archive must carry values as raw bytes, not as text.
        NetCookie session = test_support::cookie("sid", QByteArray("a;b=c\x01\xff", 7), QStringLiteral("127.0.0.1"),
                                                 QStringLiteral("/"));
        session.httpOnly = true;
        NetCookie persistent = test_support::cookie("remember", "中文", QStringLiteral(".example.com"), QStringLiteral("/Vlk/"));
        persistent.expirationDate = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(4102444800123), QTimeZone::utc());
        persistent.secure = true;
        // Together these cookies use sameSite values 3, 2 and 1, so each of them must survive the
        // round trip.
        persistent.sameSite = 3;
        NetCookie lax = test_support::cookie("lax", "");
        lax.sameSite = 2;
        NetCookie none = test_support::cookie("none", "1");
        none.sameSite = 1;

        const QList<NetCookie> original{session, persistent, lax, none};
        // unarchive returns an empty result when it refuses the bytes, so QVERIFY checks a decode
        // happened before the contents are compared.
        const auto restored = CookieStore::unarchive(CookieStore::archive(original));
        QVERIFY(restored);
        QCOMPARE(*restored, original);
        // Through the jar and back, every attribute stays too.
        platform::CookieJar jar;
        // QCOMPARE on lists is order-sensitive, so this also expects allCookies to return the
        // cookies in the order they were set.
        CookieStore store(&jar);
        for (const NetCookie &cookie : original)
            store.setCookie(cookie);
        QCOMPARE(store.allCookies(), original);
        // An archive of no cookies decodes to an empty list rather than being refused.
        QCOMPARE(CookieStore::unarchive(CookieStore::archive({})), QList<NetCookie>());
    }

    // The bytes under "cookies" outlive the program that wrote them: a
    // session cookie, a persistent one with every attribute set, and one
    // with an empty value and neither domain nor path, exactly as written
    // by every earlier version.
    void archiveBytesAreStable()
    {
        // One cookie per row of the fixed bytes below. The fields set here must match what those
        // bytes encode, or the first comparison fails.
        NetCookie session = test_support::cookie("PHPSESSID", "ab12", QStringLiteral("127.0.0.1"), QStringLiteral("/"));
        session.httpOnly = true;
        NetCookie persistent = test_support::cookie("remember", "中文", QStringLiteral(".example.com"), QStringLiteral("/Vlk/"));
        persistent.expirationDate = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(4102444800123), QTimeZone::utc());
        persistent.secure = true;
        persistent.sameSite = 3; // strict
        NetCookie lax = test_support::cookie("lax", QByteArray(""));
        lax.sameSite = 2;
        const QList<NetCookie> cookies{session, persistent, lax};

        const QByteArray golden = QByteArray::fromHex(
            "564c4b430100000003"
            "00000009504850534553534944" "0000000461623132"
            "00000012003100320037002e0030002e0030002e0031" "00000002002f"
            "01" "0000000000000000" "00" "01" "00000000"
            "0000000872656d656d626572" "00000006e4b8ade69687"
            "00000018002e006500780061006d0070006c0065002e0063006f006d"
            "0000000a002f0056006c006b002f"
            "00" "000003bb2cc3d87b" "01" "00" "00000003"
            "000000036c6178" "00000000" "ffffffff" "ffffffff"
            "01" "0000000000000000" "00" "00" "00000002");
        // Hex strings are compared rather than raw bytes, so a mismatch prints in a form that can
        // be read side by side.
        QCOMPARE(CookieStore::archive(cookies).toHex(), golden.toHex());
        // Even with no cookies the archive keeps a fixed header and a count, so an empty jar still
        // writes non-empty bytes.
        QCOMPARE(CookieStore::archive({}).toHex(), QByteArray("564c4b430100000000"));
        const auto read = CookieStore::unarchive(golden);
        QVERIFY(read);
        // Re-archiving the decoded fixed bytes must reproduce them exactly, so the reader and the
        // writer agree field for field.
        QCOMPARE(CookieStore::archive(*read).toHex(), golden.toHex());
    }

    void undecodableArchiveIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const NetCookie cookie = test_support::cookie("sid", "1", QStringLiteral("127.0.0.1"));
        // Two cookies, so truncating or extending the archive hits a record boundary rather than
        // the bare header.
        const QByteArray good = CookieStore::archive({cookie, cookie});
        QByteArray huge = CookieStore::archive({});
        huge[huge.size() - 1] = '\x7f'; // claims far more cookies than there are bytes

        QTest::newRow("random bytes") << QByteArray("\x00\x01garbage", 9);
        QTest::newRow("foreign property list") << QByteArray("bplist00\xd4\x01\x02\x03");
        QTest::newRow("truncated") << good.left(good.size() - 3);
        // One extra zero byte after a valid archive must still be refused. The reader must consume
        // the input exactly, not stop once it has read the counted records.
        QTest::newRow("trailing bytes") << good + '\0';
        QTest::newRow("count beyond size") << huge;
    }

    void undecodableArchiveIsRefused()
    {
        QFETCH(QByteArray, bytes);
        // Decoding alone must refuse the bytes before the settings path is tried.
        QVERIFY(!CookieStore::unarchive(bytes));

        // Restoring it puts nothing into the jar and drops the key.
        auto settings = platform::SettingsStore::inMemory();
        settings->setObject(bytes, QString::fromLatin1(platform::kCookiesSettingsKey));
        platform::CookieJar jar;
        CookieStore store(&jar);
        // A refused archive restores 0 cookies, leaves the jar empty and removes the key, so the
        // same bytes are not read again by a later restore.
        QCOMPARE(store.restoreFromSettings(*settings), 0);
        QVERIFY(store.allCookies().isEmpty());
        QVERIFY(!settings->contains(QString::fromLatin1(platform::kCookiesSettingsKey)));
    }

    void cookiesForUrlMatchDomainPathAndScheme_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArrayList>("expected");
        // Rows in which a URL on api.example.com gets its own host cookies, the whole-domain one,
        // and the secure one only over https.
        QTest::newRow("https api root")
            << "https://api.example.com/" << QByteArrayList{"hostOnly", "wholeDomain", "secure"};
        QTest::newRow("https api under /Vlk/")
            << "https://api.example.com/Vlk/Sso/doLogin"
            << QByteArrayList{"hostOnly", "wholeDomain", "vlkPath", "secure"};
        QTest::newRow("plain http leaves secure out")
            << "http://api.example.com/Vlk/" << QByteArrayList{"hostOnly", "wholeDomain", "vlkPath"};
        // "/Vlkx" begins with "/Vlk" but is not under it, so path matching must stop at a segment
        // boundary, not on a plain string prefix.
        QTest::newRow("path prefix is not a path")
            << "http://api.example.com/Vlkx" << QByteArrayList{"hostOnly", "wholeDomain"};
        // The parent domain gets only the dotted cookie. A cookie set for api.example.com does not
        // climb up to example.com.
        QTest::newRow("parent domain") << "http://example.com/" << QByteArrayList{"wholeDomain"};
        QTest::newRow("sibling host") << "http://www.example.com/"
                                      << QByteArrayList{"wholeDomain", "sibling"};
        // "badexample.com" ends with "example.com" but is not a subdomain of it, so domain
        // matching must respect the dot before the suffix.
        QTest::newRow("lookalike domain") << "http://badexample.com/" << QByteArrayList{};
        QTest::newRow("other domain") << "http://other.org/x" << QByteArrayList{"other"};
    }

    void cookiesForUrlMatchDomainPathAndScheme()
    {
        QFETCH(QString, url);
        QFETCH(QByteArrayList, expected);
        // A fresh fixture per row, so each URL is matched against the same six cookies.
        JarFixture fixture;
        QCOMPARE(namesOf(fixture.store.cookiesForUrl(QUrl(url))), nameSet(expected));
    }

    void expiredCookieIsNeverKept()
    {
        JarFixture fixture;
        // Same name, domain and path as the fixture's "hostOnly", with an expiry one second in the
        // past.
        NetCookie expired = makeCookie("hostOnly", QStringLiteral("api.example.com"), QStringLiteral("/"));
        expired.expirationDate = QDateTime::currentDateTimeUtc().addSecs(-1);
        // Setting an expired cookie deletes the live one of the same name, domain and path.
        fixture.store.setCookie(expired);
        QVERIFY(!namesOf(fixture.store.allCookies()).contains("hostOnly"));
    }

    void removeCookiesForHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArrayList>("left");
        // Removing api.example.com removes its own three cookies and the dotted ".example.com" one
        // that also covers it. The sibling and other-domain cookies are left.
        QTest::newRow("api host")
            << "api.example.com" << QByteArrayList{"sibling", "other"};
        // Host comparison ignores case. Removing the domain takes only the dotted cookie and
        // leaves cookies set for individual subdomains.
        QTest::newRow("domain itself, any case")
            << "Example.COM" << QByteArrayList{"hostOnly", "vlkPath", "secure", "sibling", "other"};
        // A host with no cookies removes nothing, leaving all six.
        QTest::newRow("unknown host") << "nowhere.net"
                                      << QByteArrayList{"hostOnly", "wholeDomain", "vlkPath",
                                                        "secure", "sibling", "other"};
    }

    void removeCookiesForHost()
    {
        QFETCH(QString, host);
        QFETCH(QByteArrayList, left);
        JarFixture fixture;
        fixture.store.removeCookiesForHost(host);
        QCOMPARE(namesOf(fixture.store.allCookies()), nameSet(left));
    }

    void setCookieReplacesSameNameDomainAndPath()
    {
        JarFixture fixture;
        // Matches the fixture cookie on name, domain and path, so it must overwrite that cookie's
        // value rather than add a second one.
        NetCookie newer = makeCookie("hostOnly", QStringLiteral("api.example.com"), QStringLiteral("/"));
        newer.value = "newer";
        fixture.store.setCookie(newer);
        // Same name and domain but a new path, so it is stored next to the replaced one: two
        // "hostOnly" cookies in all.
        NetCookie otherPath = makeCookie("hostOnly", QStringLiteral("api.example.com"), QStringLiteral("/Vlk"));
        fixture.store.setCookie(otherPath);

        int count = 0;
        for (const NetCookie &cookie : fixture.store.allCookies()) {
            if (cookie.name != "hostOnly")
                continue;
            ++count;
            if (cookie.path == QLatin1String("/"))
                QCOMPARE(cookie.value, QByteArray("newer"));
        }
        QCOMPARE(count, 2);
        // Deletes by name, domain and path, so the cookie set with value "newer" goes.
        fixture.store.deleteCookie(newer);
        // Six fixture cookies, with "hostOnly" at "/" replaced in place, plus "hostOnly" at
        // "/Vlk", make 7. Deleting one leaves 6.
        QCOMPARE(fixture.store.allCookies().size(), 6);
    }

private:
    // Shared test server, reset in init and checked in cleanup around every slot.
    test_support::ServerFixture m_fx;
};

// Runs every slot of the cookie tests with the given command line and returns QTest::qExec's
// result, which is zero only when all of them pass.
int runCookieStoreTests(int argc, char **argv)
{
    CookieStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cookie_store.moc"
