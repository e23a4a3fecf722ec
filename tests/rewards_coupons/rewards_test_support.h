#pragma once
// Helpers of the coupon and experience-gold screen tests: a signed-in phone,
// the screen on top of a tab, toasts and alerts on screen, and waiting until
// the fake server's replies have been handled.

#include "platform/kit/alert.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/window.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"
#include "tests/support/app_fixture.h"

#include <QJsonObject>
#include <QStringList>
#include <QTest>

namespace rewards_test {

// Lets every request and what its reply sets off run to the end.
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

// The seed user signed in on the server and locally, with the balances of
// the account summary (red packet 88.00).
inline void signIn(test_support::AppFixture &phone)
{
    phone.showRoot();
    phone.fx.signIn();
    VLKUser *user = VLKUser::shareUser();
    user->initUserByDic_sender(test_support::json("{'userId':'1001','userName':'13800138000'}"), true);
    user->setStep(3);
    VLKUrlRequest::sharedManager()->GetUserAccountIndex();
    settle(phone);
}

template <typename Screen>
Screen *topOf(test_support::AppFixture &phone, int tab)
{
    kit::NavigationController *stack = phone.tab(tab);
    return stack ? qobject_cast<Screen *>(stack->topViewController()) : nullptr;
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

// "title|message" of each alert on screen.
inline QStringList alertTexts()
{
    QStringList texts;
    for (const kit::ShownAlert &alert : kit::test::alerts())
        texts.append(alert.title + QLatin1Char('|') + alert.message);
    return texts;
}

inline bool pressAlert(int tag, int button)
{
    kit::AlertPresenter &alerts = kit::AlertPresenter::instance();
    const std::optional<kit::ShownAlert> alert = alerts.alertWithTag(tag);
    return alert && alerts.pressButton(alert->id, button);
}

// The parameter `key` of each request the fake server got on `path`.
inline QStringList sent(test_support::AppFixture &phone, const char *path, const char *key)
{
    QStringList values;
    for (const devserver::Request &request : phone.fx.server().requestsTo(QString::fromLatin1(path)))
        values.append(request.param(QString::fromLatin1(key)));
    return values;
}

// The seed user's account record as the fake server holds it now.
inline QJsonObject account(test_support::AppFixture &phone)
{
    return phone.fx.server().state().value(QStringLiteral("accounts")).toObject().value(QStringLiteral("1001")).toObject();
}

} // namespace rewards_test
