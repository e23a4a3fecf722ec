#include "tests/support/server_fixture.h"


#include "devserver/route_support.h"
#include "platform/core/settings_store.h"
#include "platform/net/base_url.h"
#include "platform/net/cookie_store.h"
#include "platform/net/http_client.h"
#include "platform/net/network_plugin.h"
#include "server/reply_store.h"
#include "server/vlk_user.h"

#include <QJsonDocument>
#include <QNetworkCookie>
#include <QTest>
#include <memory>

char *platform::toString(const NetCookie &cookie)
{
    const QString text = QStringLiteral("%1=%2; domain=%3; path=%4; expires=%5; secure=%6; httpOnly=%7; sameSite=%8")
                             .arg(QString::fromLatin1(cookie.name), QString::fromLatin1(cookie.value.toPercentEncoding()),
                                  cookie.domain, cookie.path, cookie.expirationDate.toString(Qt::ISODateWithMs))
                             .arg(cookie.secure)
                             .arg(cookie.httpOnly)
                             .arg(cookie.sameSite);
    return qstrdup(text.toUtf8().constData());
}

namespace test_support {

namespace {

// Fails the current case with one line when the network plugin does not
// load: no request would reach the fake server.
void verifyNetworkPlugin()
{
    if (platform::networkPlugin())
        return;
    QTest::qFail(qPrintable(QStringLiteral("the network plugin %1 did not load, so no request reaches the fake "
                                           "server; %2 names it (the build makes it as %3)")
                                .arg(platform::networkPluginPath(),
                                     QLatin1StringView(platform::kNetworkPluginVariable),
                                     QStringLiteral(VLK_BUILT_NETWORK_PLUGIN))),
                 __FILE__, __LINE__);
}

} // namespace

devserver::DevServer &server()
{
    static const std::unique_ptr<devserver::DevServer> instance = [] {
        auto created = std::make_unique<devserver::DevServer>();
        if (!created->start())
            qFatal("the fake platform server did not start");
        platform::setBaseUrlOverride(created->baseUrl());
        return created;
    }();
    return *instance;
}

devserver::Request lastRequestTo(const QString &path)
{
    const QList<devserver::Request> requests = server().requestsTo(path);
    return requests.isEmpty() ? devserver::Request() : requests.last();
}

platform::NetCookie cookie(const QByteArray &name, const QByteArray &value, const QString &domain,
                          const QString &path)
{
    platform::NetCookie made;
    made.name = name;
    made.value = value;
    made.domain = domain;
    made.path = path;
    return made;
}

QList<platform::NetCookie> cookiesFromHeader(const QByteArray &setCookie, const QUrl &url)
{
    QList<platform::NetCookie> out;
    for (QNetworkCookie parsed : QNetworkCookie::parseCookies(setCookie)) {
        parsed.normalize(url);
        platform::NetCookie converted = cookie(parsed.name(), parsed.value(), parsed.domain(), parsed.path());
        if (!parsed.isSessionCookie())
            converted.expirationDate = parsed.expirationDate();
        converted.secure = parsed.isSecure();
        converted.httpOnly = parsed.isHttpOnly();
        converted.sameSite = int(parsed.sameSitePolicy());
        out.append(converted);
    }
    return out;
}

QJsonObject json(const char *singleQuoted)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(singleQuoted).replace('\'', '"'), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad JSON literal in a test: %s", qPrintable(error.errorString()));
    return document.object();
}

devserver::Reply jsonReply(const char *singleQuoted)
{
    return devserver::Reply::json(json(singleQuoted));
}

QJsonValue text(const char *utf8)
{
    return QJsonValue(QString::fromUtf8(utf8));
}

ServerFixture::~ServerFixture()
{
    // A reply still in flight may be handled while the rest of the test's
    // fixtures go away; its notifications must not reach this object then.
    if (m_installed)
        platform::NotificationCenter::defaultCenter().removeObserver(m_recorder);
    if (&platform::PushClient::instance() == &m_push)
        platform::PushClient::setInstance(nullptr);
    if (m_clock && &platform::Scheduler::instance() == m_clock.get())
        platform::Scheduler::setInstance(nullptr);
}

void ServerFixture::useClock(qint64 nowMs)
{
    m_clockStartMs = nowMs;
    m_clock = std::make_unique<platform::VirtualScheduler>(nowMs);
    platform::Scheduler::setInstance(m_clock.get());
}

void ServerFixture::reset()
{
    devserver::DevServer &s = server();
    s.clearOverrides();
    s.resetState();
    s.clearLog();
    platform::setBaseUrlOverride(s.baseUrl());
    platform::CookieStore::shared().removeAll();
    platform::SettingsStore::setStandard(platform::SettingsStore::inMemory());
    ReplyStores::resetAll();
    VLKUser::resetForTests();
    m_push.clear();
    platform::PushClient::setInstance(&m_push);
    if (m_clock)
        m_clock->setNowMs(m_clockStartMs);
    onPost = nullptr;
    m_posted.clear();
    platform::NotificationCenter::defaultCenter().reset();
    m_installed = false;
    recordNotifications();
    verifyNetworkPlugin();
}

void ServerFixture::recordNotifications()
{
    if (m_installed)
        return;
    m_installed = true;
    m_recorder = platform::NotificationCenter::defaultCenter().addObserver(
        nullptr, QString(), [this](const platform::Notification &n) {
            if (onPost)
                onPost(n);
            m_posted.append({n.name, n.object, n.userInfo});
        });
}

void ServerFixture::verifyServed() const
{
    const QStringList unknown = server().unknownPaths();
    if (!unknown.isEmpty() && !QTest::currentTestFailed()) {
        QTest::qFail(qPrintable(QStringLiteral("requests to unserved paths: ") + unknown.join(QStringLiteral(", "))),
                     __FILE__, __LINE__);
    }
}

void ServerFixture::signIn(const QString &uid) const
{
    auto store = platform::CookieStore::shared();
    for (const platform::NetCookie &cookie : cookiesFromHeader(server().startSession(uid), QUrl(server().baseUrl())))
        store.setCookie(cookie);
}

void ServerFixture::sendSmsCode(const char *purpose, const QString &uid, const QString &phone) const
{
    const devserver::Account account = devserver::accountById(server(), uid);
    static_cast<void>(devserver::sendSmsCode(
        server(), {purpose, phone.isEmpty() ? account.phone() : phone, account.exists() ? account.uid() : QString()}));
}

QStringList ServerFixture::postedNames() const
{
    QStringList names;
    for (const Posted &p : m_posted)
        names.append(p.name);
    return names;
}

int ServerFixture::postedCount(const QString &name) const
{
    return int(postedNames().count(name));
}

} // namespace test_support
