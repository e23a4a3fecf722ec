#include "app/app_scenes.h"

#include "app/launch/app_delegate.h"
#include "app/guide/ks_guide_manager.h"
#include "app/more/content_scenes.h"
#include "app/push/push_router.h"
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
    steps.append({QStringLiteral("launch"), [] { return true; }});
    steps.append({QStringLiteral("guide"), [] {
                      KSGuideManager *guide = KSGuideManager::shared();
                      guide->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
                      return guide->view() != nullptr;
                  }});
    const QStringList tabNames = {QStringLiteral("tab-home"), QStringLiteral("tab-products"),
                                  QStringLiteral("tab-account"), QStringLiteral("tab-more")};
    for (int i = 0; i < tabNames.size(); ++i) {
        steps.append({tabNames.at(i), [walk, i] {
                          if (KSGuideManager::shared()->view())
                              KSGuideManager::shared()->deleteNow();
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
                      const qsizetype before = home->viewControllers().size();
                      // The activity page as a push of type "0" opens it.
                      walk.delegate().pushRouter().routeMessage(
                          {{QStringLiteral("type"), QStringLiteral("0")},
                           {QStringLiteral("url"), ApiBaseUrl() + QStringLiteral("WebSpread/activity/1")},
                           {QStringLiteral("title"), QStringLiteral("新手专享")}});
                      return home->viewControllers().size() > before;
                  }});
    steps.append({QStringLiteral("app-done"), [walk] {
                      walk.resetToRoot();
                      return true;
                  },
                  false});
    return steps;
}

} // namespace app
