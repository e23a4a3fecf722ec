// The client against PHP's built-in web server with one worker, a peer of
// another make than the fake server, answering as the platform's PHP server
// does (tests/net/php_peer/router.php): the session in the cookie PHPSESSID,
// JSON sent as "text/html; charset=UTF-8" and ended by the end of the
// connection. Sign-in and the account summary go through the request
// catalogue and the shared HTTP client, as the screens send them.
//
// Run with "--restore-session <settings file> <base URL>", the program is the
// new process of a launch: it restores the archived session cookies and asks
// for the account summary.

#include "platform/core/notification_center.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/net/base_url.h"
#include "platform/net/cookie_store.h"
#include "platform/net/http_client.h"
#include "platform/services/push_client.h"
#include "server/notification_names.h"
#include "server/reply_stores.h"
#include "server/reply_stores_sso.h"
#include "server/session_cookies.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"
#include "tests/net/http_thread_hold.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr char kRestoreArgument[] = "--restore-session";
// The account of router.php; the password holds "+", "&", "=", a space and
// Chinese, each of which must reach PHP's $_POST as typed.
const QString kUserName = QStringLiteral("13800138000");
const QString kPassword = QStringLiteral("a+b&c=d 中文 1");
const QString kUseMoney = QStringLiteral("12580.50");

VLKUrlRequest *catalogue()
{
    return VLKUrlRequest::sharedManager();
}

// Counts the posts of one notification.
class PostCounter
{
public:
    explicit PostCounter(const char *name)
    {
        m_id = platform::NotificationCenter::defaultCenter().addObserver(
            nullptr, QString::fromUtf8(name), [this](const platform::Notification &) { ++m_count; });
    }
    ~PostCounter() { platform::NotificationCenter::defaultCenter().removeObserver(m_id); }
    PostCounter(const PostCounter &) = delete;
    PostCounter &operator=(const PostCounter &) = delete;

    [[nodiscard]] int count() const { return m_count; }

private:
    platform::NotificationCenter::ObserverId m_id = 0;
    int m_count = 0;
};

// Every core of the machine kept busy while it lives.
class BusyMachine
{
public:
    BusyMachine()
    {
        for (int i = 0; i < QThread::idealThreadCount(); ++i)
            m_threads.emplace_back([this] {
                std::uint64_t x = 1;
                while (!m_stop.load(std::memory_order_relaxed))
                    x = x * 6364136223846793005u + 1442695040888963407u;
                m_sink += x;
            });
    }
    ~BusyMachine()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }
    BusyMachine(const BusyMachine &) = delete;
    BusyMachine &operator=(const BusyMachine &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_sink{0};
    std::vector<std::thread> m_threads;
};

// `php -S` with router.php, one worker, its sessions and request log in a
// folder of its own.
class PhpServer
{
public:
    ~PhpServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // An empty text once the server answers connections; what went wrong
    // otherwise.
    QString start(const QString &folder)
    {
        const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
        if (php.isEmpty())
            return QStringLiteral("PHP is missing: this test's peer is PHP's built-in web server "
                                  "(Debian package php-cli, installed by scripts/deps.sh --test)");
        m_logPath = folder + QStringLiteral("/requests.log");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("PHP_CLI_SERVER_WORKERS"));
        environment.insert(QStringLiteral("VLK_PHP_LOG"), m_logPath);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // A port just given back by the system may be taken again meanwhile.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0))
                return QStringLiteral("no free port");
            m_port = probe.serverPort();
            probe.close();
            m_process.start(php, {QStringLiteral("-n"), QStringLiteral("-d"),
                                  QStringLiteral("session.save_path=") + folder, QStringLiteral("-S"),
                                  QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral(VLK_PHP_ROUTER)});
            if (!m_process.waitForStarted(10000))
                return QStringLiteral("php did not start: ") + m_process.errorString();
            if (QTest::qWaitFor([this] { return answers() || m_process.state() == QProcess::NotRunning; }, 10000)
                && m_process.state() == QProcess::Running)
                return {};
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        return QStringLiteral("php -S did not start listening: ") + QString::fromLocal8Bit(m_process.readAll());
    }

    [[nodiscard]] QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/Vlk/").arg(m_port); }

    // The requests the router has seen, in order.
    [[nodiscard]] QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile log(m_logPath);
        if (!log.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : log.readAll().split('\n'))
            if (!line.isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        return out;
    }

    [[nodiscard]] QList<QJsonObject> requestsTo(const QString &path, qsizetype from = 0) const
    {
        QList<QJsonObject> out;
        const QList<QJsonObject> all = requests();
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].value(QLatin1String("path")).toString() == QStringLiteral("/Vlk/") + path)
                out.append(all[i]);
        return out;
    }

private:
    [[nodiscard]] bool answers() const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        return socket.waitForConnected(200);
    }

    QProcess m_process;
    QString m_logPath;
    quint16 m_port = 0;
};

struct SignIn
{
    bool answered = false; // the sign-in notification was posted
    int status = 0;
};

// One sign-in through the catalogue, as the sign-in screen sends it.
SignIn signIn()
{
    PostCounter posted(kLoginNotification);
    catalogue()->LoginUserName_password_code_sender(kUserName, kPassword, std::nullopt, 0);
    if (!QTest::qWaitFor([] { return platform::HttpClient::shared().requestsInFlight() == 0; }, 20000))
        return {};
    return {posted.count() == 1, loginInformation::sharedManager()->status()};
}

