// No secret leaves the process: with debug logging on, every operation of the
// request tables (sign-in with password and SMS code, password and trade
// password changes and resets, real-name verification, card binding,
// withdrawal, trade, ...) runs with its marker values, answered as the seed
// server answers it and by each transport failure. No marker and no cookie
// value shows up in the log, nor in the settings file outside the keys the
// session keeps; after sign-out the session cookie is gone from the file too.
// Then the application itself walks its screens headless against the fake
// server (`vlk_app --screenshots`, as the run command does), with debug
// logging, service keys that are markers and a picture whose address carries
// a token in its query: no session cookie, password or key appears in the
// screenshots' names, in any file the run wrote (its picture cache included)
// or in its output, and the picture's token is in no file name and no log.
#include "tests/hostile/hostile_replies.h"
#include "tests/hostile/hostile_rows.h"

#include "devserver/chat_service.h"
#include "platform/core/settings_store.h"
#include "platform/net/cookie_store.h"
#include "platform/services/toast_presenter.h"
#include "server/session_cookies.h"

#include <QCborMap>
#include <QCborValue>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

// The secret values the request tables send.
const QStringList kMarkers{
    QStringLiteral("abc123"),              // sign-in password
    QStringLiteral("n+w&p=w%"),            // new login password
    QStringLiteral("112233"),              // trade password
    QStringLiteral("12+&=%"),              // trade password of the manager
    QStringLiteral("11010119900101123X"),  // ID number
    QStringLiteral("6222021234567890123"), // card number
    QStringLiteral("a+b&c=d%e"),           // SMS code and dictionary values
};
// Kept by the session in the settings (the user's own name, ID and card
// numbers, the cookie archive): what the file may hold.
const QStringList kSessionKeys{
    QString::fromLatin1(session_keys::kUserName), QString::fromLatin1(session_keys::kUserId),
    QString::fromLatin1(session_keys::kRealName), QString::fromLatin1(session_keys::kCardNum),
    QString::fromLatin1(session_keys::kBankcard), QString::fromLatin1(session_keys::kPhone),
    QString::fromLatin1(session_keys::kCookies),
};

// The walk's markers: the seed user's password, the SMS code the fake server
// takes, the service keys and a token in a picture's address.
const QStringList kWalkSecrets{
    QStringLiteral("abc123"),
    QStringLiteral("123456"),
    QStringLiteral("pushkey-5e1c0d"),
    QStringLiteral("analytics-8b2f71"),
    QStringLiteral("sharekey-c4a9e0"),
    QStringLiteral("wxsecret-93d6b2"),
    QStringLiteral("qqkey-71fa4c"),
    QStringLiteral("imkey-0b6e93"),
};
// The walk takes about a minute; far longer under a sanitizer on a busy machine.
constexpr int kWalkLimitMs = 600000;
const QString kPictureToken = QStringLiteral("pictoken-6d2a8f");

// Every file below `folder`, by path relative to it.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

QStringList g_log;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    g_log.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
}

QStringList cookieValues()
{
    QStringList values;
    for (const platform::NetCookie &cookie : platform::CookieStore::shared().allCookies()) {
        if (!cookie.value.isEmpty())
            values.append(QString::fromLatin1(cookie.value));
    }
    return values;
}

// The settings file's keys and the texts under each (nested values written
// out as CBOR diagnostics).
QMap<QString, QString> fileContents(const QString &path)
{
    QFile file(path);
    QMap<QString, QString> contents;
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    const QCborMap map = QCborValue::fromCbor(file.readAll()).toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QCborValue value = it.value();
        contents.insert(it.key().toString(), value.isByteArray() ? QString::fromLatin1(value.toByteArray())
                                                                  : value.toDiagnosticNotation());
    }
    return contents;
}

} // namespace

class TestHostileSecrets final : public QObject
{
    Q_OBJECT

