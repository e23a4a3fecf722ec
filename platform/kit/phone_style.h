#pragma once
// The widget style of the phone stand-in: Fusion with the phone's scroll
// indicators. They are thin, lie over the content instead of narrowing it,
// have no arrow buttons, and show while the content scrolls and while the
// pointer is over the scroll area; the wheel and a drag of the indicator
// still scroll. Buttons take the keyboard focus from Tab only, so that a
// click on one never takes it from the field being typed in (a button
// set to take no focus at all keeps that); the focus mark shows only where
// the keyboard put the focus.

class QStyle;

namespace kit {

// The style itself (owned by the caller until handed to the application).
[[nodiscard]] QStyle *makePhoneStyle();
// Installs it application-wide (once; later calls do nothing).
void usePhoneStyle();

} // namespace kit
