/*
 * Restores the signed-in session at launch from the settings store. Without the load flag nothing
 * is touched. With a sign-in time younger than kSessionLifetimeSeconds, the session user is filled
 * from the stored keys. Otherwise the user is logged out and the API host's cookies are removed.
 * The object and flag helpers read each key from the store, and fillUser only writes into the
 * given user.
 */
#include "app/launch/session_restore.h"

#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/net/cookie_store.h"
#include "server/api_base_url.h"
#include "server/vlk_user.h"

#include <QUrl>

namespace launch {

namespace {

QJsonValue object(const platform::SettingsStore &settings, const char *key)
{
    return platform::fromSettingsValue(settings.objectForKey(QLatin1String(key)));
}

bool flag(const platform::SettingsStore &settings, const char *key)
{
    return settings.boolForKey(QLatin1String(key));
}

void fillUser(const platform::SettingsStore &settings, VLKUser &user)
{
    using namespace session_keys;
    user.setUserName(object(settings, kUserName));
    user.setUser_id(object(settings, kUserId));
    user.setAbleCount(object(settings, kUseMoney));
    user.setSumAcount(object(settings, kTotal));
    user.setWaitAccount(object(settings, kEarned));
    user.setDjj_mony_total(object(settings, kRedPackage));
    user.setPhone(object(settings, kPhone));
    user.setStaffID(object(settings, kStaffID));
    user.setIsStaff(flag(settings, kIsStaff));
    user.setVouchers(object(settings, kVouchers));
    // The user is marked loaded whichever of the fields above the store held.
    user.setIsLoad(true);
    // Each flag that is set overwrites the step: the last one set wins.
    if (flag(settings, kIsShiming)) {
        user.setIsShiming(true);
        user.setStep(AccountStep::RealNameVerified);
        // The real name and card number are read only when the real-name flag is set, and the bank
        // card only with its flag.
        user.setRealName(object(settings, kRealName));
        user.setIdentity(object(settings, kCardNum));
    }
    if (flag(settings, kIsBank)) {
        user.setIsBank(true);
        user.setStep(AccountStep::BankCardBound);
        user.setBankcard(object(settings, kBankcard));
    }
    if (flag(settings, kNeedGes)) {
        user.setNeedGes(true);
        user.setStep(AccountStep::TradePasswordSet);
    }
}

} // namespace

SessionRestoreResult restoreSession(platform::SettingsStore &settings, VLKUser &user, qint64 nowSeconds)
{
    if (!flag(settings, session_keys::kLoad))
        return SessionRestoreResult::NotSignedIn;

    // Worked example: with now 10000 and a lifetime of 7200, the threshold is 2800. A lastTime of
    // 3000 restores, while 2800 expires because the comparison is strict.
    const qint64 lastTime = platform::integerValue(settings.objectForKey(QLatin1String(session_keys::kLastTime)));
    // 64-bit seconds, so the comparison stays right after 2038. Written as
    // "lastTime > now - lifetime" (now - lastTime < lifetime), which cannot
    // overflow whatever a tampered store holds.
    if (lastTime > nowSeconds - kSessionLifetimeSeconds) {
        fillUser(settings, user);
        return SessionRestoreResult::Restored;
    }

    // Sign-out comes before the cookie removal, so the user is cleared even when no host is found
    // below.
    user.logOut();
    // An API base URL that yields no host leaves the cookie jar untouched.
    const QString host = QUrl(ApiBaseUrl()).host();
    if (!host.isEmpty())
        platform::CookieStore::shared().removeCookiesForHost(host);
    return SessionRestoreResult::Expired;
}

} // namespace launch
