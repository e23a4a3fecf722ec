#include "platform/kit/window.h"

#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/input_guard.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "platform/kit/view_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <algorithm>
#include <utility>

namespace kit {

namespace {

// The panels that close on Esc, each followed by a watcher of its own (a
// child of the panel): whether it is open, since when, and what had the
// keys before it took them.
class PanelWatch final : public QObject
{
public:
    PanelWatch(QWidget *panel, std::function<void()> close, PanelKeys keys)
        : QObject(panel), m_panel(panel), m_close(std::move(close)), m_keys(keys)
    {
        setObjectName(QString::fromLatin1(kName));
        panel->installEventFilter(this);
        follow();
    }
    ~PanelWatch() override
    {
        // A panel deleted while open gives the keys back once it is gone.
        if (m_open && m_keys == PanelKeys::Own && m_window) {
            QMetaObject::invokeMethod(
                m_window.data(), [window = m_window, returnTo = m_returnTo] { giveBack(window, nullptr, returnTo); },
                Qt::QueuedConnection);
        }
    }

    static PanelWatch *of(const QObject *panel)
    {
        return dynamic_cast<PanelWatch *>(
            panel->findChild<QObject *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
    }
    // The open panels under `window`, the newest last.
    static QList<PanelWatch *> openIn(const QWidget *window)
    {
        QList<PanelWatch *> open;
        for (QObject *object : window->findChildren<QObject *>(QString::fromLatin1(kName))) {
            auto *watch = dynamic_cast<PanelWatch *>(object);
            if (watch && watch->isOpen())
                open.append(watch);
        }
        std::stable_sort(open.begin(), open.end(),
                         [](const PanelWatch *a, const PanelWatch *b) { return a->m_openedAt < b->m_openedAt; });
        return open;
    }

    [[nodiscard]] QWidget *panel() const { return m_panel; }
    [[nodiscard]] PanelKeys keys() const { return m_keys; }
    void close() const
    {
        if (m_close)
            m_close();
    }
    // Shown, and within the window that holds it.
    [[nodiscard]] bool isOpen() const
    {
        if (!m_panel->isVisible())
            return false;
        const QWidget *window = Window::of(m_panel);
        if (!window)
            return false;
        const QRect place(m_panel->mapTo(window, QPoint()), m_panel->size());
        return place.intersects(window->rect());
    }

    void setClose(std::function<void()> close, PanelKeys keys)
    {
        m_close = std::move(close);
        m_keys = keys;
    }

    // The window goes, and its panels with it: nothing to follow or give
    // back any more.
    static void windowGoes(const QWidget *window)
    {
        for (QObject *object : window->findChildren<QObject *>(QString::fromLatin1(kName))) {
            if (auto *watch = dynamic_cast<PanelWatch *>(object)) {
                watch->m_panel->removeEventFilter(watch);
                watch->m_open = false;
                watch->m_window = nullptr;
            }
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
            follow();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Notes the panel opening or closing, and moves the keys with it.
    void follow()
    {
        const bool open = isOpen();
        if (open == m_open)
            return;
        m_open = open;
        if (open) {
            static quint64 opened = 0;
            m_openedAt = ++opened;
            m_window = static_cast<QWidget *>(Window::of(m_panel));
            if (m_keys == PanelKeys::Own)
                takeKeys();
        } else {
            if (m_keys == PanelKeys::Own)
                giveBack(m_window, m_panel, m_returnTo);
            m_returnTo = nullptr;
        }
    }

    // Notes what has the keys, and moves them into the panel once the code
    // that opened it has set it up (a wheel scrolled to its row).
    void takeKeys()
    {
        QWidget *focus = QApplication::focusWidget();
        if (!m_window || holds(m_panel, focus))
            return;
        const bool inWindow = focus && focus != m_window && m_window->isAncestorOf(focus);
        m_returnTo = inWindow ? focus : nullptr;
        QMetaObject::invokeMethod(this, [this] { moveKeysIn(); }, Qt::QueuedConnection);
    }

    void moveKeysIn()
    {
        if (!m_open || !m_window || holds(m_panel, QApplication::focusWidget()))
            return;
        // A panel that is a button itself (a dimmed background) is no place
        // for them: the window keeps them.
        QWidget *target = firstTypingStop();
        if (!target)
            target = qobject_cast<QAbstractButton *>(m_panel) ? static_cast<QWidget *>(m_window.data()) : m_panel;
        target->setFocus(Qt::OtherFocusReason);
    }

    static bool holds(const QWidget *panel, const QWidget *focus)
    {
        return panel && focus && (panel == focus || panel->isAncestorOf(focus));
    }

    // The panel's first field or wheel: what takes typed keys itself.
    QWidget *firstTypingStop() const
    {
        for (QWidget *widget : m_panel->findChildren<QWidget *>()) {
            if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !qobject_cast<QAbstractButton *>(widget)
                && !qobject_cast<QScrollArea *>(widget) && !widget->focusProxy() && widget->isVisible()
                && widget->isEnabled())
                return widget;
        }
        return nullptr;
    }

    // The keys go back to `returnTo` when nothing else has taken them since
    // (they are with the window, in the closed panel or nowhere).
    static void giveBack(const QPointer<QWidget> &window, const QWidget *panel, const QPointer<QWidget> &returnTo)
    {
        if (!window)
            return;
        QWidget *focus = QApplication::focusWidget();
        const bool inPanel = holds(panel, focus);
        const bool free = !focus || focus == window || inPanel || !window->isAncestorOf(focus) || !focus->isVisible();
        if (!free)
            return;
        if (returnTo && isReachable(returnTo))
            returnTo->setFocus(Qt::OtherFocusReason);
        else if (inPanel)
            window->setFocus(Qt::OtherFocusReason);
    }

    static inline constexpr char kName[] = "vlk-panel";

    QWidget *m_panel;
    std::function<void()> m_close;
    PanelKeys m_keys;
    bool m_open = false;
    quint64 m_openedAt = 0;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_returnTo;
};

// An arrow key on a button that would move the focus through the window
// (QAbstractButton's own handling); buttons of an exclusive group keep
// their arrows within the group.
bool walksFromButton(QObject *watched, const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default:
        return false;
    }
    const auto *button = qobject_cast<const QAbstractButton *>(watched);
    return button && !button->autoExclusive() && !button->group();
}

} // namespace

void closesOnEscape(QWidget *panel, std::function<void()> close, PanelKeys keys)
{
    if (!panel)
        return;
    if (PanelWatch *watch = PanelWatch::of(panel))
        watch->setClose(std::move(close), keys);
    else
        new PanelWatch(panel, std::move(close), keys);
}

QWidget *keyPanel(const QWidget *window)
{
    if (!window)
        return nullptr;
    const QList<PanelWatch *> open = PanelWatch::openIn(window);
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if ((*it)->keys() == PanelKeys::Own)
            return (*it)->panel();
    }
    return nullptr;
}

Window::Window(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    kit::setBackgroundColor(this, Qt::white);
    setFixedSize(Application::shared().screenSize());
    Application::shared().addWindow(this);
    // Alt+Left also reaches the window past a focused button, which would
    // take the arrow to move the focus.
    for (const QKeySequence &keys : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (AlertPresenter::instance().alerts().isEmpty())
                backKey();
        });
    }
    installFocusMark(this);
    QCoreApplication::instance()->installEventFilter(this);
    guardRepeatedInput();
}

