#pragma once
// Helpers of the invitation screens' tests: a signed-in seed user, the
// toasts shown, the screen on top of a tab, and waiting until the fake
// server's replies (and what they set off) have been handled.

#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "platform/kit/window.h"
#include "server/vlk_user.h"
#include "tests/support/app_fixture.h"
#include "tests/support/screen_probes.h"

#include <QJsonObject>
#include <QStringList>

namespace invite_test {

inline constexpr int kAccountTab = 2;

using test_support::toastTexts;
using test_support::settle;
using test_support::requestCount;

template <typename Screen>
Screen *topOf(test_support::AppFixture &phone, int tab = kAccountTab)
{
    return test_support::topOf<Screen>(phone, tab);
}

// The seed user 1001, signed in on the server and in the session user.
inline void signIn(test_support::AppFixture &phone)
{
    phone.signIn();
}

} // namespace invite_test
