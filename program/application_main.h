#pragma once
// The application's main function: the application object, the API base
// URL override, the settings store, the services, the window with the root
// tab bar, the launch, then the main loop.
//
// The options are those of app/launch/command_line.h.

int runApplication(int argc, char **argv);
