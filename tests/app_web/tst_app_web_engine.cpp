// The activity page on the real web engine: a button of the fake server's
// activity page navigates from script to "?type=3"; the address is never
// requested and the account tab is selected.

#include "app/shell/shell_names.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "platform/core/settings_store.h"
#include "platform/kit/application.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/window.h"
#include "platform/net/base_url.h"
#include "platform/ui/web_engine_view.h"
#include "tests/support/server_fixture.h"

#include <QApplication>
#include <QTest>

// Each test starts from a reset fake server (init) and ends with its served requests checked by
// verifyServed (cleanup), because m_fx lives as long as the test object.
class TestAppWebEngine : public QObject
{
    Q_OBJECT

    test_support::ServerFixture m_fx;

private Q_SLOTS:
    void init() { m_fx.reset(); }
    void cleanup() { m_fx.verifyServed(); }

    void actionButtonIsInterceptedByTheActivityPage()
    {
        // This must run before the page is made: the qobject_cast below expects the page's web
        // view to be a platform::WebEngineView. The end of the test undoes it by setting the
        // factory back to nullptr.
        platform::installWebEngineViews();

        auto *window = new kit::Window;
        auto *tabs = new VLKTabbarViewController;
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // The home tab is taken as a navigation controller so its stack can be counted later;
        // qobject_cast gives null if that tab holds anything else.
        auto *home = qobject_cast<kit::NavigationController *>(tabs->viewControllers().value(shell::kHomeTab));
        auto *page = new VLKHotActivityViewController;
        const QString address = m_fx.server().baseUrl() + QStringLiteral("WebSpread/activity/1");
        page->setStrUrl(address);
        page->setRemark(QStringLiteral("新手专享"));
        home->pushViewController_animated(page, false);

        auto *engine = qobject_cast<platform::WebEngineView *>(page->webView());
        QVERIFY(engine);
        QVERIFY(engine->hasEngine());
        bool loaded = false;
        connect(engine, &platform::WebView::didFinishLoad, this, [&loaded] { loaded = true; });
        // The slot is connected only after the push, so the wait covers the first load finishing
        // after this point, for up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 30000);
        // The load itself asked the fake server once; the same count after the click shows the
        // "?type=3" address was never fetched.
        QCOMPARE(m_fx.server().requestsTo(QStringLiteral("WebSpread/activity")).size(), 1);

        // A script-driven navigation, as the page's "我的账户" button makes.
        engine->runJavaScript(QStringLiteral("document.getElementById('type3').click();"));
        // The click is answered by switching to the account tab instead of loading; the wait
        // allows the script round trip.
        QTRY_COMPARE_WITH_TIMEOUT(tabs->selectedIndex(), int(shell::kAccountTab), 30000);
        // No screen was pushed on the home stack by the intercepted navigation, so only the
        // activity page is still there.
        QCOMPARE(home->viewControllers().size(), 1);
        QCOMPARE(m_fx.server().requestsTo(QStringLiteral("WebSpread/activity")).size(), 1);

        delete window;
        // Objects released with deleteLater are destroyed here, while the web view factory is
        // still installed, before the global overrides are cleared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::clearBaseUrlOverride();
        platform::WebView::setFactory(nullptr);
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and this attribute only takes effect when set
    // before QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestAppWebEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_web_engine.moc"
