#pragma once
// A long-press recogniser: the left button held on the view (or on a child)
// for minimumPressDuration() without moving more than a few pixels begins
// the gesture; the release ends it. The action runs at each change of state
// (Began, then Ended), as on the platform; callers act on Began. The delay
// runs on platform::Scheduler, so tests use virtual time.
//
// Once a press has begun a long press it is claimed (gesture_arena.h): no
// tap recogniser counts its release as a tap. A press that moves too far, a
// second button, or a drag that claimed the press first fails the gesture
// quietly.
// It lives as long as its view.

#include "platform/core/scheduler.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

class LongPressGestureRecognizer final : public QObject
{
    Q_OBJECT
public:
    enum class State { Possible, Began, Ended, Cancelled };
    using Action = std::function<void(LongPressGestureRecognizer *)>;

    static constexpr qint64 kDefaultPressMs = 500;

    // Installs itself on `view` and becomes its child.
    LongPressGestureRecognizer(QWidget *view, Action action);
    ~LongPressGestureRecognizer() override;

    [[nodiscard]] QWidget *view() const { return m_view; }
    [[nodiscard]] State state() const { return m_state; }
    // Where the press began, in the view's coordinates.
    [[nodiscard]] QPoint locationInView() const { return m_location; }
    [[nodiscard]] double minimumPressDuration() const { return double(m_pressMs) / 1000.0; }
    void setMinimumPressDuration(double seconds);
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

Q_SIGNALS:
    void began(QPoint location);
    void ended(QPoint location);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cancelTimer();
    void fire();
    void moveTo(State state);

    QPointer<QWidget> m_view;
    Action m_action;
    qint64 m_pressMs = kDefaultPressMs;
    QPoint m_pressAt;
    QPointF m_pressGlobal;
    quint64 m_pressTimestamp = 0;
    QPoint m_location;
    State m_state = State::Possible;
    bool m_pressed = false;
    bool m_enabled = true;
    Scheduler::TimerId m_timer = 0;
    Scheduler *m_timerScheduler = nullptr;
};

} // namespace platform
