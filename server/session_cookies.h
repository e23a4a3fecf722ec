#pragma once
// The archive of the session cookies in the settings key "cookies": the
// sign-in screen writes it when it leaves, the launch restores it into the
// shared cookie store, and VLKUser::logOut removes it.

#include <QString>

class SessionCookies final
{
public:
    SessionCookies() = delete;

    // The URL whose cookies make the session: "%@Sso/doLogin" on ApiBaseUrl.
    [[nodiscard]] static QString sessionCookieUrl();

    // Archives the cookies the shared store holds for sessionCookieUrl(),
    // every attribute kept, when there is at least one (each is also set into
    // the store again). Skipped when the settings' boolean reading of
    // "cookies" is true, which archived data never gives. Returns the number
    // of cookies archived.
    static int archiveSessionCookies();

    // Puts the archived cookies back into the shared store, in their order.
    // Returns how many were restored (0 when there is no readable archive).
    static int restoreSessionCookies();

    // Removes the archive from the settings store (the cookies themselves
    // stay in the cookie store until the process ends).
    static void forgetSessionCookies();
};
