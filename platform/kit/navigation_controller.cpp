/*
 * Keeps a stack of screens as child view controllers, with a bar above them that shows the top
 * screen's title, title view and buttons. Every stack change goes through transition, which wraps
 * showTop in a ChildTransition that runs the appearance hooks. showTop hides the screens below,
 * puts the top's view into the content widget and follows only the top's NavigationItem.
 * refreshBar then rebuilds the bar from the top two screens, and layoutContent places the bar and
 * the content. The bar's background falls back from its own tint to the shared appearance tint,
 * then to a light grey.
 */
#include "platform/kit/navigation_controller.h"

#include "platform/kit/container_support.h"
#include "platform/kit/image_named.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/plain_text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

namespace kit {

namespace {
// Shared by every bar that has no tint of its own; invalid until setAppearanceBarTintColor gives
// it a colour.
QColor g_appearanceBarTint;

constexpr int kButtonMargin = 8;
// Minimum width of a bar button, so a short title or a small icon still gets a 44-point target.
constexpr int kImageButtonSize = 44;
} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent), m_title(plainLabel({}, this)), m_left(new QPushButton(this)), m_right(new QPushButton(this))
{
    setObjectName(QStringLiteral("navigationBar"));
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_left->setObjectName(QStringLiteral("navigationLeftButton"));
    m_right->setObjectName(QStringLiteral("navigationRightButton"));
    // The buttons stay hidden until showItems styles them. TabFocus lets Tab reach them while a
    // click leaves the focus where it was.
    for (QPushButton *button : {m_left, m_right}) {
        button->setFlat(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->hide();
    }
    // The action is copied before it is called, so an action that rebuilds the bar's items
    // (resetting m_leftAction) does not destroy the function it is running from.
    connect(m_left, &QPushButton::clicked, this, [this] {
        if (auto action = m_leftAction)
            action();
    });
    connect(m_right, &QPushButton::clicked, this, [this] {
        if (auto action = m_rightAction)
            action();
    });
    setFixedHeight(kTotalHeight);
    // Puts the default title colour into the label's palette, as setTitleColor does later.
    setTitleColor(m_titleColor);
}

void NavigationBar::setAppearanceBarTintColor(const QColor &color)
{
    g_appearanceBarTint = color;
}

QColor NavigationBar::appearanceBarTintColor()
{
    return g_appearanceBarTint;
}

QColor NavigationBar::barTintColor() const
{
    if (m_barTint.isValid())
        return m_barTint;
    return g_appearanceBarTint.isValid() ? g_appearanceBarTint : QColor(248, 248, 248);
}

void NavigationBar::setBarTintColor(const QColor &color)
{
    m_barTint = color;
    update();
}

void NavigationBar::setTintColor(const QColor &color)
{
    m_tint = color;
    for (QPushButton *button : {m_left, m_right}) {
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, color);
        button->setPalette(pal);
    }
}

void NavigationBar::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, color);
    m_title->setPalette(pal);
}

void NavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    Q_EMIT layoutChanged();
}

void NavigationBar::setBackgroundAlpha(qreal alpha)
{
    m_backgroundAlpha = qBound(0.0, alpha, 1.0);
    update();
}

void NavigationBar::setShadowColor(const QColor &color)
{
    m_shadow = color;
    update();
}

QString NavigationBar::titleText() const
{
    return m_titleText;
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor background = barTintColor();
    // The bar's alpha scales the colour's own alpha: a tint at 0.8 with a background alpha of 0.5
    // paints at 0.4.
    background.setAlphaF(background.alphaF() * m_backgroundAlpha);
    painter.fillRect(rect(), background);
    // The hairline takes the bottom pixel row and fades with the background. It is skipped when
    // the background is fully transparent.
    if (m_shadow.isValid() && m_backgroundAlpha > 0) {
        QColor line = m_shadow;
        line.setAlphaF(line.alphaF() * m_backgroundAlpha);
        painter.fillRect(QRect(0, height() - 1, width(), 1), line);
    }
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void NavigationBar::styleButton(QPushButton *button, const BarButtonItem &item)
{
    setButtonTitle(button, item.title);
    const QPixmap image = imageNamed(item.imageName);
    // An empty image name or a missing image clears any icon left from the previous screen's item.
    button->setIcon(image.isNull() ? QIcon() : QIcon(image));
    if (!image.isNull())
        button->setIconSize(image.size().boundedTo(QSize(30, 30)));
    QFont font = button->font();
    font.setPixelSize(16);
    font.setBold(item.style == BarButtonItem::Style::Done);
    button->setFont(font);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, item.tintColor.isValid() ? item.tintColor : m_tint);
    button->setPalette(pal);
    // An image button is named by its image, a text button by its title.
    button->setAccessibleName(item.imageName.isEmpty() ? item.title : item.imageName);
    button->show();
}

