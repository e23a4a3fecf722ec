#pragma once
// The grey page background of the account screens.


class QWidget;

namespace forms {

// A page of the screen's size on the light grey of the area's screens.
[[nodiscard]] QWidget *makeGreyPage();

} // namespace forms
