// The root tab bar with its tab switching, and the toasts.

#include "app/shell/hud_toast.h"
#include "app/shell/shell_names.h"
#include "app/shell/vlk_navigation_view_controller.h"
#include "app/shell/vlk_tabbar.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using kit::ProgressHud;

namespace {
// Makes a fresh tab bar root and installs it as the window's root, so the four tabs exist as soon
// as this returns.
VLKTabbarViewController *installRoot(kit::Window &window)
{
    auto *root = new VLKTabbarViewController;
    window.setRootViewController(root);
    return root;
}

// QList::value gives null for an index outside the list, and qobject_cast of null is null, so an
// index past the tabs yields nullptr instead of failing.
kit::NavigationController *tab(VLKTabbarViewController *root, int index)
{
    return qobject_cast<kit::NavigationController *>(root->viewControllers().value(index));
}

// The button sits at a fixed place inside the screen's view and is shown, so a tap on it can reach
// it and be counted by a QSignalSpy.
QPushButton *buttonOn(kit::ViewController *screen)
{
    auto *button = new QPushButton(QStringLiteral("投资"), screen->view());
    button->setGeometry(40, 40, 120, 44);
    button->show();
    return button;
}

// Turns the UTF-8 name constant into a QString for the default center; callers read the effect
// right after posting, with no event processing in between.
void post(const char *name)
{
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(name));
}

// Whether `widget` lies inside the window and its place in the screenshot
// shows something drawn there (text), not one flat colour.
bool showsText(const QImage &image, const QWidget &window, const QWidget *widget)
{
    // Maps the widget's origin into window coordinates, then rejects anything hidden, empty or not
    // wholly inside the window before any pixel is read.
    const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    if (!widget->isVisible() || place.isEmpty() || !window.rect().contains(place))
        return false;
    // The screenshot is in device pixels, so the logical rect is scaled: at ratio 2, a label at
    // (10,20) sized 100x30 covers pixels (20,40) sized 200x60.
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(QPoint(int(place.left() * ratio), int(place.top() * ratio)), place.size() * ratio);
    int darkest = 255;
    int lightest = 0;
    // Scans every pixel of the area and keeps the lowest and highest lightness seen.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const int lightness = image.pixelColor(x, y).lightness();
            darkest = qMin(darkest, lightness);
            lightest = qMax(lightest, lightness);
        }
    }
    // Lightness runs from 0 to 255, so black text (0) on the rgb(240,240,240) background gives a
    // spread of 240 and passes, while a flat area gives 0 and fails.
    return lightest - darkest > 100;
}
} // namespace

