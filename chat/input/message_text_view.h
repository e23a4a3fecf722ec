#pragma once
// The input bar's multi-line text input with a placeholder. Plain text only.
// A change is first offered to `shouldChangeText` (the typed or pasted
// text; return offers exactly "\n"), which may refuse it; focus gained by a
// click, a tab or the program, and lost, are reported as the start and end
// of editing (a window losing or regaining activation is neither). Every
// press of the mouse in it is reported too, also when it had the focus.

#include <QTextEdit>
#include <functional>

namespace chat {

class MessageTextView final : public QTextEdit
{
    Q_OBJECT
public:
    explicit MessageTextView(QWidget *parent = nullptr);

    // False refuses the change.
    std::function<bool(const QString &replacement)> shouldChangeText;

    [[nodiscard]] QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }

    // The height that fits the text at the view's width, whole points.
    [[nodiscard]] double contentHeight() const;

Q_SIGNALS:
    void editingBegan();
    void editingEnded();
    void pressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace chat
