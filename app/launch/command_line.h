#pragma once
// The application's command line. Unknown options, missing values and stray
// arguments are errors, so that a mistyped "--api-base" never sends the
// application to the built-in server. The options of Qt's own that the
// application object takes ("-platform offscreen", "-style fusion", ...) are
// accepted and left to it.
//
//   --api-base <url>     another server ($VLK_API_BASE when absent), checked
//                        by platform::checkBaseUrl
//   --screen WxH         320x568, 375x667 (the default) or 414x736
//   --screenshots <dir>  walks the main screens headless, saving a PNG of each
//   --exit-after-first-frame
//                        ends right after the first painted frame (also
//                        VLK_EXIT_AFTER_FIRST_FRAME=1), for start-up measurements
//   --send-push <json> [--push-state active|background|inactive]
//                        hands a payload to the application already running
//                        for this user, and exits
//   --help, --version

#include <QString>
#include <QStringList>
#include <optional>

namespace launch {

struct LaunchOptions
{
    enum class Action { Run, Help, Version, SendPush };
    Action action = Action::Run;
    std::optional<QString> apiBase; // normalised
    QString screen;                 // empty: the default
    std::optional<QString> screenshots;
    bool exitAfterFirstFrame = false;
    QString pushPayload;
    QString pushState;
};

struct ParsedCommandLine
{
    LaunchOptions options;
    QString error; // empty when the arguments are acceptable
};

// `arguments` as main() gets them, the program first.
[[nodiscard]] ParsedCommandLine parseCommandLine(const QStringList &arguments);
[[nodiscard]] QString commandLineHelp();

} // namespace launch
