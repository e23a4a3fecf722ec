/*
 * Wraps QTextEdit so every change that is typed, pasted, dropped or committed by an input method
 * is first passed to shouldChangeText, which can refuse it. Return is never inserted; it is
 * offered as "\n" instead. Focus changes other than window activation or popups become
 * editingBegan and editingEnded, and each mouse press emits pressed. contentHeight measures a copy
 * of the document so the bar can size itself.
 */
#include "chat/input/message_text_view.h"

#include "platform/kit/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace chat {

MessageTextView::MessageTextView(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Faces in colour beside the text.
    QFont font = this->font();
    // The emoji family follows the normal one as a fallback, so plain text keeps its font and
    // faces are drawn in colour.
    font.setFamilies({font.family(), QStringLiteral("Noto Color Emoji")});
    font.setPixelSize(16);
    setFont(font);
    document()->setDocumentMargin(4);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: 1px solid %1;"
                                 " border-radius: 6px; padding: 0px 2px; }")
                      .arg(kit::css(kit::theme::kInputBorder)));
}

double MessageTextView::contentHeight() const
{
    // The document at the width it is shown at, plus the frame around it.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    // The work is done on a clone, so the shown document's layout and width stay untouched.
    copy->setDefaultFont(font());
    copy->setTextWidth(viewport()->width());
    const QMargins margins = viewportMargins() + contentsMargins();
    const double height = copy->size().height() + margins.top() + margins.bottom();
    // Rounded up to whole points, so 36.2 becomes 37.
    return std::ceil(height);
}

void MessageTextView::keyPressEvent(QKeyEvent *event)
{
    // Checked before the plain-text offer and accepted in every case, so no modifier combination
    // inserts a line break.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return is offered only with text; it never goes in as a newline.
        if (!toPlainText().isEmpty() && shouldChangeText)
            shouldChangeText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Only printable text is offered. Backspace, arrows and shortcuts carry empty or control text
    // and pass straight to QTextEdit.
    if (!typed.isEmpty() && typed.at(0).isPrint() && shouldChangeText && !shouldChangeText(typed)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void MessageTextView::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    Q_EMIT pressed();
}

void MessageTextView::insertFromMimeData(const QMimeData *source)
{
    // The whole pasted or dropped text is offered at once. A null source, or one without text,
    // goes straight to QTextEdit.
    if (source && source->hasText() && shouldChangeText && !shouldChangeText(source->text()))
        return;
    QTextEdit::insertFromMimeData(source);
}

void MessageTextView::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    // Only committed text is offered; preedit text passes through until it is committed.
    if (!commit.isEmpty() && shouldChangeText && !shouldChangeText(commit)) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void MessageTextView::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // Window activation and popups are skipped, so switching windows or opening a menu neither
    // starts nor ends editing.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT editingBegan();
}

void MessageTextView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT editingEnded();
}

} // namespace chat
