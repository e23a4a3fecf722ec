#include "app/shell/vlk_tabbar_view_controller.h"

#include "app/shell/shell_names.h"
#include "app/shell/vlk_navigation_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"

namespace {
// One tab: its storyboard identifier, its title and its base image name.
struct TabDefinition
{
    const char *scene;
    const char *title;
    const char *image;
};

// Tab titles and images come from the resources; the selected image is the
// name with "-1" appended.
constexpr TabDefinition kTabs[] = {
    {shell::kHomeRootScene, "首页", "main"},
    {shell::kProductListRootScene, "投资列表", "inrich"},
    {shell::kAccountRootScene, "账户", "mine"},
    {shell::kMoreRootScene, "更多", "more"},
};

kit::ViewController *makeRoot(const TabDefinition &tab)
{
    const QString scene = QString::fromUtf8(tab.scene);
    kit::ViewController *root = kit::Storyboard::hasScene(scene)
        ? kit::Storyboard::instantiateViewControllerWithIdentifier(scene)
        : nullptr;
    // Until the tab's own screen is registered: a stand-in with its title.
    return root ? root : new kit::PlaceholderViewController(scene, QString::fromUtf8(tab.title));
}
} // namespace

VLKTabbarViewController::VLKTabbarViewController(QObject *parent) : kit::TabBarController(parent)
{
    QList<kit::ViewController *> tabs;
    // Tabs are appended in kTabs order, so a tab's index matches its RootTab value and the kTabs
    // index that setBarItemImages uses.
    for (const TabDefinition &tab : kTabs) {
        auto *nav = new VLKNavigationViewController(makeRoot(tab));
        nav->tabBarItem()->setTitle(QString::fromUtf8(tab.title));
        tabs.append(nav);
    }
    setViewControllers(tabs);
}

void VLKTabbarViewController::viewDidLoad()
{
    setBarItemImages();
    // Observed for the life of the controller (the observer goes with it).
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromUtf8(shell::kGoProductListNotification),
                       [this](const platform::Notification &) { viewOther(); });
    center.addObserver(this, QString::fromUtf8(shell::kGoAccountNotification),
                       [this](const platform::Notification &) { Other(); });
    center.addObserver(this, QString::fromUtf8(shell::kGoHomeNotification),
                       [this](const platform::Notification &) { tohomepage(); });
}

void VLKTabbarViewController::viewWillAppear(bool animated)
{
    Q_UNUSED(animated);
    // Runs on each appearance, so coming back to this controller shows the home tab.
    setSelectedIndex(shell::kHomeTab);
}

void VLKTabbarViewController::setBarItemImages()
{
    const auto tabs = viewControllers();
    // Bounded by both lists, so a missing tab or an extra controller is skipped.
    for (int i = 0; i < tabs.size() && i < int(std::size(kTabs)); ++i) {
        kit::TabBarItem *item = tabs.at(i)->tabBarItem();
        const QString image = QString::fromUtf8(kTabs[i].image);
        item->setImageName(image);
        // For example, "main" gets "main-1" as its selected image.
        item->setSelectedImageName(image + QStringLiteral("-1"));
        item->setRendersOriginalImages(true);
    }
    tabBar()->setTintColor(kit::theme::kTint);
}

void VLKTabbarViewController::viewOther()
{
    setSelectedIndex(shell::kProductListTab);
}

void VLKTabbarViewController::Other()
{
    setSelectedIndex(shell::kAccountTab);
}

void VLKTabbarViewController::tohomepage()
{
    setSelectedIndex(shell::kHomeTab);
}
