#pragma once
// What the benches that drive the application's screens share: the fake
// server started in process for a returning user, the tabs opened as
// vlk_app opens them, and waiting for the requests and pictures to end.

#include <QSize>

class VLKTabbarViewController;

namespace devserver {
class DevServer;
}
namespace kit {
class Window;
}

namespace bench {

// Starts `server` and points the client at it, with settings in memory for
// a returning user (the guide seen). False when the server does not start
// (said on stderr, as `program`).
[[nodiscard]] bool startServer(devserver::DevServer &server, const char *program);

struct Tabs
{
    kit::Window *window = nullptr;
    VLKTabbarViewController *root = nullptr;
};

// The application's font and phone style, as vlk_app sets them, every
// area's scenes, and its window with the tabs at `screen`, settled.
[[nodiscard]] Tabs openTabs(QSize screen);

// Runs the event loop until no request or picture is in flight (at most
// `ms`), then deletes what waits for deletion.
void settle(int ms = 10000);

} // namespace bench
