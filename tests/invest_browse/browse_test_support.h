#pragma once
// What the browse tests share: the screens of the root's tabs and the
// screen a segue pushed.

#include "app/guide/ks_guide_manager.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "tests/support/app_fixture.h"

#include <QTest>

namespace browse_test {

template <typename Screen>
Screen *root(test_support::AppFixture &phone, int tab, bool firstLaunch = false)
{
    phone.showRoot(firstLaunch);
    return qobject_cast<Screen *>(phone.tab(tab)->viewControllers().value(0));
}

// Waits until every request in flight has been answered and handled.
[[nodiscard]] inline bool idle()
{
    return test_support::ServerFixture::waitIdle();
}

inline kit::ViewController *top(test_support::AppFixture &phone, int tab)
{
    return phone.tab(tab)->topViewController();
}

// The requests the server saw for `path`, parameter `key` of each.
inline QStringList sent(test_support::AppFixture &phone, const char *path, const char *key)
{
    QStringList values;
    for (const devserver::Request &request : phone.fx.server().requestsTo(QString::fromLatin1(path)))
        values.append(request.has(QString::fromLatin1(key)) ? request.param(QString::fromLatin1(key))
                                                           : QStringLiteral("(absent)"));
    return values;
}

// Parameter `key` of the last request for `path`; "(none)" before any.
inline QString lastSent(test_support::AppFixture &phone, const char *path, const char *key)
{
    const QStringList values = sent(phone, path, key);
    return values.isEmpty() ? QStringLiteral("(none)") : values.last();
}

} // namespace browse_test
