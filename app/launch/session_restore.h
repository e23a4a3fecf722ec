#pragma once
// The session restore of the launch: a sign-in younger than two hours fills
// the session user from the settings store; an older one (or one without a
// time) signs the user out and drops the session cookies of the API host from
// the cookie jar, so an expired session is not sent with later requests.

#include <QtGlobal>

class VLKUser;

namespace platform {
class SettingsStore;
}

namespace launch {

enum class SessionRestoreResult { NotSignedIn, Restored, Expired };

inline constexpr qint64 kSessionLifetimeSeconds = 7200;

// `nowSeconds`: seconds since 1970. The elapsed time is computed in 64-bit
// arithmetic (a missing or "0" sign-in time is always old, also after 2038);
// a sign-in time in the future (a clock set back) gives a negative age and
// restores. Shows nothing; the caller alerts on Expired.
SessionRestoreResult restoreSession(platform::SettingsStore &settings, VLKUser &user, qint64 nowSeconds);

} // namespace launch
