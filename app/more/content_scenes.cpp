/*
 * Binds scene identifiers to factories that create the matching controllers, and declares the push
 * segues from the More root and from the about page. The factories must be registered before any
 * segue or identifier lookup asks for them. Each push names its source scene and segue identifier,
 * and its template argument gives the controller that is pushed.
 */
#include "app/more/content_scenes.h"

#include "app/more/about_pages.h"
#include "app/more/ce_view_controller.h"
#include "app/more/more_names.h"
#include "app/more/vlk_about_vlk_table_view_controller.h"
#include "app/more/vlk_more_table_view_controller.h"
#include "app/news/vlk_information_table_view_controller.h"
#include "app/shell/shell_names.h"
#include "app/web/news_show_view_controller.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "platform/kit/storyboard.h"

namespace content {

void registerContentScenes()
{
    using kit::Storyboard;
    // The More root is keyed by the shell's root-scene name, the same string used as the source of
    // the More segues below.
    Storyboard::registerViewController(QString::fromLatin1(shell::kMoreRootScene),
                                       [] { return new VLKMoreTableViewController; });
    Storyboard::registerViewController(QStringLiteral("aboutViewController"), [] { return new aboutViewController; });
    Storyboard::registerViewController(QStringLiteral("VLKContactUsTableViewController"),
                                       [] { return new VLKContactUsTableViewController; });
    Storyboard::registerViewController(QStringLiteral("VLKUserFeedBackViewController"),
                                       [] { return new VLKUserFeedBackViewController; });
    // Pages other areas open by identifier; their inputs are properties.
    Storyboard::registerViewController(QStringLiteral("VLKInformationTableViewController"),
                                       [] { return new VLKInformationTableViewController; });
    Storyboard::registerViewController(QStringLiteral("NewsShowViewController"), [] { return new NewsShowViewController; });
    Storyboard::registerViewController(QStringLiteral("VLKHotActivityViewController"),
                                       [] { return new VLKHotActivityViewController; });

    const QString more = QString::fromLatin1(shell::kMoreRootScene);
    Storyboard::registerPush<VLKInformationTableViewController>(more, more::kInformationSegue);
    Storyboard::registerPush<VLKAboutVLKTableViewController>(more, more::kAboutVLKSegue);
    // Segues leaving the about page are keyed by its class name rather than by a scene constant.
    const QString about = kit::classNameOf<VLKAboutVLKTableViewController>();
    Storyboard::registerPush<VLKAboutVLKDetailViewController>(about, more::kDetailSegue);
    // The "about" segue leads to the certificates page, not to aboutViewController.
    Storyboard::registerPush<CeViewController>(about, more::kAboutSegue);
}

} // namespace content
