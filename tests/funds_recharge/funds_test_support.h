#pragma once
// Helpers of the recharge and withdrawal screen tests: the seed user signed
// in locally with the server's session, the screens opened by their segues
// from the account tab, alert texts, and waiting until the fake server's
// replies (and the gateway's) have been handled.

#include "app/shell/vlk_tabbar_view_controller.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/window.h"
#include "server/vlk_user.h"
#include "tests/support/app_fixture.h"
#include "tests/support/screen_probes.h"

#include <QJsonArray>
#include <QStringList>

namespace funds_test {

inline constexpr int kAccountTab = 2;
inline constexpr char kSeedUid[] = "1001";

using test_support::toastTexts;
using test_support::alertTexts;
using test_support::settle;

// The seed user as sign-in and the account summary leave the session.
inline void signInLocally(test_support::AppFixture &phone, int step = 3)
{
    phone.signIn(QString::fromLatin1(kSeedUid), step);
}

// Opens `segue` from the account tab's root and waits for its requests.
template <typename Screen>
Screen *open(test_support::AppFixture &phone, const char *segue)
{
    phone.showRoot();
    phone.root()->setSelectedIndex(kAccountTab);
    kit::NavigationController *stack = phone.tab(kAccountTab);
    stack->topViewController()->performSegueWithIdentifier_sender(QString::fromLatin1(segue));
    if (!settle(phone))
        return nullptr;
    return qobject_cast<Screen *>(stack->topViewController());
}

inline kit::ViewController *topOfAccountTab(test_support::AppFixture &phone)
{
    return phone.tab(kAccountTab)->topViewController();
}

// The fake server's requests to `path`.
inline QList<devserver::Request> requests(test_support::AppFixture &phone, const char *path)
{
    return phone.fx.server().requestsTo(QString::fromLatin1(path));
}

// A field of the seed user's account record at the fake server.
inline QString recordField(test_support::AppFixture &phone, const char *key)
{
    return phone.fx.server().userRecord(QString::fromLatin1(kSeedUid)).value(QLatin1StringView(key)).toString();
}

inline QJsonObject lastRecharge(test_support::AppFixture &phone)
{
    return phone.fx.server().userRecord(QString::fromLatin1(kSeedUid)).value(QStringLiteral("recharge_list"))
        .toArray().first().toObject();
}

} // namespace funds_test
