/*
 * Keeps the sign-in session across launches. It copies the shared cookie store's cookies for the
 * login URL into the settings store under the "cookies" key, and leaves restoring to the cookie
 * store itself. Archiving writes only when there is at least one cookie, and forgetting removes
 * the key.
 */
#include "server/session_cookies.h"

#include "platform/core/settings_store.h"
#include "platform/net/cookie_store.h"
#include "server/api_base_url.h"
#include "server/vlk_user.h"

#include <QUrl>

QString SessionCookies::sessionCookieUrl()
{
    return ApiBaseUrl() + QStringLiteral("Sso/doLogin");
}

int SessionCookies::archiveSessionCookies()
{
    auto &settings = platform::SettingsStore::standard();
    const QString key = QString::fromUtf8(session_keys::kCookies);
    // Returns 0 without touching the cookie store or the settings when the key reads as true.
    if (settings.boolForKey(key))
        return 0;
    auto store = platform::CookieStore::shared();
    const QList<platform::NetCookie> cookies = store.cookiesForUrl(QUrl(sessionCookieUrl()));
    // With no cookies nothing is written, so any older archive stays in place.
    if (cookies.isEmpty())
        return 0;
    for (const platform::NetCookie &cookie : cookies)
        store.setCookie(cookie);
    // synchronize is called straight after the write, before the count is returned.
    settings.setObject(platform::CookieStore::archive(cookies), key);
    settings.synchronize();
    return int(cookies.size());
}

int SessionCookies::restoreSessionCookies()
{
    // An archive that cannot be decoded is dropped from the settings store.
    return platform::CookieStore::shared().restoreFromSettings(platform::SettingsStore::standard());
}

void SessionCookies::forgetSessionCookies()
{
    platform::SettingsStore::standard().removeObjectForKey(QString::fromUtf8(session_keys::kCookies));
}
