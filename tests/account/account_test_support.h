#pragma once
// Helpers of the account area's screen tests: what the toasts and alerts
// say, the screen on top of a tab, and waiting until the fake server's
// replies (and what they set off) have been handled.

#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/window.h"
#include "tests/support/app_fixture.h"
#include "tests/support/screen_probes.h"

#include <QStringList>

namespace account_test {

using test_support::toastTexts;
using test_support::alertTexts;
using test_support::topOf;
using test_support::settle;
using test_support::requestCount;

} // namespace account_test
