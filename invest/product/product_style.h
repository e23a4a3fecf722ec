#pragma once
// Small helpers that the product screens share to build their views in code:
// text colours, fonts, focus and filled buttons.

#include "platform/kit/theme.h"

#include <QColor>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace invest {

using kit::setTextColor;
void setFontPixels(QWidget *widget, int pixels, bool bold = false);
// Buttons under `root` take the keyboard focus from Tab only and inner tables
// none, as on the phone: a tap on them leaves the text being typed alone,
// and a table reload that hides a cell never moves the focus (and the
// scroll) elsewhere.
void takeNoClickFocus(QWidget *root);
// A flat button with a solid background and a title in `titleColor`.
void styleFilledButton(QAbstractButton *button, const QColor &background, const QColor &titleColor,
                       int cornerRadius = 0);

} // namespace invest
