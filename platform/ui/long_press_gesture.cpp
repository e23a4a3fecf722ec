#include "platform/ui/long_press_gesture.h"

#include "platform/ui/gesture_arena.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform {

namespace {
constexpr int kSlop = 10;
} // namespace

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget *view, Action action)
    : QObject(view)
    , m_view(view)
    , m_action(std::move(action))
{
    // Application-wide, as the tap recogniser: a child that accepts the press
    // (a button, a label with links) must not hide it.
    qApp->installEventFilter(this);
}

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    cancelTimer();
    if (qApp)
        qApp->removeEventFilter(this);
}

void LongPressGestureRecognizer::setMinimumPressDuration(double seconds)
{
    m_pressMs = qMax<qint64>(0, qint64(seconds * 1000.0 + 0.5));
}

void LongPressGestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        cancelTimer();
        m_pressed = false;
        if (m_state == State::Began)
            moveTo(State::Cancelled);
        m_state = State::Possible;
    }
}

void LongPressGestureRecognizer::cancelTimer()
{
    if (m_timer && m_timerScheduler == &Scheduler::instance())
        Scheduler::instance().cancel(m_timer);
    m_timer = 0;
    m_timerScheduler = nullptr;
}

void LongPressGestureRecognizer::moveTo(State state)
{
    m_state = state;
    QPointer<LongPressGestureRecognizer> guard(this);
    if (m_action)
        m_action(this);
    if (!guard)
        return;
    if (state == State::Began)
        Q_EMIT began(m_location);
    else if (state == State::Ended)
        Q_EMIT ended(m_location);
}

void LongPressGestureRecognizer::fire()
{
    m_timer = 0;
    m_timerScheduler = nullptr;
    if (!m_pressed || !m_enabled || !m_view)
        return;
    // A drag took the press over (its moves may never have come here).
    if (gestures::claimOf(m_pressTimestamp) == gestures::Claim::Drag) {
        m_pressed = false;
        return;
    }
    gestures::claimPress(m_pressTimestamp, gestures::Claim::LongPress);
    m_location = m_pressAt;
    moveTo(State::Began);
}

bool LongPressGestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_enabled || !m_view)
        return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const bool inView = widget && (widget == m_view || m_view->isAncestorOf(widget));
    const QPoint at = m_view->mapFromGlobal(mouse->globalPosition().toPoint());

    if (type == QEvent::MouseButtonPress) {
        // A press a child ignored comes again to its parents: the same press.
        if (m_pressed && mouse->button() == Qt::LeftButton
            && gestures::isSamePress(mouse, m_pressTimestamp, m_pressGlobal))
            return false;
        if (m_pressed) {
            // A second button: the gesture fails.
            cancelTimer();
            m_pressed = false;
            return false;
        }
        if (!inView || mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = true;
        m_pressAt = at;
        m_pressTimestamp = mouse->timestamp();
        m_pressGlobal = mouse->globalPosition();
        m_state = State::Possible;
        cancelTimer();
        m_timerScheduler = &Scheduler::instance();
        m_timer = m_timerScheduler->after(m_pressMs, this, [this] { fire(); });
        return false;
    }
    if (!m_pressed || !inView)
        return false;
    if (type == QEvent::MouseMove) {
        if (m_state == State::Possible && (at - m_pressAt).manhattanLength() > kSlop) {
            cancelTimer();
            m_pressed = false;
        }
        return false;
    }
    // Release of the left button.
    if (mouse->button() != Qt::LeftButton)
        return false;
    m_pressed = false;
    cancelTimer();
    if (m_state != State::Began)
        return false;
    m_location = at;
    moveTo(State::Ended);
    // The release still reaches the widget (a button must not stay down);
    // tap recognisers see the claim and count no tap.
    return false;
}

} // namespace platform
