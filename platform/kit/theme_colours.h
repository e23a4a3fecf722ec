#pragma once
// The text, line and background colours the screens of several areas repeat,
// named once beside the application's theme colours (theme.h). Components are
// 0-255 RGB values.

#include "platform/kit/theme.h"

#include <QColor>

namespace kit::theme {

// Texts, darkest first: titles and field names; record columns; values of
// the product and record rows; secondary texts and rules; captions of the
// home page, the product rows and the vouchers; hints and small print;
// empty lists and times.
inline const QColor kDarkText{50, 50, 50};
inline const QColor kDeepGreyText{60, 60, 60};
inline const QColor kValueText{51, 51, 51};
inline const QColor kSecondaryText{100, 100, 100};
inline const QColor kSlateText{107, 114, 142};
inline const QColor kGreyText{150, 150, 150};
inline const QColor kFaintText{153, 153, 153};
// Amounts, rates and raising figures.
inline const QColor kAmountRed{237, 40, 57};
// Lines between rows and parts, lightest first (the lightest is also the
// experience-gold page's background), and the grouped tables' background.
inline const QColor kLightGrey{235, 235, 235};
inline const QColor kSeparator{230, 230, 230};
inline const QColor kDivider{220, 220, 220};
inline const QColor kGroupedBackground{239, 239, 244};

} // namespace kit::theme
