#pragma once
// What the navigation and tab bar controllers share: their host view, the
// list of their live children, and the hooks of a change of the child shown.

#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace kit {

class ViewController;

// A container's view: screen-sized, running `layout` on every resize, holding
// the content widget its children's views go into and its bar.
struct ContainerView
{
    QWidget *view = nullptr;
    QWidget *content = nullptr;
};
[[nodiscard]] ContainerView makeContainerView(std::function<void()> layout, const QString &contentName,
                                              QWidget *bar);

// The children that are still alive, in order.
[[nodiscard]] QList<ViewController *> liveChildren(const QList<QPointer<ViewController>> &children);

// One change of the child a container shows, with the hooks in the order of
// view_controller.h: the constructor tells `from` it will disappear,
// willAppear() tells the new child it will appear, finish() sends both "did"
// hooks. With `hooks` false (the container is not on screen) none is sent.
class ChildTransition final
{
    Q_DISABLE_COPY_MOVE(ChildTransition)
public:
    ChildTransition(bool hooks, ViewController *from, bool animated);
    void willAppear(ViewController *to);
    void finish();

private:
    const bool m_hooks;
    const bool m_animated;
    ViewController *const m_from;
    ViewController *m_to = nullptr;
};

} // namespace kit
