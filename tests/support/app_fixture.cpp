/*
 * Builds the test phone around one screen test. The constructor resets the fake server, treats the
 * first frame as painted, resets the storyboard so duplicate registrations fail, registers every
 * scene, and installs the recording services, the toast presenter and the keyboard manager as
 * platform instances. The destructor checks that every request was served, then uninstalls those
 * same instances and resets the guide and storyboard. showRoot makes the root once, and pushOnTab
 * goes through it. signIn builds the session user from the server's account record.
 */
#include "tests/support/app_fixture.h"

#include "program/all_areas.h"
#include "app/guide/ks_guide_manager.h"
#include "app/launch/app_delegate.h"
#include "app/shell/hud_toast.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "platform/core/first_frame.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/window.h"
#include "platform/services/toast_presenter.h"
#include "server/vlk_user.h"

#include <QJsonObject>

namespace test_support {

// Members are built in declaration order, kit before m_toasts, and the body runs only once all of
// them exist.
AppFixture::AppFixture(QSize screen) : kit(screen), m_toasts(std::make_unique<HudToastPresenter>())
{
    fx.reset();
    // The window of a screen test counts as painted: what waits for the
    // first frame runs at once (a test of start-up resets it).
    platform::FirstFrame::markPainted();
    // Reset comes before the duplicate check and registerAllScenes, so registration starts from an
    // empty storyboard.
    kit::Storyboard::reset();
    kit::Storyboard::setFailOnDuplicate(true);
    registerAllScenes();
    platform::UrlOpener::setInstance(&opener);
    platform::Pasteboard::setInstance(&pasteboard);
    platform::ShareClient::setInstance(&share);
    platform::ToastPresenter::setInstance(m_toasts.get());
    platform::KeyboardManager::setInstance(&keyboard);
    // Called only after the desktop keyboard has been installed as the instance.
    AppDelegate::configureKeyboardManager();
}

AppFixture::~AppFixture()
{
    // The destructor body runs before members are destroyed, so the recording services and
    // m_toasts still exist while their instances are cleared.
    fx.verifyServed();
    // The guide manager is a shared object, so its state is reset so it cannot carry into the next
    // test.
    KSGuideManager::shared()->reset();
    platform::UrlOpener::setInstance(nullptr);
    platform::Pasteboard::setInstance(nullptr);
    platform::ShareClient::setInstance(nullptr);
    platform::ToastPresenter::setInstance(nullptr);
    platform::KeyboardManager::setInstance(nullptr);
    kit::Storyboard::reset();
}

VLKTabbarViewController *AppFixture::showRoot(bool firstLaunch)
{
    // The root is made only once; later calls return the same root and ignore firstLaunch.
    if (!m_root) {
        m_root = new VLKTabbarViewController;
        kit.window().setRootViewController(m_root);
        kit.window().makeKeyAndVisible();
        if (!firstLaunch)
            closeGuide();
    }
    return m_root;
}

void AppFixture::closeGuide()
{
    KSGuideManager *guide = KSGuideManager::shared();
    // With no guide view there is nothing to close; otherwise the delegate is cleared before
    // deletion, so the guide's end does not start the teaching overlay and advert.
    if (guide->view()) {
        guide->setDelegate(nullptr);
        guide->deleteNow();
    }
}

void AppFixture::signIn(const QString &uid, std::optional<int> step)
{
    fx.signIn(uid);
    // A uid missing from the accounts gives an empty record, so only userId and an empty userName
    // are filled.
    const QJsonObject record = fx.server().state().value(QStringLiteral("accounts")).toObject().value(uid).toObject();
    // Only non-empty strings count as given; numbers, nulls and "" do not.
    const auto given = [&record](const char *key) {
        const QJsonValue value = record.value(QLatin1StringView(key));
        return value.isString() && !value.toString().isEmpty();
    };
    QJsonObject signIn{{QStringLiteral("userId"), uid}, {QStringLiteral("userName"), record.value(QStringLiteral("username"))}};
    // Name and card number are added together or not at all, for example real_status 1 with an
    // empty card_num adds neither.
    if (record.value(QStringLiteral("real_status")).toInt() == 1 && given("realname") && given("card_num")) {
        signIn.insert(QStringLiteral("realname"), record.value(QStringLiteral("realname")));
        signIn.insert(QStringLiteral("card_num"), record.value(QStringLiteral("card_num")));
    }
    for (const char *key : {"bankcard", "pay_password"}) {
        if (given(key))
            signIn.insert(QLatin1StringView(key), record.value(QLatin1StringView(key)));
    }
    VLKUser *user = VLKUser::shareUser();
    user->initUserByDic_sender(signIn, true);
    user->initUserInfoByDic(record);
    // The step is overridden only when the caller gives one.
    if (step)
        user->setStep(*step);
}

kit::NavigationController *AppFixture::tab(int index) const
{
    // Null until showRoot has run, and for any index outside the tabs.
    return m_root ? qobject_cast<kit::NavigationController *>(m_root->viewControllers().value(index)) : nullptr;
}

kit::ViewController *AppFixture::pushOnTab(int index, kit::ViewController *screen)
{
    showRoot()->setSelectedIndex(index);
    tab(index)->pushViewController_animated(screen, false);
    return screen;
}

} // namespace test_support
