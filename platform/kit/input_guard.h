#pragma once
// Input that would do twice what a person meant once, caught before any
// widget sees it by one application-wide event filter (installed by the
// first kit::Window).
//
// A key held down: X11 delivers each of the keyboard's repeats as a release
// and a press of one time stamp, and Qt marks only some of them as
// auto-repeated (the rest come as a key let go and pressed again). A press
// that follows the release of the same key at the same time stamp goes on
// marked as auto-repeated, so that every check of QKeyEvent::isAutoRepeat()
// (Enter on a button or in a form, Esc, Space on a button, an alert's keys)
// takes the whole hold as one press, whatever opened under the key
// meanwhile, and no shortcut runs again on it. Held typing keys still type
// as they repeat. An event made by hand (time stamp 0) is left as it is.
//
// A double click: its second press reaches the widget under the pointer as
// a double click (which a widget takes as a press). When that is not the
// widget the first press went to (the first click opened an alert, a panel
// or a screen there, or took away what it hit), the second click goes
// nowhere: a button that appeared under the pointer does not take it. A
// double click on one widget stays its own (a word selected, a picture
// zoomed). Only clicks that come in through a window are watched.

namespace kit {

// Installs the filter once for the application.
void guardRepeatedInput();

} // namespace kit
