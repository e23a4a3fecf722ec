/*
 * Runs the process in one of three modes chosen from the command line. It can be a short-lived
 * client handing a push payload to a running instance, a headless walk that saves screenshots and
 * exits, or the interactive application. The set-up order is fixed: process attributes, then the
 * QApplication, base URL and settings store, then platform services registered as singletons
 * pointing at locals, then scenes, window, launch and the event loop. After the loop the
 * registrations are cleared and the window deleted, since they point at objects on
 * runApplication's stack.
 */
#include "app/application_main.h"

#include "app/launch/app_delegate.h"
#include "app/launch/push_inbox.h"
#include "app/shell/hud_toast.h"
#include "app/shell/shell_names.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "app/version/app_version.h"
#include "app/walkthrough.h"
#include "platform/core/settings_store.h"
#include "platform/kit/application.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/window.h"
#include "platform/net/base_url.h"
#include "platform/services/keyboard_manager.h"
#include "platform/services/pasteboard.h"
#include "platform/services/reachability.h"
#include "platform/services/service_keys.h"
#include "platform/services/url_opener.h"

#include "app/areas/all_areas.h"
#include "app/guide/ks_guide_manager.h"

#ifdef VLK_HAS_WEBENGINE
#include "platform/ui/web_engine_view.h"
#endif

#include <QApplication>
#include <QCoreApplication>
#include <optional>

#include <cstdio>
#include <unistd.h>

namespace {

// Exit status for a refused base URL or a --screenshots option with no folder.
constexpr int kExitBadArguments = 2;

// The value of "--name <value>" or "--name=<value>"; an empty text when the
// option has no value, std::nullopt when it is absent.
std::optional<QString> optionValue(const QStringList &arguments, const QString &name)
{
    // The first match wins. A bare "--name" as the last argument yields an empty text;
    // "--screenshots=/tmp/s" yields "/tmp/s", the text after the "=".
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == name)
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (arguments.at(i).startsWith(name + u'='))
            return arguments.at(i).mid(name.size() + 1);
    }
    return std::nullopt;
}

QStringList rawArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// "--send-push <json> [--push-state <state>]": the client of a running
// application's push inbox.
int sendPush(int argc, char **argv, const QString &payload, const QStringList &arguments)
{
    // Only a QCoreApplication is made, with no window; the state defaults to "active" when
    // --push-state is absent.
    QCoreApplication app(argc, argv);
    const QString state = optionValue(arguments, QStringLiteral("--push-state")).value_or(QStringLiteral("active"));
    const int status = launch::PushInbox::send(launch::PushInbox::defaultName(), payload.toUtf8(), state);
    // Statuses 1 and 2 print a message; whatever status comes back, 0 included, becomes the exit
    // code.
    if (status == 1)
        std::fprintf(stderr, "vlk_app: no running application to deliver the push to\n");
    else if (status == 2)
        std::fprintf(stderr, "vlk_app: --send-push needs a JSON object and a state of active, background or inactive\n");
    return status;
}

} // namespace

