#pragma once
// The customer-service chat. The area's entry point: installs the launch's
// chat set-up and the More tab's way into the chat.

namespace chat {

// Call once, after the service keys are loaded and before the launch.
void installServices();
// Before the application object goes: closes the messaging client.
void shutDown();
// Tests: back to the stand-ins.
void uninstallServices();

} // namespace chat
