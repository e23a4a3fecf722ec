#pragma once
// What Tab reaches beyond buttons and fields, and the focus mark.
//
// Tab stops at every control a click can use. Buttons and fields take the
// focus from Tab by themselves; a control of our own that a click uses (a
// row with a tap action, a view with a tap recogniser, a button that paints
// itself) says so with setClickableByKeys: it takes the focus from Tab only,
// and Space or Enter on it acts as a click on it would (kit::Window).
//
// The focus mark: every kit::Window draws one ring around its focused stop
// while the keyboard put the focus there (showsFocusMark), above whatever
// lies there; a widget that paints its own mark (paintKeyboardFocus) is left
// to it. The ring keeps a point off the stop, so that it never runs along
// the stop's own edge, except where the stop's parents leave no room: it is
// drawn whole within what they show, never cut by them. The style draws no
// mark of its own inside a kit::Window.

#include <QList>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace kit {

// Makes `widget` a Tab stop whose Space or Enter runs `click`, or, when
// `click` is empty, a press and release of the left button at its middle.
// A later call replaces the action; the choice lives as long as `widget`.
void setClickableByKeys(QWidget *widget, std::function<void()> click = {});
// Takes `widget` out of the Tab walk again (a view whose clicks are only a
// background's: dismissing the keyboard, closing a panel).
void clearClickableByKeys(QWidget *widget);
[[nodiscard]] bool isClickableByKeys(const QWidget *widget);
// What Space or Enter does on a stop made by setClickableByKeys: its click,
// when a click could reach it (isReachable); true when it ran.
bool clickByKeys(QWidget *widget);

// The focus mark of `widget` is round (a round button), or has corners of
// `radius`.
void setRoundFocusMark(QWidget *widget);
void setFocusMarkRadius(QWidget *widget, qreal radius);
// The corner radius of the mark the window draws over `widget`.
[[nodiscard]] qreal focusMarkRadius(const QWidget *widget);

// Where the window draws the focus mark of `stop`, in the window's
// coordinates: the line the ring follows (focusMarkPath), the ring with its
// halo lying within two points of it, and the bounds of all that
// (focusMarkRect), within what the stop's parents show.
[[nodiscard]] QPainterPath focusMarkPath(const QWidget *stop);
[[nodiscard]] QRectF focusMarkRect(const QWidget *stop);
// What the parents of `widget` (those below `window`, an ancestor) show, in
// `window`'s coordinates: where a mark around it may be drawn.
[[nodiscard]] QRect shownByParents(const QWidget *widget, const QWidget *window);

// Whether `widget` shows the focus mark now: it has the focus, the keyboard
// put it there, and it is a stop Tab walks to. The window's mark and
// paintKeyboardFocus draw it exactly then.
[[nodiscard]] bool showsFocusMark(const QWidget *widget);
// Whether `widget` paints its mark itself (paintKeyboardFocus says so the
// first time it paints).
[[nodiscard]] bool paintsOwnFocusMark(const QWidget *widget);
void setPaintsOwnFocusMark(const QWidget *widget);

// Where Tab or Shift+Tab (`next`) going from `from` to `target` lands when
// `target` lies in what a scroll area scrolls and `from` lies outside the
// area: the
// area is scrolled to its start (to its end for Shift+Tab) and the first
// (last) stop in it of `order`, asked again, is taken, so that rows a
// table makes only in sight are walked from the first; when there is none
// there, the area goes back to where it was and the first (last) stop in
// it there is taken. Otherwise `target`.
[[nodiscard]] QWidget *stopEnteringScrolledContent(const QWidget *from, QWidget *target, bool next,
                                                   const std::function<QList<QWidget *>()> &order);

// Lays the focus mark over `window` (kit::Window does it once).
void installFocusMark(QWidget *window);

} // namespace kit