int runApplication(int argc, char **argv)
{
    // The arguments are read straight from argv because --send-push must be handled before any
    // QApplication exists.
    const QStringList early = rawArguments(argc, argv);
    if (const std::optional<QString> payload = optionValue(early, QStringLiteral("--send-push")))
        return sendPush(argc, argv, *payload, early);

    // The web engine shares GL contexts with the widgets; this must precede
    // the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine refuses to run as root with its sandbox on.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vlicai"));
    QCoreApplication::setApplicationName(QStringLiteral("vlk"));
    QCoreApplication::setApplicationVersion(version::builtInVersion());
#ifdef VLK_HAS_WEBENGINE
    platform::installWebEngineViews();
#endif
    const QStringList arguments = QCoreApplication::arguments();

    // A refused override ends the process with status 2 before any service or window is made.
    if (const std::optional<QString> override = platform::baseUrlOverride(arguments)) {
        const platform::BaseUrlCheck check = platform::checkBaseUrl(*override);
        if (!check.ok) {
            std::fprintf(stderr, "vlk_app: %s\n", qPrintable(check.error));
            return kExitBadArguments;
        }
        platform::setBaseUrlOverride(check.url);
    }
    const std::optional<QString> screenshots = optionValue(arguments, QStringLiteral("--screenshots"));
    // An empty --screenshots value is refused; with the option absent, the application runs
    // interactively.
    if (screenshots && screenshots->isEmpty()) {
        std::fprintf(stderr, "vlk_app: --screenshots needs a folder\n");
        return kExitBadArguments;
    }

    // The walk starts from a fresh install (the guide shows) and leaves the
    // user's settings alone.
    platform::SettingsStore::setStandard(screenshots ? platform::SettingsStore::inMemory()
                                                     : platform::SettingsStore::openFile(
                                                           platform::SettingsStore::defaultFilePath()));
    platform::ServiceKeys::setCurrent(platform::ServiceKeys::load(platform::ServiceKeys::defaultFilePath()));

    platform::DesktopUrlOpener urlOpener;
    platform::SystemPasteboard pasteboard;
    platform::QtReachabilityMonitor reachability;
    platform::DesktopKeyboardManager keyboard;
    // The URL opener is registered only for the interactive run; during the walk that registration
    // stays unset.
    if (!screenshots)
        platform::UrlOpener::setInstance(&urlOpener);
    platform::Pasteboard::setInstance(&pasteboard);
    platform::ReachabilityMonitor::setInstance(&reachability);
    platform::KeyboardManager::setInstance(&keyboard);
    // Every service object here lives on this function's stack, which is why the
    // setInstance(nullptr) calls after the loop must run before the function returns.
    HudToastPresenter toasts;
    platform::ToastPresenter::setInstance(&toasts);

    kit::useCjkFont();
    kit::Application &application = kit::Application::shared();
    application.setScreenSize(kit::screenSizeFromArguments(arguments));
    // Scenes are registered before the tab bar controller is created, as registerAllScenes
    // requires.
    registerAllScenes();

    // The window and its root exist before the launch; screens appear after.
    auto *window = new kit::Window;
    window->setRootViewController(new VLKTabbarViewController);
    // The delegate is also a local; it is detached with setDelegate(nullptr) before the window is
    // deleted.
    AppDelegate delegate(window);
    application.setDelegate(&delegate);
    application.launch();
    window->makeKeyAndVisible();

    std::optional<launch::Walkthrough> walk;
    std::optional<launch::PushInbox> inbox;
    if (screenshots) {
        walk.emplace(delegate, *screenshots);
        // When the walk finishes, the handler prints each saved file, then each skipped step
        // prefixed "skipped: ", and flushes stdout. It then ends the loop with the walk's status,
        // which exec returns as code.
        QObject::connect(&*walk, &launch::Walkthrough::finished, &app, [&walk](int status) {
            for (const QString &file : walk->savedFiles())
                std::printf("%s\n", qPrintable(file));
            for (const QString &step : walk->skippedSteps())
                std::printf("skipped: %s\n", qPrintable(step));
            std::fflush(stdout);
            QCoreApplication::exit(status);
        });
        walk->start();
    } else {
        // The home page shows the guide; until it exists the shell does.
        if (!kit::Storyboard::hasViewController(QString::fromLatin1(shell::kHomeRootScene)))
            KSGuideManager::shared()->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
        application.followGuiApplicationState();
        // The inbox exists only in the interactive run; it is the running application that a
        // second process started with --send-push tries to reach.
        inbox.emplace(delegate);
        inbox->listen();
    }

    const int code = QApplication::exec();
    application.terminate();
    // Settings are written out after the loop; in the walk the store is the in-memory one.
    platform::SettingsStore::standard().synchronize();

    // The inbox and the walk are destroyed before the delegate they were built with is detached
    // and before the window goes.
    inbox.reset();
    walk.reset();
    application.setDelegate(nullptr);
    delete window;
    platform::UrlOpener::setInstance(nullptr);
    platform::Pasteboard::setInstance(nullptr);
    platform::ReachabilityMonitor::setInstance(nullptr);
    platform::KeyboardManager::setInstance(nullptr);
    platform::ToastPresenter::setInstance(nullptr);
    return code;
}
