#include "app/push/push_scenes.h"

#include "app/more/table_view_controller.h"
#include "app/push/push_router.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/view_controller.h"

namespace push {

namespace {
kit::ViewController *fromStoryboard(const char *identifier, const QString &placeholderTitle)
{
    const QString name = QString::fromLatin1(identifier);
    if (kit::Storyboard::hasViewController(name)) {
        if (kit::ViewController *screen = kit::Storyboard::instantiateViewControllerWithIdentifier(name))
            return screen;
    }
    return content::makePlaceholderScreen(placeholderTitle, name);
}
} // namespace

kit::ViewController *makeActivityPage(const QString &url, const QString &title)
{
    auto *page = new VLKHotActivityViewController;
    page->setStrUrl(url);
    page->setRemark(title);
    return page;
}

kit::ViewController *makeProductPage()
{
    return fromStoryboard(kProductScene, QStringLiteral("项目详情"));
}

} // namespace push
