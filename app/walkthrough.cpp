/*
 * Drives a headless walk through the application's screens and saves a numbered PNG of the window
 * after each step. defaultSteps() builds the list of named actions, and start() creates the folder
 * and queues runStep(0). runStep() runs an action and records it as skipped when it returns false;
 * otherwise, after kSettleMs, waitAndShoot() polls busy() until nothing is under way or the wait
 * limit passes, adds paint time when a web page is visible, and shoot() saves the picture. Every
 * hop goes through single-shot timers, so the event loop runs between steps; finished(0) ends a
 * full walk and finished(1) a failed save.
 */
#include "app/walkthrough.h"

#include "app/app_delegate.h"
#include "app/more/ce_view_controller.h"
#include "app/push/push_router.h"
#include "app/version/app_update_detail.h"
#include "app/version/version_check.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/window.h"
#include "platform/net/http_client.h"
#include "platform/ui/table_view.h"
#include "platform/ui/web_view.h"
#include "server/api_base_url.h"

#include "app/guide/ks_guide_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

namespace launch {

namespace {

// Pages settle (web pages paint a moment after they load) before the picture.
constexpr int kSettleMs = 800;
// The wait is counted from kSettleMs, so waitedMs starts at 800, and a busy step is re-polled at
// most (8000 - 800) / 100 = 72 times before its picture is taken anyway.
constexpr int kPollMs = 100;
constexpr int kMaxWaitMs = 8000;
// A web page paints a moment after it has loaded.
constexpr int kWebPaintMs = 700;

// The visible web views of the window.
QList<platform::WebView *> visibleWebViews(kit::Window *window)
{
    // With no window the list is empty, and busy() then depends only on requests in flight.
    QList<platform::WebView *> views;
    if (!window)
        return views;
    // Hidden views, including those whose ancestors are hidden, are left out, so a page loading on
    // a covered screen does not hold up the walk.
    for (platform::WebView *view : window->findChildren<platform::WebView *>()) {
        if (view->isVisible())
            views.append(view);
    }
    return views;
}

// True while the shared HTTP client has any request in flight or any visible web view is still
// loading.
bool busy(kit::Window *window)
{
    if (platform::HttpClient::shared().requestsInFlight() > 0)
        return true;
    for (platform::WebView *view : visibleWebViews(window)) {
        if (view->isLoading())
            return true;
    }
    return false;
}

// Null when there is no window or its root screen is not a tab bar controller.
kit::TabBarController *rootTabs(AppDelegate &delegate)
{
    kit::Window *window = delegate.window();
    return window ? qobject_cast<kit::TabBarController *>(window->rootViewController()) : nullptr;
}

kit::NavigationController *tabStack(AppDelegate &delegate, int index)
{
    kit::TabBarController *tabs = rootTabs(delegate);
    // An index past the last tab gives null, as does a tab whose screen is not a navigation
    // controller.
    if (!tabs || index >= tabs->viewControllers().size())
        return nullptr;
    return qobject_cast<kit::NavigationController *>(tabs->viewControllers().at(index));
}

bool selectTab(AppDelegate &delegate, int index)
{
    kit::TabBarController *tabs = rootTabs(delegate);
    if (!tabs || index >= tabs->viewControllers().size())
        return false;
    tabs->setSelectedIndex(index);
    return true;
}

// Runs a segue from the root of tab `index`; true when a screen was pushed.
bool segueFromTabRoot(AppDelegate &delegate, int index, const QString &identifier)
{
    // The tab is selected first, so the screens the segue acts on are the visible ones.
    if (!selectTab(delegate, index))
        return false;
    kit::NavigationController *stack = tabStack(delegate, index);
    if (!stack || stack->viewControllers().isEmpty())
        return false;
    // Popping first means the segue always starts from the root screen, whatever earlier steps
    // left pushed on this tab.
    stack->popToRootViewControllerAnimated(false);
    // Success is judged only by this stack growing, so a segue that presents a screen instead of
    // pushing one returns false.
    const qsizetype before = stack->viewControllers().size();
    stack->viewControllers().first()->performSegueWithIdentifier_sender(identifier);
    return stack->viewControllers().size() > before;
}

// Taps the first row of the table screen on top of tab `index`.
bool openFirstRow(AppDelegate &delegate, int index)
{
    kit::NavigationController *stack = tabStack(delegate, index);
    kit::ViewController *top = stack ? stack->topViewController() : nullptr;
    // The top screen must be both the table's data source and its delegate; anything else is not
    // treated as a table screen and the step is skipped.
    auto *source = dynamic_cast<platform::TableViewDataSource *>(top);
    auto *tableDelegate = dynamic_cast<platform::TableViewDelegate *>(top);
    if (!source || !tableDelegate)
        return false;
    // The table is either the screen's own view or a widget somewhere inside it.
    auto *table = qobject_cast<platform::TableView *>(top->view());
    if (!table)
        table = top->view()->findChild<platform::TableView *>();
    // An empty first section counts as no screen, for example a list whose rows have not arrived
    // yet.
    if (!table || source->tableView_numberOfRowsInSection(table, 0) <= 0)
        return false;
    const qsizetype before = stack->viewControllers().size();
    // Calls the delegate as a tap on row 0 of section 0 would, without a real touch.
    tableDelegate->tableView_didSelectRowAtIndexPath(table, platform::IndexPath{0, 0});
    return stack->viewControllers().size() > before;
}

// A finger's drag across `target` (the widget under it), from one window
// point to another, as the platform delivers it: press, moves, release.
void dragAcross(QWidget *target, QPoint from, QPoint to)
{
    QWidget *window = target->window();
    // Each event carries both positions: the window point mapped to global, then from global to
    // the target's own coordinates.
    auto send = [target, window](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF global = window->mapToGlobal(QPointF(at));
        QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    // The press and release name the left button as the one that changed; the moves name no button
    // but report it as held.
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Six moves in equal steps, the last landing on `to`; from (300, 400) to (100, 400) the first
    // move goes to about (267, 400) and the sixth to (100, 400).
    for (int step = 1; step <= 6; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 6, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace

// The default steps are built here; setSteps() can replace them before start().
Walkthrough::Walkthrough(AppDelegate &delegate, QString folder, QObject *parent)
    : QObject(parent), m_delegate(delegate), m_folder(std::move(folder))
{
    m_steps = defaultSteps();
}

QList<Walkthrough::Step> Walkthrough::defaultSteps()
{
    // The step lambdas capture this reference, so they act on the delegate the Walkthrough was
    // made with.
    AppDelegate &d = m_delegate;
    QList<Step> steps;
    // No action: pictures the screen just as launching left it.
    steps.append({QStringLiteral("launch"), [] { return true; }});
    steps.append({QStringLiteral("guide"), [] {
                      KSGuideManager *guide = KSGuideManager::shared();
                      guide->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
                      // Skipped when the guide manager made no view.
                      return guide->view() != nullptr;
                  }});
    const QStringList tabNames = {QStringLiteral("tab-home"), QStringLiteral("tab-products"),
                                  QStringLiteral("tab-account"), QStringLiteral("tab-more")};
    for (int i = 0; i < tabNames.size(); ++i) {
        // Each tab step first removes a guide still on screen, so it does not cover the tabs.
        steps.append({tabNames.at(i), [&d, i] {
                          if (KSGuideManager::shared()->view())
                              KSGuideManager::shared()->deleteNow();
                          return selectTab(d, i);
                      }});
    }
    // Index 3 is the fourth tab, "tab-more" in tabNames.
    steps.append({QStringLiteral("news-list"), [&d] { return segueFromTabRoot(d, 3, QStringLiteral("information")); }});
    // Relies on the previous step: it taps the list left on top of tab 3 and does not pop first.
    steps.append({QStringLiteral("news-article"), [&d] { return openFirstRow(d, 3); }});
    // Pops tab 3 to its root first, which drops the news list and article.
    steps.append({QStringLiteral("about"), [&d] { return segueFromTabRoot(d, 3, QStringLiteral("aboutVLK")); }});
    steps.append({QStringLiteral("activity"), [&d] {
                      kit::NavigationController *home = tabStack(d, 0);
                      if (!home)
                          return false;
                      const qsizetype before = home->viewControllers().size();
                      // The activity page as a push of type "0" opens it; its
                      // title is longer than the bar, as pushed titles can be.
                      d.pushRouter().routeMessage({{QStringLiteral("type"), QStringLiteral("0")},
                                                   {QStringLiteral("url"), ApiBaseUrl() + QStringLiteral("WebSpread/activity/1")},
                                                   {QStringLiteral("title"), QStringLiteral("新手专享：首次投资满一千元即送五十元红包")}});
                      // Counts only when the router pushed onto the home tab; a push elsewhere or
                      // a presentation leaves this step skipped.
                      return home->viewControllers().size() > before;
                  }});
    // The certificate viewer, opened on the fourth certificate and paged to
    // the fifth by a drag.
    steps.append({QStringLiteral("certificate-viewer"), [&d] {
                      // When this succeeds, tab 3 has a navigation stack, so `more` below is not
                      // null.
                      if (!segueFromTabRoot(d, 3, QStringLiteral("aboutVLK")))
                          return false;
                      kit::NavigationController *more = tabStack(d, 3);
                      // The about page's "about" segue opens the certificate screen.
                      more->topViewController()->performSegueWithIdentifier_sender(QStringLiteral("about"));
                      auto *certificates = qobject_cast<CeViewController *>(more->topViewController());
                      if (!certificates || !certificates->picScroller)
                          return false;
                      // Zero-based: 3 opens the fourth certificate, and the drag should bring page
                      // 4.
                      certificates->clickedCer(3);
                      QWidget *scroller = certificates->picScroller;
                      // The scroller's centre in window coordinates; childAt() then finds the
                      // deepest widget there, the one a finger at that point would touch.
                      const QPoint middle = scroller->mapTo(scroller->window(), scroller->rect().center());
                      QWidget *page = scroller->window()->childAt(middle);
                      if (!page)
                          return false;
                      // A right-to-left drag over two thirds of the width: for a 375-point
                      // scroller, from 125 right of the centre to 125 left of it.
                      dragAcross(page, middle + QPoint(scroller->width() / 3, 0),
                                 middle - QPoint(scroller->width() / 3, 0));
                      return certificates->isViewerOpen() && certificates->currentPage() == 4;
                  }});
    // An update alert whose release notes are longer than the screen: they
    // scroll between the title and the buttons.
    steps.append({QStringLiteral("long-update-alert"), [&d] {
                      kit::NavigationController *more = tabStack(d, 3);
                      // Closes the viewer the previous step left open, when the certificate screen
                      // is still on top of tab 3.
                      if (auto *certificates = more ? qobject_cast<CeViewController *>(more->topViewController()) : nullptr)
                          certificates->closeViewer();
                      AppUpdateDetail detail;
                      detail.title = QStringLiteral("发现新版本");
                      QStringList notes;
                      // Thirty numbered lines, more than fit on the screen.
                      for (int i = 1; i <= 30; ++i)
                          notes << QStringLiteral("%1. 优化了投资流程，修复了若干已知问题").arg(i);
                      detail.content = notes.join(u'\n');
                      version::showUpdateAlert(detail, false, &d);
                      // Always true, so this step is never skipped.
                      return true;
                  }});
    return steps;
}

void Walkthrough::start()
{
    // The result is not checked; a folder that cannot be made shows up as a failed save and
    // finished(1).
    QDir().mkpath(m_folder);
    // The first step runs from the event loop, after start() has returned.
    QTimer::singleShot(0, this, [this] { runStep(0); });
}

void Walkthrough::runStep(int index)
{
    // Reached past the last step; status 0 even when steps were skipped, whose names are in
    // m_skipped.
    if (index >= m_steps.size()) {
        Q_EMIT finished(0);
        return;
    }
    const Step &step = m_steps.at(index);
    // A skipped step gets no wait and no picture; the next one is queued at once.
    if (!step.action()) {
        m_skipped.append(step.name);
        QTimer::singleShot(0, this, [this, index] { runStep(index + 1); });
        return;
    }
    // A fixed settling time comes before the first busy() check.
    QTimer::singleShot(kSettleMs, this, [this, index] { waitAndShoot(index, kSettleMs); });
}

void Walkthrough::waitAndShoot(int index, int waitedMs)
{
    // Once waitedMs reaches 8000 the picture is taken even if requests or pages are still under
    // way.
    if (busy(m_delegate.window()) && waitedMs < kMaxWaitMs) {
        QTimer::singleShot(kPollMs, this, [this, index, waitedMs] { waitAndShoot(index, waitedMs + kPollMs); });
        return;
    }
    // With a visible web page the picture waits another 700 ms, so a page with nothing pending is
    // taken 800 + 700 = 1500 ms after its step.
    const int paintMs = visibleWebViews(m_delegate.window()).isEmpty() ? 0 : kWebPaintMs;
    QTimer::singleShot(paintMs, this, [this, index] {
        // A failed save ends the walk; the remaining steps do not run.
        if (!shoot(m_steps.at(index).name)) {
            Q_EMIT finished(1);
            return;
        }
        runStep(index + 1);
    });
}

bool Walkthrough::shoot(const QString &name)
{
    kit::Window *window = m_delegate.window();
    if (!window)
        return false;
    // Pictures are numbered by saving order, padded to two digits: the third saved picture of step
    // "about" is "03-about.png"; numbers from 100 take three digits.
    ++m_shotNumber;
    const QString path = QDir(m_folder).filePath(QStringLiteral("%1-%2.png").arg(m_shotNumber, 2, 10, QLatin1Char('0')).arg(name));
    // grab() renders the window widget with all its children.
    if (!window->grab().save(path, "PNG"))
        return false;
    m_saved.append(path);
    return true;
}

} // namespace launch