// Each test function builds its own fixture, so windows, toasts and the root last for one function
// only.
class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function, so a scene registered in one function, such as
    // the product list root, cannot reach the next.
    void cleanup() { kit::Storyboard::reset(); }

    // The product list root is registered before the root is made, so tab 1's first screen comes
    // from that registration; the objectName check at the end proves it.
    void fourStyledTabsWithRegisteredRoots()
    {
        kit::test::KitFixture fixture;
        kit::Storyboard::registerViewController(QString::fromUtf8(shell::kProductListRootScene), [] {
            auto *list = new kit::ViewController;
            list->setObjectName(QStringLiteral("productList"));
            list->setTitle(QStringLiteral("投资列表"));
            return list;
        });
        VLKTabbarViewController *root = installRoot(fixture.window());
        QCOMPARE(root->viewControllers().size(), 4);
        const QStringList titles{"首页", "投资列表", "账户", "更多"};
        const QStringList images{"main", "inrich", "mine", "more"};
        // For each tab the selected image is the plain image name plus "-1", for example "main"
        // and "main-1", and items render their images unaltered.
        for (int i = 0; i < 4; ++i) {
            auto *nav = qobject_cast<VLKNavigationViewController *>(root->viewControllers().at(i));
            QVERIFY(nav);
            QCOMPARE(nav->tabBarItem()->title(), titles.at(i));
            QCOMPARE(nav->tabBarItem()->imageName(), images.at(i));
            QCOMPARE(nav->tabBarItem()->selectedImageName(), images.at(i) + "-1");
            QVERIFY(nav->tabBarItem()->rendersOriginalImages());
        }
        QCOMPARE(tab(root, 1)->topViewController()->objectName(), QStringLiteral("productList"));
        QCOMPARE(tab(root, 2)->topViewController()->title(), QStringLiteral("账户"));
        QCOMPARE(root->tabBar()->tintColor(), kit::theme::kTint);

        // The home tab's bar uses the accent colour, is opaque and has a white tint; its title
        // comes from the home screen.
        kit::NavigationBar *bar = tab(root, 0)->navigationBar();
        QCOMPARE(bar->barTintColor(), kit::theme::kAccent);
        QVERIFY(!bar->isTranslucent());
        QCOMPARE(bar->tintColor(), QColor(Qt::white));
        QCOMPARE(bar->titleText(), QStringLiteral("首页"));
        // Bars of screens made later take the same colour.
        QCOMPARE(kit::NavigationBar().barTintColor(), kit::theme::kAccent);
    }

    // Each row pairs a notification with the tab it should select; the last row posts the
    // hide-navigation-bar notification, which the root ignores, so the selection stays at 3.
    void tabSwitchNotificationsSelectTheirTabs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("selected");
        QTest::newRow("product list") << QString::fromUtf8(shell::kGoProductListNotification) << 1;
        QTest::newRow("account") << QString::fromUtf8(shell::kGoAccountNotification) << 2;
        QTest::newRow("home") << QString::fromUtf8(shell::kGoHomeNotification) << 0;
        QTest::newRow("unobserved bar notification") << QString::fromUtf8(shell::kHideNavigationBarNotification) << 3;
    }

    // A screen is pushed on the home tab first; the final check that the home stack still holds 2
    // screens shows that switching tabs leaves each stack alone.
    void tabSwitchNotificationsSelectTheirTabs()
    {
        QFETCH(QString, name);
        QFETCH(int, selected);
        kit::test::KitFixture fixture;
        VLKTabbarViewController *root = installRoot(fixture.window());
        tab(root, 0)->pushViewController_animated(new kit::ViewController, true);
        // Starting on tab 3 makes every expected index differ from the start, so the home row's 0
        // proves a real switch.
        root->setSelectedIndex(3);
        platform::NotificationCenter::defaultCenter().post(name);
        QCOMPARE(root->selectedIndex(), selected);
        QCOMPARE(tab(root, 0)->viewControllers().size(), 2);
    }

    // Presenting something over the tabs changes the selection only when it is a full-screen
    // navigation controller, and only once that controller is dismissed.
    void homeTabIsSelectedOnEveryAppearance()
    {
        kit::test::KitFixture fixture;
        VLKTabbarViewController *root = installRoot(fixture.window());
        QCOMPARE(root->selectedIndex(), 0);
        post(shell::kGoAccountNotification);
        kit::ViewController *account = tab(root, 2)->topViewController();

        // A panel laid over the tabs leaves them as they are.
        auto *panel = new kit::ViewController;
        // OverFullScreen lays the panel over the account tab, and its dismissal must keep tab 2
        // selected.
        panel->setModalPresentationStyle(kit::ModalPresentationStyle::OverFullScreen);
        account->presentViewController_animated_completion(panel, true);
        panel->dismissViewControllerAnimated_completion(true);
        QCOMPARE(root->selectedIndex(), 2);

        // A full-screen screen (sign-in) and its dismissal bring the home tab.
        auto *signIn = new VLKNavigationViewController(new kit::ViewController);
        account->presentViewController_animated_completion(signIn, true);
        QCOMPARE(root->selectedIndex(), 2);
        signIn->topViewController()->dismissViewControllerAnimated_completion(true);
        QCOMPARE(root->selectedIndex(), 0);
        QVERIFY(tab(root, 0)->topViewController()->isOnScreen());
        QVERIFY(!account->isOnScreen());
    }

    // The texts include markup, an empty string and an ampersand, and each is compared exactly
    // with the label text, so the text must reach the label unchanged.
    void iconToastsHideAfterSevenTenths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << "success" << QStringLiteral("投资成功");
        QTest::newRow("error") << "error" << QStringLiteral("<b>余额不足</b>");
        QTest::newRow("error without text") << "error" << QString();
        QTest::newRow("named icon") << "icon" << QStringLiteral("A&B");
    }

    // Every kind of icon toast becomes a custom-view HUD with an image and no dimming, which lives
    // exactly 700 ms of virtual time.
    void iconToastsHideAfterSevenTenths()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        kit::test::KitFixture fixture;
        if (kind == "success")
            HudToast::showSuccess(text);
        else if (kind == "error")
            HudToast::showError(text);
        else
            HudToast::show_icon_view(text, QString::fromLatin1(HudToast::kSuccessIcon), nullptr);
        // The toast is looked up on the fixture window, so that is where it must have been placed.
        QPointer<ProgressHud> hud = ProgressHud::HUDForView(&fixture.window());
        QVERIFY(hud);
        QCOMPARE(hud->labelText(), text);
        QCOMPARE(hud->mode(), ProgressHud::Mode::CustomView);
        QVERIFY(!hud->customImage().isNull());
        QVERIFY(!hud->dimBackground());
        // Advancing 699 ms and then 1 ms pins the end at exactly 700 ms; the QPointer turns null
        // once the HUD is deleted.
        kit::test::advance(699);
        QVERIFY(hud);
        kit::test::advance(1);
        QVERIFY(hud.isNull());
    }

    // The waiting toast dims the background, spins, and lasts exactly 10000 ms unless hideHUD
    // removes it sooner.
    void waitingToastHidesAfterTenSecondsOrOnHide()
    {
        kit::test::KitFixture fixture;
        QPointer<ProgressHud> hud = HudToast::showMessage(QStringLiteral("正在加载"));
        QVERIFY(hud);
        QCOMPARE(hud->parentWidget(), &fixture.window());
        QVERIFY(hud->dimBackground());
        QCOMPARE(hud->mode(), ProgressHud::Mode::Indeterminate);
        kit::test::advance(9999);
        QVERIFY(hud);
        kit::test::advance(1);
        QVERIFY(hud.isNull());

        hud = HudToast::showMessage(QStringLiteral("正在登录,请稍后"));
        kit::test::advance(3000);
        HudToast::hideHUD();
        // The HUD need not be gone until queued events have run, so hiding is checked only after
        // processing them.
        kit::test::processEvents();
        QVERIFY(hud.isNull());
        // Lets the second toast's ten-second timeout expire after the toast is already gone; the
        // test requires this to pass and to leave no HUD behind.
        kit::test::advance(10000);
        HudToast::hideHUD(); // nothing left: nothing happens
        QCOMPARE(ProgressHud::HUDForView(&fixture.window()), nullptr);
    }

    // The first toast is shown at 0 ms and the second at 2000 ms; the error toast shown last is
    // the topmost, and HUDForView returns it.
    void hideHudHidesOnlyTheTopmostToast()
    {
        kit::test::KitFixture fixture;
        QPointer<ProgressHud> first = HudToast::showMessage(QStringLiteral("一"));
        kit::test::advance(2000);
        QPointer<ProgressHud> second = HudToast::showMessage(QStringLiteral("二"));
        HudToast::showError(QStringLiteral("失败"));
        QPointer<ProgressHud> icon = ProgressHud::HUDForView(&fixture.window());
        QCOMPARE(ProgressHud::allHUDsForView(&fixture.window()).size(), 3);

        // Each hideHUD removes only the topmost toast: first the icon toast, then the second
        // waiting toast.
        HudToast::hideHUD(); // the icon toast is on top
        kit::test::processEvents();
        QVERIFY(icon.isNull());
        QVERIFY(first && second);
        HudToast::hideHUD();
        kit::test::processEvents();
        QVERIFY(second.isNull());
        QVERIFY(first);
        // The first toast keeps its own timeout: at 2000 + 7999 = 9999 ms it still exists, and at
        // 10000 ms it is gone.
        kit::test::advance(7999);
        QVERIFY(first);
        kit::test::advance(1);
        QVERIFY(first.isNull());
    }

    // A second window shown after the fixture's makes two places for toasts; the two toasts end up
    // one on each window.
    void toastsUseTheKeyOrTheLastWindow()
    {
        kit::test::KitFixture fixture;
        kit::Window above;
        above.show();
        HudToast::showSuccess(QStringLiteral("成功"));
        HudToast::showMessage(QStringLiteral("正在加载"));
        QCOMPARE(ProgressHud::allHUDsForView(&fixture.window()).size(), 1);
        QCOMPARE(ProgressHud::allHUDsForView(&above).size(), 1);
        // hideHUD takes away the toast on the later window and leaves the fixture window's toast
        // in place.
        HudToast::hideHUD();
        kit::test::processEvents();
        QVERIFY(ProgressHud::allHUDsForView(&above).isEmpty());
        QCOMPARE(ProgressHud::allHUDsForView(&fixture.window()).size(), 1);

        // A given view hosts the toast instead.
        HudToast::showError_toView(QStringLiteral("错误"), &above);
        QCOMPARE(ProgressHud::allHUDsForView(&above).size(), 1);
    }

    // While a toast is up, kit::test::tap reports false, for the screen's button and for the tab
    // bar alike.
    void toastTakesEveryTap()
    {
        kit::test::KitFixture fixture;
        VLKTabbarViewController *root = installRoot(fixture.window());
        QPushButton *button = buttonOn(tab(root, 0)->topViewController());
        QSignalSpy clicked(button, &QPushButton::clicked);

        HudToast::showSuccess(QStringLiteral("成功"));
        QVERIFY(!kit::test::tap(button));
        // The blocked tap on tab 1 must leave the home tab selected.
        QVERIFY(!kit::test::tap(root->tabBar()->buttonAt(1)));
        QCOMPARE(root->selectedIndex(), 0);
        // At 700 ms the success toast has gone, and taps get through again.
        kit::test::advance(700);
        QVERIFY(kit::test::tap(button));

        HudToast::showMessage(QStringLiteral("正在加载"));
        QVERIFY(!kit::test::tap(button));
        HudToast::hideHUD();
        kit::test::processEvents();
        QVERIFY(kit::test::tap(button));
        // Only the two taps that got through reached the button; the blocked ones never clicked
        // it.
        QCOMPARE(clicked.count(), 2);
    }

    // Runs with no fixture and no window: every toast call must do nothing and leave no timer
    // behind.
    void noWindowShowsNothing()
    {
        platform::VirtualScheduler clock;
        platform::ScopedScheduler scope(clock);
        QVERIFY(kit::Application::shared().windows().isEmpty());
        HudToast::showSuccess(QStringLiteral("成功"));
        QCOMPARE(HudToast::showMessage(QStringLiteral("正在加载")), nullptr);
        HudToast::hideHUD();
        // No pending work on the clock means no toast scheduled a timeout.
        QCOMPARE(clock.pendingCount(), 0);
    }

    // The platform ToastPresenter interface must lead to the same HUD on the window, both for
    // showing and for hiding.
    void sessionLayerToastsGoThroughHudToast()
    {
        kit::test::KitFixture fixture;
        HudToastPresenter presenter;
        platform::ToastPresenter::setInstance(&presenter);
        platform::ToastPresenter::instance().showMessage(QStringLiteral("正在加载"));
        QPointer<ProgressHud> hud = ProgressHud::HUDForView(&fixture.window());
        QVERIFY(hud);
        QCOMPARE(hud->labelText(), QStringLiteral("正在加载"));
        platform::ToastPresenter::instance().hideHUD();
        kit::test::processEvents();
        QVERIFY(hud.isNull());
        // The presenter is a local that dies when the function ends, so the instance is cleared
        // before that.
        platform::ToastPresenter::setInstance(nullptr);
    }

    // Screenshots of the root with a toast, then with an alert, as a person
    // would look at them: the toast's text and the alert's button are on
    // screen and drawn. Each run writes into a folder of its own.
    void screenshotOfTheRootWithToastAndAlert()
    {
        // QTemporaryDir removes the folder and its screenshots when it goes out of scope.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        kit::test::KitFixture fixture;
        VLKTabbarViewController *root = installRoot(fixture.window());
        // A light grey background gives drawn text a strong contrast for showsText to measure.
        tab(root, 0)->topViewController()->view()->setStyleSheet(QStringLiteral("background: rgb(240,240,240);"));
        HudToast::showSuccess(QStringLiteral("投资成功"));
        const QImage toast = kit::test::screenshot(folder.filePath(QStringLiteral("root_toast.png")));
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("root_toast.png"))));
        // Dividing by the device pixel ratio gives the logical size, which must match the
        // fixture's default 375x667 screen.
        QCOMPARE(toast.size() / toast.devicePixelRatio(), QSize(375, 667));
        QWidget *toastText = kit::test::findByText(QStringLiteral("投资成功"));
        QVERIFY(toastText);
        QVERIFY(showsText(toast, fixture.window(), toastText));

        kit::AlertView alert(QStringLiteral("温馨提示"), QStringLiteral("您的登录状态已经失效,请重新登录"), nullptr,
                             QStringLiteral("确定"));
        alert.show();
        const QImage withAlert = kit::test::screenshot(folder.filePath(QStringLiteral("root_toast_alert.png")));
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("root_toast_alert.png"))));
        // The alert's title, message and button must each be found and visibly drawn in the second
        // screenshot.
        for (const QString &text : {QStringLiteral("温馨提示"), QStringLiteral("您的登录状态已经失效,请重新登录"),
                                    QStringLiteral("确定")}) {
            QWidget *shown = kit::test::findByText(text);
            QVERIFY2(shown, qPrintable(text));
            QVERIFY2(showsText(withAlert, fixture.window(), shown), qPrintable(text));
        }
    }

    // An error toast whose text fits the screen's width shows it on one
    // line; a longer one wraps at the full width the toast allows, never
    // leaving a character alone on a line.
    void toastTextWrapsOnlyWhenItMust_data()
    {
        // Each row gives a screen size, a text and whether that text must fit on one line.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("short") << kit::kScreen375x667 << QStringLiteral("没有联网") << true;
        QTest::newRow("ten characters") << kit::kScreen375x667 << QStringLiteral("请输入正确的手机号码") << true;
        QTest::newRow("eleven characters") << kit::kScreen375x667 << QStringLiteral("网络不给力，请稍后再试") << true;
        QTest::newRow("fourteen at 320") << kit::kScreen320x568 << QStringLiteral("交易密码错误，请重新输入密码") << true;
        QTest::newRow("long") << kit::kScreen320x568
                              << QStringLiteral("您今日的提现次数已经用完，请明天再来提现，如有疑问请联系客服") << false;
    }

    void toastTextWrapsOnlyWhenItMust()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, text);
        QFETCH(bool, oneLine);
        kit::test::KitFixture fixture(screen);
        HudToast::showError(text);
        ProgressHud *hud = ProgressHud::HUDForView(&fixture.window());
        QVERIFY(hud);
        auto *label = hud->findChild<QLabel *>(QStringLiteral("progressHudLabel"));
        QVERIFY(label && label->isVisible());
        const QFontMetrics metrics(label->font());
        // Rounds height over line spacing to the nearest whole line: with a spacing of 20, a
        // height of 41 gives (41+10)/20 = 2 and a height of 19 gives 1.
        const int lines = (label->height() + metrics.lineSpacing() / 2) / metrics.lineSpacing();
        QCOMPARE(lines == 1, oneLine);
        // The label is at least as tall as its text needs at its width, so no line is cut off.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        const QRect box = hud->findChild<QWidget *>(QStringLiteral("progressHudBox"))->geometry();
        // The toast's box must lie wholly inside the window at either screen size.
        QVERIFY(fixture.window().rect().contains(box));
        if (!oneLine) {
            // Each line but the last is filled: the last holds more than a
            // character or two.
            const int perLine = label->width() / metrics.horizontalAdvance(QStringLiteral("字"));
            QVERIFY(text.size() % perLine == 0 || text.size() % perLine > 2);
        }
    }

    // The plain shell screen: nothing of its own, an empty view.
    void plainTabbarScreen()
    {
        kit::test::KitFixture fixture;
        VLKTabbarViewController *root = installRoot(fixture.window());
        // The plain screen is pushed without animation and must be on screen at once, with no
        // title and an empty view.
        auto *screen = new VLKTabbar;
        tab(root, 0)->pushViewController_animated(screen, false);
        QVERIFY(screen->isOnScreen());
        QCOMPARE(screen->className(), QStringLiteral("VLKTabbar"));
        QCOMPARE(screen->title(), QString());
        QVERIFY(screen->view()->children().isEmpty());
        // A memory warning must leave the shown screen in place.
        screen->didReceiveMemoryWarning();
        QVERIFY(screen->isOnScreen());
    }
};

// QTEST_MAIN makes the application object and runs every private slot; the moc include is needed
// because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