Window::~Window()
{
    QCoreApplication::instance()->removeEventFilter(this);
    PanelWatch::windowGoes(this);
    for (const KeyboardReturn &entry : std::as_const(m_returns)) {
        disconnect(entry.gone);
        if (entry.overlay)
            entry.overlay->removeEventFilter(this);
    }
    m_returns.clear();
    Application::shared().removeWindow(this);
    // The root's view is a child of this window: let the controller forget it
    // before the widget tree goes.
    delete m_root.data();
}

void Window::setRootViewController(ViewController *controller)
{
    if (controller == m_root)
        return;
    if (m_root) {
        if (m_rootAppeared) {
            m_root->beginAppearanceTransition(false, false);
            m_root->endAppearanceTransition();
        }
        m_root->deleteLater();
        if (m_root->isViewLoaded())
            m_root->view()->hide();
    }
    m_root = controller;
    m_rootAppeared = false;
    if (!controller)
        return;
    controller->setParent(this);
    // A window not yet shown loads its root when it is.
    if (isVisible())
        showRoot();
}

void Window::showRoot()
{
    if (!m_root || m_rootAppeared)
        return;
    QWidget *view = m_root->view();
    if (view->parentWidget() != this) {
        view->setParent(this);
        m_fill.append(view);
    }
    view->setGeometry(rect());
    view->lower();
    view->show();
    m_root->beginAppearanceTransition(true, false);
    m_root->endAppearanceTransition();
    m_rootAppeared = true;
}