    test_support::ServerFixture m_fx;
    platform::RecordingToastPresenter m_toasts;
    QTemporaryDir m_folder;
    QMap<QString, QByteArray> m_good;

    QString settingsPath() const { return m_folder.filePath(QStringLiteral("settings.cbor")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        platform::ToastPresenter::setInstance(&m_toasts);
        m_good = hostile::goodReplies(m_fx);
        QVERIFY(!m_good.isEmpty());
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.*.debug=false"));
        g_previous = qInstallMessageHandler(capture);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previous);
        hostile::setTimeoutFor(hostile::Kind::Dropped);
        platform::ToastPresenter::setInstance(nullptr);
    }

    void noSecretLeaves_data()
    {
        QTest::addColumn<int>("kind"); // -1: the seed server's own answers
        QTest::newRow("answered") << -1;
        QTest::newRow("dropped") << int(hostile::Kind::Dropped);
        QTest::newRow("500 with JSON") << int(hostile::Kind::Http500Json);
        QTest::newRow("not JSON") << int(hostile::Kind::NotJson);
    }

    void noSecretLeaves()
    {
        QFETCH(int, kind);
        m_fx.reset();
        QFile::remove(settingsPath());
        platform::SettingsStore::setStandard(platform::SettingsStore::openFile(settingsPath()));
        m_fx.signIn();
        if (kind >= 0) {
            for (auto it = m_good.cbegin(); it != m_good.cend(); ++it)
                m_fx.server().override(it.key(), hostile::replyOf(hostile::Kind(kind), it.value()));
        }
        g_log.clear();
        const QStringList cookies = cookieValues();
        QVERIFY(!cookies.isEmpty());

        static int unused = 0; // outlives a reply that comes late
        for (const hostile::Row &row : hostile::rows())
            row.send(&unused, &unused);
        QVERIFY(m_fx.waitIdle());
        SessionCookies::archiveSessionCookies();
        QVERIFY(platform::SettingsStore::standard().synchronize());

        QVERIFY(!g_log.isEmpty()); // debug logging was on
        const QStringList secrets = kMarkers + cookies;
        for (const QString &line : std::as_const(g_log)) {
            for (const QString &secret : secrets)
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
        const QMap<QString, QString> written = fileContents(settingsPath());
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (kSessionKeys.contains(it.key()))
                continue;
            for (const QString &secret : secrets)
                QVERIFY2(!it.value().contains(secret), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
        }

        // Signed out, the session cookie is gone from the file.
        VLKUser::shareUser()->logOut();
        const QMap<QString, QString> after = fileContents(settingsPath());
        QVERIFY(!after.contains(QString::fromLatin1(session_keys::kCookies)));
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            for (const QString &cookie : cookies)
                QVERIFY2(!it.value().contains(cookie), qPrintable(it.key()));
        }
        platform::SettingsStore::setStandard(platform::SettingsStore::inMemory());
    }

