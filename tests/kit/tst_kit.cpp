// The screen layer: lifecycle order, segues, alerts, plain text, style-sheet
// colours, taps through overlays and the application lifecycle.

#include "platform/core/notification_center.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace kit;

namespace {
// Shared record of everything observed in order: each Probe hook, each recording delegate and each
// notification observer appends to it. init clears it before every test and TwoTabs clears it
// after setup, so comparisons see only what the test itself triggered.
QStringList g_log;

// A screen that records every hook as "<name>.<hook>(<animated>)".
class Probe : public ViewController
{
    Q_OBJECT
public:
    // The name serves as both object name and title, so log entries and the navigation bar title
    // (barsFollowTheStack expects "News") come from the same string.
    explicit Probe(const QString &name) { setObjectName(name); setTitle(name); }
    // viewDidLoad takes no animated flag, so it is logged bare. Tests use its position to prove a
    // view loads before its first appearance hooks.
    void viewDidLoad() override { g_log << objectName() + QStringLiteral(".viewDidLoad"); }
    void viewWillAppear(bool a) override { record("viewWillAppear", a); }
    void viewDidAppear(bool a) override { record("viewDidAppear", a); }
    void viewWillDisappear(bool a) override { record("viewWillDisappear", a); }
    void viewDidDisappear(bool a) override { record("viewDidDisappear", a); }
    // Logs the source, the segue identifier, the sender map's "pid" and whether the destination's
    // view is already loaded, then copies "pid" onto the destination as a dynamic property.
    // Example: A performing "confirm" with {pid: "42"} logs "A.prepare(confirm,42,loaded=0)" and
    // leaves D with property pid = "42".
    void prepareForSegue_sender(StoryboardSegue &segue, const QVariant &sender) override
    {
        auto *destination = segue.destinationViewController();
        // The first arg call fills %1 to %3 at once; the second fills %4 with the load flag, which
        // prints as 0 or 1.
        g_log << QStringLiteral("%1.prepare(%2,%3,loaded=%4)")
                     .arg(objectName(), segue.identifier(), sender.toMap().value(QStringLiteral("pid")).toString())
                     .arg(destination->isViewLoaded());
        destination->setProperty("pid", sender.toMap().value(QStringLiteral("pid")));
    }

private:
    // Produces "<name>.<hook>(<0|1>)", the exact form that hooks() builds for its expected lists.
    void record(const char *hook, bool animated)
    {
        g_log << QStringLiteral("%1.%2(%3)").arg(objectName(), QLatin1String(hook)).arg(int(animated));
    }
};

// Collects alert answers for later comparison. It is also a QObject so it can be heap-allocated
// and deleted while its alert is still showing, as alertWhoseDelegateIsGoneAnswersNobody does.
class RecordingDelegate : public QObject, public AlertViewDelegate
{
    Q_OBJECT
public:
    void alertView_clickedButtonAtIndex(const AlertView &alert, int index) override
    {
        // Each answer is stored as "tag:index", e.g. "1990:1", so a single list shows both which
        // alert answered and which button.
        answers << QStringLiteral("%1:%2").arg(alert.tag()).arg(index);
    }
    QStringList answers;
};

// A push alert (with a cancel button) under an update alert (without one).
struct PushAndUpdate
{
    // The push alert has a cancel title and one other button; the update alert has an empty cancel
    // title and two others. With a cancel button, cancel is index 0 and the others follow from 1.
    // Without one, the first other button is index 0.
    explicit PushAndUpdate(RecordingDelegate &delegate)
        : push(QStringLiteral("推送通知"), QStringLiteral("新品上线"), &delegate, QStringLiteral("取消"),
               {QStringLiteral("确认")}),
          update(QStringLiteral("发现新版本"), QStringLiteral("1.2"), &delegate, QString(),
                 {QStringLiteral("立即更新"), QStringLiteral("稍后")})
    {
        // The tags tell the two alerts apart, both in the delegate's answers and in the test
        // helpers that look alerts up by tag.
        push.setTag(1990);
        update.setTag(12345);
        // The update alert is shown last, so it starts on top; tests rely on it being answered
        // before the push alert.
        push.show();
        update.show();
    }
    AlertView push;
    AlertView update;
};

// Prefixes each lifecycle hook with "delegate." so its place relative to the matching notification
// name is visible in the shared log. Launching returns true, so a launch through it is expected to
// succeed.
class RecordingAppDelegate : public ApplicationDelegate
{
public:
    bool application_didFinishLaunchingWithOptions(Application &, const QVariantMap &) override
    {
        g_log << QStringLiteral("delegate.didFinishLaunching");
        return true;
    }
    void applicationDidBecomeActive(Application &) override { g_log << QStringLiteral("delegate.didBecomeActive"); }
    void applicationWillResignActive(Application &) override { g_log << QStringLiteral("delegate.willResignActive"); }
    void applicationDidEnterBackground(Application &) override { g_log << QStringLiteral("delegate.didEnterBackground"); }
    void applicationWillEnterForeground(Application &) override { g_log << QStringLiteral("delegate.willEnterForeground"); }
};

// Two tabs, each a navigation stack with a probe at the root, on the window.
struct TwoTabs
{
    // Members are created in declaration order before the constructor body runs. home and other
    // each start with a Probe root, named A and X.
    TabBarController *tabs = new TabBarController;
    NavigationController *home = new NavigationController(new Probe(QStringLiteral("A")));
    NavigationController *other = new NavigationController(new Probe(QStringLiteral("X")));
    // Making the tab controller the root loads and shows only tab 0's A (see
    // firstAppearanceLoadsOnlyTheSelectedTab). The log is then cleared, so a test starts with A on
    // screen and an empty record.
    explicit TwoTabs(Window &window)
    {
        tabs->setViewControllers({home, other});
        window.setRootViewController(tabs);
        g_log.clear();
    }
};

// Builds the expected four-hook order of one transition: the leaving screen's will-disappear, the
// arriving screen's will-appear, then the two did-hooks in the same order. Example: hooks("A",
// "B", true) gives A.viewWillDisappear(1), B.viewWillAppear(1), A.viewDidDisappear(1),
// B.viewDidAppear(1).
QStringList hooks(const QString &from, const QString &to, bool animated)
{
    const QString a = QString::number(int(animated));
    return {from + ".viewWillDisappear(" + a + ")", to + ".viewWillAppear(" + a + ")",
            from + ".viewDidDisappear(" + a + ")", to + ".viewDidAppear(" + a + ")"};
}
} // namespace

class TestKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before each test function runs, so no test sees another's log entries.
    void init() { g_log.clear(); }

    // Scroll indicators lie over the content (which keeps its width), are
    // thin and arrowless, and the wheel and the indicator still scroll.
    void scrollIndicatorsOverlayTheContent()
    {
        // An overlay style should leave the whole content width to the viewport; the checks below
        // measure that and the bar's thickness.
        test::KitFixture fixture;
        auto *area = new QScrollArea(&fixture.window());
        auto *content = new QWidget;
        // Content 2000 tall in a 400-high area guarantees a non-zero vertical scroll range.
        content->resize(300, 2000);
        area->setWidget(content);
        area->setGeometry(0, 0, 320, 400);
        area->show();
        test::processEvents();
        QScrollBar *bar = area->verticalScrollBar();
        // SH_ScrollBar_Transient reports scroll bars that appear over the content instead of
        // taking layout space.
        QVERIFY(area->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, area));
        // The viewport loses only the frame on each side, nothing to the bar. With a frame of 1 on
        // a 320-wide area, that is 318.
        QCOMPARE(area->viewport()->width(), area->width() - 2 * area->frameWidth());
        QVERIFY(bar->width() <= 8);

        // An angle delta of (0, -120) is one wheel notch downward, so the bar's value must rise
        // above zero.
        QWheelEvent wheel(QPointF(50, 50), area->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
        // Moving the indicator itself to its maximum must stick, showing it still drives
        // scrolling.
        bar->setValue(bar->maximum());
        QCOMPARE(bar->value(), bar->maximum());
    }
    // Storyboard registrations are global and a second real registration is refused, so resetting
    // after every test lets later tests register the same identifiers afresh.
    void cleanup() { Storyboard::reset(); }

    // Only the selected tab's screen loads and appears. X logs nothing because tab 1 is never
    // shown, and the first appearance is not animated (0).
    void firstAppearanceLoadsOnlyTheSelectedTab()
    {
        test::KitFixture fixture;
        auto *tabs = new TabBarController;
        tabs->setViewControllers({new NavigationController(new Probe(QStringLiteral("A"))),
                                  new NavigationController(new Probe(QStringLiteral("X")))});
        fixture.window().setRootViewController(tabs);
        QCOMPARE(g_log, QStringList({"A.viewDidLoad", "A.viewWillAppear(0)", "A.viewDidAppear(0)"}));
    }

    void pushAndPopFireHooksInPlatformOrder()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        auto *b = new Probe(QStringLiteral("B"));
        // The pushed screen loads first, then the four transition hooks run with the push's
        // animated flag.
        root.home->pushViewController_animated(b, true);
        QCOMPARE(g_log, QStringList{"B.viewDidLoad"} + hooks("A", "B", true));
        QCOMPARE(root.home->topViewController(), b);
        QVERIFY(b->view()->isVisible());

        // A QPointer turns null once C is destroyed, which lets the test observe the release after
        // the pop.
        QPointer<Probe> c = new Probe(QStringLiteral("C"));
        root.home->pushViewController_animated(c, false);
        g_log.clear();
        QCOMPARE(root.home->popViewControllerAnimated(false), c.data());
        QCOMPARE(g_log, hooks("C", "B", false));
        // Events are processed before the check, so a deferred release also counts.
        test::processEvents();
        QVERIFY2(c.isNull(), "a popped screen is released");

        g_log.clear();
        QCOMPARE(root.home->popViewControllerAnimated(true), b);
        QCOMPARE(g_log, hooks("B", "A", true));
        g_log.clear();
        // Popping at the root returns null and fires no hooks: the stack never drops below its
        // root.
        QCOMPARE(root.home->popViewControllerAnimated(true), nullptr);
        QVERIFY(g_log.isEmpty());
    }

    void popToRootSkipsTheScreensInBetween()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        QPointer<Probe> b = new Probe(QStringLiteral("B"));
        QPointer<Probe> c = new Probe(QStringLiteral("C"));
        root.home->pushViewController_animated(b, true);
        root.home->pushViewController_animated(c, true);
        g_log.clear();
        // Both B and C are returned, but only the top screen C and the root A get transition
        // hooks; B, in between, gets none.
        const auto popped = root.home->popToRootViewControllerAnimated(false);
        QCOMPARE(popped.size(), 2);
        QCOMPARE(g_log, hooks("C", "A", false));
        test::processEvents();
        QVERIFY(b.isNull() && c.isNull());
        QCOMPARE(root.home->viewControllers().size(), 1);
        // Already at the root, popping to root returns an empty list.
        QVERIFY(root.home->popToRootViewControllerAnimated(true).isEmpty());
    }

    void tabSwitchHooksAndHiddenTabs()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        // Pushing onto a tab that is not shown only changes its stack.
        auto *y = new Probe(QStringLiteral("Y"));
        // The other tab is not selected, so Y is only added to its stack: no hooks fire and its
        // view stays unloaded.
        root.other->pushViewController_animated(y, true);
        QVERIFY(g_log.isEmpty());
        QVERIFY(!y->isViewLoaded());

        // Selecting tab 1 shows that tab's top screen Y, not its root X. Y loads first, then the
        // A-to-Y hooks run, not animated.
        root.tabs->setSelectedIndex(1);
        QCOMPARE(g_log, QStringList{"Y.viewDidLoad"} + hooks("A", "Y", false));
        g_log.clear();
        // Selecting the current tab again and selecting a non-existent index 7 both leave the log
        // empty.
        root.tabs->setSelectedIndex(1);
        root.tabs->setSelectedIndex(7);
        QVERIFY(g_log.isEmpty());
        root.tabs->setSelectedIndex(0);
        QCOMPARE(g_log, hooks("Y", "A", false));
    }

    void fullScreenModalHidesAndReturnsWhatLiesUnder()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        auto *m = new Probe(QStringLiteral("M"));
        // Presented from A, but the test expects the tab controller (the window's root) to become
        // the presenter, as the following comparisons show.
        root.home->topViewController()->presentViewController_animated_completion(m, true);
        QCOMPARE(g_log, QStringList{"M.viewDidLoad"} + hooks("A", "M", true));
        QCOMPARE(root.tabs->presentedViewController(), m);
        QCOMPARE(m->presentingViewController(), root.tabs);
        QVERIFY(m->view()->isVisible());

        g_log.clear();
        bool completed = false;
        // By the time dismiss returns, the hooks have run and the completion has already been
        // called; the test checks both without processing events.
        m->dismissViewControllerAnimated_completion(true, [&] { completed = true; });
        QCOMPARE(g_log, hooks("M", "A", true));
        QVERIFY(completed);
        QCOMPARE(root.tabs->presentedViewController(), nullptr);
    }

    void overFullScreenModalLeavesWhatLiesUnder()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        auto *panel = new Probe(QStringLiteral("P"));
        // OverFullScreen keeps the screen below visible, so A is expected to get no disappear or
        // appear hooks.
        panel->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
        root.home->topViewController()->presentViewController_animated_completion(panel, true);
        QCOMPARE(g_log, QStringList({"P.viewDidLoad", "P.viewWillAppear(1)", "P.viewDidAppear(1)"}));
        // A second presentation from the same root is refused.
        QPointer<Probe> refused = new Probe(QStringLiteral("R"));
        // The root already presents the panel, so this presentation is refused and
        // presentedViewController stays the panel.
        root.tabs->presentViewController_animated_completion(refused, false);
        QCOMPARE(root.tabs->presentedViewController(), panel);
        g_log.clear();
        // Dismissing from the presenter fires only P's hooks; A never disappeared, so nothing
        // reappears.
        root.tabs->dismissViewControllerAnimated_completion(false);
        QCOMPARE(g_log, QStringList({"P.viewWillDisappear(0)", "P.viewDidDisappear(0)"}));
        test::processEvents();
        // The refused screen is expected to be released once events are processed.
        QVERIFY(refused.isNull());
    }

    void seguePreparesBeforeTheDestinationLoads_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("kind");
        // One row registers under the source's class name "Probe" as a push; the other registers
        // under the any-source key as a modal. Both must behave alike with respect to prepare
        // order.
        QTest::newRow("push from its own class") << QStringLiteral("Probe") << int(SegueKind::Push);
        QTest::newRow("modal from any source") << QString::fromLatin1(Storyboard::kAnySource) << int(SegueKind::Modal);
    }

    void seguePreparesBeforeTheDestinationLoads()
    {
        QFETCH(QString, source);
        QFETCH(int, kind);
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        QPointer<Probe> destination;
        // The factory stores the new screen in a QPointer captured by reference, so the test can
        // inspect the destination after the segue.
        Storyboard::registerSegue(source, QStringLiteral("confirm"), SegueKind(kind), [&destination] {
            destination = new Probe(QStringLiteral("D"));
            return destination.data();
        });
        auto *a = root.home->topViewController();
        a->performSegueWithIdentifier_sender(QStringLiteral("confirm"), QVariantMap{{"pid", "42"}});
        QVERIFY(destination);
        // The prepare entry comes first with loaded=0, and D's viewDidLoad comes second: prepare
        // runs before the destination's view exists.
        QCOMPARE(g_log.value(0), QStringLiteral("A.prepare(confirm,42,loaded=0)"));
        QCOMPARE(g_log.value(1), QStringLiteral("D.viewDidLoad"));
        QVERIFY(g_log.contains("D.viewDidAppear(1)"));
        QCOMPARE(destination->property("pid").toString(), QStringLiteral("42"));
        // A push lands on the home stack; a modal is presented from the tab controller.
        if (SegueKind(kind) == SegueKind::Push)
            QCOMPARE(root.home->topViewController(), destination.data());
        else
            QCOMPARE(root.tabs->presentedViewController(), destination.data());

        // An unknown identifier changes nothing.
        g_log.clear();
        // D is a Probe too, but no segue "nowhere" is registered for its class or for any source,
        // so nothing is logged.
        destination->performSegueWithIdentifier_sender(QStringLiteral("nowhere"));
        QVERIFY(g_log.isEmpty());
    }

    void storyboardInstantiatesByIdentifier()
    {
        Storyboard::registerViewController(QStringLiteral("touzixiangqing"),
                                           [] { return new Probe(QStringLiteral("Product")); });
        // The instance is attached to nothing, so unique_ptr owns it and deletes it at scope end.
        // Its view is not loaded until first asked for.
        std::unique_ptr<ViewController> product(
            Storyboard::instantiateViewControllerWithIdentifier(QStringLiteral("touzixiangqing")));
        QVERIFY(product);
        QCOMPARE(product->objectName(), QStringLiteral("Product"));
        QVERIFY(!product->isViewLoaded());
        // An unregistered identifier yields null rather than a placeholder.
        QCOMPARE(Storyboard::instantiateViewControllerWithIdentifier(QStringLiteral("missing")), nullptr);
    }

    // A placeholder stands in for a scene until the real screen is
    // registered, in either order; a second real registration is refused and
    // the first one stays.
    void placeholderScenesGiveWayToTheRealOne_data()
    {
        QTest::addColumn<bool>("realFirst");
        QTest::newRow("placeholder, then the real screen") << false;
        QTest::newRow("real screen, then a placeholder") << true;
    }

    void placeholderScenesGiveWayToTheRealOne()
    {
        QFETCH(bool, realFirst);
        const QString scene = QStringLiteral("touzixiangqing");
        const auto real = [] { return new Probe(QStringLiteral("Real")); };
        if (realFirst)
            QVERIFY(Storyboard::registerViewController(scene, real));
        Storyboard::registerPlaceholder(scene, QStringLiteral("UIInvestProductViewController"), QStringLiteral("项目详情"));
        QVERIFY(Storyboard::hasScene(scene));
        if (!realFirst) {
            // With only the placeholder registered, hasScene is true but hasViewController is
            // false.
            QVERIFY(!Storyboard::hasViewController(scene));
            std::unique_ptr<ViewController> standIn(Storyboard::instantiateViewControllerWithIdentifier(scene));
            QVERIFY(qobject_cast<PlaceholderViewController *>(standIn.get()));
            QCOMPARE(standIn->className(), QStringLiteral("UIInvestProductViewController"));
            QCOMPARE(standIn->title(), QStringLiteral("项目详情"));
            // A real registration still succeeds after a placeholder for the same scene.
            QVERIFY(Storyboard::registerViewController(scene, real));
        }
        QVERIFY(Storyboard::hasViewController(scene));
        // A second real registration is refused in both rows, so "Real" stays.
        QVERIFY(!Storyboard::registerViewController(scene, [] { return new Probe(QStringLiteral("Second")); }));
        std::unique_ptr<ViewController> made(Storyboard::instantiateViewControllerWithIdentifier(scene));
        QCOMPARE(made->objectName(), QStringLiteral("Real"));
    }

    // A segue placeholder answers to the target's class name and keeps the
    // sender and what the source's prepare step set; real registrations (the
    // source's own or "*") win over it, and a second real one is refused.
    void seguePlaceholdersKeepWhatTheSourceGave()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        const QString login = QStringLiteral("login");
        // Registers a placeholder segue for class "Probe" and identifier "login". Performing it
        // pushes a PlaceholderViewController onto home.
        Storyboard::registerSeguePlaceholder(QStringLiteral("Probe"), login,
                                             QStringLiteral("VLKLoginTableViewController"), QStringLiteral("登录"));
        auto *a = root.home->topViewController();
        const QVariantMap sender{{QStringLiteral("pid"), QStringLiteral("7")}};
        a->performSegueWithIdentifier_sender(login, sender);
        auto *standIn = qobject_cast<PlaceholderViewController *>(root.home->topViewController());
        QVERIFY(standIn);
        QCOMPARE(standIn->className(), QStringLiteral("VLKLoginTableViewController"));
        QCOMPARE(standIn->title(), QStringLiteral("登录"));
        QCOMPARE(standIn->property("pid").toString(), QStringLiteral("7"));
        QCOMPARE(standIn->sender().toMap(), sender);
        root.home->popToRootViewControllerAnimated(false);

        // A real any-source registration wins over the class-specific placeholder, so the pushed
        // screen is "Any".
        QVERIFY(Storyboard::registerSegue(QString::fromLatin1(Storyboard::kAnySource), login, SegueKind::Push,
                                          [] { return new Probe(QStringLiteral("Any")); }));
        a->performSegueWithIdentifier_sender(login, sender);
        QCOMPARE(root.home->topViewController()->objectName(), QStringLiteral("Any"));
        root.home->popToRootViewControllerAnimated(false);

        // A real registration for the source's own class is accepted alongside the any-source one;
        // the duplicate after it is refused.
        QVERIFY(Storyboard::registerSegue(QStringLiteral("Probe"), login, SegueKind::Push,
                                          [] { return new Probe(QStringLiteral("Own")); }));
        QVERIFY(!Storyboard::registerSegue(QStringLiteral("Probe"), login, SegueKind::Push,
                                           [] { return new Probe(QStringLiteral("Second")); }));
        // A later placeholder does not displace real registrations: the source's own registration
        // wins over both the any-source one and this placeholder.
        Storyboard::registerSeguePlaceholder(QStringLiteral("Probe"), login, QStringLiteral("Other"), QString());
        a->performSegueWithIdentifier_sender(login, sender);
        QCOMPARE(root.home->topViewController()->objectName(), QStringLiteral("Own"));
    }

    void stackedAlertsAnswerByTagAndIndex()
    {
        test::KitFixture fixture;
        RecordingDelegate delegate;
        const PushAndUpdate alerts(delegate);
        // Showing the push alert again adds a second entry on top, so three alerts are listed with
        // push both at the bottom and at the top.
        alerts.push.show();

        QCOMPARE(test::alerts().size(), 3);
        QCOMPARE(test::topAlert()->tag, 1990);
        QCOMPARE(test::alertWithTag(12345)->buttonTitles, QStringList({"立即更新", "稍后"}));

        // Tag 1990 matches two entries; the topmost answers. Index 1 is its only other button,
        // after cancel at 0.
        QVERIFY(test::pressAlertButton(1990, 1));      // the topmost with the tag
        // The update alert has only indices 0 and 1, so index 2 fails and nothing is recorded.
        QVERIFY(!test::pressAlertButton(12345, 2));    // no such button
        QVERIFY(test::pressAlertButton(12345, 0));     // without cancel the first other is 0
        QCOMPARE(delegate.answers, QStringList({"1990:1", "12345:0"}));

        // The remaining one is answered by a tap on its button on screen.
        QVERIFY(test::tapText(QStringLiteral("取消")));
        QCOMPARE(delegate.answers.last(), QStringLiteral("1990:0"));
        QVERIFY(test::alerts().isEmpty());
        QVERIFY(!test::pressAlertButton(1990, 0));
    }

    void alertWhoseDelegateIsGoneAnswersNobody()
    {
        test::KitFixture fixture;
        auto *delegate = new RecordingDelegate;
        AlertView alert(QStringLiteral("提示"), QString(), delegate, QStringLiteral("确定"));
        alert.setTag(2);
        alert.show();
        // The delegate is destroyed while its alert is showing. The press must still succeed and
        // remove the alert.
        delete delegate;
        QVERIFY(test::pressAlertButton(2, 0));
        QVERIFY(test::alerts().isEmpty());
    }

    void alertControllerRunsOneHandlerPerAction()
    {
        test::KitFixture fixture;
        QStringList ran;
        // Each action carries its own handler. A press runs only the chosen action's handler, and
        // the presented alert has no tag.
        auto controller = AlertController::alertControllerWithTitle_message_preferredStyle(
            QStringLiteral("联系客服"), QStringLiteral("点击确认拨打客服电话"));
        controller.addAction(AlertAction::actionWithTitle_style_handler(
            QStringLiteral("400-000"), AlertActionStyle::Destructive, [&] { ran << "call"; }));
        controller.addAction(AlertAction::actionWithTitle_style_handler(QStringLiteral("取消"), AlertActionStyle::Cancel,
                                                                       [&] { ran << "cancel"; }));
        controller.present();
        QVERIFY(!test::topAlert()->tag.has_value());
        QVERIFY(test::pressAlertButton(QStringLiteral("400-000")));
        QCOMPARE(ran, QStringList{"call"});
        // The first press dismissed the alert, so the controller is presented again to reach its
        // cancel action.
        controller.present();
        QVERIFY(test::pressAlertButton(QStringLiteral("取消")));
        QCOMPARE(ran, QStringList({"call", "cancel"}));
    }

    void escapeCancelsAndEnterPressesTheDefault()
    {
        test::KitFixture fixture;
        // Keys go to the window handle even though a line edit had focus before the alerts
        // appeared; the alerts are expected to take them.
        const auto press = [&fixture](Qt::Key key) { QTest::keyClick(fixture.window().windowHandle(), key); };
        // A text field of the screen below had the keyboard first.
        auto *field = new QLineEdit(&fixture.window());
        field->show();
        field->setFocus();
        RecordingDelegate delegate;
        const PushAndUpdate alerts(delegate);

        // The update alert is on top and has no cancel button, so Escape does nothing and both
        // alerts stay.
        press(Qt::Key_Escape); // the top alert has no cancel button
        QCOMPARE(test::alerts().size(), 2);
        // Return presses the top alert's first button, index 0 of the update alert.
        press(Qt::Key_Return); // its first button
        QCOMPARE(delegate.answers, QStringList{"12345:0"});
        press(Qt::Key_Escape); // now the push alert is on top: its cancel button, index 0
        QCOMPARE(delegate.answers, QStringList({"12345:0", "1990:0"}));
        alerts.push.show();
        // Keypad Enter acts like Return; on the push alert the first button after cancel is index
        // 1.
        press(Qt::Key_Enter); // the keypad's Enter: the button after the cancel one
        QCOMPARE(delegate.answers.last(), QStringLiteral("1990:1"));
        QVERIFY(test::alerts().isEmpty());

        // Enter never runs a destructive action; it falls back to cancelling.
        QStringList ran;
        auto sheet = AlertController::alertControllerWithTitle_message_preferredStyle(
            QStringLiteral("联系客服"), QString(), AlertController::Style::ActionSheet);
        sheet.addAction(AlertAction::actionWithTitle_style_handler(QStringLiteral("400-000"),
                                                                   AlertActionStyle::Destructive,
                                                                   [&] { ran << "call"; }));
        sheet.addAction(AlertAction::actionWithTitle_style_handler(QStringLiteral("取消"), AlertActionStyle::Cancel,
                                                                   [&] { ran << "cancel"; }));
        sheet.present();
        // The sheet's only non-cancel action is destructive, so Return falls back to the cancel
        // action. Escape cancels too, giving two "cancel" entries.
        press(Qt::Key_Return);
        sheet.present();
        press(Qt::Key_Escape);
        QCOMPARE(ran, QStringList({"cancel", "cancel"}));
        QVERIFY(test::alerts().isEmpty());
    }

    void overlaysTakeEveryTap()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        auto *button = new QPushButton(QStringLiteral("go"), root.home->topViewController()->view());
        button->setGeometry(20, 20, 100, 40);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);

        // A HUD over the window swallows the tap, so the button stays unclicked.
        ProgressHud *hud = ProgressHud::showHUDAddedTo_animated(&fixture.window(), false);
        QVERIFY(!test::tap(button));
        // Removal on hide takes the HUD out of the window, after which the tap reaches the button.
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide_animated(false);
        QVERIFY(test::tap(button));

        // An alert without a delegate also blocks taps until its only button is pressed by title.
        // The button's click count is 2: one tap after the HUD and one after the alert.
        AlertView(QStringLiteral("提示"), QString(), nullptr, QStringLiteral("确定")).show();
        QVERIFY(!test::tap(button));
        QVERIFY(test::pressAlertButton(QStringLiteral("确定")));
        QVERIFY(test::tap(button));
        QCOMPARE(clicked.count(), 2);
    }

    // The second click of a double click goes to what its first click hit,
    // or nowhere: a button that the first click put under the pointer does
    // not take it; a button that stays there takes both.
    void secondClickStaysWithWhatTheFirstHit()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        QWidget *page = root.home->topViewController()->view();
        auto *first = new QPushButton(QStringLiteral("first"), page);
        auto *next = new QPushButton(QStringLiteral("next"), page);
        // Both buttons share one rectangle, so after the first click swaps them, the second click
        // lands on the newly shown button.
        for (QPushButton *button : {first, next})
            button->setGeometry(20, 100, 200, 44);
        first->show();
        next->hide();
        QSignalSpy firstClicks(first, &QPushButton::clicked);
        QSignalSpy nextClicks(next, &QPushButton::clicked);
        // The first click hides first and shows next. The context object page disconnects the
        // lambda if the page is destroyed.
        connect(first, &QPushButton::clicked, page, [first, next] {
            first->hide();
            next->show();
        });
        // The double click's second click must not reach next even though it is now under the
        // pointer: first clicked once, next not at all.
        QVERIFY(test::doubleClickThroughWindow(first));
        QCOMPARE(firstClicks.count(), 1);
        QVERIFY(next->isVisible());
        QCOMPARE(nextClicks.count(), 0);
        // Clicked again on its own, it acts.
        QVERIFY(test::clickThroughWindow(next));
        QCOMPARE(nextClicks.count(), 1);
        // A double click on a button that stays put counts as two clicks, bringing next from 1 to
        // 3.
        QVERIFY(test::doubleClickThroughWindow(next));
        QCOMPARE(nextClicks.count(), 3);
    }

    // A hint that lets touches through: the button under it still gets the
    // tap, the box sits the offset below the centre with the given margin.
    void passThroughHudLetsTapsReachTheScreen()
    {
        // A 320x568 window makes the centre and offset arithmetic below concrete.
        test::KitFixture fixture(QSize(320, 568));
        TwoTabs root(fixture.window());
        QWidget *page = root.home->topViewController()->view();
        auto *button = new QPushButton(QStringLiteral("go"), page);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);

        ProgressHud *hud = ProgressHud::showHUDAddedTo_animated(&fixture.window(), false);
        hud->setMode(ProgressHud::Mode::Text);
        hud->setLabelText(QStringLiteral("提示"));
        // Box height at the default margin, which the variable's name gives as 20.
        const int heightAt20 = hud->boxGeometry().height();
        hud->setMargin(10);
        hud->setYOffset(200);
        hud->setPassesTouchesThrough(true);
        const QRect box = hud->boxGeometry();
        // The margin applies above and below, so going from 20 to 10 shrinks the box by 2 × 10 =
        // 20.
        QCOMPARE(heightAt20 - box.height(), 20);
        // The window centre y is (0 + 567) / 2 = 283, so the box centre should be about 483; one
        // pixel of rounding is allowed.
        QVERIFY(qAbs(box.center().y() - fixture.window().rect().center().y() - 200) <= 1);
        // Centre the button under the box.
        button->setGeometry(QRect(page->mapFrom(&fixture.window(), box.center()) - QPoint(30, 10), QSize(60, 20)));
        QVERIFY(test::tap(button));
        QCOMPARE(clicked.count(), 1);

        // Without pass-through the HUD takes the tap and the click count stays at 1.
        hud->setPassesTouchesThrough(false);
        QVERIFY(!test::tap(button));
        QCOMPARE(clicked.count(), 1);
    }

    void typingReachesTheField()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        auto *field = new QLineEdit(root.home->topViewController()->view());
        field->setObjectName(QStringLiteral("amountField"));
        field->setGeometry(10, 10, 200, 30);
        field->show();
        QSignalSpy edited(field, &QLineEdit::textEdited);
        // The field is found by object name, as a helper would find it, and "1000元" is five
        // characters typed one at a time.
        test::typeText(test::findByObjectName(QStringLiteral("amountField")), QStringLiteral("1000元"));
        QCOMPARE(field->text(), QStringLiteral("1000元"));
        // textEdited fires once per typed character: 5.
        QCOMPARE(edited.count(), 5);
    }

    void delayedHideRunsOnTheVirtualClock()
    {
        test::KitFixture fixture;
        QPointer<ProgressHud> hud = ProgressHud::showHUDAddedTo_animated(&fixture.window(), true);
        hud->setRemoveFromSuperViewOnHide(true);
        // The delay of 0.7 s is 700 ms on the virtual clock advanced below.
        hud->hide_animated_afterDelay(true, 0.7);
        // At 699 ms the hide has not fired yet, so the HUD is still showing.
        test::advance(699);
        QVERIFY(hud && hud->isShowing());
        // One more millisecond reaches 700; with removal on hide the HUD is deleted, the QPointer
        // is null and the window has no HUD left.
        test::advance(1);
        QVERIFY(hud.isNull());
        QCOMPARE(ProgressHud::HUDForView(&fixture.window()), nullptr);
    }

    void serverTextsShowAsPlainText_data()
    {
        QTest::addColumn<QString>("text");
        // Markup would render as bold in a rich-text label, and the ampersand would become a
        // mnemonic on a button; both must show literally.
        QTest::newRow("markup") << QStringLiteral("<b>x</b>");
        QTest::newRow("ampersand") << QStringLiteral("A&B");
    }

    void serverTextsShowAsPlainText()
    {
        QFETCH(QString, text);
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        auto *screen = root.home->topViewController();
        // The same text goes into every place server text can appear: navigation title, bar
        // button, alert title, message and button, a plain label and a HUD label.
        screen->setTitle(text);
        screen->navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle(text));
        AlertView(text, text, nullptr, text).show();
        auto *label = plainLabel(text, screen->view());
        label->show();
        ProgressHud::showHUDAddedTo_animated(screen->view(), false)->setLabelText(text);

        // Navigation title, alert title and message, label, toast; then the
        // bar button and the alert button.
        const auto shown = test::findAllByText(text);
        int labels = 0;
        int buttons = 0;
        for (QWidget *widget : shown) {
            if (auto *l = qobject_cast<QLabel *>(widget)) {
                QCOMPARE(l->textFormat(), Qt::PlainText);
                ++labels;
            } else if (auto *b = qobject_cast<QAbstractButton *>(widget)) {
                // A title such as "A&B" must not set a keyboard shortcut.
                QVERIFY2(b->shortcut().isEmpty(), "no mnemonic from the title");
                ++buttons;
            }
        }
        // Five labels: navigation title, alert title, alert message, plain label and HUD text. Two
        // buttons: the bar button and the alert's button.
        QCOMPARE(labels, 5);
        QCOMPARE(buttons, 2);
        // A plain label is as wide as its literal text.
        QLabel literal;
        literal.setTextFormat(Qt::PlainText);
        literal.setText(text);
        // plainLabel must size like a plain-format QLabel with the same text, with no extra width
        // from markup handling or escaping.
        QCOMPARE(label->sizeHint(), literal.sizeHint());
    }

    // A palette colour written into a style sheet paints exactly as the
    // colour painted directly, its alpha included.
    void styleSheetColoursPaintAsThePalette_data()
    {
        QTest::addColumn<QColor>("colour");
        // Rows cover opaque, translucent, light translucent and fully invisible colours from the
        // theme.
        QTest::newRow("opaque") << theme::kAccent;
        QTest::newRow("translucent") << theme::kBackdrop;
        QTest::newRow("light translucent") << theme::kOtherPageDot;
        QTest::newRow("invisible") << theme::kSlipLine;
    }

    void styleSheetColoursPaintAsThePalette()
    {
        QFETCH(QColor, colour);
        QWidget parent;
        parent.resize(20, 20);
        // The parent is painted white so translucent colours blend over a known background.
        kit::setBackgroundColor(&parent, Qt::white);
        auto *styled = new QWidget(&parent);
        styled->setGeometry(parent.rect());
        // A plain QWidget paints its style-sheet background only with WA_StyledBackground set.
        styled->setAttribute(Qt::WA_StyledBackground);
        styled->setStyleSheet(QStringLiteral("background: %1;").arg(css(colour)));
        QImage painted(parent.size(), QImage::Format_ARGB32_Premultiplied);
        // Both images use the premultiplied format, so the style-sheet path and direct painting
        // blend the same way.
        parent.render(&painted);

        QImage expected(parent.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QPainter(&expected).fillRect(expected.rect(), colour);
        // The centre pixel of the style-sheet rendering must equal white overlaid with the colour
        // painted directly.
        QCOMPARE(painted.pixel(10, 10), expected.pixel(10, 10));
    }

    // The palette's colours of 16-bit components are the colours they were
    // first written as, fractions of full intensity: the same components, so
    // the same 8-bit values and the same pixels, blended or not.
    void sixteenBitColoursAreTheirFractions_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("fractions");
        QTest::newRow("product strip") << theme::kProductStripBackground << QColor::fromRgbF(0.89f, 0.89f, 0.9f);
        QTest::newRow("product card caption") << theme::kProductCardCaption << QColor::fromRgbF(0.18f, 0.27f, 0.46f);
        QTest::newRow("choice section") << theme::kChoiceSectionBackground << QColor::fromRgbF(0.88f, 0.88f, 0.88f);
        QTest::newRow("banner shade") << theme::kBannerShade << QColor::fromRgbF(0, 0.039f, 0.259f, 0.5f);
        QTest::newRow("remark background") << theme::kRemarkBackground << QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.5f);
    }

    void sixteenBitColoursAreTheirFractions()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, fractions);
        // QColor equality, the 16-bit rgba64, the 8-bit rgba and the css text are all compared, so
        // any difference at either precision fails.
        QCOMPARE(colour, fractions);
        QCOMPARE(colour.rgba64(), fractions.rgba64());
        QCOMPARE(colour.rgba(), fractions.rgba());
        QCOMPARE(css(colour), css(fractions));
        // An opaque RGB32 target and a premultiplied ARGB target check both blending paths.
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage painted(4, 4, format);
            // A non-grey base makes translucent colours blend visibly differently per channel.
            painted.fill(QColor(200, 120, 40));
            QImage expected = painted.copy();
            QPainter(&painted).fillRect(painted.rect(), colour);
            QPainter(&expected).fillRect(expected.rect(), fractions);
            QCOMPARE(painted.pixel(1, 1), expected.pixel(1, 1));
        }
    }

    void barsFollowTheStack()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        // The back item is set on A, the screen beneath; the screen pushed after it shows that
        // title on its back button.
        root.home->topViewController()->navigationItem()->setBackBarButtonItem(BarButtonItem::withTitle("返回"));
        auto *news = new Probe(QStringLiteral("News"));
        // A screen with this flag hides the tab bar while it is on top of the stack.
        news->setHidesBottomBarWhenPushed(true);
        QVERIFY(root.tabs->isTabBarShown());
        root.home->pushViewController_animated(news, true);
        QVERIFY(!root.tabs->isTabBarShown());
        QVERIFY(!root.tabs->tabBar()->isVisible());
        QCOMPARE(root.home->navigationBar()->titleText(), QStringLiteral("News"));
        QPushButton *back = root.home->navigationBar()->leftButton();
        // endsWith allows a leading glyph or arrow before the title.
        QVERIFY(buttonTitle(back).endsWith(QStringLiteral("返回")));

        // Tapping back pops News; the tab bar returns and the back button hides at the root.
        QVERIFY(test::tap(back));
        QCOMPARE(root.home->topViewController()->objectName(), QStringLiteral("A"));
        QVERIFY(root.tabs->tabBar()->isVisible());
        QVERIFY(!back->isVisible());

        // Screens start under an opaque bar, and at the top without one or
        // under a translucent one.
        QWidget *rootView = root.home->topViewController()->view();
        // Under an opaque bar the screen starts at the bar's full height; a translucent bar or a
        // hidden bar puts it at y = 0.
        QCOMPARE(rootView->mapTo(&fixture.window(), QPoint(0, 0)).y(), NavigationBar::kTotalHeight);
        root.home->navigationBar()->setTranslucent(true);
        QCOMPARE(rootView->mapTo(&fixture.window(), QPoint(0, 0)).y(), 0);
        root.home->navigationBar()->setTranslucent(false);
        root.home->setNavigationBarHidden_animated(true, false);
        QVERIFY(!root.home->navigationBar()->isVisible());
        QCOMPARE(rootView->mapTo(&fixture.window(), QPoint(0, 0)).y(), 0);

        // Hiding the tab bar directly also makes isTabBarShown false; it is shown again before tab
        // 1 is tapped.
        root.tabs->tabBar()->setBarHidden(true);
        QVERIFY(!root.tabs->isTabBarShown());
        root.tabs->tabBar()->setBarHidden(false);
        QVERIFY(test::tap(root.tabs->tabBar()->buttonAt(1)));
        QCOMPARE(root.tabs->selectedIndex(), 1);
    }

    // A title that does not fit ends in "…" within the space between the
    // bar's buttons; one that fits stays whole and centred on the bar.
    void longTitlesEndInAnEllipsis_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("elided");
        const QString longTitle = QStringLiteral("岚舟汇新手专享年化收益百分之十二稳健理财计划第一期");
        // Rows vary the screen width and which buttons are present. The last row uses a short
        // title that must stay whole and centred.
        QTest::newRow("320, back button") << kScreen320x568 << longTitle << true << false << true;
        QTest::newRow("375, both buttons") << kScreen375x667 << longTitle << true << true << true;
        QTest::newRow("414, right button only") << kScreen414x736 << longTitle << false << true << true;
        QTest::newRow("414, no buttons") << kScreen414x736 << longTitle + longTitle << false << false << true;
        QTest::newRow("short title") << kScreen320x568 << QStringLiteral("投资详情") << true << true << false;
    }

    void longTitlesEndInAnEllipsis()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, title);
        QFETCH(bool, back);
        QFETCH(bool, right);
        QFETCH(bool, elided);
        test::KitFixture fixture(screen);
        TwoTabs root(fixture.window());
        auto *page = new Probe(QStringLiteral("Page"));
        page->setTitle(title);
        if (right)
            page->navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle(QStringLiteral("分享")));
        if (back) {
            root.home->topViewController()->navigationItem()->setBackBarButtonItem(BarButtonItem::withTitle("返回"));
            root.home->pushViewController_animated(page, false);
        } else {
            // Without a back button the page replaces the stack as its root, so no back button
            // appears.
            root.home->setViewControllers_animated({page}, false);
        }
        NavigationBar *bar = root.home->navigationBar();
        // The title label is looked up by its object name inside the bar.
        auto *label = bar->findChild<QLabel *>(QStringLiteral("navigationTitle"));
        QVERIFY(label && label->isVisible());
        QCOMPARE(bar->titleText(), title);
        // U+2026, the ellipsis, marks an elided title.
        QCOMPARE(label->text().endsWith(QChar(0x2026)), elided);
        if (!elided) {
            QCOMPARE(label->text(), title);
            QCOMPARE(label->geometry().center().x(), bar->rect().center().x());
        }
        // The text fits the label, which stays clear of the buttons.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QVERIFY(label->width() > 0 && label->geometry().right() < bar->width());
        if (back) {
            QVERIFY(bar->leftButton()->isVisible());
            // The label must start right of the back button and end left of the right button.
            QVERIFY(label->geometry().left() > bar->leftButton()->geometry().right());
        }
        if (right) {
            QVERIFY(bar->rightButton()->isVisible());
            QVERIFY(label->geometry().right() < bar->rightButton()->geometry().left());
        }
    }

    // A long message scrolls inside an alert that fits the window: the title
    // and the buttons stay in sight, and the last line can be reached.
    void longAlertMessagesScroll_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        // Thirty lines overflow at both sizes; three lines fit even at the smallest size, so no
        // scrolling is needed.
        QTest::newRow("30 lines at 320x568") << kScreen320x568 << 30 << true;
        QTest::newRow("30 lines at 414x736") << kScreen414x736 << 30 << true;
        QTest::newRow("3 lines at 320x568") << kScreen320x568 << 3 << false;
    }

    void longAlertMessagesScroll()
    {
        QFETCH(QSize, screen);
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        test::KitFixture fixture(screen);
        QStringList notes;
        for (int i = 1; i <= lines; ++i)
            notes << QStringLiteral("%1. 修复了若干已知问题，提升了页面加载速度").arg(i);
        AlertView alert(QStringLiteral("发现新版本"), notes.join(u'\n'), nullptr, QStringLiteral("取消"),
                        {QStringLiteral("升级")});
        alert.show();

        const QRect window = fixture.window().rect();
        // A widget counts as on screen when it is visible and its full rectangle, mapped to window
        // coordinates, lies inside the window.
        auto onScreen = [&fixture, &window](QWidget *widget) {
            return widget && widget->isVisible()
                && window.contains(QRect(widget->mapTo(&fixture.window(), QPoint(0, 0)), widget->size()));
        };
        QVERIFY(onScreen(test::findByObjectName(QStringLiteral("alertBox"))));
        QVERIFY(onScreen(test::findByText(QStringLiteral("发现新版本"))));
        QVERIFY(onScreen(test::findByText(QStringLiteral("取消"))));
        QVERIFY(onScreen(test::findByText(QStringLiteral("升级"))));

        auto *area = qobject_cast<QScrollArea *>(test::findByObjectName(QStringLiteral("alertMessageArea")));
        QVERIFY(area);
        auto *message = qobject_cast<QLabel *>(area->widget());
        QCOMPARE(message->text(), notes.join(u'\n'));
        // The range is positive exactly when the row expects scrolling.
        QCOMPARE(area->verticalScrollBar()->maximum() > 0, scrolls);
        // Every line is laid out, and scrolled to the end the last one shows.
        QVERIFY(message->height() >= message->heightForWidth(message->width()));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // After scrolling to the end, the message's bottom edge in viewport coordinates must lie
        // within the viewport; the failure message shows the offending value.
        const int bottom = message->mapTo(area->viewport(), QPoint(0, message->height())).y();
        QVERIFY2(bottom <= area->viewport()->height(), qPrintable(QString::number(bottom)));
        // The buttons still answer.
        QVERIFY(test::tap(test::findByText(QStringLiteral("升级"))));
        QVERIFY(test::alerts().isEmpty());
    }

    // Tabs draw their picture and title only: no box under the pointer or
    // the finger.
    void tabsDrawNoHoverOrPressFrame()
    {
        test::KitFixture fixture;
        TwoTabs root(fixture.window());
        root.other->tabBarItem()->setTitle(QStringLiteral("更多"));
        QToolButton *tab = root.tabs->tabBar()->buttonAt(1);
        QVERIFY(tab);
        const QImage idle = tab->grab().toImage();
        // WA_UnderMouse marks the button as hovered without a real pointer, and setDown marks it
        // as pressed. Both are undone afterward so later grabs are unaffected.
        tab->setAttribute(Qt::WA_UnderMouse, true);
        const QImage hovered = tab->grab().toImage();
        tab->setDown(true);
        const QImage pressed = tab->grab().toImage();
        tab->setDown(false);
        tab->setAttribute(Qt::WA_UnderMouse, false);
        // Hover and press images must match the idle one pixel for pixel.
        QCOMPARE(hovered, idle);
        QCOMPARE(pressed, idle);
    }

    void lifecycleReachesTheDelegateBeforeObservers()
    {
        test::KitFixture fixture;
        RecordingAppDelegate delegate;
        auto &app = Application::shared();
        app.setDelegate(&delegate);
        for (const char *name : {kDidFinishLaunchingNotification, kDidBecomeActiveNotification,
                                 kWillResignActiveNotification, kDidEnterBackgroundNotification,
                                 kWillEnterForegroundNotification}) {
            // A null observer with a per-name callback logs each notification name, interleaving
            // them with the delegate's entries.
            platform::NotificationCenter::defaultCenter().addObserver(
                nullptr, QString::fromLatin1(name), [](const platform::Notification &n) { g_log << n.name; });
        }
        QVERIFY(app.launch());
        QCOMPARE(app.applicationState(), ApplicationState::Active);
        // Each state change reaches the delegate before the observers: finish launching, then
        // become active.
        QCOMPARE(g_log, QStringList({"delegate.didFinishLaunching", kDidFinishLaunchingNotification,
                                     "delegate.didBecomeActive", kDidBecomeActiveNotification}));
        g_log.clear();
        app.enterBackground();
        QCOMPARE(app.applicationState(), ApplicationState::Background);
        app.enterForeground();
        QCOMPARE(app.applicationState(), ApplicationState::Active);
        // Going to the background resigns active before entering the background; coming back posts
        // will-enter-foreground before did-become-active.
        QCOMPARE(g_log, QStringList({"delegate.willResignActive", kWillResignActiveNotification,
                                     "delegate.didEnterBackground", kDidEnterBackgroundNotification,
                                     "delegate.willEnterForeground", kWillEnterForegroundNotification,
                                     "delegate.didBecomeActive", kDidBecomeActiveNotification}));
        g_log.clear();
        // A second foreground request while active changes nothing and logs nothing.
        app.enterForeground(); // already in the foreground
        QVERIFY(g_log.isEmpty());
    }

    void launchShowsTheWindowAfterTheLaunchHook()
    {
        // The expected log has Root load only after didFinishLaunching, so the window's content is
        // not shown when the fixture is built.
        test::KitFixture fixture(QSize(375, 667), false);
        fixture.window().setRootViewController(new Probe(QStringLiteral("Root")));
        struct ExpiringDelegate : RecordingAppDelegate
        {
            bool application_didFinishLaunchingWithOptions(Application &app, const QVariantMap &options) override
            {
                // The base hook logs first, then an alert is shown from inside the launch hook.
                RecordingAppDelegate::application_didFinishLaunchingWithOptions(app, options);
                AlertView expired(QStringLiteral("温馨提示"), QStringLiteral("您的登录状态已经失效,请重新登录"),
                                  nullptr, QStringLiteral("确定"));
                expired.show();
                return true;
            }
        } delegate;
        Application::shared().setDelegate(&delegate);
        QVERIFY(Application::shared().launch());
        // The order is: launch hook, root screen load and appearance, then become active.
        QCOMPARE(g_log, QStringList({"delegate.didFinishLaunching", "Root.viewDidLoad", "Root.viewWillAppear(0)",
                                     "Root.viewDidAppear(0)", "delegate.didBecomeActive"}));
        QCOMPARE(Application::shared().keyWindow(), &fixture.window());
        // The alert of the launch hook is on screen once the window is.
        QVERIFY(test::findByText(QStringLiteral("您的登录状态已经失效,请重新登录")));
    }

    void windowsAndScreenSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // An empty name and an unsupported name both fall back to 375x667.
        QTest::newRow("default") << QString() << QSize(375, 667);
        QTest::newRow("small") << QStringLiteral("320x568") << QSize(320, 568);
        QTest::newRow("large") << QStringLiteral("414x736") << QSize(414, 736);
        QTest::newRow("unsupported") << QStringLiteral("1024x768") << QSize(375, 667);
    }

    void windowsAndScreenSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QCOMPARE(screenSizeNamed(name), size);
        test::KitFixture fixture(size);
        QCOMPARE(fixture.window().size(), size);
        // A window created later becomes the last window, but the fixture's window stays the key
        // window.
        auto *above = new Window;
        QCOMPARE(Application::shared().keyWindow(), &fixture.window());
        QCOMPARE(Application::shared().lastWindow(), above);
        // Deleting the newer window makes the fixture's window the last one again.
        delete above;
        QCOMPARE(Application::shared().lastWindow(), &fixture.window());
    }
};

// QTEST_MAIN provides main, creating the application and running every private slot of TestKit.
// The moc include is needed because this file declares Q_OBJECT classes.
QTEST_MAIN(TestKit)
#include "tst_kit.moc"
