/*
 * Tracks one editing session across focus changes and raises editingBegan and editingEnded once
 * each per session. Gaining focus begins a session, and losing it ends one unless
 * holdSession(true) is in force. Return or Enter go through endEditing, which drops the focus so
 * that focusOutEvent does the ending. std::exchange on m_editing keeps a repeated focus event from
 * emitting twice.
 */
#include "invest/product/amount_text_field.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace invest {

AmountTextField::AmountTextField(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

void AmountTextField::endEditing()
{
    m_held = false;
    if (hasFocus()) {
        clearFocus();
        return;
    }
    if (std::exchange(m_editing, false))
        Q_EMIT editingEnded();
}

void AmountTextField::holdSession(bool hold)
{
    m_held = hold;
    if (!hold && !hasFocus() && std::exchange(m_editing, false))
        Q_EMIT editingEnded();
}

void AmountTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!std::exchange(m_editing, true))
        Q_EMIT editingBegan();
}

void AmountTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_held && std::exchange(m_editing, false))
        Q_EMIT editingEnded();
}

void AmountTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        endEditing();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace invest
