#pragma once
// The application's colours, declared once. Components are 0-255 RGB values.

#include <QColor>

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

} // namespace kit::theme
