// No secret leaves the process: with debug logging on, every operation of the
// request tables (sign-in with password and SMS code, password and trade
// password changes and resets, real-name verification, card binding,
// withdrawal, trade, ...) runs with its marker values, answered as the seed
// server answers it and by each transport failure. No marker and no cookie
// value shows up in the log, nor in the settings file outside the keys the
// session keeps; after sign-out the session cookie is gone from the file too.
#include "tests/hostile/hostile_replies.h"
#include "tests/hostile/hostile_rows.h"

#include "platform/core/settings_store.h"
#include "platform/net/cookie_store.h"
#include "platform/services/toast_presenter.h"
#include "server/session_cookies.h"

#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QTemporaryDir>
#include <QtTest>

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

QStringList g_log;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    g_log.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
}

QStringList cookieValues()
{
    QStringList values;
    for (const QNetworkCookie &cookie : platform::CookieStore::shared().allCookies()) {
        if (!cookie.value().isEmpty())
            values.append(QString::fromLatin1(cookie.value()));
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
};

QTEST_MAIN(TestHostileSecrets)
#include "tst_hostile_secrets.moc"
