/*
 * Registers the shell's content scenes and web segues, and builds the headless walk's steps as
 * named closures appended in run order. Each closure returns a bool saying whether it reached its
 * state. The steps share the WalkContext, captured by value, and the guide singleton, so later
 * steps depend on what earlier ones left behind. The guide shown by the guide step is deleted by
 * the first tab step. The certificate viewer opened by the certificate step is closed by the
 * update-alert step.
 */
#include "app/app_scenes.h"

#include "app/launch/app_delegate.h"
#include "app/guide/ks_guide_manager.h"
#include "app/more/ce_view_controller.h"
#include "app/more/content_scenes.h"
#include "app/push/push_router.h"
#include "app/version/app_update_detail.h"
#include "app/version/version_check.h"
#include "app/web/web_segues.h"
#include "platform/kit/navigation_controller.h"
#include "server/api_base_url.h"

namespace app {

void registerScenes()
{
    content::registerContentScenes();
    web::registerWebSegues();
}

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    // The launch step does no work of its own and always reports success.
    steps.append({QStringLiteral("launch"), [] { return true; }});
    // The guide the home page started at launch (the shell starts it while
    // no home page is registered).
    steps.append({QStringLiteral("guide"), [] {
                      KSGuideManager *guide = KSGuideManager::shared();
                      // A guide is shown only when none exists, so one already started at launch
                      // is reused rather than stacked.
                      if (!guide->view())
                          guide->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
                      return guide->view() != nullptr;
                  }});
    const QStringList tabNames = {QStringLiteral("tab-home"), QStringLiteral("tab-products"),
                                  QStringLiteral("tab-account"), QStringLiteral("tab-more")};
    // Each step captures its own i, so the steps select tabs 0 to 3 in the order of tabNames;
    // index 3 is the tab the later news, about and certificate steps work from.
    for (int i = 0; i < tabNames.size(); ++i) {
        steps.append({tabNames.at(i), [walk, i] {
                          // The tabs are seen before what follows the guide on the
                          // home page (the home area's steps show that).
                          if (KSGuideManager *guide = KSGuideManager::shared(); guide->view()) {
                              // The delegate is cleared before deleteNow so the deletion does not
                              // reach the old delegate; only the first tab step finds a guide to
                              // remove.
                              guide->setDelegate(nullptr);
                              guide->deleteNow();
                          }
                          return walk.selectTab(i);
                      }});
    }
    steps.append({QStringLiteral("news-list"), [walk] { return walk.segueFromTabRoot(3, QStringLiteral("information")); }});
    steps.append({QStringLiteral("news-article"), [walk] { return walk.openRow(3); }});
    steps.append({QStringLiteral("about"), [walk] { return walk.segueFromTabRoot(3, QStringLiteral("aboutVLK")); }});
    steps.append({QStringLiteral("activity"), [walk] {
                      kit::NavigationController *home = walk.tabStack(0);
                      if (!home)
                          return false;
                      // Success is judged by the home stack growing: with 3 controllers before,
                      // the step passes only if routing the push leaves 4 or more.
                      const qsizetype before = home->viewControllers().size();
                      // The activity page as a push of type "0" opens it; its
                      // title is longer than the bar, as pushed titles can be.
                      walk.delegate().pushRouter().routeMessage(
                          {{QStringLiteral("type"), QStringLiteral("0")},
                           {QStringLiteral("url"), ApiBaseUrl() + QStringLiteral("WebSpread/activity/1")},
                           {QStringLiteral("title"), QStringLiteral("新手专享：首次投资满一千元即送五十元红包")}});
                      return home->viewControllers().size() > before;
                  }});
    // The certificate viewer, opened on the fourth certificate and paged to
    // the fifth by a drag.
    steps.append({QStringLiteral("certificate-viewer"), [walk] {
                      // Reopens About from the More tab's root, then performs its "about" segue to
                      // reach the certificate screen on top.
                      if (!walk.segueFromTabRoot(3, QStringLiteral("aboutVLK")))
                          return false;
                      kit::NavigationController *more = walk.tabStack(3);
                      more->topViewController()->performSegueWithIdentifier_sender(QStringLiteral("about"));
                      auto *certificates = qobject_cast<CeViewController *>(more->topViewController());
                      if (!certificates || !certificates->picScroller)
                          return false;
                      // Opens the viewer on index 3, the fourth certificate; after the drag the
                      // step expects currentPage 4.
                      certificates->clickedCer(3);
                      QWidget *scroller = certificates->picScroller;
                      // The drag goes from a third of the scroller's width right of its centre to
                      // a third left of it, in window coordinates: for a 375-wide scroller, from
                      // +125 to -125 around the middle, a right-to-left swipe.
                      const QPoint middle = scroller->mapTo(scroller->window(), scroller->rect().center());
                      // The widget under the centre point, the page being shown, receives the
                      // drag.
                      QWidget *page = scroller->window()->childAt(middle);
                      if (!page)
                          return false;
                      launch::WalkContext::dragAcross(page, middle + QPoint(scroller->width() / 3, 0),
                                                      middle - QPoint(scroller->width() / 3, 0));
                      return certificates->isViewerOpen() && certificates->currentPage() == 4;
                  }});
    // An update alert whose release notes are longer than the screen: they
    // scroll between the title and the buttons.
    steps.append({QStringLiteral("long-update-alert"), [walk] {
                      kit::NavigationController *more = walk.tabStack(3);
                      // Closes the viewer left open by the certificate step, if the certificate
                      // screen is still on top.
                      if (auto *certificates = more ? qobject_cast<CeViewController *>(more->topViewController()) : nullptr)
                          certificates->closeViewer();
                      AppUpdateDetail detail;
                      detail.title = QStringLiteral("发现新版本");
                      QStringList notes;
                      // Thirty numbered lines, "1. …" to "30. …", joined by newlines into one
                      // text.
                      for (int i = 1; i <= 30; ++i)
                          notes << QStringLiteral("%1. 优化了投资流程，修复了若干已知问题").arg(i);
                      detail.content = notes.join(u'\n');
                      version::showUpdateAlert(detail, false, &walk.delegate());
                      // The step passes without checking what the alert did.
                      return true;
                  }});
    steps.append({QStringLiteral("app-done"), [walk] {
                      // Returns the walk to the root after every other step has run.
                      walk.resetToRoot();
                      return true;
                  },
                  false});
    return steps;
}

} // namespace app
