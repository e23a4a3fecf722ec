/*
 * Drives the running app for scripted walks. It finds the tab bar at the window's root, a tab's
 * navigation stack and the screen on top. It then acts through them: selecting tabs, performing
 * segues, selecting table rows, pushing screens, sending synthetic mouse drags and typing text.
 * segueFromTop and openRow report success only when the screen stack actually changed. signIn,
 * signOut and resetToRoot put the app into a known state, and closingStep packages alert
 * dismissal, sign-out and reset as a named step.
 */
#include "app/walk/walk_context.h"

#include "app/launch/app_delegate.h"
#include "app/guide/ks_guide_manager.h"
#include "platform/core/notification_center.h"
#include "platform/kit/alert.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/window.h"
#include "platform/ui/table_view.h"
#include "server/api_base_url.h"
#include "server/net_work_afn_request.h"
#include "server/notification_names.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QLineEdit>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

namespace launch {

kit::Window *WalkContext::window() const
{
    return m_delegate.window();
}

kit::TabBarController *WalkContext::rootTabs() const
{
    kit::Window *w = window();
    // This is null when the window's root is not a tab bar, and every lookup below then gives up.
    return w ? qobject_cast<kit::TabBarController *>(w->rootViewController()) : nullptr;
}

kit::NavigationController *WalkContext::tabStack(int index) const
{
    kit::TabBarController *tabs = rootTabs();
    if (!tabs || index < 0 || index >= tabs->viewControllers().size())
        return nullptr;
    return qobject_cast<kit::NavigationController *>(tabs->viewControllers().at(index));
}

kit::ViewController *WalkContext::topScreen() const
{
    kit::TabBarController *tabs = rootTabs();
    if (!tabs)
        return nullptr;
    // The loop follows presented screens to the last one. When nothing is presented, the selected
    // tab is used instead, and a navigation stack resolves to its top screen.
    kit::ViewController *top = tabs;
    while (top->presentedViewController())
        top = top->presentedViewController();
    if (top == tabs)
        top = tabs->selectedViewController();
    if (auto *nav = qobject_cast<kit::NavigationController *>(top))
        return nav->topViewController();
    return top;
}

bool WalkContext::selectTab(int index) const
{
    kit::TabBarController *tabs = rootTabs();
    if (!tabs || index < 0 || index >= tabs->viewControllers().size())
        return false;
    tabs->setSelectedIndex(index);
    return true;
}

bool WalkContext::segueFromTabRoot(int index, const QString &identifier, const QVariant &sender) const
{
    // The tab is selected first and its stack popped to the root without animation, so the segue
    // starts from a known screen.
    if (!selectTab(index))
        return false;
    kit::NavigationController *stack = tabStack(index);
    if (!stack || stack->viewControllers().isEmpty())
        return false;
    stack->popToRootViewControllerAnimated(false);
    return segueFromTop(identifier, sender);
}

bool WalkContext::segueFromTop(const QString &identifier, const QVariant &sender) const
{
    kit::ViewController *before = topScreen();
    if (!before)
        return false;
    before->performSegueWithIdentifier_sender(identifier, sender);
    // The segue counts as done only if the top screen changed; an identifier that leads nowhere
    // returns false.
    return topScreen() != before;
}

bool WalkContext::openRow(int index, int section, int row) const
{
    kit::NavigationController *stack = tabStack(index);
    kit::ViewController *top = stack ? stack->topViewController() : nullptr;
    // The top screen must be both data source and delegate, as TableViewController is.
    auto *source = dynamic_cast<platform::TableViewDataSource *>(top);
    auto *tableDelegate = dynamic_cast<platform::TableViewDelegate *>(top);
    if (!source || !tableDelegate)
        return false;
    auto *table = qobject_cast<platform::TableView *>(top->view());
    // When the view is not itself a table, the first table found inside it is used.
    if (!table)
        table = top->view()->findChild<platform::TableView *>();
    // Rows past the end are rejected: with 3 rows in the section, row 3 fails and row 2 goes
    // ahead.
    if (!table || source->tableView_numberOfRowsInSection(table, section) <= row)
        return false;
    const qsizetype before = stack->viewControllers().size();
    tableDelegate->tableView_didSelectRowAtIndexPath(table, platform::IndexPath{section, row});
    // Success means the selection pushed a screen onto this tab's stack.
    return stack->viewControllers().size() > before;
}

bool WalkContext::pushOnTab(int index, kit::ViewController *screen) const
{
    kit::NavigationController *stack = tabStack(index);
    // The screen is deleted on failure, so the caller gives up ownership either way.
    if (!screen || !stack || !selectTab(index)) {
        delete screen;
        return false;
    }
    stack->pushViewController_animated(screen, false);
    return true;
}

void WalkContext::dragAcross(QWidget *target, QPoint from, QPoint to)
{
    QWidget *window = target->window();
    // The points are in window coordinates; each one is mapped through global coordinates into the
    // target's own.
    auto send = [target, window](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF global = window->mapToGlobal(QPointF(at));
        QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Six evenly spaced moves with the button held: from (0,0) to (60,0) the moves pass x = 10, 20
    // and so on up to 60.
    for (int step = 1; step <= 6; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 6, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void WalkContext::resetToRoot() const
{
    // The order is alerts and the guide overlay first, then any presented screen, then every tab
    // popped to its root, and finally the first tab selected.
    kit::AlertPresenter::instance().dismissAll();
    if (KSGuideManager::shared()->view())
        KSGuideManager::shared()->deleteNow();
    kit::TabBarController *tabs = rootTabs();
    if (!tabs)
        return;
    if (tabs->presentedViewController())
        tabs->dismissViewControllerAnimated_completion(false);
    for (int i = 0; i < tabs->viewControllers().size(); ++i) {
        if (kit::NavigationController *stack = tabStack(i))
            stack->popToRootViewControllerAnimated(false);
    }
    tabs->setSelectedIndex(0);
}

void WalkContext::signIn(const QString &userName, const QString &password) const
{
    // One sign-in at a time: the observer goes with its first notification.
    auto *once = new QObject;
    platform::NotificationCenter::defaultCenter().addObserver(
        once, QString::fromUtf8(kLoginNotification), [once](const platform::Notification &) {
            if (VLKUser::shareUser()->isLoad())
                VLKUrlRequest::sharedManager()->GetUserAccountIndex();
            once->deleteLater();
        });
    // The request is sent after the observer is registered, and the code argument is left empty.
    VLKUrlRequest::sharedManager()->LoginUserName_password_code_sender(userName, password, std::nullopt, 0);
}

void WalkContext::signInSeedUser() const
{
    signIn(QString::fromLatin1(kSeedUser), QString::fromLatin1(kSeedPassword));
}

bool WalkContext::type(QLineEdit *field, const QString &text)
{
    if (!field)
        return false;
    field->setText(text);
    return true;
}

void WalkContext::signOut() const
{
    NetWorkAFNRequest::Post_parameters_success_failure(
        ApiBaseUrl() + QStringLiteral("Sso/doLogout"), {}, [](const QJsonValue &) {}, {});
    VLKUser::shareUser()->logOut();
}

WalkStep WalkContext::closingStep(const QString &name) const
{
    // The step's action holds its own copy of the context instead of referring to this object.
    const WalkContext walk = *this;
    return {name, [walk] {
                // Dismisses alerts, signs out and resets to the first tab, and always reports
                // success.
                kit::AlertPresenter::instance().dismissAll();
                walk.signOut();
                walk.resetToRoot();
                return true;
            },
            false};
}

} // namespace launch
