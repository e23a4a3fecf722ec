/*
 * Carries the bar items' setters and the base screen. A screen builds its view lazily on first
 * request. Parent and presenting links let it find its navigation stack, tab bar, window and
 * presenter. Appearance hooks run on a state machine: beginAppearanceTransition fires a will-hook
 * and recurses into appearanceChildren, and endAppearanceTransition fires the matching did-hook on
 * those same children, so each begin needs its end. Presentation lays one screen over the
 * outermost screen's window, and dismissal removes the whole chain presented above. Segues are
 * looked up in Storyboard by class name and either push or present.
 */
#include "platform/kit/view_controller.h"

#include "platform/kit/application.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

#include <QLoggingCategory>
#include <QWidget>

// Category of the warnings given when a presentation is refused or a segue is missing.
Q_LOGGING_CATEGORY(lcViewController, "vlk.kit.viewcontroller")

namespace kit {

BarButtonItem BarButtonItem::withTitle(const QString &title, std::function<void()> action, Style style)
{
    BarButtonItem item;
    item.title = title;
    item.style = style;
    item.action = std::move(action);
    return item;
}

BarButtonItem BarButtonItem::withImage(const QString &imageName, std::function<void()> action, Style style)
{
    BarButtonItem item;
    item.imageName = imageName;
    item.style = style;
    item.action = std::move(action);
    return item;
}

// Each setter emits changed even when the value is the same, so listeners refresh on every call.
void NavigationItem::setTitle(const QString &title)
{
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(QWidget *view)
{
    m_titleView = view;
    Q_EMIT changed();
}

void NavigationItem::setBackBarButtonItem(std::optional<BarButtonItem> item)
{
    m_back = std::move(item);
    Q_EMIT changed();
}

void NavigationItem::setLeftBarButtonItem(std::optional<BarButtonItem> item)
{
    m_left = std::move(item);
    Q_EMIT changed();
}

void NavigationItem::setRightBarButtonItem(std::optional<BarButtonItem> item)
{
    m_right = std::move(item);
    Q_EMIT changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    Q_EMIT changed();
}

void TabBarItem::setTitle(const QString &title)
{
    m_title = title;
    Q_EMIT changed();
}

void TabBarItem::setImageName(const QString &name)
{
    m_image = name;
    Q_EMIT changed();
}

void TabBarItem::setSelectedImageName(const QString &name)
{
    m_selectedImage = name;
    Q_EMIT changed();
}

void TabBarItem::setRendersOriginalImages(bool original)
{
    m_original = original;
    Q_EMIT changed();
}

// Both items are QObject children of the controller and are deleted with it.
ViewController::ViewController(QObject *parent)
    : QObject(parent), m_navigationItem(new NavigationItem(this)), m_tabBarItem(new TabBarItem(this))
{
}

// A QWidget cannot have this QObject as its parent, so the view is deleted here; a view already
// destroyed leaves the QPointer null, and deleting null does nothing.
ViewController::~ViewController()
{
    delete m_view.data();
}

QWidget *ViewController::view()
{
    // m_loading stops recursion: a loadView that calls view() gets null instead of loading again.
    if (!m_view && !m_loading) {
        m_loading = true;
        m_view = loadView();
        // A subclass returning null gets the base white page.
        if (!m_view)
            m_view = ViewController::loadView();
        if (m_view->objectName().isEmpty())
            m_view->setObjectName(className());
        m_loading = false;
        // Runs after m_loading is cleared, so both hooks may call view() and get the widget.
        containerViewLoaded();
        viewDidLoad();
    }
    return m_view.data();
}

QWidget *ViewController::loadView()
{
    auto *view = new QWidget;
    kit::setBackgroundColor(view, Qt::white);
    // Starts at the application's screen size, before any window places it.
    view->resize(Application::shared().screenSize());
    return view;
}

void ViewController::setTitle(const QString &title)
{
    m_title = title;
    m_navigationItem->setTitle(title);
    // The tab title follows only while it is empty: setTitle("A") then setTitle("B") leaves the
    // tab titled "A".
    if (m_tabBarItem->title().isEmpty())
        m_tabBarItem->setTitle(title);
}

NavigationController *ViewController::navigationController() const
{
    // Follows parent links only, so a screen presented on its own has no navigation controller.
    for (ViewController *vc = m_parent.data(); vc; vc = vc->m_parent.data()) {
        if (auto *nav = qobject_cast<NavigationController *>(vc))
            return nav;
    }
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    // A modal screen reaches the tab bar of the screen that presented it.
    const ViewController *vc = this;
    while (vc) {
        for (ViewController *p = vc->m_parent.data(); p; p = p->m_parent.data()) {
            if (auto *tabs = qobject_cast<TabBarController *>(p))
                return tabs;
            vc = p;
        }
        // Having climbed to its outermost screen, the walk hops to that screen's presenter, checks
        // it, then climbs again from there. For example, a navigation stack presented by a tab bar
        // controller climbs to the stack, hops and returns the tab bar controller.
        vc = vc->m_presenting.data();
        if (auto *tabs = qobject_cast<TabBarController *>(const_cast<ViewController *>(vc)))
            return tabs;
    }
    return nullptr;
}

Window *ViewController::window() const
{
    // Null until the view is loaded; this never triggers loading.
    return m_view ? Window::of(m_view.data()) : nullptr;
}

ViewController *ViewController::presentingViewController() const
{
    // A screen inside a presented container reports the container's presenter.
    for (const ViewController *vc = this; vc; vc = vc->m_parent.data()) {
        if (vc->m_presenting)
            return vc->m_presenting.data();
    }
    return nullptr;
}

ViewController *ViewController::outermost()
{
    ViewController *vc = this;
    while (vc->m_parent)
        vc = vc->m_parent.data();
    return vc;
}

ViewController *ViewController::presentationRoot()
{
    // Presentations are made from and hosted by this screen; here it is the outermost one.
    return outermost();
}

void ViewController::adoptChild(ViewController *child)
{
    // m_parent serves lookups; the QObject parent makes this controller own the child.
    child->m_parent = this;
    child->setParent(this);
}

void ViewController::releaseChild(ViewController *child)
{
    if (!child)
        return;
    child->m_parent = nullptr;
    if (child->m_view)
        child->m_view->hide();
    // deleteLater defers destruction to the event loop, so a caller still inside the child can
    // return first.
    child->deleteLater();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // A repeated begin in the same direction does nothing, and does not reach the children
        // either.
        if (m_state == AppearanceState::Appeared || m_state == AppearanceState::Appearing)
            return;
        // The view is loaded before the will-hook runs.
        view();
        m_state = AppearanceState::Appearing;
        m_transitionAnimated = animated;
        prepareToAppear();
        viewWillAppear(animated);
    } else {
        if (m_state == AppearanceState::Disappeared || m_state == AppearanceState::Disappearing)
            return;
        m_state = AppearanceState::Disappearing;
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    // Asked after the hook: a container's will-appear may change what it shows.
    m_transitionChildren.clear();
    for (ViewController *child : appearanceChildren()) {
        // The children begun are recorded so that the end reaches exactly these, even if
        // appearanceChildren changes in between.
        m_transitionChildren.append(child);
        child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    // Copied and cleared first, because a did-hook may start another transition that refills the
    // list.
    const auto children = m_transitionChildren;
    m_transitionChildren.clear();
    if (m_state == AppearanceState::Appearing) {
        m_state = AppearanceState::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_state == AppearanceState::Disappearing) {
        m_state = AppearanceState::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        // An end with no begin pending does nothing.
        return;
    }
    for (const auto &child : children) {
        // Children destroyed since the begin are null and are skipped.
        if (child)
            child->endAppearanceTransition();
    }
}

void ViewController::presentViewController_animated_completion(ViewController *controller, bool animated,
                                                               const std::function<void()> &completion)
{
    if (!controller)
        return;
    ViewController *root = presentationRoot();
    Window *host = root->window();
    // Refused when the root already presents a screen, has no window, or is the controller itself.
    // The refused controller is deleted, since the call took it over.
    if (root->m_presented || !host || controller == root) {
        qCWarning(lcViewController) << className() << "cannot present" << controller->className()
                                    << (host ? "while presenting another" : "outside a window");
        controller->deleteLater();
        return;
    }
    // The root owns it, but with no m_parent, parent walks stop at it and continue through
    // m_presenting.
    controller->setParent(root);
    controller->m_parent = nullptr;
    controller->m_presenting = root;
    root->m_presented = controller;

    const bool fullScreen = controller->m_modalStyle == ModalPresentationStyle::FullScreen;
    // Hooks fire only while the root is on screen. For a full-screen screen the order is root
    // will-disappear, controller will-appear, root did-disappear, controller did-appear. Otherwise
    // the root stays visible and gets none.
    const bool hooks = root->m_state == AppearanceState::Appeared;
    QWidget *presentedView = controller->view();
    if (hooks && fullScreen)
        root->beginAppearanceTransition(false, animated);
    host->addOverlay(presentedView, true);
    if (hooks) {
        controller->beginAppearanceTransition(true, animated);
        if (fullScreen)
            root->endAppearanceTransition();
        controller->endAppearanceTransition();
    }
    // Runs at once; animated only reaches the hooks.
    if (completion)
        completion();
}

void ViewController::dismissViewControllerAnimated_completion(bool animated, const std::function<void()> &completion)
{
    // Without a presented screen, the target is the presented screen containing this one, so a
    // presented screen can dismiss itself.
    ViewController *target = m_presented.data();
    if (!target) {
        ViewController *root = outermost();
        target = root->m_presenting ? root : nullptr;
    }
    if (!target) {
        if (completion)
            completion();
        return;
    }
    ViewController *presenter = target->m_presenting.data();

    // Everything the target presents goes with it; only the topmost one and
    // the screen revealed get hooks.
    QList<ViewController *> chain{target};
    // If A presents B and B presents C, dismissing from A builds [B, C], and only C gets disappear
    // hooks.
    while (chain.last()->m_presented)
        chain.append(chain.last()->m_presented.data());
    ViewController *top = chain.last();

    const bool fullScreen = target->m_modalStyle == ModalPresentationStyle::FullScreen;
    const bool hooks = top->m_state == AppearanceState::Appeared;
    if (hooks) {
        top->beginAppearanceTransition(false, animated);
        // The presenter reappears only when a full-screen target had covered it.
        if (fullScreen && presenter)
            presenter->beginAppearanceTransition(true, animated);
        top->endAppearanceTransition();
        if (fullScreen && presenter)
            presenter->endAppearanceTransition();
    }
    // Every screen in the chain is hidden, unlinked and deleted later, not only the target.
    for (ViewController *vc : chain) {
        if (vc->m_view)
            vc->m_view->hide();
        vc->m_presenting = nullptr;
        vc->m_presented = nullptr;
        vc->deleteLater();
    }
    if (presenter)
        presenter->m_presented = nullptr;
    if (completion)
        completion();
}

ViewController *ViewController::prepareSegueDestination(const QString &identifier, const QVariant &sender,
                                                        SegueKind *kind)
{
    const auto definition = Storyboard::segue(className(), identifier);
    if (!definition || !definition->factory) {
        qCWarning(lcViewController) << className() << "has no segue" << identifier;
        return nullptr;
    }
    ViewController *destination = definition->factory();
    if (!destination)
        return nullptr;
    // A placeholder receives the sender before prepareForSegue_sender runs.
    if (auto *placeholder = qobject_cast<PlaceholderViewController *>(destination))
        placeholder->setSender(sender);
    StoryboardSegue segue(identifier, this, destination);
    // Subclasses configure the destination here, before it is shown; the base does nothing.
    prepareForSegue_sender(segue, sender);
    if (kind)
        *kind = definition->kind;
    return destination;
}

void ViewController::performSegueWithIdentifier_sender(const QString &identifier, const QVariant &sender)
{
    SegueKind kind = SegueKind::Push;
    ViewController *destination = prepareSegueDestination(identifier, sender, &kind);
    if (!destination)
        return;
    NavigationController *nav = navigationController();
    // navigationController() looks only at parents, so a navigation controller pushes onto itself.
    if (auto *self = qobject_cast<NavigationController *>(this))
        nav = self;
    // A push with no navigation stack is presented instead.
    if (kind == SegueKind::Push && nav)
        nav->pushViewController_animated(destination, true);
    else
        presentViewController_animated_completion(destination, true);
}

void ViewController::prepareForSegue_sender(StoryboardSegue &segue, const QVariant &sender)
{
    Q_UNUSED(segue);
    Q_UNUSED(sender);
}

QString ViewController::className() const
{
    // For example, "kit::TabBarController" becomes "TabBarController".
    QString name = QString::fromLatin1(metaObject()->className());
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? name.mid(colon + 1) : name;
}

} // namespace kit
