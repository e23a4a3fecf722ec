#pragma once
// Tells platform::FirstFrame when the key window's first frame is on the
// screen: once something in the window has been painted and the event loop
// comes round again (the frame has then been flushed).
//
// With VLK_EXIT_AFTER_FIRST_FRAME=1 in the environment the application ends
// right after that frame instead, before any work that waited for it
// (start-up measurements).

class QWidget;

namespace launch {

inline constexpr char kExitAfterFirstFrameVariable[] = "VLK_EXIT_AFTER_FIRST_FRAME";

// Watches `window` (a top-level widget) until its first paint; then marks
// the first frame, or with `exitThen` ends the main loop with status 0.
void watchFirstFrame(QWidget *window, bool exitThen = false);

// True when the environment asks to end after the first frame.
[[nodiscard]] bool exitAfterFirstFrameRequested();

} // namespace launch
