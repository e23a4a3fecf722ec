#pragma once
// UIViewController(HUD): the chat's own hints and waiting indicator on any
// screen, drawn with kit::ProgressHud and separate from the application's
// toasts (HudToast).
//
// - showHudInView_hint: a spinner with the hint over `view`, remembered as the
//   screen's HUD (one per screen; a newer one replaces the remembered one).
// - hideHud: hides (and removes) the remembered one; nothing without one.
// - showHint: a text on the key window that lets every touch through, 200
//   points below the centre on a 568-point-high screen and 150 otherwise,
//   margin 10, gone after 2.0 s. Two hints in a row show two, each hiding
//   after its own time.

#include <QString>

class QWidget;

namespace kit {
class ProgressHud;
class ViewController;
} // namespace kit

namespace chat {

inline constexpr double kHintSeconds = 2.0;
inline constexpr int kHintMargin = 10;

[[nodiscard]] kit::ProgressHud *HUD(const kit::ViewController *controller);
void setHUD(kit::ViewController *controller, kit::ProgressHud *hud);

void showHudInView_hint(kit::ViewController *controller, QWidget *view, const QString &hint);
void hideHud(kit::ViewController *controller);
// The hint shown (nullptr without a window).
kit::ProgressHud *showHint(kit::ViewController *controller, const QString &hint);
kit::ProgressHud *showHint_yOffset(kit::ViewController *controller, const QString &hint, double yOffset);

} // namespace chat
