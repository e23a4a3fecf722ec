#pragma once
// Who a press of the left button belongs to, decided here for everything
// that watches presses application-wide (the tap and long-press
// recognisers, the drag that pulls a table's refresh header), so that none
// of them takes a click meant for another whatever order their filters run
// in.
//
// - A click belongs to the innermost widget under the pointer that acts on
//   clicks itself: an enabled control (button, text input, spin box, combo
//   box, slider), a widget that declares it with setHandlesOwnClicks() (a
//   control of our own, or a bar whose every click is its own), or a view
//   with an enabled tap recogniser of its own. A tap recogniser counts a
//   click on its view only when nothing between the widget pressed and the
//   view owns it (clickOwnerBelow()).
// - A press can be claimed, by a long press that began or by a drag that
//   took it over. A claimed press is no tap, begins no long press and, once
//   a drag has taken it, clicks nothing: the widget pressed is told the
//   button went up outside it (cancelPress()).
//
// A press is known by its time stamp (QInputEvent::timestamp()), which the
// copies of a press passed on to parents keep; a press of time stamp 0 (an
// event made by hand) is never claimed.

#include <QMouseEvent>
#include <QtGlobal>

class QWidget;

namespace platform::gestures {

// A line or text edit or a spin box.
[[nodiscard]] bool isTextInput(const QWidget *widget);

void setHandlesOwnClicks(QWidget *widget, bool handles = true);
[[nodiscard]] bool handlesOwnClicks(const QWidget *widget);

// The widget from `pressed` up to `view` (`view` excluded) that owns a click
// on `pressed`, or nullptr when the click is `view`'s.
[[nodiscard]] QWidget *clickOwnerBelow(QWidget *pressed, const QWidget *view);

enum class Claim { None, LongPress, Drag };

// A press a child ignored comes again to its parents: the same press (its
// time stamp and place) as the one first seen at `timestamp` and `global`.
[[nodiscard]] inline bool isSamePress(const QMouseEvent *press, quint64 timestamp, const QPointF &global)
{
    return press->timestamp() == timestamp && press->globalPosition() == global;
}

void claimPress(quint64 pressTimestamp, Claim claim);
[[nodiscard]] Claim claimOf(quint64 pressTimestamp);

// Ends the hold of `pressed` (and of the parents it passes the release on
// to) with a release of the left button far outside it: buttons and rows
// let go without a click.
void cancelPress(QWidget *pressed, quint64 pressTimestamp);

} // namespace platform::gestures
