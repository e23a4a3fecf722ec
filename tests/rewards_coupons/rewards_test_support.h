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
#include "tests/support/screen_probes.h"

#include <QJsonObject>
#include <QStringList>
#include <QTest>

#include <ctime>

namespace rewards_test {

using test_support::toastTexts;
using test_support::alertTexts;
using test_support::topOf;
using test_support::settle;

// The seed user signed in on the server and locally, with the balances of
// the account summary (red packet 88.00).
inline void signIn(test_support::AppFixture &phone)
{
    phone.showRoot();
    phone.signIn();
    VLKUrlRequest::sharedManager()->GetUserAccountIndex();
    settle(phone);
}

// The device's time zone set to `zone` for the life of the object, then
// back to what it was.
class PinnedZone final
{
public:
    explicit PinnedZone(const char *zone) : m_wasSet(qEnvironmentVariableIsSet("TZ")), m_was(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~PinnedZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_was);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    Q_DISABLE_COPY_MOVE(PinnedZone)

private:
    bool m_wasSet;
    QByteArray m_was;
};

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
