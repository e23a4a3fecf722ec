#pragma once
// Names fixed by the system that the shared form pieces use and the screens
// built from them share: typed once here.

#include "app/shell/screen_names.h"

namespace forms {

// The segue to the sign-in screen.
using screens::kLoginSegue;
// The button most alerts carry.
inline constexpr char kConfirmButton[] = "确定";
// The code buttons' ready title.
inline constexpr char kGetCodeTitle[] = "获取验证码";

} // namespace forms

namespace forms::security {

// The reuse identifier of every row cell of the security screens.
inline constexpr char kMyCell[] = "myCell";

} // namespace forms::security
