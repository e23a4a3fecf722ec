#include "app/views/dismiss_keyboard.h"

#include "platform/ui/gesture_arena.h"
#include "platform/ui/tap_gesture.h"

#include <QApplication>

void setupForDismissKeyboard(QWidget *view)
{
    if (!view)
        return;
    auto *tap = new platform::TapGestureRecognizer(view, [](platform::TapGestureRecognizer *tap) {
        // A click on a text input (this one or another) or a button is the
        // control's, never a tap (platform/ui/gesture_arena.h).
        QWidget *root = tap->view();
        QWidget *focused = QApplication::focusWidget();
        if (root && focused && platform::gestures::isTextInput(focused) && root->isAncestorOf(focused))
            focused->clearFocus();
    });
    // A background, no control: Tab passes it by.
    tap->setReachedByKeys(false);
}
