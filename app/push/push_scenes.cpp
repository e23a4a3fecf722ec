/*
 * Makes the screens a push route opens: an activity page built in code with its URL and title, and
 * the product page instantiated from the storyboard.
 */
#include "app/push/push_scenes.h"

#include "app/push/push_router.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "platform/kit/storyboard.h"

namespace push {

kit::ViewController *makeActivityPage(const QString &url, const QString &title)
{
    auto *page = new VLKHotActivityViewController;
    page->setStrUrl(url);
    page->setRemark(title);
    return page;
}

kit::ViewController *makeProductPage()
{
    return kit::Storyboard::instantiateViewControllerWithIdentifier(QString::fromLatin1(kProductScene));
}

} // namespace push
