#pragma once
// The default routes of the fake server, one function per area. Routes added
// later replace earlier ones for the same path.

namespace devserver {
class DevServer;

void registerFrameRoutes(DevServer &server);      // sign-in session and account summary
void registerCatalogueRoutes(DevServer &server);  // the main request catalogue
void registerManagerRoutes(DevServer &server);    // second catalogue and request managers
void registerWebRoutes(DevServer &server);        // activity list, activity pages, "关于我们"
} // namespace devserver
