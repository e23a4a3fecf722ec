// The application's entry: the API base URL (built in, or the override of the
// run command and the tests), the settings store on disk, the archived session
// cookies, then the first window.

#include "app/startup_probe.h"
#include "platform/core/settings_store.h"
#include "platform/net/base_url.h"
#include "platform/net/cookie_store.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// Upper bound for the screenshot: the grab happens then even if the probe never emits finished.
constexpr int kScreenshotTimeoutMs = 15000;
// Exit status for an invalid base URL override or a --screenshot without a file.
constexpr int kExitBadArguments = 2;

// "--screenshot <file>" or "--screenshot=<file>"; an empty text when the
// option has no value.
std::optional<QString> screenshotPath(const QStringList &arguments)
{
    const QString option = QStringLiteral("--screenshot");
    // The first matching argument wins. For example, "--screenshot=out.png" gives "out.png", and a
    // trailing "--screenshot" gives an empty text, which main rejects.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == option)
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (arguments.at(i).startsWith(option + u'='))
            return arguments.at(i).mid(option.size() + 1);
    }
    return std::nullopt;
}

std::optional<StartupProbe::Credentials> probeCredentials()
{
    // Credentials exist only when VLK_PROBE_USER is non-empty; the password may still be empty.
    const QString user = qEnvironmentVariable("VLK_PROBE_USER");
    if (user.isEmpty())
        return std::nullopt;
    return StartupProbe::Credentials{user, qEnvironmentVariable("VLK_PROBE_PASSWORD")};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vlicai"));
    QCoreApplication::setApplicationName(QStringLiteral("vlk"));
    const QStringList arguments = QCoreApplication::arguments();

    // The override is checked before the settings or the window exist, so a bad URL exits with
    // status 2 and shows nothing.
    if (const std::optional<QString> override = platform::baseUrlOverride(arguments)) {
        const platform::BaseUrlCheck check = platform::checkBaseUrl(*override);
        if (!check.ok) {
            std::fprintf(stderr, "vlk_app: %s\n", qPrintable(check.error));
            return kExitBadArguments;
        }
        platform::setBaseUrlOverride(check.url);
    }
    const std::optional<QString> screenshot = screenshotPath(arguments);
    if (screenshot && screenshot->isEmpty()) {
        std::fprintf(stderr, "vlk_app: --screenshot needs a file name\n");
        return kExitBadArguments;
    }

    // The standard store must be installed first, because the cookie restore on the next line
    // reads from it.
    platform::SettingsStore::setStandard(
        platform::SettingsStore::openFile(platform::SettingsStore::defaultFilePath()));
    platform::CookieStore::shared().restoreFromSettings(platform::SettingsStore::standard());

    StartupProbe probe(probeCredentials());
    probe.resize(520, 640);
    probe.show();
    probe.start();

    if (screenshot) {
        bool taken = false;
        // Both the finished signal and the time-out call this lambda; the taken flag lets only the
        // first call grab and exit.
        auto shoot = [&] {
            if (taken)
                return;
            taken = true;
            const QString path = QFileInfo(*screenshot).absoluteFilePath();
            // Creates the parent folder so that a path into a new folder can still be saved.
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!probe.grab().save(path, "PNG")) {
                std::fprintf(stderr, "vlk_app: cannot write %s\n", qPrintable(path));
                QCoreApplication::exit(1);
                return;
            }
            std::printf("%s\n", qPrintable(path));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        };
        // Queued, so the last reply is painted before the grab.
        QObject::connect(&probe, &StartupProbe::finished, &app, shoot, Qt::QueuedConnection);
        // The time-out uses the application as its context, so it fires even if the probe never
        // finishes.
        QTimer::singleShot(kScreenshotTimeoutMs, &app, shoot);
    }

    const int code = QApplication::exec();
    // Runs after the event loop returns, so settings changed during the run are written on exit.
    platform::SettingsStore::standard().synchronize();
    return code;
}