void Window::makeKeyAndVisible()
{
    Application::shared().makeKey(this);
    // Shown, the window keeps the keys itself rather than handing them to the
    // first button or field.
    if (!focusWidget())
        setFocus(Qt::OtherFocusReason);
    show();
    // Shown, it has its native window, whose visibility the application may
    // follow.
    Application::shared().followKeyWindow();
    showRoot();
    AlertPresenter::instance().showPendingOn(this);
}

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow() == this;
}

void Window::addOverlay(QWidget *overlay, bool fill)
{
    if (!overlay)
        return;
    overlay->setParent(this);
    if (fill) {
        overlay->setGeometry(rect());
        m_fill.append(overlay);
        // What it covers no longer takes the keys; the field or the stop the
        // keyboard reached (the button that opened it) gets them back when
        // the overlay goes.
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus != this && isAncestorOf(focus) && !overlay->isAncestorOf(focus)) {
            returnKeyboardWhenGone(overlay, focus);
            setFocus(Qt::OtherFocusReason);
        } else if (focus == this && m_switchedOff) {
            returnKeyboardWhenGone(overlay, m_switchedOff);
        }
    }
    overlay->show();
    overlay->raise();
    raiseAlerts();
}

void Window::addAlertOverlay(QWidget *overlay)
{
    if (!overlay)
        return;
    m_alerts.removeAll(nullptr);
    m_alerts.append(overlay);
    addOverlay(overlay, true);
}

void Window::raiseAlerts()
{
    for (const auto &alert : m_alerts) {
        if (alert)
            alert->raise();
    }
}

Window *Window::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *window = qobject_cast<Window *>(const_cast<QWidget *>(w)))
            return window;
    }
    return nullptr;
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fillAll();
}

void Window::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && AlertPresenter::instance().alerts().isEmpty()) {
        // A held Esc closes one panel or goes back one screen, not all the
        // way to the root.
        if (!event->isAutoRepeat())
            backKey();
        event->accept();
        return;
    }
    if (isEnterKey(event)) {
        if (QAbstractButton *button = focusedButton(); button && isAncestorOf(button)) {
            if (!event->isAutoRepeat())
                pressIfReachable(button);
            event->accept();
            return;
        }
    }
    // Space or Enter on a stop that is no button (a row, a view with a tap
    // action, a control that paints itself) clicks it.
    if (isEnterKey(event) || (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier)) {
        if (QWidget *focus = QApplication::focusWidget(); isClickableByKeys(focus) && isAncestorOf(focus)) {
            if (!event->isAutoRepeat())
                clickByKeys(focus);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Window::backKey()
{
    // The newest open panel goes first: what is typed on the screen under it
    // stays.
    if (const QList<PanelWatch *> open = PanelWatch::openIn(this); !open.isEmpty())
        open.last()->close();
    else
        goBack();
}

bool Window::goBack()
{
    const QList<NavigationBar *> bars = findChildren<NavigationBar *>();
    for (auto it = bars.crbegin(); it != bars.crend(); ++it) {
        if ((*it)->isVisible() && (*it)->goBack())
            return true;
    }
    return false;
}

bool Window::focusNextPrevChild(bool next)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus) && (!focus->isVisible() || !focus->isEnabled())) {
        // Qt moves the keys on from a widget that goes; they stay with the
        // window instead, so that no button takes them unasked. A stop
        // switched off where it stands waits for them.
        m_switchedOff = focus->isVisible() ? focus : nullptr;
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (m_buttonArrow && m_buttonArrow == focus) {
        m_buttonArrow = nullptr;
        return true;
    }
    const QList<QWidget *> order = readingOrder(this);
    if (order.isEmpty())
        return false;
    const qsizetype count = order.size();
    qsizetype index = order.indexOf(focus);
    if (index < 0)
        index = next ? -1 : count;
    QWidget *target = order.at((index + (next ? 1 : -1) + count) % count);
    target = stopEnteringScrolledContent(focus, target, next, [this] { return readingOrder(this); });
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    for (QWidget *w = target->parentWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(target);
    }
    return true;
}

