// The keyboard on the screen layer, every key entering at the window as a
// person's does: Esc, Alt+Left and the Back key go back from a pushed screen
// through its own left button; Enter presses a form's default button once,
// and only where a click could; Tab walks the screen in reading order; no
// button takes the keys by itself; an open panel has the keys, and Esc
// closes the open panels newest first.

#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/window.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kit;

namespace {

// A screen of its own widgets, laid out by the test (absolute geometry).
class Page : public ViewController
{
    Q_OBJECT
public:
    explicit Page(const QString &name)
    {
        setObjectName(name);
        setTitle(name);
    }
    template <typename W>
    W *add(const QString &name, const QRect &geometry, W *widget = nullptr)
    {
        if (!widget)
            widget = new W;
        widget->setObjectName(name);
        widget->setParent(view());
        widget->setGeometry(geometry);
        widget->show();
        return widget;
    }
    QLineEdit *field(const QString &name, const QRect &geometry) { return add<QLineEdit>(name, geometry); }
    QPushButton *button(const QString &name, const QRect &geometry)
    {
        auto *b = add<QPushButton>(name, geometry);
        b->setText(name);
        return b;
    }

protected:
    QWidget *loadView() override
    {
        auto *page = new QWidget;
        page->resize(Application::shared().screenSize());
        return page;
    }
};

// A navigation stack of pages on the window; `Page` 0 is its root.
struct Stack
{
    NavigationController *navigation;
    explicit Stack(Window &window) : navigation(new NavigationController(new Page(QStringLiteral("root"))))
    {
        window.setRootViewController(navigation);
        test::processEvents();
    }
    Page *push(const QString &name)
    {
        auto *page = new Page(name);
        navigation->pushViewController_animated(page, true);
        test::processEvents();
        return page;
    }
    [[nodiscard]] QString top() const { return navigation->topViewController()->objectName(); }
};

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

QStringList tabWalk(int presses, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QStringList names;
    for (int i = 0; i < presses; ++i) {
        test::keyThroughWindow(Qt::Key_Tab, modifiers);
        names << focusName();
    }
    return names;
}

} // namespace

class TestKitKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Esc, Alt+Left and the Back key press the pushed screen's back button,
    // from a field too; at the root of the stack they do nothing.
    void backKeysLeaveAPushedScreen_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
        QTest::newRow("Back") << int(Qt::Key_Back) << int(Qt::NoModifier);
    }
    void backKeysLeaveAPushedScreen()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto press = [&] { test::keyThroughWindow(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        test::KitFixture fixture;
        Stack stack(fixture.window());
        stack.push(QStringLiteral("first"));
        Page *second = stack.push(QStringLiteral("second"));
        QLineEdit *field = second->field(QStringLiteral("field"), QRect(20, 100, 200, 30));
        QVERIFY(test::clickThroughWindow(field));
        QVERIFY(field->hasFocus());
        press();
        QCOMPARE(stack.top(), QStringLiteral("first"));
        // From a button that Tab reached: the arrow does not move the focus.
        Page *third = stack.push(QStringLiteral("third"));
        third->button(QStringLiteral("button"), QRect(20, 100, 200, 40));
        QCOMPARE(tabWalk(2).last(), QStringLiteral("button"));
        press();
        QCOMPARE(stack.top(), QStringLiteral("first"));
        press();
        QCOMPARE(stack.top(), QStringLiteral("root"));
        press();
        QCOMPARE(stack.top(), QStringLiteral("root"));
    }

    // The key runs the screen's own left button (which cleans up before it
    // leaves); a root screen's own left button is no way back.
    void backKeysRunTheScreensOwnLeftButton()
    {
        test::KitFixture fixture;
        Stack stack(fixture.window());
        QStringList ran;
        stack.navigation->topViewController()->navigationItem()->setLeftBarButtonItem(
            BarButtonItem::withTitle(QStringLiteral("消息"), [&] { ran << QStringLiteral("messages"); }));
        Page *chat = stack.push(QStringLiteral("chat"));
        chat->navigationItem()->setLeftBarButtonItem(BarButtonItem::withImage(QStringLiteral("back"), [&] {
            ran << QStringLiteral("back");
            stack.navigation->popViewControllerAnimated(true);
        }));
        test::processEvents();
        test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(ran, QStringList{QStringLiteral("back")});
        QCOMPARE(stack.top(), QStringLiteral("root"));
        test::keyThroughWindow(Qt::Key_Escape);
        test::keyThroughWindow(Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(ran, QStringList{QStringLiteral("back")});
    }

    // A held key goes back one screen; nothing goes back under an overlay
    // that covers the window, and an alert answers Esc itself.
    void backKeysOnceAndNotUnderAnOverlay()
    {
        test::KitFixture fixture;
        Stack stack(fixture.window());
        stack.push(QStringLiteral("first"));
        stack.push(QStringLiteral("second"));
        test::holdKeyThroughWindow(Qt::Key_Escape, 5);
        QCOMPARE(stack.top(), QStringLiteral("first"));
        stack.push(QStringLiteral("second"));
        test::holdKeyThroughWindow(Qt::Key_Left, 5, Qt::AltModifier);
        QCOMPARE(stack.top(), QStringLiteral("first"));
        test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(stack.top(), QStringLiteral("root"));

        stack.push(QStringLiteral("first"));
        auto *cover = new QWidget;
        fixture.window().addOverlay(cover);
        test::keyThroughWindow(Qt::Key_Escape);
        test::keyThroughWindow(Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(stack.top(), QStringLiteral("first"));
        delete cover;

        AlertView alert(QStringLiteral("提示"), QStringLiteral("内容"), nullptr, QStringLiteral("取消"), {});
        alert.show();
        test::keyThroughWindow(Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(stack.top(), QStringLiteral("first"));
        test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(test::alerts().isEmpty());
        QCOMPARE(stack.top(), QStringLiteral("first"));
        test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(stack.top(), QStringLiteral("root"));
    }

    // An alert whose cancel button acts (opens or leaves a screen) says so:
    // Esc then presses nothing and goes no further, the alert stays; Enter
    // still presses its default button. Cancel index stays where it is.
    void escapeLeavesAnAlertWhoseCancelActs()
    {
        test::KitFixture fixture;
        Stack stack(fixture.window());
        stack.push(QStringLiteral("first"));
        QStringList ran;
        struct Delegate final : AlertViewDelegate
        {
            QStringList *ran;
            void alertView_clickedButtonAtIndex(const AlertView &, int buttonIndex) override
            {
                ran->append(QString::number(buttonIndex));
            }
        } delegate;
        delegate.ran = &ran;
        AlertView view(QStringLiteral("结果"), QStringLiteral("成功"), &delegate, QStringLiteral("记录"),
                       {QStringLiteral("确定")});
        view.setCancelButtonActs(true);
        view.show();
        QCOMPARE(test::topAlert()->cancelIndex, 0);
        QCOMPARE(test::topAlert()->escapeIndex, -1);
        test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(ran.isEmpty());
        QCOMPARE(test::alerts().size(), 1);
        QCOMPARE(stack.top(), QStringLiteral("first"));
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(ran, QStringList{"1"});

        auto controller = AlertController::alertControllerWithTitle_message_preferredStyle(QStringLiteral("提示"),
                                                                                           QString());
        controller.addAction(AlertAction::actionWithTitle_style_handler(QStringLiteral("查看"), AlertActionStyle::Cancel,
                                                                       [&] { ran << "look"; }));
        controller.addAction(AlertAction::actionWithTitle_style_handler(QStringLiteral("确定"), AlertActionStyle::Default,
                                                                       [&] { ran << "ok"; }));
        controller.setCancelActionActs(true);
        controller.present();
        test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(test::alerts().size(), 1);
        QCOMPARE(stack.top(), QStringLiteral("first"));
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(ran, QStringList({"1", "ok"}));

        // Unmarked, the same alert's Esc presses its cancel button.
        view.setCancelButtonActs(false);
        view.show();
        QCOMPARE(test::topAlert()->escapeIndex, 0);
        test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(ran, QStringList({"1", "ok", "0"}));
        QVERIFY(test::alerts().isEmpty());
        QCOMPARE(stack.top(), QStringLiteral("first"));
    }

    // Enter in a field presses the default button once per press, only
    // where a click could reach it; a focused push button answers Enter
    // itself.
    void enterPressesTheDefaultButtonWhereAClickWould()
    {
        test::KitFixture fixture;
        Stack stack(fixture.window());
        Page *form = stack.push(QStringLiteral("form"));
        QLineEdit *field = form->field(QStringLiteral("field"), QRect(20, 100, 200, 30));
        QPushButton *other = form->button(QStringLiteral("other"), QRect(20, 150, 200, 40));
        QPushButton *main = form->button(QStringLiteral("main"), QRect(20, 200, 200, 40));
        setDefaultButton(form->view(), main);
        QSignalSpy mainClicks(main, &QPushButton::clicked);
        QSignalSpy otherClicks(other, &QPushButton::clicked);
        QVERIFY(test::clickThroughWindow(field));

        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(mainClicks.size(), 1);
        test::keyThroughWindow(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(mainClicks.size(), 2);
        test::holdKeyThroughWindow(Qt::Key_Return, 6);
        QCOMPARE(mainClicks.size(), 3);
        // Enter with a modifier is not the form's.
        test::keyThroughWindow(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(mainClicks.size(), 3);

        main->setEnabled(false);
        test::keyThroughWindow(Qt::Key_Return);
        main->setEnabled(true);
        main->hide();
        test::keyThroughWindow(Qt::Key_Return);
        main->show();
        ProgressHud *waiting = ProgressHud::showHUDAddedTo_animated(&fixture.window(), false);
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(mainClicks.size(), 3);
        waiting->setPassesTouchesThrough(true);
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(mainClicks.size(), 4);
        delete waiting;

        // Tab to the other button: Enter is that button's.
        QVERIFY(field->hasFocus());
        test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("other"));
        test::holdKeyThroughWindow(Qt::Key_Return, 3);
        QCOMPARE(otherClicks.size(), 1);
        QCOMPARE(mainClicks.size(), 4);
    }

    // Tab walks what is on screen line by line from the top, each line from
    // the left, whatever order the widgets were made in: the bar's buttons,
    // a field and the button beside it, the fields below, a field below the
    // fold of a scroll area (brought into view), then the buttons; switched
    // off and hidden ones are left out; Shift+Tab walks back; both go round.
    void tabWalksInReadingOrder()
    {
        test::KitFixture fixture;
        Stack stack(fixture.window());
        Page *form = stack.push(QStringLiteral("form"));
        form->navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle(QStringLiteral("注册")));
        test::processEvents();
        form->button(QStringLiteral("submit"), QRect(20, 400, 300, 44));
        form->button(QStringLiteral("link"), QRect(20, 460, 100, 30));
        form->button(QStringLiteral("off"), QRect(200, 460, 100, 30))->setEnabled(false);
        form->button(QStringLiteral("hidden"), QRect(20, 500, 100, 30))->hide();
        form->field(QStringLiteral("password"), QRect(20, 160, 300, 30));
        form->button(QStringLiteral("code"), QRect(230, 98, 90, 34));
        form->field(QStringLiteral("name"), QRect(20, 100, 200, 30));

        auto *area = form->add<QScrollArea>(QStringLiteral("area"), QRect(20, 210, 300, 100));
        auto *content = new QWidget;
        content->resize(280, 400);
        auto *deep = new QLineEdit(content);
        deep->setObjectName(QStringLiteral("deep"));
        deep->setGeometry(10, 300, 200, 30);
        area->setWidget(content);

        QVERIFY(!QApplication::focusWidget() || QApplication::focusWidget() == &fixture.window());
        const QStringList forward{"navigationLeftButton", "navigationRightButton", "name", "code", "password",
                                  "deep", "submit", "link", "navigationLeftButton"};
        QCOMPARE(tabWalk(int(forward.size())), forward);
        test::keyThroughWindow(Qt::Key_Tab);
        test::keyThroughWindow(Qt::Key_Tab);
        test::keyThroughWindow(Qt::Key_Tab);
        test::keyThroughWindow(Qt::Key_Tab);
        test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("deep"));
        QVERIFY(area->verticalScrollBar()->value() > 0);
        const QStringList backward{"password", "code", "name", "navigationRightButton", "navigationLeftButton",
                                   "link"};
        QCOMPARE(tabWalk(int(backward.size()), Qt::ShiftModifier), backward);
    }

    // On a tab root Tab reaches the tabs too, the last line, and Enter on a
    // tab switches to it; in an alert, Enter presses the button Tab reached
    // rather than the alert's default.
    void tabsAndAlertButtonsAnswerTheKeyboard()
    {
        test::KitFixture fixture;
        auto *tabs = new TabBarController;
        auto *home = new NavigationController(new Page(QStringLiteral("home")));
        auto *more = new NavigationController(new Page(QStringLiteral("more")));
        home->tabBarItem()->setTitle(QStringLiteral("首页"));
        more->tabBarItem()->setTitle(QStringLiteral("更多"));
        tabs->setViewControllers({home, more});
        fixture.window().setRootViewController(tabs);
        test::processEvents();
        QCOMPARE(tabWalk(2), QStringList({"tabBarButton0", "tabBarButton1"}));
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(tabs->selectedIndex(), 1);

        QStringList ran;
        auto alert = AlertController::alertControllerWithTitle_message_preferredStyle(QStringLiteral("提示"),
                                                                                       QStringLiteral("是否清空"));
        alert.addAction(AlertAction::actionWithTitle_style_handler(QStringLiteral("取消"), AlertActionStyle::Cancel,
                                                                   [&] { ran << QStringLiteral("cancel"); }));
        alert.addAction(AlertAction::actionWithTitle_style_handler(QStringLiteral("确定"), AlertActionStyle::Default,
                                                                   [&] { ran << QStringLiteral("ok"); }));
        alert.present();
        for (int i = 0; i < 3 && !(qobject_cast<QPushButton *>(QApplication::focusWidget())
                                   && buttonTitle(static_cast<QPushButton *>(QApplication::focusWidget()))
                                          == QStringLiteral("取消"));
             ++i)
            test::keyThroughWindow(Qt::Key_Tab);
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(ran, QStringList{QStringLiteral("cancel")});
        QVERIFY(test::alerts().isEmpty());
    }

    // A panel has the keys while it is open: they move into it (to its
    // wheel), Tab and Shift+Tab go round within it (the bar's back button
    // and its dimmed background left out), the arrows turn the wheel and
    // move nothing from a button, Enter confirms, Esc closes it; then they
    // go back to the button the keyboard had reached, or to the field.
    void panelsHaveTheKeysWhileOpen()
    {
        test::KitFixture fixture;
        Stack stack(fixture.window());
        Page *form = stack.push(QStringLiteral("form"));
        QLineEdit *field = form->field(QStringLiteral("field"), QRect(20, 100, 200, 30));
        QPushButton *choose = form->button(QStringLiteral("choose"), QRect(20, 150, 200, 40));
        QPushButton *submit = form->button(QStringLiteral("submit"), QRect(20, 200, 200, 40));
        setDefaultButton(form->view(), submit);
        QSignalSpy submits(submit, &QPushButton::clicked);

        auto *panel = form->add<QWidget>(QStringLiteral("panel"), form->view()->rect());
        panel->hide();
        auto *background = new QPushButton(panel);
        background->setObjectName(QStringLiteral("background"));
        background->setGeometry(panel->rect());
        background->setFocusPolicy(Qt::NoFocus);
        auto *confirm = new QPushButton(QStringLiteral("确定"), panel);
        confirm->setObjectName(QStringLiteral("confirm"));
        confirm->setGeometry(280, 380, 80, 40);
        auto *wheel = new QListWidget(panel);
        wheel->setObjectName(QStringLiteral("wheel"));
        wheel->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        wheel->setCurrentRow(0);
        wheel->setGeometry(0, 420, 375, 150);
        setDefaultButton(panel, confirm);
        QStringList picked;
        connect(confirm, &QPushButton::clicked, panel, [&] {
            picked << wheel->currentItem()->text();
            panel->hide();
        });
        connect(background, &QPushButton::clicked, panel, &QWidget::hide);
        closesOnEscape(panel, [background] { background->click(); });
        connect(choose, &QPushButton::clicked, panel, [panel] {
            panel->show();
            panel->raise();
        });

        QVERIFY(test::clickThroughWindow(field));
        test::typeThroughWindow(QStringLiteral("12"));
        QCOMPARE(tabWalk(1), QStringList{QStringLiteral("choose")});
        test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(panel->isVisible());
        QCOMPARE(focusName(), QStringLiteral("wheel"));
        test::keyThroughWindow(Qt::Key_Down);
        QCOMPARE(wheel->currentRow(), 1);
        QCOMPARE(tabWalk(4), QStringList({"confirm", "wheel", "confirm", "wheel"}));
        QCOMPARE(tabWalk(3, Qt::ShiftModifier), QStringList({"confirm", "wheel", "confirm"}));
        for (Qt::Key arrow : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) {
            test::keyThroughWindow(arrow);
            QCOMPARE(focusName(), QStringLiteral("confirm"));
        }
        QCOMPARE(tabWalk(1), QStringList{QStringLiteral("wheel")});
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(picked, QStringList{QStringLiteral("b")});
        QVERIFY(!panel->isVisible());
        QCOMPARE(focusName(), QStringLiteral("choose"));
        QCOMPARE(submits.size(), 0);
        QCOMPARE(field->text(), QStringLiteral("12"));
        QCOMPARE(stack.top(), QStringLiteral("form"));

        // Esc closes the panel only; the arrows on the button move nothing.
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("wheel"));
        test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(stack.top(), QStringLiteral("form"));
        QVERIFY(!panel->isVisible());
        QCOMPARE(focusName(), QStringLiteral("choose"));
        test::keyThroughWindow(Qt::Key_Down);
        test::keyThroughWindow(Qt::Key_Up);
        QCOMPARE(focusName(), QStringLiteral("choose"));

        // Opened by a click with the field being edited: the field has the
        // keys again once the panel goes.
        QVERIFY(test::clickThroughWindow(field));
        QVERIFY(test::clickThroughWindow(choose));
        QCOMPARE(focusName(), QStringLiteral("wheel"));
        test::typeThroughWindow(QStringLiteral("x"));
        test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(focusName(), QStringLiteral("field"));
        test::typeThroughWindow(QStringLiteral("3"));
        QCOMPARE(field->text(), QStringLiteral("123"));

        // A drop-down at the foot of the form with no button of its own for
        // Enter: Enter in it presses nothing of the form, not even what it
        // leaves uncovered.
        auto *dropDown = form->add<QWidget>(QStringLiteral("dropDown"), QRect(0, 420, 375, 200));
        dropDown->hide();
        auto *rows = new QListWidget(dropDown);
        rows->setObjectName(QStringLiteral("rows"));
        rows->addItems({QStringLiteral("a"), QStringLiteral("b")});
        rows->setCurrentRow(0);
        rows->setGeometry(dropDown->rect());
        closesOnEscape(dropDown, [dropDown] { dropDown->hide(); });
        dropDown->show();
        test::processEvents();
        QCOMPARE(focusName(), QStringLiteral("rows"));
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(submits.size(), 0);
        test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(!dropDown->isVisible());
        QCOMPARE(focusName(), QStringLiteral("field"));
        test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(submits.size(), 1);
        test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(stack.top(), QStringLiteral("root"));
    }

    // Esc, Alt+Left and the Back key close the open panels newest first,
    // wherever they sit (deep in a screen, over the window), and only then go
    // back; a panel moved out of the window (a drop-down put away below it)
    // is closed.
    void backKeysClosePanelsNewestFirst_data() { backKeysLeaveAPushedScreen_data(); }
    void backKeysClosePanelsNewestFirst()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        test::KitFixture fixture;
        Stack stack(fixture.window());
        Page *form = stack.push(QStringLiteral("form"));
        const int below = fixture.window().height();
        auto *box = form->add<QWidget>(QStringLiteral("box"), QRect(0, 200, 375, 300));
        auto *deep = new QWidget(box);
        deep->setGeometry(0, 100, 375, 200);
        deep->hide();
        auto *drop = form->add<QWidget>(QStringLiteral("drop"), QRect(0, below, 375, 200));
        auto *over = new QWidget;
        QStringList closed;
        closesOnEscape(deep, [&] {
            closed << QStringLiteral("deep");
            deep->hide();
        });
        closesOnEscape(drop, [&] {
            closed << QStringLiteral("drop");
            drop->move(0, below);
        });
        closesOnEscape(over, [&] {
            closed << QStringLiteral("over");
            over->hide();
        });
        const auto escape = [&] {
            test::keyThroughWindow(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            return closed.join(QLatin1Char(' '));
        };

        drop->move(0, 200);
        deep->show();
        fixture.window().addOverlay(over);
        QCOMPARE(escape(), QStringLiteral("over"));
        QCOMPARE(escape(), QStringLiteral("over deep"));
        QCOMPARE(escape(), QStringLiteral("over deep drop"));
        QCOMPARE(stack.top(), QStringLiteral("form"));

        closed.clear();
        deep->show();
        drop->move(0, 200);
        QCOMPARE(escape(), QStringLiteral("drop"));
        QCOMPARE(escape(), QStringLiteral("drop deep"));
        QCOMPARE(stack.top(), QStringLiteral("form"));
        QCOMPARE(escape(), QStringLiteral("drop deep"));
        QCOMPARE(stack.top(), QStringLiteral("root"));
        delete over;
    }

    // Buttons take the keys from Tab only: a click leaves them in the field.
    // No button has them when a screen appears; an alert or a panel over the
    // window takes them from what it covers and gives them back to the field
    // when it goes.
    void noButtonTakesTheKeysByItself()
    {
        test::KitFixture fixture;
        QCOMPARE(fixture.window().focusWidget(), &fixture.window());
        Stack stack(fixture.window());
        Page *form = stack.push(QStringLiteral("form"));
        QLineEdit *field = form->field(QStringLiteral("field"), QRect(20, 100, 200, 30));
        QPushButton *next = form->button(QStringLiteral("next"), QRect(20, 200, 200, 40));
        connect(next, &QPushButton::clicked, this, [&stack] { stack.push(QStringLiteral("next")); });
        QVERIFY(test::clickThroughWindow(field));
        QCOMPARE(next->focusPolicy(), Qt::TabFocus);
        QVERIFY(test::clickThroughWindow(next));
        QCOMPARE(stack.top(), QStringLiteral("next"));
        QVERIFY(!qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
        stack.navigation->popViewControllerAnimated(true);
        test::processEvents();

        // Tab to the button (past the back button and the field) and press
        // it with Space: the screen that appears starts with the keys on the
        // window.
        QCOMPARE(tabWalk(3).last(), QStringLiteral("next"));
        test::keyThroughWindow(Qt::Key_Space);
        QCOMPARE(stack.top(), QStringLiteral("next"));
        QCOMPARE(QApplication::focusWidget(), &fixture.window());
        stack.navigation->popViewControllerAnimated(true);
        test::processEvents();
        QCOMPARE(QApplication::focusWidget(), &fixture.window());

        // An alert over the field: Enter answers the alert, then the field
        // has the keys again and takes what is typed.
        QVERIFY(test::clickThroughWindow(field));
        AlertView alert(QStringLiteral("提示"), QStringLiteral("请输入账号或密码"), nullptr, QStringLiteral("确定"), {});
        alert.show();
        test::typeThroughWindow(QStringLiteral("ab"));
        QCOMPARE(field->text(), QString());
        test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(test::alerts().isEmpty());
        QCOMPARE(QApplication::focusWidget(), field);
        test::typeThroughWindow(QStringLiteral("cd"));
        QCOMPARE(field->text(), QStringLiteral("cd"));

        // A panel laid over the window takes the keys from the field under
        // it, which has them again once the panel goes.
        auto *panel = new QWidget;
        fixture.window().addOverlay(panel);
        test::typeThroughWindow(QStringLiteral("x"));
        QCOMPARE(field->text(), QStringLiteral("cd"));
        panel->hide();
        QCOMPARE(QApplication::focusWidget(), field);
        delete panel;
        test::typeThroughWindow(QStringLiteral("e"));
        QCOMPARE(field->text(), QStringLiteral("cde"));
    }

    // What acted by the keys keeps them: an alert a button opened gives them
    // back to it when answered; a button that switches itself off while its
    // request is out has them again once switched on, also when an alert
    // came meanwhile, but not when a click or another stop took them.
    void keysStayOnTheStopThatActed()
    {
        test::KitFixture fixture;
        Stack stack(fixture.window());
        Page *form = stack.push(QStringLiteral("form"));
        QLineEdit *field = form->field(QStringLiteral("field"), QRect(20, 100, 200, 30));
        QPushButton *ask = form->button(QStringLiteral("ask"), QRect(20, 200, 200, 40));
        QPushButton *send = form->button(QStringLiteral("send"), QRect(20, 300, 200, 40));
        connect(ask, &QPushButton::clicked, this, [] {
            AlertView(QStringLiteral("提示"), QStringLiteral("确定吗？"), nullptr, QStringLiteral("取消"),
                      {QStringLiteral("确定")})
                .show();
        });
        connect(send, &QPushButton::clicked, send, [send] { send->setEnabled(false); });
        QCOMPARE(tabWalk(3).last(), QStringLiteral("ask"));
        for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
            test::keyThroughWindow(Qt::Key_Space);
            QCOMPARE(test::alerts().size(), 1);
            test::keyThroughWindow(answer);
            test::processEvents();
            QVERIFY(test::alerts().isEmpty());
            QCOMPARE(focusName(), QStringLiteral("ask"));
            QVERIFY(showsFocusMark(ask));
        }

        test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("send"));
        test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(!send->isEnabled());
        send->setEnabled(true);
        test::processEvents();
        QCOMPARE(focusName(), QStringLiteral("send"));
        QVERIFY(showsFocusMark(send));

        // The answer comes with an alert: answered, the keys are back.
        test::keyThroughWindow(Qt::Key_Space);
        AlertView(QStringLiteral("提示"), QStringLiteral("失败"), nullptr, QStringLiteral("确定"), {}).show();
        send->setEnabled(true);
        test::processEvents();
        QCOMPARE(test::alerts().size(), 1);
        test::keyThroughWindow(Qt::Key_Return);
        test::processEvents();
        QCOMPARE(focusName(), QStringLiteral("send"));

        // Moved on meanwhile: they stay where they went.
        test::keyThroughWindow(Qt::Key_Space);
        QVERIFY(test::clickThroughWindow(field));
        send->setEnabled(true);
        test::processEvents();
        QCOMPARE(focusName(), QStringLiteral("field"));
        QCOMPARE(tabWalk(1).last(), QStringLiteral("ask"));
    }
};

QTEST_MAIN(TestKitKeys)
#include "tst_kit_keys.moc"
