#pragma once
// Texts fixed by the system that screens of every area show: typed once.

namespace views {

// The cancel button of alerts and action sheets.
inline constexpr char kCancelButton[] = "取消";
// The back button a screen gives the next one.
inline constexpr char kBackTitle[] = "返回";

} // namespace views
