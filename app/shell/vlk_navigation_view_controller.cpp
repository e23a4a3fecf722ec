#include "app/shell/vlk_navigation_view_controller.h"

#include "platform/kit/theme.h"

VLKNavigationViewController::VLKNavigationViewController(kit::ViewController *root, QObject *parent)
    : kit::NavigationController(root, parent)
{
}

void VLKNavigationViewController::viewDidLoad()
{
    kit::NavigationBar::setAppearanceBarTintColor(kit::theme::kAccent);
    kit::NavigationBar *bar = navigationBar();
    bar->setTranslucent(false);
    bar->setTintColor(Qt::white);
    bar->setTitleColor(Qt::white);
    // A line of the bar colour covers the bar's bottom hairline.
    bar->setShadowColor(kit::theme::kAccent);

    // The controller's own back item; the screens it shows set theirs.
    navigationItem()->setBackBarButtonItem(
        kit::BarButtonItem::withImage(QStringLiteral("backItem"), {}, kit::BarButtonItem::Style::Done));
}
