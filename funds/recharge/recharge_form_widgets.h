#pragma once
// Widgets the recharge and withdrawal forms share: a titled row of the
// white field panel, the plain link buttons and the agreement box.

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace funds {

inline constexpr int kFormRowHeight = 50;

// A white row at `y` of `panel`, `width` wide: a title `titleWidth` wide and
// a borderless field after it, named `fieldName`.
QLineEdit *addFieldRow(QWidget *panel, int y, int width, int titleWidth, const QString &title,
                       const QString &placeholder, const char *fieldName);
// Shows `text` in a read-only field: in a smaller font (down to 13 pixels)
// when the field's font is too wide for it, cut at the end with "…" when
// even that is (the whole text then stays in the tool tip).
void setFittedText(QLineEdit *field, const QString &text);
// A one-point grey line across `panel` at `y`.
void addSeparator(QWidget *panel, int y, int width);
// A borderless text button in the primary colour.
QPushButton *linkButton(const QString &title, const char *name, QWidget *parent);
// The grey page of the funds screens.
QWidget *greyPage();

} // namespace funds