    // The application's own headless walk, as a child process with a home
    // of its own: nothing it wrote and nothing it said holds a secret.
    void walkLeavesNoSecret()
    {
        m_fx.reset();
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const auto folder = [&home](const char *name) {
            const QString path = home.filePath(QString::fromLatin1(name));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return path;
        };
        // The home page's banners point at a picture with a token in its query.
        QJsonObject &state = m_fx.server().state();
        for (const char *key : {"banners", "lunbo"}) {
            QJsonArray banners = state.value(QLatin1StringView(key)).toArray();
            QVERIFY(!banners.isEmpty());
            QJsonObject first = banners.at(0).toObject();
            first.insert(QStringLiteral("img_url"), first.value(QStringLiteral("img_url")).toString()
                                                        + QStringLiteral("?token=") + kPictureToken);
            banners.replace(0, first);
            state.insert(QLatin1StringView(key), banners);
        }
        QVERIFY(m_fx.server().chatService().setFolder(folder("im")));
        const QString keys = home.filePath(QStringLiteral("service_keys.json"));
        {
            QFile file(keys);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("push_access_id"), 2100123456},
                                                 {QStringLiteral("push_access_key"), kWalkSecrets.at(2)},
                                                 {QStringLiteral("analytics_app_key"), kWalkSecrets.at(3)},
                                                 {QStringLiteral("share_app_key"), kWalkSecrets.at(4)},
                                                 {QStringLiteral("wechat_app_id"), QStringLiteral("wx0000")},
                                                 {QStringLiteral("wechat_app_secret"), kWalkSecrets.at(5)},
                                                 {QStringLiteral("qq_app_id"), QStringLiteral("100000")},
                                                 {QStringLiteral("qq_app_key"), kWalkSecrets.at(6)},
                                                 {QStringLiteral("im_app_key"), QStringLiteral("vlicai#") + kWalkSecrets.at(7)}})
                           .toJson());
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder("home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder("cache"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder("data"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), folder("state"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
        environment.insert(QStringLiteral("TMPDIR"), folder("tmp"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true;qt.*.debug=false"));
        environment.insert(QStringLiteral("VLK_SERVICE_KEYS"), keys);
        // The engine's own allocations trip the sanitizer's type check, and
        // what the program keeps until exit is no finding here.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:new_delete_type_mismatch=0"));
        const QString shots = folder("screenshots");
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(VLK_APP_PATH),
                  {QStringLiteral("--api-base"), m_fx.server().baseUrl(), QStringLiteral("--screenshots"), shots});
        QVERIFY(app.waitForStarted());
        QByteArray output;
        const bool ended = QTest::qWaitFor(
            [&] {
                output += app.readAll();
                return app.state() == QProcess::NotRunning;
            },
            kWalkLimitMs);
        if (!ended) {
            app.kill();
            app.waitForFinished();
        }
        output += app.readAll();
        QVERIFY2(ended, output.right(4000).constData());
        QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, output.right(4000).constData());
        const QStringList pictures = QDir(shots).entryList(QDir::Files);
        QVERIFY(pictures.size() > 20);

        // The run signed in: its session cookies are secrets too.
        QStringList secrets = kWalkSecrets;
        for (const devserver::Request &request : m_fx.server().requests()) {
            for (const QString &value : request.cookies) {
                if (!value.isEmpty() && !secrets.contains(value))
                    secrets.append(value);
            }
        }
        QVERIFY(secrets.size() > kWalkSecrets.size());
        // The picture with the token was fetched.
        const QList<devserver::Request> requests = m_fx.server().requests();
        QVERIFY(std::any_of(requests.cbegin(), requests.cend(), [](const devserver::Request &request) {
            return request.query.value(QStringLiteral("token")) == kPictureToken;
        }));

        QStringList leaks;
        const QMap<QString, QByteArray> written = filesBelow(home.path());
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (it.key() == QLatin1String("service_keys.json") || it.key().startsWith(QLatin1String("im/")))
                continue; // what the test gave and what the fake server keeps
            for (const QString &secret : secrets) {
                if (it.key().contains(secret) || it.value().contains(secret.toUtf8()))
                    leaks.append(it.key() + QStringLiteral(": ") + secret);
            }
            if (it.key().contains(kPictureToken))
                leaks.append(it.key() + QStringLiteral(": the picture's token in a file name"));
        }
        for (const QString &secret : secrets + QStringList{kPictureToken}) {
            if (output.contains(secret.toUtf8()))
                leaks.append(QStringLiteral("output: ") + secret);
        }
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
        // Past the log capture of this program.
        std::printf("%lld screenshots, %lld files written, %lld secrets looked for\n", qlonglong(pictures.size()),
                    qlonglong(written.size()), qlonglong(secrets.size() + 1));
    }
};

QTEST_MAIN(TestHostileSecrets)
#include "tst_hostile_secrets.moc"