void NavigationBar::showItems(ViewController *top, ViewController *previous, const std::function<void()> &back)
{
    // The previous title view goes back to its home before the new items are shown, so it does not
    // stay on the bar.
    if (m_titleView) {
        m_titleView->hide();
        m_titleView->setParent(m_titleViewHome.data());
    }
    m_titleView = nullptr;
    m_leftAction = {};
    m_rightAction = {};
    m_left->hide();
    m_right->hide();
    // Read by goBack: a root screen's left button is not a way back.
    m_showsPushedScreen = previous != nullptr;
    if (!top) {
        m_titleText.clear();
        setPlainText(m_title, {});
        return;
    }
    NavigationItem *item = top->navigationItem();
    m_titleText = item->title();
    m_title->setAccessibleName(m_titleText);
    if (QWidget *titleView = item->titleView()) {
        // While another screen is on top its title view waits in its own
        // screen's view, which owns it from then on.
        QWidget *parent = titleView->parentWidget();
        m_titleViewHome = (!parent || parent == this) ? top->view() : parent;
        m_titleView = titleView;
        titleView->setParent(this);
        titleView->show();
    }
    // A title view takes the title label's place.
    m_title->setVisible(!m_titleView);

    // The screen's own left item wins. Otherwise a back button is shown only when there is a
    // screen below and the top does not hide it.
    if (const auto &left = item->leftBarButtonItem()) {
        styleButton(m_left, *left);
        m_leftAction = left->action;
    } else if (previous && !item->hidesBackButton()) {
        BarButtonItem backItem;
        if (const auto &custom = previous->navigationItem()->backBarButtonItem())
            backItem = *custom;
        // Title precedence: the custom back item's title, then the previous screen's title, then a
        // fixed fallback. A previous screen titled "Settings" with no custom item gives "‹
        // Settings".
        backItem.title = QStringLiteral("\u2039 ")
            + (!backItem.title.isEmpty() ? backItem.title
                                         : (!previous->title().isEmpty() ? previous->title() : QStringLiteral("返回")));
        // The image is cleared so the back button always shows text, even when a custom back item
        // carries one.
        backItem.imageName.clear();
        styleButton(m_left, backItem);
        // Overrides the name styleButton gave from the title, so the back button has one name
        // whatever the title.
        m_left->setAccessibleName(QStringLiteral("back"));
        m_leftAction = back;
    }
    if (const auto &right = item->rightBarButtonItem()) {
        styleButton(m_right, *right);
        m_rightAction = right->action;
    }
    layoutItems();
}

bool NavigationBar::goBack()
{
    if (!m_showsPushedScreen || m_left->isHidden())
        return false;
    // What a click on the back button meets: a screen may lay a button of its
    // own over it (the investment result goes to the product list instead).
    for (QWidget *hit = childAt(m_left->geometry().center()); hit && hit != this; hit = hit->parentWidget()) {
        if (auto *button = qobject_cast<QAbstractButton *>(hit))
            return pressIfReachable(button);
    }
    return pressIfReachable(m_left);
}

