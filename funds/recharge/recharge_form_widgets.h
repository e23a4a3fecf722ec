#pragma once
// What the recharge and withdrawal forms share: the placing of a titled row
// of the white field panel, the fitted card text, the panel's lines and the
// grey page.

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace funds {

inline constexpr int kFormRowHeight = 50;

// A white form row (forms::FieldRow) at `y` of `panel`, `width` wide: a
// title `titleWidth` wide and a borderless field after it, named
// `fieldName`; the field is returned.
QLineEdit *addFieldRow(QWidget *panel, int y, int width, int titleWidth, const QString &title,
                       const QString &placeholder, const char *fieldName);
// Shows `text` in a read-only field: in a smaller font (down to 13 pixels)
// when the field's font is too wide for it, cut at the end with "…" when
// even that is (the whole text then stays in the tool tip).
void setFittedText(QLineEdit *field, const QString &text);
// A one-point grey line across `panel` at `y`.
void addSeparator(QWidget *panel, int y, int width);
// The grey page of the funds screens.
QWidget *greyPage();

} // namespace funds
