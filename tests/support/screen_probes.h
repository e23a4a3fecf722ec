#pragma once
// What a screen test reads off the phone: the texts of the toasts and
// alerts on screen, the screen on top of a tab, the requests the fake server
// saw, and waiting until the fake server's replies (and what they set off)
// have been handled.

#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/window.h"
#include "tests/support/app_fixture.h"

#include <QStringList>

namespace test_support {

// The texts of the toasts on the phone's window, the earliest first.
inline QStringList toastTexts(AppFixture &phone)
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

// The screen on top of `tab`'s stack when it is a `Screen`, else null.
template <typename Screen>
Screen *topOf(AppFixture &phone, int tab)
{
    kit::NavigationController *stack = phone.tab(tab);
    return stack ? qobject_cast<Screen *>(stack->topViewController()) : nullptr;
}

// Lets every request and what its reply sets off (further requests, work
// queued on the virtual clock) run to the end, in `rounds` rounds.
inline bool settle(AppFixture &phone, int rounds = 4)
{
    for (int round = 0; round < rounds; ++round) {
        if (!ServerFixture::waitIdle())
            return false;
        phone.clock().runPending();
        kit::test::processEvents();
    }
    return ServerFixture::waitIdle();
}

// How many requests the fake server saw for `path`.
inline int requestCount(AppFixture &phone, const char *path)
{
    return int(phone.fx.server().requestsTo(QString::fromLatin1(path)).size());
}

} // namespace test_support
