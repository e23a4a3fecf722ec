#pragma once
// The first painted frame of the application's key window. Work that the
// first screen does not need (loading the network-status backend, say) waits
// for it, so that start-up shows the screen first. Main thread only.

#include <QObject>
#include <functional>

namespace platform {

class FirstFrame final
{
public:
    FirstFrame() = delete;

    // Runs `work` once the first frame has been painted: at once when it
    // already was. Dropped when `context` (if given) is destroyed before then.
    static void whenPainted(QObject *context, std::function<void()> work);
    // Called once the first frame is on the screen; runs what waited, in the
    // order it was queued. Later calls do nothing.
    static void markPainted();
    [[nodiscard]] static bool isPainted();

    // Tests: back to "not painted yet", with nothing waiting.
    static void resetForTests();
};

} // namespace platform
