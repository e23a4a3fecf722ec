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

#include <QJsonObject>
#include <QStringList>

namespace invite_test {

inline constexpr int kAccountTab = 2;

// The seed user 1001, signed in on the server and in the session user.
inline void signIn(test_support::AppFixture &phone)
{
    phone.fx.signIn(QStringLiteral("1001"));
    VLKUser::shareUser()->initUserByDic_sender(
        QJsonObject{{QStringLiteral("userId"), QStringLiteral("1001")},
                    {QStringLiteral("userName"), QStringLiteral("13800138000")}},
        false);
}

inline QStringList toastTexts(test_support::AppFixture &phone)
{
    QStringList texts;
    for (kit::ProgressHud *hud : kit::ProgressHud::allHUDsForView(&phone.kit.window())) {
        if (hud->isShowing())
            texts.append(hud->labelText());
    }
    return texts;
}

template <typename Screen>
Screen *topOf(test_support::AppFixture &phone, int tab = kAccountTab)
{
    kit::NavigationController *stack = phone.tab(tab);
    return stack ? qobject_cast<Screen *>(stack->topViewController()) : nullptr;
}

inline bool settle(test_support::AppFixture &phone)
{
    for (int round = 0; round < 4; ++round) {
        if (!test_support::ServerFixture::waitIdle())
            return false;
        phone.clock().runPending();
        kit::test::processEvents();
    }
    return test_support::ServerFixture::waitIdle();
}

inline int requestCount(test_support::AppFixture &phone, const char *path)
{
    return int(phone.fx.server().requestsTo(QString::fromLatin1(path)).size());
}

} // namespace invite_test