// The new process of a launch: the archived session, then the summary.
int restoredSession(const QString &settingsPath, const QString &baseUrl)
{
    platform::SettingsStore::setStandard(platform::SettingsStore::openFile(settingsPath));
    platform::setBaseUrlOverride(baseUrl);
    platform::RecordingPushClient push;
    platform::PushClient::setInstance(&push);
    const int restored = SessionCookies::restoreSessionCookies();
    PostCounter posted(kUserInfoNotification);
    catalogue()->GetUserAccountIndex();
    const bool answered =
        QTest::qWaitFor([] { return platform::HttpClient::shared().requestsInFlight() == 0; }, 20000);
    const int status = getUserAccountInformation::sharedManager()->status();
    std::printf("answered=%d restored=%d posted=%d status=%d use_money=%s\n", answered, restored, posted.count(), status,
                qPrintable(platform::describe(VLKUser::shareUser()->ableCount())));
    std::fflush(stdout);
    platform::PushClient::setInstance(nullptr);
    return status == 1 ? 0 : 1;
}

} // namespace

class PhpPeerTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_settingsPath = m_folder.filePath(QStringLiteral("settings.cbor"));
        const QString failure = m_php.start(m_folder.path());
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
        platform::setBaseUrlOverride(m_php.baseUrl());
        platform::PushClient::setInstance(&m_push);
    }

    void cleanupTestCase() { platform::PushClient::setInstance(nullptr); }

    void init()
    {
        QFile::remove(m_settingsPath);
        platform::SettingsStore::setStandard(platform::SettingsStore::openFile(m_settingsPath));
        platform::CookieStore::shared().removeAll();
        ReplyStores::resetAll();
        VLKUser::resetForTests();
    }

    // The password arrives as typed, the JSON sent as text/html is read, and
    // the session cookie PHP sets is kept and sent with the next request.
    void signsInAndKeepsTheSession()
    {
        const SignIn signedIn = signIn();
        QVERIFY(signedIn.answered);
        QCOMPARE(signedIn.status, 1);
        QCOMPARE(platform::describe(loginInformation::sharedManager()->content()), QStringLiteral("登录成功"));
        QCOMPARE(platform::describe(VLKUser::shareUser()->user_id()), QStringLiteral("1001"));
        QCOMPARE(platform::describe(VLKUser::shareUser()->realName()), QStringLiteral("张三"));
        const QList<QJsonObject> logins = m_php.requestsTo(QStringLiteral("Sso/doLogin"));
        QCOMPARE(logins.last().value(QLatin1String("password")).toString(), kPassword);

        QByteArray session;
        for (const platform::NetCookie &cookie :
             platform::CookieStore::shared().cookiesForUrl(QUrl(SessionCookies::sessionCookieUrl())))
            if (cookie.name == "PHPSESSID")
                session = cookie.value;
        QVERIFY(!session.isEmpty());

        PostCounter summaries(kUserInfoNotification);
        catalogue()->GetUserAccountIndex();
        QTRY_COMPARE_WITH_TIMEOUT(summaries.count(), 1, 20000);
        QCOMPARE(platform::describe(VLKUser::shareUser()->ableCount()), kUseMoney);
        const QList<QJsonObject> summaryRequests = m_php.requestsTo(QStringLiteral("MyAccountApi/showMyAccount"));
        QCOMPARE(summaryRequests.last().value(QLatin1String("cookie")).toString(), QString::fromLatin1(session));
    }

    // The cookies archived at sign-in bring the session back in a new
    // process, as a launch restores them.
    void restoresTheSessionInANewProcess()
    {
        QCOMPARE(signIn().status, 1);
        QCOMPARE(SessionCookies::archiveSessionCookies(), 1);
        const QByteArray session =
            platform::CookieStore::shared().cookiesForUrl(QUrl(SessionCookies::sessionCookieUrl())).value(0).value;

        QProcess launch;
        launch.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launch.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kRestoreArgument), m_settingsPath, m_php.baseUrl()});
        QVERIFY(launch.waitForFinished(60000));
        const QByteArray said = launch.readAllStandardOutput();
        QVERIFY2(launch.exitStatus() == QProcess::NormalExit && launch.exitCode() == 0, said.constData());
        QVERIFY2(said.contains("answered=1 restored=1 posted=1 status=1 use_money=" + kUseMoney.toLatin1()), said.constData());
        QCOMPARE(m_php.requestsTo(QStringLiteral("MyAccountApi/showMyAccount")).last().value(QLatin1String("cookie")).toString(),
                 QString::fromLatin1(session));
    }

    // Twenty sign-ins in a row each get their answer, and PHP sees each
    // once. On a busy machine, with Qt's HTTP thread held a moment after it
    // has written each request, PHP's whole reply is there before Qt waits
    // for one: Qt then takes the end of the connection for a lost one.
    void twentySignInsInARow_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("quiet machine") << false;
        QTest::newRow("busy machine") << true;
    }

    void twentySignInsInARow()
    {
        QFETCH(bool, busy);
        constexpr int kSignIns = 20;
        const qsizetype before = m_php.requests().size();
        std::optional<BusyMachine> machine;
        std::optional<HttpThreadHold> hold;
        if (busy) {
            machine.emplace();
            hold.emplace(5);
        }
        for (int i = 0; i < kSignIns; ++i) {
            const SignIn signedIn = signIn();
            QVERIFY2(signedIn.answered, qPrintable(QStringLiteral("sign-in %1 got no answer").arg(i + 1)));
            QCOMPARE(signedIn.status, 1);
        }
        if (hold)
            QCOMPARE(hold->holds(), kSignIns);
        QCOMPARE(m_php.requestsTo(QStringLiteral("Sso/doLogin"), before).size(), kSignIns);
    }

private:
    QTemporaryDir m_folder;
    QString m_settingsPath;
    PhpServer m_php;
    platform::RecordingPushClient m_push;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kRestoreArgument) == 0)
        return restoredSession(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    PhpPeerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_php_peer.moc"
