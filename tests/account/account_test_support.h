#pragma once
// Helpers of the account area's screen tests: what the toasts and alerts
// say, the screen on top of a tab, and waiting until the fake server's
// replies (and what they set off) have been handled.

#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/window.h"
#include "tests/support/app_fixture.h"

#include <QStringList>

namespace account_test {

// The texts of the toasts on the phone's window, the earliest first.
inline QStringList toastTexts(test_support::AppFixture &phone)
{
    QStringList texts;
    for (kit::ProgressHud *hud : kit::ProgressHud::allHUDsForView(&phone.kit.window())) {
        if (hud->isShowing())
            texts.append(hud->labelText());
    }
    return texts;
}

// Title and message of each alert on screen, "title|message".
inline QStringList alertTexts()
{
    QStringList texts;
    for (const kit::ShownAlert &alert : kit::test::alerts())
        texts.append(alert.title + QLatin1Char('|') + alert.message);
    return texts;
}

template <typename Screen>
Screen *topOf(test_support::AppFixture &phone, int tab)
{
    kit::NavigationController *stack = phone.tab(tab);
    return stack ? qobject_cast<Screen *>(stack->topViewController()) : nullptr;
}

// Lets every request and what its reply sets off (further requests, work
// queued on the virtual clock) run to the end.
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

// The requests the fake server saw for `path`.
inline int requestCount(test_support::AppFixture &phone, const char *path)
{
    return int(phone.fx.server().requestsTo(QString::fromLatin1(path)).size());
}

} // namespace account_test
