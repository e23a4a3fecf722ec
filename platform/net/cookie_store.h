#pragma once
// The shared cookie store over the HTTP client's jar, and the archive of
// cookies that the settings key "cookies" holds across restarts.

#include "platform/net/network_plugin.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class SettingsStore;

// A network session with a cookie jar, made (and the network plugin loaded)
// the first time the jar is read or changed or a request goes out. Cookies
// restored before that wait here and go into the jar, in order, as it is
// made, so that a launch restores the session without loading the plugin.
// Main thread only.
class CookieJar final
{
    Q_DISABLE_COPY_MOVE(CookieJar)
public:
    CookieJar();
    ~CookieJar();

    // The session, made on the first call; nullptr when the network plugin
    // is missing (then the jar is empty and changes to it are lost).
    [[nodiscard]] NetSession *session();
    // Into the jar when there is one already, otherwise kept for it.
    void restore(const QList<NetCookie> &cookies);
    // Removes the cookies `drop` picks, from the jar or, before it is made,
    // from those kept for it (a launch that finds its session expired drops
    // them without loading the network plugin).
    void removeIf(const std::function<bool(const NetCookie &cookie)> &drop);

private:
    std::unique_ptr<NetSession> m_session;
    QList<NetCookie> m_waiting;
};

// The settings key that holds the archived session cookies.
inline constexpr const char kCookiesSettingsKey[] = "cookies";

class CookieStore final
{
public:
    // The store over HttpClient::shared()'s jar.
    static CookieStore shared();
    explicit CookieStore(CookieJar *jar);

    // Every read and change below makes the jar's session (CookieJar), but
    // for the removals, which take the cookies kept for a jar not made yet.

    // The cookies that would be sent to `url` (domain and path matching,
    // secure cookies only over https, expired ones left out).
    [[nodiscard]] QList<NetCookie> cookiesForUrl(const QUrl &url) const;
    [[nodiscard]] QList<NetCookie> allCookies() const;
    // Inserts or replaces (same name, domain and path).
    void setCookie(const NetCookie &cookie);
    void deleteCookie(const NetCookie &cookie);
    // Removes every cookie whose domain matches `host`.
    void removeCookiesForHost(const QString &host);
    void removeAll();

    // Every attribute of every cookie (name, value, domain, path, expiry,
    // secure, http-only, same-site), in order.
    [[nodiscard]] static QByteArray archive(const QList<NetCookie> &cookies);
    // std::nullopt when the bytes cannot be decoded.
    [[nodiscard]] static std::optional<QList<NetCookie>> unarchive(const QByteArray &bytes);

    // Puts the cookies archived under "cookies" into this store, in order. An
    // archive that cannot be decoded is removed from `settings`. Returns the
    // number of cookies read from the archive. Leaves the network plugin
    // unloaded when the jar has not been made yet.
    int restoreFromSettings(SettingsStore &settings);

private:
    CookieJar *m_jar;
};

} // namespace platform
