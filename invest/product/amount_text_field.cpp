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
    if (hasFocus()) {
        clearFocus();
        return;
    }
    m_refocus = false;
    if (std::exchange(m_editing, false))
        Q_EMIT editingEnded();
}

void AmountTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_refocus = false;
    if (!std::exchange(m_editing, true))
        Q_EMIT editingBegan();
}

void AmountTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!isVisible() && m_editing) {
        // Hidden for a moment by a table reload: the user is still typing.
        m_refocus = true;
        return;
    }
    if (std::exchange(m_editing, false))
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

void AmountTextField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    if (m_refocus)
        setFocus(Qt::OtherFocusReason);
}

} // namespace invest
