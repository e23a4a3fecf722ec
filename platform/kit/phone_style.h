#pragma once
// The widget style of the phone stand-in: Fusion with the phone's scroll
// indicators. They are thin, lie over the content instead of narrowing it,
// have no arrow buttons, and show while the content scrolls and while the
// pointer is over the scroll area; the wheel and a drag of the indicator
// still scroll.

class QStyle;

namespace kit {

// The style itself (owned by the caller until handed to the application).
[[nodiscard]] QStyle *makePhoneStyle();
// Installs it application-wide (once; later calls do nothing).
void usePhoneStyle();

} // namespace kit
