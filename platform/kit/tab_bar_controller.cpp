/*
 * Pairs a tab bar of tool buttons with a container controller that shows one child's view at a
 * time above it. TabBar rebuilds its buttons from TabBarItems, restyles them on every selection or
 * item change, and reports clicks as tapped indices. TabBarController adopts child controllers,
 * turns taps into selection changes, and wraps each switch in a ChildTransition for the appearance
 * hooks. layoutContent places the bar at the bottom, shrinks the content area while the bar shows,
 * and fits the selected view to that area.
 */
#include "platform/kit/tab_bar_controller.h"

#include "platform/kit/container_support.h"
#include "platform/kit/image_named.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace kit {

namespace {
// A tab: its picture over its title, and nothing else. A phone's tab bar
// draws no box under the finger or the pointer, so the style's hover and
// pressed frames are left out.
class TabBarButton final : public QToolButton
{
public:
    explicit TabBarButton(QWidget *parent) : QToolButton(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // State_On is cleared too, so a checked tab is drawn like any other; the selection shows
        // only through the text colour set in refresh.
        option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On
                          | QStyle::State_Raised | QStyle::State_HasFocus);
        option.rect = rect();
        painter.drawControl(QStyle::CE_ToolButtonLabel, option);
        // The focus ring comes from paintKeyboardFocus, since State_HasFocus was cleared from the
        // style option above.
        paintKeyboardFocus(painter, this, QRectF(rect()), 5, palette().color(QPalette::ButtonText), 2);
    }
};
} // namespace

TabBar::TabBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabBar"));
    // The same kHeight constant positions the bar in layoutContent.
    setFixedHeight(kHeight);
}

void TabBar::setTintColor(const QColor &color)
{
    m_tint = color;
    // Restyling with the current selection applies the new tint to the selected tab's text.
    refresh(m_selected);
}

void TabBar::setBarTintColor(const QColor &color)
{
    m_barTint = color;
    update();
}

void TabBar::setBarHidden(bool hidden)
{
    // barHiddenChanged is emitted only on a real change; the controller answers it with
    // layoutContent.
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    Q_EMIT barHiddenChanged();
}

QToolButton *TabBar::buttonAt(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void TabBar::setItems(const QList<TabBarItem *> &items, int selected)
{
    // Every call deletes the old buttons and builds one new button per item.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new TabBarButton(this);
        button->setObjectName(QStringLiteral("tabBarButton%1").arg(i));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Tab reaches the tabs; a click leaves the focus where it is.
        button->setFocusPolicy(Qt::TabFocus);
        button->setIconSize(QSize(25, 25));
        // Each button captures its own index, so tapped carries the item's position in the list.
        connect(button, &QToolButton::clicked, this, [this, i] { Q_EMIT tapped(i); });
        // Any change to an item restyles every tab with the current selection.
        connect(items.at(i), &TabBarItem::changed, this, [this] { refresh(m_selected); });
        button->show();
        m_buttons.append(button);
        m_items.append(items.at(i));
    }
    refresh(selected);
    layoutButtons();
}

void TabBar::refresh(int selected)
{
    m_selected = selected;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *button = m_buttons.at(i);
        TabBarItem *item = m_items.at(i);
        // A null item leaves its button as last drawn.
        if (!item)
            continue;
        const bool isSelected = i == selected;
        setButtonTitle(button, item->title());
        // A selected tab uses selectedImageName when one is set, otherwise the normal image; a
        // name that loads nothing gives an empty icon.
        const QString imageName = isSelected && !item->selectedImageName().isEmpty() ? item->selectedImageName()
                                                                                     : item->imageName();
        const QPixmap image = imageNamed(imageName);
        button->setIcon(image.isNull() ? QIcon() : QIcon(image));
        button->setAccessibleName(item->title());
        QFont font = button->font();
        font.setPixelSize(10);
        button->setFont(font);
        QPalette pal = button->palette();
        // Selected text uses the tint and the others theme::kTabUnselected; this colour is the
        // only visible selection mark.
        pal.setColor(QPalette::ButtonText, isSelected ? m_tint : theme::kTabUnselected);
        button->setPalette(pal);
        button->setChecked(isSelected);
    }
}

void TabBar::layoutButtons()
{
    if (m_buttons.isEmpty())
        return;
    // Example: width 320 with 3 buttons gives w = 106, and the last button takes 320 - 212 = 108,
    // absorbing the remainder. Buttons start at y = 1, below the hairline painted in paintEvent.
    const int w = width() / int(m_buttons.size());
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setGeometry(i * w, 1, i == m_buttons.size() - 1 ? width() - i * w : w, height() - 1);
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_barTint);
    painter.fillRect(QRect(0, 0, width(), 1), theme::kBarHairline);
}

void TabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

TabBarController::TabBarController(QObject *parent) : ViewController(parent), m_tabBar(new TabBar)
{
    // Taps go through userTapped, and hiding the bar triggers a relayout.
    connect(m_tabBar.data(), &TabBar::tapped, this, &TabBarController::userTapped);
    connect(m_tabBar.data(), &TabBar::barHiddenChanged, this, &TabBarController::layoutContent);
}

