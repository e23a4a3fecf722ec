#pragma once
// The chat's full-screen viewers (the picture viewer, the movie player) are
// left with the desktop's back keys as with their own close control: Esc,
// Alt+Left and the Back key run `close` while `view` is shown, lies on top of
// its window (nothing covers it, no alert is up) and so has the keys. The
// keys then go no further: the screen under the viewer stays. The watcher is
// the view's, and goes with it.

#include <functional>

class QWidget;

namespace chat {

void closesOnBackKeys(QWidget *view, std::function<void()> close);

} // namespace chat
