/*
 * Builds the host view that containers share, picks out their still-living children, and sends the
 * appearance hooks for one switch of the shown child. makeContainerView returns a screen-sized
 * widget that calls `layout` after each resize. The widget holds a named content child and takes
 * ownership of the bar. ChildTransition only calls hooks when `hooks` is true: construction begins
 * the disappearance of `from`, willAppear() begins the appearance of `to`, and finish() ends both.
 */
#include "platform/kit/container_support.h"

#include "platform/kit/application.h"
#include "platform/kit/view_controller.h"

#include <QResizeEvent>
#include <QWidget>

namespace kit {

namespace {

// A widget that lays its children out by a callback on every resize.
class CallbackLayoutWidget final : public QWidget
{
public:
    explicit CallbackLayoutWidget(std::function<void()> layout) : m_layout(std::move(layout)) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The base handler runs first, so the new size is in place when the callback lays the
        // children out.
        QWidget::resizeEvent(event);
        // An empty function is allowed; a resize then does nothing more.
        if (m_layout)
            m_layout();
    }

private:
    std::function<void()> m_layout;
};

} // namespace

ContainerView makeContainerView(std::function<void()> layout, const QString &contentName, QWidget *bar)
{
    ContainerView result;
    result.view = new CallbackLayoutWidget(std::move(layout));
    result.view->resize(Application::shared().screenSize());
    result.content = new QWidget(result.view);
    result.content->setObjectName(contentName);
    bar->setParent(result.view);
    // Qt hides a widget that is given a new parent, so the bar is shown again here; it is now
    // deleted with the view.
    bar->show();
    return result;
}

QList<ViewController *> liveChildren(const QList<QPointer<ViewController>> &children)
{
    QList<ViewController *> list;
    for (const auto &vc : children) {
        // A QPointer turns null once its controller is destroyed, so dead children drop out and
        // the rest keep their order.
        if (vc)
            list.append(vc.data());
    }
    return list;
}

ChildTransition::ChildTransition(bool hooks, ViewController *from, bool animated)
    : m_hooks(hooks), m_animated(animated), m_from(from)
{
    if (m_hooks && m_from)
        m_from->beginAppearanceTransition(false, m_animated);
}

void ChildTransition::willAppear(ViewController *to)
{
    m_to = to;
    if (m_hooks && m_to)
        m_to->beginAppearanceTransition(true, m_animated);
}

void ChildTransition::finish()
{
    // `from` gets its "did" hook before `to` gets its own.
    if (m_hooks && m_from)
        m_from->endAppearanceTransition();
    if (m_hooks && m_to)
        m_to->endAppearanceTransition();
}

} // namespace kit
