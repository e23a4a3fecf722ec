#pragma once
// The amount field: digits only (it stands in for the phone pad), and one
// pair of editing signals per editing session, as the platform's text field
// delegate sees it. Return ends editing. A table reload hides and shows the
// field's cell: the page holds the session across it, so the user goes on
// typing instead of the amount being checked half typed.

#include <QLineEdit>

namespace invest {

class AmountTextField final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AmountTextField)
public:
    explicit AmountTextField(QWidget *parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_editing; }
    // Ends the session (the platform's resignFirstResponder).
    void endEditing();
    // While held, losing and regaining the focus neither ends nor begins a
    // session; releasing a session that has no focus ends it.
    void holdSession(bool hold);

Q_SIGNALS:
    void editingBegan();
    void editingEnded();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_editing = false;
    bool m_held = false;
};

} // namespace invest
