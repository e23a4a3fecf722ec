/*
 * Keeps the HTTP client's cookies and carries them across restarts. CookieJar delays making its
 * network session until first needed, holding restored cookies in a waiting list that it replays
 * into the session when the session is made. CookieStore is a non-owning handle that forwards
 * reads and writes to the jar's session. archive() and unarchive() turn a cookie list into a
 * versioned QDataStream record and back, and restoreFromSettings() reads that record from the
 * settings, feeds it to the jar, and deletes a record it cannot decode.
 */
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

// unarchive() refuses any archive whose leading magic or version differ from these, so a change to
// the record layout needs a new version.
constexpr quint32 kArchiveMagic = 0x564c4b43; // "VLKC"
constexpr quint8 kArchiveVersion = 1;
// Pinning the stream version keeps the encoding of strings, byte arrays and integers fixed,
// whichever Qt version writes or reads it.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// The range of NetCookie::sameSite.
constexpr qint32 kSameSiteDefault = 0;
// unarchive() refuses a stored same-site value outside 0 to 3.
constexpr qint32 kSameSiteStrict = 3;

// ".example.com" becomes "example.com"; a domain without a leading dot is unchanged.
QString bareDomain(const QString &domain)
{
    return domain.startsWith(u'.') ? domain.mid(1) : domain;
}

} // namespace

CookieJar::CookieJar() = default;

CookieJar::~CookieJar() = default;

NetSession *CookieJar::session()
{
    if (m_session)
        return m_session.get();
    // Without the plugin no session is made and nothing is cleared, so the next call tries again
    // with the waiting cookies intact.
    NetworkPlugin *plugin = networkPlugin();
    if (!plugin)
        return nullptr;
    NetSession::Options options;
    options.cookieJar = true;
    m_session.reset(plugin->createSession(options));
    if (m_session) {
        // Waiting cookies go in in the order restore() received them, so a later one with the same
        // name, domain and path replaces an earlier one.
        for (const NetCookie &cookie : std::as_const(m_waiting))
            m_session->setCookie(cookie);
    }
    m_waiting.clear();
    return m_session.get();
}

void CookieJar::restore(const QList<NetCookie> &cookies)
{
    if (m_session) {
        for (const NetCookie &cookie : cookies)
            m_session->setCookie(cookie);
        return;
    }
    // Before the session exists nothing is checked or deduplicated; cookies just pile up in order.
    m_waiting.append(cookies);
}

void CookieJar::removeIf(const std::function<bool(const NetCookie &cookie)> &drop)
{
    if (!m_session) {
        m_waiting.removeIf(drop);
        return;
    }
    QList<NetCookie> kept = m_session->allCookies();
    // The jar is rewritten only when something was actually removed.
    if (kept.removeIf(drop) > 0)
        m_session->setAllCookies(kept);
}

// Each call returns a new handle, and all of them work on the one jar owned by
// HttpClient::shared().
CookieStore CookieStore::shared()
{
    return CookieStore(HttpClient::shared().cookieJar());
}

// The jar is not owned and is used without a null check, so it must be non-null and outlive the
// store.
CookieStore::CookieStore(CookieJar *jar)
    : m_jar(jar)
{
}

QList<NetCookie> CookieStore::cookiesForUrl(const QUrl &url) const
{
    NetSession *session = m_jar->session();
    // With no session (plugin missing), reads give an empty list and the writes below do nothing.
    return session ? session->cookiesForUrl(url) : QList<NetCookie>();
}

QList<NetCookie> CookieStore::allCookies() const
{
    NetSession *session = m_jar->session();
    return session ? session->allCookies() : QList<NetCookie>();
}

void CookieStore::setCookie(const NetCookie &cookie)
{
    if (NetSession *session = m_jar->session())
        session->setCookie(cookie);
}

void CookieStore::deleteCookie(const NetCookie &cookie)
{
    if (NetSession *session = m_jar->session())
        session->deleteCookie(cookie);
}

void CookieStore::removeCookiesForHost(const QString &host)
{
    // A host's cookies are those the jar would send it: its own and those of
    // the domains above it.
    m_jar->removeIf([&host](const NetCookie &cookie) {
        // Worked example: host "api.example.com" matches domain ".example.com" through the dot
        // suffix, but "badexample.com" does not; a cookie with an empty domain is never removed
        // here.
        const QString domain = bareDomain(cookie.domain);
        return !domain.isEmpty()
            && (host.compare(domain, Qt::CaseInsensitive) == 0 || host.endsWith(u'.' + domain, Qt::CaseInsensitive));
    });
}

void CookieStore::removeAll()
{
    m_jar->removeIf([](const NetCookie &) { return true; });
}

QByteArray CookieStore::archive(const QList<NetCookie> &cookies)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kArchiveMagic << kArchiveVersion << quint32(cookies.size());
    for (const NetCookie &cookie : cookies) {
        // A cookie without a valid expiry is stored as a session cookie with expiry 0; the others
        // store milliseconds since the epoch.
        const bool session = !cookie.expirationDate.isValid();
        out << cookie.name << cookie.value << cookie.domain << cookie.path << session
            << qint64(session ? 0 : cookie.expirationDate.toMSecsSinceEpoch()) << cookie.secure
            << cookie.httpOnly << qint32(cookie.sameSite);
    }
    return bytes;
}

std::optional<QList<NetCookie>> CookieStore::unarchive(const QByteArray &bytes)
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
    QList<NetCookie> cookies;
    // The count was bounded by the archive's byte size above, so this reservation stays within it.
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
        // One bad record (a read error, an empty name, or a same-site value out of range) refuses
        // the whole archive rather than skipping that cookie.
        if (in.status() != QDataStream::Ok || name.isEmpty()
            || sameSite < kSameSiteDefault || sameSite > kSameSiteStrict)
            return std::nullopt;
        NetCookie cookie;
        cookie.name = name;
        cookie.value = value;
        cookie.domain = domain;
        cookie.path = path;
        // The expiry comes back as a UTC time; a session cookie keeps an invalid date, as
        // archive() expects.
        if (!session)
            cookie.expirationDate = QDateTime::fromMSecsSinceEpoch(expiry, QTimeZone::utc());
        cookie.secure = secure;
        cookie.httpOnly = httpOnly;
        cookie.sameSite = sameSite;
        cookies.append(cookie);
    }
    // Bytes left over after the last record also mark the archive as damaged.
    if (!in.atEnd())
        return std::nullopt;
    return cookies;
}

int CookieStore::restoreFromSettings(SettingsStore &settings)
{
    const QByteArray bytes = settings.dataForKey(QString::fromLatin1(kCookiesSettingsKey));
    // A missing or empty entry restores nothing and leaves the settings unchanged.
    if (bytes.isEmpty())
        return 0;
    const std::optional<QList<NetCookie>> cookies = unarchive(bytes);
    if (!cookies) {
        VLK_DLOG(QStringLiteral("the archived cookies cannot be read; removed"));
        // Removing the unreadable archive keeps the next launch from failing on it again.
        settings.removeObjectForKey(QString::fromLatin1(kCookiesSettingsKey));
        return 0;
    }
    m_jar->restore(*cookies);
    return int(cookies->size());
}

} // namespace platform
