#pragma once
// A desktop's keys on the phone's screens, each standing for a touch:
// - Enter or Return in a form presses the form's default button, as in a
//   dialog (setDefaultButton); on a focused push or tool button it presses
//   that button (kit::Window, alerts). A key held down presses once: the
//   keyboard's auto-repeat is ignored (its repeats all come marked as such,
//   input_guard.h).
// - Tab and Shift+Tab walk the fields, buttons and links of what lies on top
//   in reading order, line by line from the top, left to right in a line
//   (readingOrder, walked by kit::Window).
// - Esc, Alt+Left and the Back key run the left bar button of a pushed
//   screen (kit::Window); Esc first closes the open panels, newest first.
// - While a panel has the keys (kit::closesOnEscape), Tab, Shift+Tab and
//   Enter stay within it. The arrows on a button do nothing.
// A key presses a button only where a click could: the button is shown,
// enabled and not covered by anything laid over it that takes the touches
// (a waiting toast, an alert, a panel over the window) (isReachable).
// Buttons and links take the focus from Tab only, so a click never takes
// it from a field; the focus mark shows only where the keyboard put the
// focus (paintKeyboardFocus).

#include <QColor>
#include <QList>
#include <QRectF>

class QAbstractButton;
class QAbstractItemView;
class QKeyEvent;
class QPainter;
class QPainterPath;
class QWidget;

namespace kit {

// Shown, enabled, in a shown window and not covered by a widget that takes
// the touches, laid above it or above one of its parents. A part scrolled
// out of its scroll area still counts as shown.
[[nodiscard]] bool isReachable(const QWidget *widget);
// Whether Tab stops at `widget` itself, reachable or not: it takes the
// focus from Tab, is no scroll area and hands the focus to no proxy.
[[nodiscard]] bool takesTabFocus(const QWidget *widget);
// Clicks `button` when a click could reach it; true when it did.
bool pressIfReachable(QAbstractButton *button);

// Return or the keypad's Enter, with no modifier but the keypad's.
[[nodiscard]] bool isEnterKey(const QKeyEvent *event);
// The button that answers Enter itself because it has the focus: a push or
// tool button (Tab put the focus there), or nullptr.
[[nodiscard]] QAbstractButton *focusedButton();

// Enter or Return typed anywhere inside `form` (in one of its fields, or on
// the form itself) presses `button` through pressIfReachable, once per
// press; the key goes no further. A focused button inside the form
// (focusedButton) answers Enter itself. A later call for the same form replaces the
// button; the choice lives as long as `form`.
void setDefaultButton(QWidget *form, QAbstractButton *button);

// What Tab walks in `window`: every reachable widget that takes the focus
// from Tab (scroll areas themselves excepted) on the topmost layer that
// covers the window and takes the touches, and on the layers above it, in
// reading order; only those in the newest open panel that has the keys
// (kit::keyPanel), when it shows any. A widget cut off by its parents counts only when a scroll
// area can bring it into view.
[[nodiscard]] QList<QWidget *> readingOrder(const QWidget *window);

// The focus mark: a ring `inset` inside `rect`, with corners of `radius`,
// in `colour` (the control's text colour, which stands out on it), drawn as
// paintFocusLine draws it.
void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, const QColor &colour, qreal inset = 3);
// The focus mark along `line`: a ring two points wide in `colour` with a
// halo of the opposite shade a point wide on both sides, so that it shows
// on any background, one of its own colour too.
void paintFocusLine(QPainter &painter, const QPainterPath &line, const QColor &colour);
// The focus mark of a widget that paints itself, drawn only while `widget`
// has the focus that the keyboard gave it (the phone style draws it so for
// the controls it paints).
void paintKeyboardFocus(QPainter &painter, const QWidget *widget, const QRectF &rect, qreal radius,
                        const QColor &colour, qreal inset = 3);
// The rows of `view` (a wheel, a list) show the focus mark on the current
// row only where the keyboard put the focus (paintKeyboardFocus), not after
// a click; a style sheet on the rows would draw it either way.
void marksKeyboardFocusOnly(QAbstractItemView *view);

} // namespace kit
