/*
 * Tests the checks on the API base URL. https with a /Vlk/ path is accepted, and plain http is
 * accepted only for loopback hosts, with the URL normalised on acceptance. An override comes from
 * the command-line option before the environment variable. An installed override is replaced only
 * by a URL the check accepts. cleanup() resets the installed override and the variable after each
 * test, so state never carries from one row to the next.
 */
#include "tests/net/net_tests.h"

#include "platform/net/base_url.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTest>

#include <optional>

// Lets the data columns carry std::optional<QString>, so that "no override" (nullopt) stays
// distinct from an override whose value is empty.
Q_DECLARE_METATYPE(std::optional<QString>)

class BaseUrlTest final : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after every test function and data row, and installsOnlyAcceptedOverride
    // depends on it by first asserting that nothing is installed.
    void cleanup()
    {
        platform::clearBaseUrlOverride();
        qunsetenv(platform::kApiBaseEnv);
    }

    void checkBaseUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("https host") << "https://api.vlicai.example/Vlk/" << true
                                    << "https://api.vlicai.example/Vlk/";
        // Normalising lowercases the host, keeps the port and adds the final slash.
        QTest::newRow("https deeper path, no final slash")
            << "https://Example.com:8443/app/Vlk" << true << "https://example.com:8443/app/Vlk/";
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:5000/Vlk/" << true
                                        << "http://127.0.0.1:5000/Vlk/";
        QTest::newRow("http other loopback address") << "http://127.1.2.3/Vlk/" << true
                                                     << "http://127.1.2.3/Vlk/";
        QTest::newRow("http localhost") << "http://localhost:80/Vlk/" << true
                                        << "http://localhost:80/Vlk/";
        QTest::newRow("http [::1]") << "http://[::1]:9000/Vlk/" << true << "http://[::1]:9000/Vlk/";
        // Surrounding whitespace, here spaces and a newline, is trimmed before the check.
        QTest::newRow("surrounding space") << "  https://h.example/Vlk/\n" << true
                                           << "https://h.example/Vlk/";
        // Refused rows leave normalised empty; only the error text is checked for them.
        QTest::newRow("http other host") << "http://api.vlicai.example/Vlk/" << false << QString();
        QTest::newRow("http LAN address") << "http://192.168.1.10/Vlk/" << false << QString();
        QTest::newRow("http host named like loopback")
            << "http://127.0.0.1.evil.example/Vlk/" << false << QString();
        QTest::newRow("missing /Vlk/") << "https://api.vlicai.example/" << false << QString();
        // The Vlk segment is matched case-sensitively, unlike the host in the row above.
        QTest::newRow("Vlk in the wrong case") << "https://api.vlicai.example/vlk/" << false
                                               << QString();
        QTest::newRow("query") << "https://h.example/Vlk/?a=1" << false << QString();
        QTest::newRow("user info") << "https://u:p@h.example/Vlk/" << false << QString();
        QTest::newRow("other scheme") << "ftp://h.example/Vlk/" << false << QString();
        QTest::newRow("no scheme") << "h.example/Vlk/" << false << QString();
        QTest::newRow("garbage") << "::%%not a url" << false << QString();
        QTest::newRow("empty") << "" << false << QString();
    }

    void checkBaseUrl()
    {
        QFETCH(QString, url);
        QFETCH(bool, ok);
        QFETCH(QString, normalised);
        const platform::BaseUrlCheck check = platform::checkBaseUrl(url);
        QCOMPARE(check.ok, ok);
        if (ok) {
            QCOMPARE(check.url, normalised);
            QVERIFY(check.error.isEmpty());
        } else {
            // A refusal's message must quote the input as trimmed, so a user sees exactly which
            // URL was rejected.
            QVERIFY(check.error.contains(url.trimmed()));
        }
    }

    // Plain http goes only to this machine: each host is written as a URL
    // would carry it, and the answer is Qt's own reading of the address.
    void plainHttpOnlyToLoopback_data()
    {
        QTest::addColumn<QString>("host");
        // The list mixes numeric shorthands, IPv4-mapped and other IPv6 spellings, and
        // near-misses. No expected answer is listed: it is computed below from Qt's own parsing,
        // so the check must agree with QUrl and QHostAddress on every form.
        const char *const hosts[] = {
            "localhost", "LocalHost", "localhost.", "localhost.example", "127.0.0.1", "127.255.255.254",
            "127.1", "127.0.1", "2130706433", "0x7f.0.0.1", "0177.0.0.1", "0x7f000001", "128.0.0.1",
            "126.255.255.255", "0.0.0.0", "127.0.0.256", "127.0.0.1.", "127.0.0.1.evil.example",
            "[::1]", "[0:0:0:0:0:0:0:1]", "[0000:0000:0000:0000:0000:0000:0000:0001]", "[::0:1]",
            "[::ffff:127.0.0.1]", "[::ffff:7f00:1]", "[::FFFF:127.9.9.9]", "[::ffff:128.0.0.1]",
            "[::127.0.0.1]", "[::7f00:1]", "[0::ffff:127.0.0.2]", "[::2]", "[::]", "[1::1]",
            "[::1:0:0:1]", "[::ffff:0:1]", "[fe80::1]", "[::1%25lo]", "[::ffff:1:127.0.0.1]",
            "[64:ff9b::127.0.0.1]", "[::1:ffff:127.0.0.1]", "[1:2:3:4:5:6:7:8]",
        };
        for (const char *host : hosts)
            QTest::newRow(host) << QString::fromLatin1(host);
    }

    void plainHttpOnlyToLoopback()
    {
        QFETCH(QString, host);
        // The port and the /Vlk/ path are fixed, so only the host can decide the outcome.
        const QString url = QStringLiteral("http://%1:8080/Vlk/").arg(host);
        const QUrl parsed(url, QUrl::StrictMode);
        // Hosts that QUrl refuses in strict mode cannot appear in a real URL, so they are skipped
        // rather than counted.
        if (!parsed.isValid() || parsed.host().isEmpty())
            QSKIP("not a host a URL carries");
        // localhost counts as a name in any case; every other host counts only if QHostAddress
        // reads it as a loopback address.
        const bool loopback = parsed.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            || QHostAddress(parsed.host()).isLoopback();
        QCOMPARE(platform::checkBaseUrl(url).ok, loopback);
        // Every host that parses must be accepted over https, so any refusal above comes from the
        // plain-http rule alone.
        QVERIFY(platform::checkBaseUrl(QStringLiteral("https://%1/Vlk/").arg(host)).ok);
    }

    void overrideComesFromArgumentsThenEnvironment_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<std::optional<QString>>("expected");
        const QString a = QStringLiteral("http://127.0.0.1:1/Vlk/");
        const QString e = QStringLiteral("http://127.0.0.1:2/Vlk/");
        // The argument wins even though the environment also holds a URL.
        QTest::newRow("option and value") << QStringList{"app", "--api-base", a} << e << true
                                          << std::optional<QString>(a);
        QTest::newRow("option=value") << QStringList{"app", "--api-base=" + a} << QString() << true
                                      << std::optional<QString>(a);
        // An explicit empty value is an override of the empty string, and the environment is not
        // consulted.
        QTest::newRow("option with an empty value") << QStringList{"app", "--api-base="} << e << true
                                                    << std::optional<QString>(QString());
        QTest::newRow("environment") << QStringList{"app"} << e << true << std::optional<QString>(e);
        // A missing value is the parser's error, never the environment's URL.
        QTest::newRow("option without value") << QStringList{"app", "--api-base"} << e << false
                                              << std::optional<QString>();
        QTest::newRow("mistyped option") << QStringList{"app", "--api-bse", a} << e << false
                                         << std::optional<QString>();
        // With neither source set, there is no override at all.
        QTest::newRow("neither") << QStringList{"app"} << QString() << true << std::optional<QString>();
    }

    void overrideComesFromArgumentsThenEnvironment()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(bool, parses);
        QFETCH(std::optional<QString>, expected);
        // An empty column leaves the variable unset, as cleanup() left it.
        if (!environment.isEmpty())
            qputenv(platform::kApiBaseEnv, environment.toUtf8());
        QCommandLineParser parser;
        parser.addOption(platform::apiBaseOption());
        // baseUrlOverride is asked only after a successful parse; a failed parse is reported by
        // the parser.
        QCOMPARE(parser.parse(arguments), parses);
        if (parses)
            QCOMPARE(platform::baseUrlOverride(parser), expected);
    }

    void installsOnlyAcceptedOverride()
    {
        QCOMPARE(platform::installedBaseUrlOverride(), std::nullopt);
        // Installing normalises, adding the missing final slash.
        platform::setBaseUrlOverride(QStringLiteral("http://localhost:7/Vlk"));
        QCOMPARE(platform::installedBaseUrlOverride(), QStringLiteral("http://localhost:7/Vlk/"));

        // A refused URL never replaces the installed one.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("plain http")));
        // This call must log a warning matching "plain http", which ignoreMessage above declares
        // as expected.
        platform::setBaseUrlOverride(QStringLiteral("http://example.com/Vlk/"));
        QCOMPARE(platform::installedBaseUrlOverride(), QStringLiteral("http://localhost:7/Vlk/"));

        platform::clearBaseUrlOverride();
        QCOMPARE(platform::installedBaseUrlOverride(), std::nullopt);
    }
};

// Returns qExec's count of failed tests for main to add up.
int runBaseUrlTests(int argc, char **argv)
{
    BaseUrlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_base_url.moc"
