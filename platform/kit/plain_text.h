#pragma once
// Texts from the server, push payloads and web pages are shown exactly as
// received: Qt would otherwise render anything that looks like HTML in a
// label and turn "&" in a button title into a keyboard shortcut. Every screen
// sets its texts through these helpers.

#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace kit {

// A label that never interprets its text as rich text.
[[nodiscard]] QLabel *plainLabel(const QString &text = {}, QWidget *parent = nullptr);
// Sets the text of any label as plain text (and makes the label plain).
void setPlainText(QLabel *label, const QString &text);
// Sets a button title so that it shows exactly `title` ("&" stays "&").
void setButtonTitle(QAbstractButton *button, const QString &title);
// The title as shown by a button whose text was set by setButtonTitle.
[[nodiscard]] QString buttonTitle(const QAbstractButton *button);
// "&" doubled, as Qt's mnemonic syntax needs.
[[nodiscard]] QString escapeMnemonic(const QString &text);
[[nodiscard]] QString unescapeMnemonic(const QString &text);

} // namespace kit