TabBarController::~TabBarController()
{
    // The bar is deleted here only if nothing took it as a child; a parent widget deletes it
    // otherwise.
    if (m_tabBar && !m_tabBar->parent())
        delete m_tabBar;
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    const auto old = viewControllers();
    // The transition is opened with the previous selection before m_tabs changes, then given the
    // new selection; finish runs after showSelected swaps the views.
    ChildTransition change(isOnScreen(), selectedViewController(), false);
    m_tabs.clear();
    QList<TabBarItem *> items;
    for (ViewController *vc : controllers) {
        // Null entries and repeats are skipped, so a controller listed twice gets one tab.
        if (!vc || m_tabs.contains(vc))
            continue;
        adoptChild(vc);
        m_tabs.append(vc);
        items.append(vc->tabBarItem());
        // Navigation children trigger a relayout on every stack change, since hidesBottomBar feeds
        // isTabBarShown.
        if (auto *nav = qobject_cast<NavigationController *>(vc))
            connect(nav, &NavigationController::stackChanged, this, &TabBarController::layoutContent);
    }
    // The first tab is selected, or -1 is used when there are no tabs.
    m_selected = m_tabs.isEmpty() ? -1 : 0;
    if (m_tabBar)
        m_tabBar->setItems(items, m_selected);
    change.willAppear(selectedViewController());
    showSelected();
    change.finish();
    // Old children missing from the new list are released only after the transition has finished.
    for (ViewController *vc : old) {
        if (!m_tabs.contains(vc))
            releaseChild(vc);
    }
}

QList<ViewController *> TabBarController::viewControllers() const
{
    return liveChildren(m_tabs);
}

ViewController *TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_tabs.size() ? m_tabs.at(m_selected).data() : nullptr;
}

void TabBarController::setSelectedViewController(ViewController *controller)
{
    // A controller that is not among the tabs is ignored.
    const qsizetype index = viewControllers().indexOf(controller);
    if (index >= 0)
        setSelectedIndex(int(index));
}

void TabBarController::setSelectedIndex(int index)
{
    // An out-of-range or already-selected index does nothing, so no selectedIndexChanged is
    // emitted.
    if (index < 0 || index >= m_tabs.size() || index == m_selected)
        return;
    ViewController *from = selectedViewController();
    ViewController *to = m_tabs.at(index).data();
    const bool hooks = isOnScreen();
    // Calling view() loads the destination's view before its appearance hooks run.
    if (hooks && to)
        to->view();
    ChildTransition change(hooks, from, false);
    m_selected = index;
    change.willAppear(to);
    showSelected();
    change.finish();
    Q_EMIT selectedIndexChanged(index);
}

void TabBarController::userTapped(int index)
{
    // Re-tapping the selected tab pops a navigation tab to its root; other controllers ignore the
    // re-tap.
    if (index == m_selected) {
        if (auto *nav = qobject_cast<NavigationController *>(selectedViewController()))
            nav->popToRootViewControllerAnimated(true);
        return;
    }
    setSelectedIndex(index);
}

bool TabBarController::isTabBarShown() const
{
    if (!m_tabBar || m_tabBar->isBarHidden())
        return false;
    auto *nav = qobject_cast<NavigationController *>(selectedViewController());
    // A selected navigation controller that reports hidesBottomBar hides the bar even when the bar
    // itself is not hidden.
    return !(nav && nav->hidesBottomBar());
}

QWidget *TabBarController::loadView()
{
    const ContainerView host =
        makeContainerView([this] { layoutContent(); }, QStringLiteral("tabContent"), m_tabBar.data());
    m_content = host.content;
    return host.view;
}

void TabBarController::containerViewLoaded()
{
    showSelected();
}

QList<ViewController *> TabBarController::appearanceChildren() const
{
    ViewController *selected = selectedViewController();
    // Only the selected tab is listed for appearance forwarding.
    return selected ? QList<ViewController *>{selected} : QList<ViewController *>{};
}

void TabBarController::showSelected()
{
    // The bar is restyled even before the view loads; view placement waits until loadView has set
    // m_content.
    if (m_tabBar)
        m_tabBar->refresh(m_selected);
    if (!isViewLoaded() || !m_content || !m_tabBar)
        return;
    ViewController *selected = selectedViewController();
    for (ViewController *vc : viewControllers()) {
        // Unselected views that are loaded are only hidden and stay in the content area.
        if (vc != selected && vc->isViewLoaded())
            vc->view()->hide();
    }
    if (selected) {
        QWidget *selectedView = selected->view();
        // A view is moved into the content area the first time its tab is selected.
        if (selectedView->parentWidget() != m_content)
            selectedView->setParent(m_content);
        selectedView->show();
    }
    layoutContent();
}

void TabBarController::layoutContent()
{
    if (!isViewLoaded() || !m_content || !m_tabBar)
        return;
    QWidget *host = view();
    const bool shown = isTabBarShown();
    m_tabBar->setVisible(shown);
    // The bar is positioned even while hidden. Example: a host 568 high puts the bar at y = 568 -
    // kHeight; the content area is 568 - kHeight high while the bar shows and 568 high otherwise.
    m_tabBar->setGeometry(0, host->height() - TabBar::kHeight, host->width(), TabBar::kHeight);
    m_content->setGeometry(0, 0, host->width(), host->height() - (shown ? TabBar::kHeight : 0));
    if (ViewController *selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setGeometry(m_content->rect());
    // The bar is kept above the content area in stacking order.
    m_tabBar->raise();
}

} // namespace kit
