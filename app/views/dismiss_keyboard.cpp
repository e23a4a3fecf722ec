#include "app/views/dismiss_keyboard.h"

#include "platform/ui/tap_gesture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isTextInput(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

} // namespace

void setupForDismissKeyboard(QWidget *view)
{
    if (!view)
        return;
    new platform::TapGestureRecognizer(view, [](platform::TapGestureRecognizer *tap) {
        QWidget *root = tap->view();
        QWidget *focused = QApplication::focusWidget();
        if (!root || !focused || !isTextInput(focused) || !root->isAncestorOf(focused))
            return;
        // A tap on the input itself keeps editing.
        const QPoint at = tap->locationInView();
        QWidget *hit = root->childAt(at);
        if (hit && (hit == focused || focused->isAncestorOf(hit)))
            return;
        focused->clearFocus();
    });
}
