#include "platform/kit/window.h"

#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/theme.h"
#include "platform/kit/view_controller.h"

#include <QKeyEvent>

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
}

Window::~Window()
{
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
    }
    QWidget::keyPressEvent(event);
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
