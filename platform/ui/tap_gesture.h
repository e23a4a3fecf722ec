#pragma once
// A tap recogniser: a press and release of the left button on the view (or
// on a child that lets the click through) without moving more than a few
// pixels runs the action. It lives as long as its view.
//
// It watches clicks application-wide, so it sees a click before the widget
// under the pointer does; a click that a child owns (a control, a view with
// a tap recogniser of its own, a widget that declares its clicks its own:
// gesture_arena.h) is that child's and no tap of this view, and a press
// claimed by a long press or a drag is none either.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

class TapGestureRecognizer final : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(TapGestureRecognizer *)>;

    // Installs itself on `view` and becomes its child.
    TapGestureRecognizer(QWidget *view, Action action);
    ~TapGestureRecognizer() override;

    [[nodiscard]] QWidget *view() const { return m_view; }
    // Where the last tap landed, in the view's coordinates.
    [[nodiscard]] QPoint locationInView() const { return m_location; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    // Lets the view's children still get the click (true, as on the platform
    // when touches are not cancelled); false swallows it.
    void setPassesTouchesThrough(bool passes) { m_passThrough = passes; }
    // Tab reaches the view and Space or Enter on it taps its middle (true);
    // false for a background whose tap only dismisses or closes something,
    // which Esc does.
    void setReachedByKeys(bool reached);
    [[nodiscard]] bool isReachedByKeys() const { return m_reachedByKeys; }

Q_SIGNALS:
    void tapped(QPoint location);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tapByKeys();

    QPointer<QWidget> m_view;
    Action m_action;
    QPoint m_pressAt;
    QPointF m_pressGlobal;
    quint64 m_pressTimestamp = 0;
    // The widget pressed: the first to get the press.
    QPointer<QWidget> m_pressTarget;
    QPoint m_location;
    bool m_pressed = false;
    bool m_enabled = true;
    bool m_passThrough = true;
    bool m_reachedByKeys = true;
};

} // namespace platform
