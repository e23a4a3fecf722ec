#include "platform/kit/window.h"

#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "platform/kit/view_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QShortcut>

namespace kit {

namespace {

// What Esc does to the overlay it is a child of.
class EscapeAction final : public QObject
{
public:
    EscapeAction(QWidget *overlay, std::function<void()> close) : QObject(overlay), m_close(std::move(close))
    {
        setObjectName(QString::fromLatin1(kName));
    }
    void run() const
    {
        if (m_close)
            m_close();
    }
    // The overlay's action, if it has one.
    static EscapeAction *of(const QObject *overlay)
    {
        return dynamic_cast<EscapeAction *>(
            overlay->findChild<QObject *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
    }

private:
    static inline constexpr char kName[] = "vlk-escape-action";

private:
    std::function<void()> m_close;
};

} // namespace

void closesOnEscape(QWidget *overlay, std::function<void()> close)
{
    if (!overlay)
        return;
    delete EscapeAction::of(overlay);
    new EscapeAction(overlay, std::move(close));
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
                goBack();
        });
    }
    installFocusMark(this);
}

Window::~Window()
{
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
        // What it covers no longer takes the keys; a field gets them back
        // when the overlay goes.
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus != this && isAncestorOf(focus) && !overlay->isAncestorOf(focus)) {
            if (!qobject_cast<QAbstractButton *>(focus))
                returnKeyboardWhenGone(overlay, focus);
            setFocus(Qt::OtherFocusReason);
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
        // Children are kept bottom to top: the last open overlay goes first.
        const QObjectList stack = children();
        for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
            auto *overlay = qobject_cast<QWidget *>(*it);
            if (!overlay || !overlay->isVisible())
                continue;
            if (const EscapeAction *action = EscapeAction::of(overlay)) {
                action->run();
                event->accept();
                return;
            }
        }
        // A held Esc goes back one screen, not all the way to the root.
        if (!event->isAutoRepeat())
            goBack();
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
        // window instead, so that no button takes them unasked.
        setFocus(Qt::OtherFocusReason);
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
    const QMetaObject::Connection gone = connect(overlay, &QObject::destroyed, this, [this] { returnKeyboard(); });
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

bool Window::eventFilter(QObject *watched, QEvent *event)
{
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

void Window::fillAll()
{
    m_fill.removeAll(nullptr);
    for (const auto &widget : m_fill) {
        if (widget->parentWidget() == this)
            widget->setGeometry(rect());
    }
}

} // namespace kit
