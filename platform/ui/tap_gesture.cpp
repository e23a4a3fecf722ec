#include "platform/ui/tap_gesture.h"

#include "platform/kit/keyboard_stops.h"
#include "platform/ui/gesture_arena.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform {

namespace {
constexpr int kSlop = 10;
}

TapGestureRecognizer::TapGestureRecognizer(QWidget *view, Action action)
    : QObject(view)
    , m_view(view)
    , m_action(std::move(action))
{
    // An application-wide filter sees the click even when a child widget
    // accepts it, as the platform's recogniser sees touches on subviews.
    qApp->installEventFilter(this);
    // Tab reaches what a tap uses; Space or Enter taps its middle.
    if (view)
        kit::setClickableByKeys(view, [this] { tapByKeys(); });
}

void TapGestureRecognizer::setReachedByKeys(bool reached)
{
    m_reachedByKeys = reached;
    if (!m_view)
        return;
    if (reached)
        kit::setClickableByKeys(m_view, [this] { tapByKeys(); });
    else
        kit::clearClickableByKeys(m_view);
}

void TapGestureRecognizer::tapByKeys()
{
    if (!m_enabled || !m_view)
        return;
    m_location = m_view->rect().center();
    const QPoint at = m_location;
    QPointer<TapGestureRecognizer> guard(this);
    if (m_action)
        m_action(this);
    if (guard)
        Q_EMIT tapped(at);
}

TapGestureRecognizer::~TapGestureRecognizer()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TapGestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_enabled || !m_view)
        return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != m_view && !m_view->isAncestorOf(widget)))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = m_view->mapFromGlobal(mouse->globalPosition().toPoint());
    if (type == QEvent::MouseButtonPress) {
        // A press a child ignored comes again to its parents: the same press,
        // whose first receiver was the widget pressed.
        const bool again = m_pressed && gestures::isSamePress(mouse, m_pressTimestamp, m_pressGlobal);
        if (!again) {
            m_pressed = true;
            m_pressAt = at;
            m_pressGlobal = mouse->globalPosition();
            m_pressTimestamp = mouse->timestamp();
            m_pressTarget = widget;
        }
        return !m_passThrough;
    }
    if (!m_pressed)
        return !m_passThrough;
    m_pressed = false;
    // A press held into a long press or taken by a drag is no tap, and a
    // click a child owns is the child's.
    if (gestures::claimOf(m_pressTimestamp) != gestures::Claim::None
        || gestures::clickOwnerBelow(m_pressTarget, m_view))
        return !m_passThrough;
    if ((at - m_pressAt).manhattanLength() <= kSlop && m_view->rect().contains(at)) {
        m_location = at;
        QPointer<TapGestureRecognizer> guard(this);
        if (m_action)
            m_action(this);
        if (guard)
            Q_EMIT tapped(at);
    }
    return !m_passThrough;
}

} // namespace platform
