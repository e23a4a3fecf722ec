#pragma once
// The application's main function: the application object, the API base
// URL override, the settings store, the services, the window with the root
// tab bar, the launch, then the main loop.
//
// Options: "--api-base <url>" (or $VLK_API_BASE) aims the application at
// another server (refused with exit status 2 when not acceptable),
// "--screen WxH" picks one of the phone screen sizes, "--screenshots <dir>"
// walks the main screens headless, saving a PNG of each, and exits.
// "--send-push <json> [--push-state active|background|inactive]" hands a push
// payload to the application already running for this user, and exits.

int runApplication(int argc, char **argv);
