#include "platform/net/cookie_store.h"

#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/net/http_client.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QTimeZone>

namespace platform {

namespace {

constexpr quint32 kArchiveMagic = 0x564c4b43; // "VLKC"
constexpr quint8 kArchiveVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

QString bareDomain(const QString &domain)
{
    return domain.startsWith(u'.') ? domain.mid(1) : domain;
}

} // namespace

CookieStore CookieStore::shared()
{
    return CookieStore(HttpClient::shared().cookieJar());
}

CookieStore::CookieStore(CookieJar *jar)
    : m_jar(jar)
{
}

QList<QNetworkCookie> CookieStore::cookiesForUrl(const QUrl &url) const
{
    return m_jar->cookiesForUrl(url);
}

QList<QNetworkCookie> CookieStore::allCookies() const
{
    return m_jar->allCookies();
}

void CookieStore::setCookie(const QNetworkCookie &cookie)
{
    m_jar->insertCookie(cookie);
}

void CookieStore::deleteCookie(const QNetworkCookie &cookie)
{
    m_jar->deleteCookie(cookie);
}

void CookieStore::removeCookiesForHost(const QString &host)
{
    // A host's cookies are those the jar would send it: its own and those of
    // the domains above it.
    QList<QNetworkCookie> kept;
    for (const QNetworkCookie &cookie : allCookies()) {
        const QString domain = bareDomain(cookie.domain());
        const bool sentToHost = !domain.isEmpty()
            && (host.compare(domain, Qt::CaseInsensitive) == 0 || host.endsWith(u'.' + domain, Qt::CaseInsensitive));
        if (!sentToHost)
            kept.append(cookie);
    }
    m_jar->setAllCookies(kept);
}

void CookieStore::removeAll()
{
    m_jar->setAllCookies({});
}

QByteArray CookieStore::archive(const QList<QNetworkCookie> &cookies)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kArchiveMagic << kArchiveVersion << quint32(cookies.size());
    for (const QNetworkCookie &cookie : cookies) {
        const bool session = cookie.isSessionCookie();
        out << cookie.name() << cookie.value() << cookie.domain() << cookie.path() << session
            << qint64(session ? 0 : cookie.expirationDate().toMSecsSinceEpoch())
            << cookie.isSecure() << cookie.isHttpOnly() << qint32(cookie.sameSitePolicy());
    }
    return bytes;
}

std::optional<QList<QNetworkCookie>> CookieStore::unarchive(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint8 version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    // Every cookie takes far more than one byte, so a count beyond the size
    // is a damaged archive, not a reason to reserve memory.
    if (in.status() != QDataStream::Ok || magic != kArchiveMagic || version != kArchiveVersion
        || count > quint32(bytes.size()))
        return std::nullopt;
    QList<QNetworkCookie> cookies;
    cookies.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QByteArray name;
        QByteArray value;
        QString domain;
        QString path;
        bool session = true;
        qint64 expiry = 0;
        bool secure = false;
        bool httpOnly = false;
        qint32 sameSite = 0;
        in >> name >> value >> domain >> path >> session >> expiry >> secure >> httpOnly
            >> sameSite;
        if (in.status() != QDataStream::Ok || name.isEmpty()
            || sameSite < qint32(QNetworkCookie::SameSite::Default)
            || sameSite > qint32(QNetworkCookie::SameSite::Strict))
            return std::nullopt;
        QNetworkCookie cookie(name, value);
        cookie.setDomain(domain);
        cookie.setPath(path);
        if (!session)
            cookie.setExpirationDate(QDateTime::fromMSecsSinceEpoch(expiry, QTimeZone::utc()));
        cookie.setSecure(secure);
        cookie.setHttpOnly(httpOnly);
        cookie.setSameSitePolicy(QNetworkCookie::SameSite(sameSite));
        cookies.append(cookie);
    }
    if (!in.atEnd())
        return std::nullopt;
    return cookies;
}

int CookieStore::restoreFromSettings(SettingsStore &settings)
{
    const QByteArray bytes = settings.dataForKey(QString::fromLatin1(kCookiesSettingsKey));
    if (bytes.isEmpty())
        return 0;
    const std::optional<QList<QNetworkCookie>> cookies = unarchive(bytes);
    if (!cookies) {
        VLK_DLOG(QStringLiteral("the archived cookies cannot be read; removed"));
        settings.removeObjectForKey(QString::fromLatin1(kCookiesSettingsKey));
        return 0;
    }
    for (const QNetworkCookie &cookie : *cookies)
        setCookie(cookie);
    return int(cookies->size());
}

} // namespace platform