void Window::returnKeyboardWhenGone(QWidget *overlay, QWidget *field)
{
    overlay->installEventFilter(this);
    // Once the overlay is wholly gone: while it is being deleted it still
    // lies over what it covered.
    const QMetaObject::Connection gone =
        connect(overlay, &QObject::destroyed, this, [this] { returnKeyboard(); }, Qt::QueuedConnection);
    m_returns.append({overlay, field, gone});
}

void Window::returnKeyboard()
{
    QPointer<QWidget> field;
    for (qsizetype i = m_returns.size() - 1; i >= 0; --i) {
        const KeyboardReturn entry = m_returns.at(i);
        if (entry.overlay && entry.overlay->isVisible())
            continue;
        m_returns.removeAt(i);
        disconnect(entry.gone);
        if (entry.overlay)
            entry.overlay->removeEventFilter(this);
        if (!field)
            field = entry.field;
    }
    // Only keys that nothing else has taken meanwhile go back.
    QWidget *focus = QApplication::focusWidget();
    const bool free = !focus || focus == this || !isAncestorOf(focus) || !focus->isVisibleTo(this);
    if (field && free && isReachable(field))
        field->setFocus(Qt::OtherFocusReason);
}

void Window::returnSwitchedOn()
{
    QWidget *stop = std::exchange(m_switchedOff, nullptr);
    QWidget *focus = QApplication::focusWidget();
    const bool free = !focus || focus == this;
    if (stop && free && stop->isEnabled() && isReachable(stop))
        stop->setFocus(Qt::OtherFocusReason);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    noteInput(watched, event);
    if (m_switchedOff) {
        if (event->type() == QEvent::EnabledChange && watched == m_switchedOff && m_switchedOff->isEnabled()) {
            // Once the code that switched it on has run (and shown what it
            // shows).
            QMetaObject::invokeMethod(this, [this] { returnSwitchedOn(); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusIn && watched != this && watched->isWidgetType()
                   && isAncestorOf(static_cast<QWidget *>(watched))) {
            // The keys went on.
            m_switchedOff = nullptr;
        }
    }
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        for (const KeyboardReturn &entry : std::as_const(m_returns)) {
            if (entry.overlay == watched) {
                returnKeyboard();
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Window::noteInput(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress)
        return;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return;
    if (type == QEvent::MouseButtonPress) {
        // A click ends the keyboard's walk: the focus mark shows again only
        // once the keyboard moves the focus, and no stop waits for the keys.
        m_switchedOff = nullptr;
        if (testAttribute(Qt::WA_KeyboardFocusChange)) {
            setAttribute(Qt::WA_KeyboardFocusChange, false);
            if (QWidget *focus = focusWidget())
                focus->update();
        }
        return;
    }
    // An arrow on a button reaches the button (and what filters its keys),
    // but the walk through the window it asks for does not happen
    // (focusNextPrevChild).
    const auto *key = static_cast<QKeyEvent *>(event);
    m_buttonArrow = walksFromButton(watched, key) ? widget : nullptr;
}

void Window::fillAll()
{
    m_fill.removeAll(nullptr);
    for (const auto &widget : m_fill) {
        if (widget->parentWidget() == this)
            widget->setGeometry(rect());
    }
}

} // namespace kit
