#pragma once
// The application's colours, declared once: its own, and the text, line
// and background colours the screens of several areas repeat, with the two
// ways a view takes them (its text colour, its background). Components are
// 0-255 RGB values.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace kit::theme {

// Bars and main buttons.
inline const QColor kPrimary{66, 118, 186};
// Selected tab titles.
inline const QColor kTabTint{82, 148, 232};
// Background of the home page.
inline const QColor kHomeBackground{240, 240, 240};
// SMS-code button while it can be pressed, and the colour the sign-in screen
// returns it to after its countdown.
inline const QColor kSmsCodeActive{245, 66, 88};
inline const QColor kSmsCodeSignInIdle{242, 113, 109};
// The platform's light grey: disabled code buttons and other switched-off
// controls.
inline const QColor kSystemLightGrey{170, 170, 170};
// Unselected tab titles and the hairline under plain bars.
inline const QColor kTabUnselected{146, 146, 146};
inline const QColor kHairline{178, 178, 178};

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

namespace kit {

// The text colour of a label, a button title or a text input.
inline void setTextColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The colour a view is filled with behind its children: a page, a panel, a
// bar, a line.
inline void setBackgroundColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace kit
