/*
 * Parses the command line into LaunchOptions. An Options object declares the application's options
 * plus Qt's own options hidden from help, so that those parse cleanly. parseCommandLine then
 * applies a fixed precedence: parse errors and positional arguments fail first, help and version
 * win next, and --send-push ends parsing with its payload and state. Otherwise the API base is
 * validated and the screen, first-frame and screenshot options are filled. An error returns at
 * once with its text and the options filled so far.
 */
#include "app/launch/command_line.h"

#include "app/launch/first_frame_watch.h"
#include "platform/net/base_url.h"

#include <QCommandLineParser>

namespace launch {

namespace {

// The options QGuiApplication and QApplication take from the command line.
struct QtOption
{
    const char *name;
    bool takesValue;
};
// Each entry is registered hidden from help; a value-taking one gets a value name so the parser
// consumes its argument, and "-platform offscreen" does not leave "offscreen" as a positional
// argument.
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},      {"qwindowtitle", true},  {"reverse", false},
    {"session", true},       {"style", true},              {"stylesheet", true},    {"widgetcount", false},
    {"display", true},       {"geometry", true},
};

// Built afresh for each parse and for the help text, so both describe the same set of options.
struct Options
{
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays the version.")};
    QCommandLineOption apiBase = platform::apiBaseOption();
    QCommandLineOption screen{QStringLiteral("screen"),
                              QStringLiteral("Lays the application out for a phone screen: 320x568, 375x667 (the "
                                             "default) or 414x736."),
                              QStringLiteral("WxH")};
    QCommandLineOption screenshots{QStringLiteral("screenshots"),
                                   QStringLiteral("Walks through the main screens headless, saves a PNG of each in "
                                                  "<folder>, prints their paths and exits."),
                                   QStringLiteral("folder")};
    QCommandLineOption exitAfterFirstFrame{
        QStringLiteral("exit-after-first-frame"),
        QStringLiteral("Ends right after the first painted frame, for start-up measurements (also %1=1).")
            .arg(QString::fromLatin1(kExitAfterFirstFrameVariable))};
    QCommandLineOption sendPush{QStringLiteral("send-push"),
                                QStringLiteral("Hands a push payload (a JSON object) to the application running for "
                                               "this user, and exits."),
                                QStringLiteral("json")};
    // Defaults to "active", so value() returns that when the option is absent, while isSet still
    // tells whether it was given, as the check in parseCommandLine needs.
    QCommandLineOption pushState{QStringLiteral("push-state"),
                                 QStringLiteral("With --send-push: the state the push finds the application in, "
                                                "active (the default), background or inactive."),
                                 QStringLiteral("state"), QStringLiteral("active")};

    Options()
    {
        parser.setApplicationDescription(QStringLiteral("The investment platform's desktop client."));
        // Qt's own options are words after a single dash.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, apiBase, screen, screenshots, exitAfterFirstFrame, sendPush, pushState});
        for (const QtOption &qt : kQtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name));
            if (qt.takesValue)
                option.setValueName(QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }
};

} // namespace

ParsedCommandLine parseCommandLine(const QStringList &arguments)
{
    Options o;
    ParsedCommandLine parsed;
    LaunchOptions &options = parsed.options;
    // Unknown options and missing values fail here with the parser's own message.
    if (!o.parser.parse(arguments)) {
        parsed.error = o.parser.errorText();
        return parsed;
    }
    // Only the first stray argument is named in the error.
    if (!o.parser.positionalArguments().isEmpty()) {
        parsed.error = QStringLiteral("Unexpected argument '%1'.").arg(o.parser.positionalArguments().first());
        return parsed;
    }
    if (o.parser.isSet(o.help)) {
        options.action = LaunchOptions::Action::Help;
        return parsed;
    }
    if (o.parser.isSet(o.version)) {
        options.action = LaunchOptions::Action::Version;
        return parsed;
    }
    // Checked before --send-push, so --push-state given alone is refused rather than ignored.
    if (o.parser.isSet(o.pushState) && !o.parser.isSet(o.sendPush)) {
        parsed.error = QStringLiteral("--push-state goes with --send-push.");
        return parsed;
    }
    if (o.parser.isSet(o.sendPush)) {
        options.action = LaunchOptions::Action::SendPush;
        options.pushPayload = o.parser.value(o.sendPush);
        // The state text is passed on unchecked, whatever it is.
        options.pushState = o.parser.value(o.pushState);
        return parsed;
    }
    // A value that fails checkBaseUrl is an error; one that passes is stored in its normalised
    // form.
    if (const std::optional<QString> url = platform::baseUrlOverride(o.parser)) {
        const platform::BaseUrlCheck check = platform::checkBaseUrl(*url);
        if (!check.ok) {
            parsed.error = check.error;
            return parsed;
        }
        options.apiBase = check.url;
    }
    // The screen text is passed on unchecked; an empty value means the default.
    options.screen = o.parser.value(o.screen);
    // Either the flag or the environment variable set to exactly "1" turns this on; "true" or "0"
    // does not.
    options.exitAfterFirstFrame = o.parser.isSet(o.exitAfterFirstFrame) || exitAfterFirstFrameRequested();
    if (o.parser.isSet(o.screenshots)) {
        options.screenshots = o.parser.value(o.screenshots);
        // An empty folder, as in "--screenshots=", is refused.
        if (options.screenshots->isEmpty()) {
            parsed.error = QStringLiteral("--screenshots needs a folder.");
            return parsed;
        }
    }
    return parsed;
}

// Comes from a fresh Options, so the help matches what parseCommandLine accepts, minus the hidden
// Qt options.
QString commandLineHelp()
{
    return Options().parser.helpText();
}

} // namespace launch
