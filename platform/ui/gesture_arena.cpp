/*
 * Ownership of a click is marked by a property on the widget, and claims are kept in one file-wide
 * record. claimPress overwrites that record, so only the latest claimed press is known. claimOf
 * answers by comparing time stamps. clickOwnerBelow walks up from the widget pressed and uses
 * handlesOwnClicks to find the first owner.
 */
#include "platform/ui/gesture_arena.h"

#include "platform/ui/tap_gesture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>

namespace platform::gestures {

namespace {

constexpr char kHandlesOwnClicks[] = "vlkHandlesOwnClicks";

// The last press claimed (its time stamp, 0: none) and by what.
quint64 g_claimedPress = 0;
Claim g_claim = Claim::None;

bool isControl(const QWidget *widget)
{
    return isTextInput(widget) || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSlider *>(widget);
}

bool hasOwnTapRecognizer(const QWidget *widget)
{
    const auto taps = widget->findChildren<TapGestureRecognizer *>(Qt::FindDirectChildrenOnly);
    // Only enabled direct children whose view is this very widget count.
    return std::any_of(taps.cbegin(), taps.cend(), [widget](const TapGestureRecognizer *tap) {
        return tap->isEnabled() && tap->view() == widget;
    });
}

} // namespace

bool isTextInput(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

void setHandlesOwnClicks(QWidget *widget, bool handles)
{
    if (widget)
        widget->setProperty(kHandlesOwnClicks, handles);
}

bool handlesOwnClicks(const QWidget *widget)
{
    // A disabled widget owns no click, so the walk passes on to its parents.
    if (!widget || !widget->isEnabled())
        return false;
    return widget->property(kHandlesOwnClicks).toBool() || isControl(widget) || hasOwnTapRecognizer(widget);
}

QWidget *clickOwnerBelow(QWidget *pressed, const QWidget *view)
{
    // When `view` is not an ancestor of `pressed`, the walk goes on up to the top-level widget.
    for (QWidget *widget = pressed; widget && widget != view; widget = widget->parentWidget()) {
        if (handlesOwnClicks(widget))
            return widget;
    }
    return nullptr;
}

void claimPress(quint64 pressTimestamp, Claim claim)
{
    // A zero stamp is never recorded, so an event made by hand never matches a claim.
    if (pressTimestamp == 0)
        return;
    g_claimedPress = pressTimestamp;
    g_claim = claim;
}

Claim claimOf(quint64 pressTimestamp)
{
    // An older claim is forgotten as soon as a newer press is claimed.
    return pressTimestamp != 0 && pressTimestamp == g_claimedPress ? g_claim : Claim::None;
}

void cancelPress(QWidget *pressed, quint64 pressTimestamp)
{
    if (!pressed)
        return;
    const QPointF far(-1e6, -1e6);
    QMouseEvent release(QEvent::MouseButtonRelease, far, far, far, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The release carries the press's time stamp, so code that compares stamps takes it as the end
    // of that press.
    release.setTimestamp(pressTimestamp);
    QCoreApplication::sendEvent(pressed, &release);
}

} // namespace platform::gestures
