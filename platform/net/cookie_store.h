#pragma once
// The shared cookie store over the HTTP client's jar, and the archive of
// cookies that the settings key "cookies" holds across restarts.

#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>
#include <QUrl>
#include <optional>

namespace platform {

class SettingsStore;

// The HTTP client's jar, with its whole list open to the cookie store.
class CookieJar final : public QNetworkCookieJar
{
    Q_OBJECT
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::setAllCookies;
};

// The settings key that holds the archived session cookies.
inline constexpr const char kCookiesSettingsKey[] = "cookies";

class CookieStore final
{
public:
    // The store over HttpClient::shared()'s jar.
    static CookieStore shared();
    explicit CookieStore(CookieJar *jar);

    // The cookies that would be sent to `url` (domain and path matching,
    // secure cookies only over https, expired ones left out).
    [[nodiscard]] QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const;
    [[nodiscard]] QList<QNetworkCookie> allCookies() const;
    // Inserts or replaces (same name, domain and path).
    void setCookie(const QNetworkCookie &cookie);
    void deleteCookie(const QNetworkCookie &cookie);
    // Removes every cookie whose domain matches `host`.
    void removeCookiesForHost(const QString &host);
    void removeAll();

    // Every attribute of every cookie (name, value, domain, path, expiry,
    // secure, http-only, same-site), in order.
    [[nodiscard]] static QByteArray archive(const QList<QNetworkCookie> &cookies);
    // std::nullopt when the bytes cannot be decoded.
    [[nodiscard]] static std::optional<QList<QNetworkCookie>> unarchive(const QByteArray &bytes);

    // Puts the cookies archived under "cookies" into this store, in order. An
    // archive that cannot be decoded is removed from `settings`. Returns the
    // number of cookies read from the archive.
    int restoreFromSettings(SettingsStore &settings);

private:
    CookieJar *m_jar;
};

} // namespace platform