void NavigationBar::layoutItems()
{
    const int top = kStatusBarHeight;
    const int h = kBarHeight;
    // Returns the width a button uses on its side, margin included, or 0 when it is hidden.
    auto place = [&](QPushButton *button, bool leftSide) {
        if (button->isHidden())
            return 0;
        const int w = qMax(kImageButtonSize, button->sizeHint().width());
        button->setGeometry(leftSide ? kButtonMargin : width() - kButtonMargin - w, top, w, h);
        return w + kButtonMargin;
    };
    const int leftSide = place(m_left, true);
    const int rightSide = place(m_right, false);
    const int side = qMax(leftSide, rightSide);
    // Both sides reserve the wider side's width, which keeps the title centred on the bar. At
    // width 375 with a 60-wide left button and no right one: leftSide 68, side 68, title rect x
    // 76, width 375 − 2·76 = 223.
    const QRect titleRect(side + kButtonMargin, top, qMax(0, width() - 2 * (side + kButtonMargin)), h);
    // Centred on the bar when it fits there; otherwise it takes the whole
    // space between the items and ends in "…".
    const QFontMetrics metrics(m_title->font());
    const int needed = metrics.horizontalAdvance(m_titleText);
    QRect labelRect = titleRect;
    // Too wide for the centred rect, so the title uses the uneven space between the items. In the
    // example above: left 76, width 375 − 0 − 8 − 76 = 291.
    if (needed > titleRect.width()) {
        const int left = leftSide + kButtonMargin;
        labelRect = QRect(left, top, qMax(0, width() - rightSide - kButtonMargin - left), h);
    }
    m_title->setGeometry(labelRect);
    setPlainText(m_title, metrics.elidedText(m_titleText, Qt::ElideRight, labelRect.width()));
    if (m_titleView) {
        // The title view's size hint is capped to the centred rect. An empty hint takes the whole
        // rect, and the view is then centred on that rect's centre.
        QSize size = m_titleView->sizeHint().boundedTo(titleRect.size());
        if (size.isEmpty())
            size = titleRect.size();
        m_titleView->setGeometry(QRect(QPoint(0, 0), size).translated(titleRect.center() - QRect(QPoint(0, 0), size).center()));
    }
}

NavigationController::NavigationController(ViewController *root, QObject *parent)
    : ViewController(parent), m_bar(new NavigationBar)
{
    // A change of translucency moves the content under the bar or out from under it.
    connect(m_bar.data(), &NavigationBar::layoutChanged, this, &NavigationController::layoutContent);
    if (root) {
        adoptChild(root);
        m_stack.append(root);
    }
}

NavigationController::~NavigationController()
{
    // A bar with a parent belongs to that widget; only a parentless bar is deleted here.
    if (m_bar && !m_bar->parent())
        delete m_bar;
}

QList<ViewController *> NavigationController::viewControllers() const
{
    return liveChildren(m_stack);
}

ViewController *NavigationController::topViewController() const
{
    const auto list = viewControllers();
    return list.isEmpty() ? nullptr : list.last();
}

ViewController *NavigationController::visibleViewController() const
{
    ViewController *top = topViewController();
    if (!top)
        return nullptr;
    ViewController *presented = top->presentedViewController();
    return presented ? presented : top;
}

QWidget *NavigationController::loadView()
{
    const ContainerView host =
        makeContainerView([this] { layoutContent(); }, QStringLiteral("navigationContent"), m_bar.data());
    m_content = host.content;
    return host.view;
}

void NavigationController::containerViewLoaded()
{
    showTop();
}

QList<ViewController *> NavigationController::appearanceChildren() const
{
    ViewController *top = topViewController();
    // Only the top screen receives appearance forwarding; the screens below are hidden.
    return top ? QList<ViewController *>{top} : QList<ViewController *>{};
}

bool NavigationController::hidesBottomBar() const
{
    const auto list = viewControllers();
    // Starts at 1, so the root's own setting never hides the bottom bar.
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list.at(i)->hidesBottomBarWhenPushed())
            return true;
    }
    return false;
}

void NavigationController::setNavigationBarHidden_animated(bool hidden, bool animated)
{
    Q_UNUSED(animated);
    // No animation; the change is applied at once.
    m_barHidden = hidden;
    layoutContent();
}

void NavigationController::layoutContent()
{
    if (!isViewLoaded() || !m_content || !m_bar)
        return;
    QWidget *host = view();
    const int barBottom = m_barHidden ? 0 : NavigationBar::kTotalHeight;
    m_bar->setGeometry(0, 0, host->width(), NavigationBar::kTotalHeight);
    m_bar->setVisible(!m_barHidden);
    ViewController *top = topViewController();
    // Content extends under the bar only when the bar is translucent and the top screen allows it,
    // or when there is no top.
    const bool underBar = m_bar->isTranslucent() && (!top || top->extendsUnderTopBar());
    // With an opaque bar the content starts at 64 (20 + 44); with the bar hidden or the content
    // under it, it starts at 0.
    const int contentTop = (m_barHidden || underBar) ? 0 : barBottom;
    m_content->setGeometry(0, contentTop, host->width(), host->height() - contentTop);
    if (top && top->isViewLoaded())
        top->view()->setGeometry(m_content->rect());
    // Raised last so the bar stays above content that lies under it.
    m_bar->raise();
}

