#include "app/views/dismiss_keyboard.h"

#include "platform/ui/gesture_arena.h"
#include "platform/ui/tap_gesture.h"

#include <QApplication>

void tapAnywhereToDismissKeyboard(QWidget *view)
{
    QWidget *focused = QApplication::focusWidget();
    if (view && focused && platform::gestures::isTextInput(focused) && view->isAncestorOf(focused))
        focused->clearFocus();
}

void setupForDismissKeyboard(QWidget *view)
{
    if (!view)
        return;
    // A click on a text input (this one or another) or a button is the
    // control's, never a tap (platform/ui/gesture_arena.h).
    auto *tap = new platform::TapGestureRecognizer(
        view, [](platform::TapGestureRecognizer *tap) { tapAnywhereToDismissKeyboard(tap->view()); });
    // A background, no control: Tab passes it by.
    tap->setReachedByKeys(false);
}
