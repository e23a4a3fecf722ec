#pragma once
// The web pages the application shows: the activity list and its activity
// pages (whose links and buttons carry web-to-app action codes "?type=N"),
// and the "关于我们" page.

namespace devserver {
class DevServer;

void registerWebRoutes(DevServer &server);
} // namespace devserver
