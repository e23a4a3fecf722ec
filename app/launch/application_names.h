#pragma once
// The application's names: organisation "vlicai" and application "vlk" name
// the data folders (settings, caches, the push inbox), so they never change;
// the window title is the platform's name, as the More tab's about row says
// it.

namespace launch {

// Organisation, application name and version; no window needed.
void nameApplication();
// The title the desktop shows for every window of the application.
void nameWindows();

} // namespace launch