void NavigationController::refreshBar()
{
    if (!m_bar)
        return;
    const auto list = viewControllers();
    ViewController *top = list.isEmpty() ? nullptr : list.last();
    ViewController *previous = list.size() > 1 ? list.at(list.size() - 2) : nullptr;
    m_bar->showItems(top, previous, [this] { popViewControllerAnimated(true); });
}

void NavigationController::showTop()
{
    if (!isViewLoaded())
        return;
    ViewController *top = topViewController();
    for (ViewController *vc : viewControllers()) {
        if (vc != top && vc->isViewLoaded())
            vc->view()->hide();
    }
    if (top) {
        QWidget *topView = top->view();
        if (topView->parentWidget() != m_content)
            topView->setParent(m_content);
        topView->show();
        topView->raise();
        // Follow the title and buttons of the screen on top.
        disconnect(top->navigationItem(), &NavigationItem::changed, this, nullptr);
        // Every screen's item is disconnected before the top's is connected. A screen below that
        // edits its item then does not rebuild the bar, and repeated calls leave a single
        // connection.
        for (ViewController *vc : viewControllers())
            disconnect(vc->navigationItem(), &NavigationItem::changed, this, nullptr);
        connect(top->navigationItem(), &NavigationItem::changed, this, &NavigationController::refreshBar);
    }
    // Runs even with no top, so the bar is cleared when the stack is empty.
    refreshBar();
    layoutContent();
}

void NavigationController::transition(ViewController *from, ViewController *to, bool animated, bool loadFirst)
{
    // No hooks while off screen, or when the top screen does not change.
    const bool hooks = isOnScreen() && from != to;
    // Loading the new top's view first makes viewDidLoad come before the disappear and appear
    // hooks, in the order the header lists.
    if (hooks && loadFirst && to)
        to->view();
    ChildTransition change(hooks, from, animated);
    showTop();
    change.willAppear(to);
    Q_EMIT stackChanged();
    change.finish();
}

void NavigationController::pushViewController_animated(ViewController *controller, bool animated)
{
    // Null, a screen already in the stack, and the controller itself are all ignored.
    if (!controller || viewControllers().contains(controller) || controller == this)
        return;
    ViewController *from = topViewController();
    adoptChild(controller);
    m_stack.append(controller);
    transition(from, controller, animated, true);
}

ViewController *NavigationController::popViewControllerAnimated(bool animated)
{
    const auto list = viewControllers();
    // The root cannot be popped; a stack of one or none returns nullptr.
    if (list.size() < 2)
        return nullptr;
    ViewController *from = list.last();
    // The old top leaves the stack before transition so showTop sees the screen below as the top.
    // It is released only after its disappear hooks have run.
    m_stack.removeAll(from);
    transition(from, list.at(list.size() - 2), animated, false);
    releaseChild(from);
    return from;
}

QList<ViewController *> NavigationController::popToViewController_animated(ViewController *controller, bool animated)
{
    const auto list = viewControllers();
    const qsizetype index = list.indexOf(controller);
    // A screen not in the stack, or one already on top, pops nothing.
    if (index < 0 || index == list.size() - 1)
        return {};
    const QList<ViewController *> popped = list.mid(index + 1);
    ViewController *from = list.last();
    // The stack is rebuilt up to and including `controller`. Only the old top and `controller`
    // take part in the transition.
    m_stack.clear();
    for (qsizetype i = 0; i <= index; ++i)
        m_stack.append(list.at(i));
    transition(from, controller, animated, false);
    for (ViewController *vc : popped)
        releaseChild(vc);
    return popped;
}

QList<ViewController *> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    const auto list = viewControllers();
    return list.isEmpty() ? QList<ViewController *>{} : popToViewController_animated(list.first(), animated);
}

void NavigationController::setViewControllers_animated(const QList<ViewController *> &controllers, bool animated)
{
    const auto old = viewControllers();
    ViewController *from = old.isEmpty() ? nullptr : old.last();
    m_stack.clear();
    for (ViewController *vc : controllers) {
        // Null entries and repeats are skipped; a repeated screen keeps its first place.
        if (vc && !m_stack.contains(vc)) {
            adoptChild(vc);
            m_stack.append(vc);
        }
    }
    // The new top is nullptr when the list is empty, and showTop then clears the bar.
    transition(from, topViewController(), animated, true);
    // Only old screens missing from the new list are released; the ones kept stay adopted.
    for (ViewController *vc : old) {
        if (!controllers.contains(vc))
            releaseChild(vc);
    }
}

} // namespace kit
