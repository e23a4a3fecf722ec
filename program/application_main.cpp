#include "program/application_main.h"

#include "app/launch/app_delegate.h"
#include "app/launch/application_names.h"
#include "app/launch/command_line.h"
#include "app/launch/push_inbox.h"
#include "app/shell/hud_toast.h"
#include "app/shell/shell_names.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "program/walkthrough.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/kit/application.h"
#include "platform/kit/phone_style.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/window.h"
#include "platform/net/base_url.h"
#include "platform/services/desktop_share_client.h"
#include "platform/services/device_info.h"
#include "platform/services/im/im_client.h"
#include "platform/services/keyboard_manager.h"
#include "platform/services/pasteboard.h"
#include "platform/services/reachability.h"
#include "platform/services/service_keys.h"
#include "platform/services/url_opener.h"

#include "program/all_areas.h"
#include "app/guide/ks_guide_manager.h"
#include "app/launch/first_frame_watch.h"
#include "platform/ui/web_engine_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kExitBadArguments = 2;
QStringList rawArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// What needs no window: the help, the version and handing a push to the
// running application.
int runWithoutWindow(int argc, char **argv, const launch::LaunchOptions &options)
{
    QCoreApplication app(argc, argv);
    launch::nameApplication();
    if (options.action == launch::LaunchOptions::Action::Help) {
        std::printf("%s", qPrintable(launch::commandLineHelp()));
        return 0;
    }
    if (options.action == launch::LaunchOptions::Action::Version) {
        std::printf("%s %s\n", qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    const int status =
        launch::PushInbox::send(launch::PushInbox::defaultName(), options.pushPayload.toUtf8(), options.pushState);
    if (status == 1)
        std::fprintf(stderr, "vlk_app: no running application to deliver the push to\n");
    else if (status == 2)
        std::fprintf(stderr, "vlk_app: --send-push needs a JSON object and a state of active, background or inactive\n");
    return status;
}

} // namespace

int runApplication(int argc, char **argv)
{
    // Read before any application object: the push client and the help need
    // no display.
    const launch::ParsedCommandLine commandLine = launch::parseCommandLine(rawArguments(argc, argv));
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "vlk_app: %s\nTry \"vlk_app --help\".\n", qPrintable(commandLine.error));
        return kExitBadArguments;
    }
    const launch::LaunchOptions &options = commandLine.options;
    if (options.action != launch::LaunchOptions::Action::Run)
        return runWithoutWindow(argc, argv, options);
    if (options.apiBase)
        platform::setBaseUrlOverride(*options.apiBase);
    const std::optional<QString> &screenshots = options.screenshots;

    // The web engine shares GL contexts with the widgets; this must precede
    // the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine refuses to run as root with its sandbox on.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QApplication app(argc, argv);
    platform::applyDebugSetting();
    launch::nameApplication();
    launch::nameWindows();
    // One window per data folder: a second launch brings the running one to
    // the front. The first-frame runs check too (the check is part of every
    // start) but end before they would take the inbox; the walk stands apart.
    const bool standalone = !screenshots && !options.exitAfterFirstFrame;
    if (!screenshots && launch::PushInbox::raiseRunning(launch::PushInbox::defaultName())) {
        std::printf("vlk_app: already running; its window was brought to the front\n");
        return 0;
    }
    platform::installWebEngineViews();

    // The walk starts from a fresh install (the guide shows) and leaves the
    // user's settings alone.
    platform::SettingsStore::setStandard(screenshots ? platform::SettingsStore::inMemory()
                                                     : platform::SettingsStore::openFile(
                                                           platform::SettingsStore::defaultFilePath()));
    platform::ServiceKeys::setCurrent(platform::ServiceKeys::load(platform::ServiceKeys::defaultFilePath()));
    // The walk's chat visitor is as new as its install: its device identity
    // and messages live in a folder of this run, and so does the store the
    // end of the run makes.
    std::optional<QTemporaryDir> walkDevice;
    if (screenshots) {
        walkDevice.emplace();
        platform::setVendorIdFilePath(walkDevice->filePath(QStringLiteral("vendor_id")));
        platform::ImClient::resetShared(walkDevice->filePath(QStringLiteral("chat")));
        AppDelegate::setApplicationDocumentsDirectory(walkDevice->path());
    }

    platform::DesktopUrlOpener urlOpener;
    platform::SystemPasteboard pasteboard;
    platform::QtReachabilityMonitor reachability;
    platform::DesktopKeyboardManager keyboard;
    if (!screenshots)
        platform::UrlOpener::setInstance(&urlOpener);
    platform::Pasteboard::setInstance(&pasteboard);
    platform::ReachabilityMonitor::setInstance(&reachability);
    platform::KeyboardManager::setInstance(&keyboard);
    HudToastPresenter toasts;
    platform::ToastPresenter::setInstance(&toasts);
    platform::DesktopShareClient share([](const QString &notice) { HudToast::showSuccess(notice); });
    platform::ShareClient::setInstance(&share);

    kit::useCjkFont();
    kit::usePhoneStyle();
    kit::Application &application = kit::Application::shared();
    application.setScreenSize(kit::screenSizeNamed(options.screen));
    registerAllScenes();
    installAllAreas();

    // The window and its root exist before the launch; screens appear after.
    auto *window = new kit::Window;
    window->setRootViewController(new VLKTabbarViewController);
    AppDelegate delegate(window);
    application.setDelegate(&delegate);
    launch::watchFirstFrame(window, options.exitAfterFirstFrame);
    application.launch();
    window->makeKeyAndVisible();

    std::optional<launch::Walkthrough> walk;
    std::optional<launch::PushInbox> inbox;
    if (screenshots) {
        walk.emplace(delegate, *screenshots);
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
        if (standalone) {
            inbox.emplace(delegate);
            QObject::connect(&*inbox, &launch::PushInbox::raiseRequested, window, [window] {
                window->showNormal();
                window->raise();
                window->activateWindow();
            });
            inbox->listen();
        }
    }

    const int code = QApplication::exec();
    // A run that ends right after its first frame measures the start alone:
    // the termination's work (the persistence stack makes its SQLite store)
    // is no part of it.
    if (!options.exitAfterFirstFrame)
        application.terminate();
    platform::SettingsStore::standard().synchronize();
    shutDownAllAreas();

    inbox.reset();
    walk.reset();
    application.setDelegate(nullptr);
    delete window;
    platform::UrlOpener::setInstance(nullptr);
    platform::Pasteboard::setInstance(nullptr);
    platform::ReachabilityMonitor::setInstance(nullptr);
    platform::KeyboardManager::setInstance(nullptr);
    platform::ToastPresenter::setInstance(nullptr);
    platform::ShareClient::setInstance(nullptr);
    return code;
}
