/*
 * Starts the fake server in process and points the network client at it, opens the application's
 * tab window the way the app does, and pumps the event loop until the HTTP client and image loader
 * report nothing in flight. openTabs ends with settle, so it returns only once the first screen's
 * requests and pictures are done or ten seconds have passed.
 */
#include "bench/tabs_fixture.h"

#include "app/guide/ks_guide_manager.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "devserver/dev_server.h"
#include "platform/core/settings_store.h"
#include "platform/kit/application.h"
#include "platform/kit/phone_style.h"
#include "platform/kit/window.h"
#include "platform/net/base_url.h"
#include "platform/net/http_client.h"
#include "platform/ui/image_loader.h"
#include "program/all_areas.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>

namespace bench {

bool startServer(devserver::DevServer &server, const char *program)
{
    if (!server.start()) {
        std::fprintf(stderr, "%s: the fake server did not start\n", program);
        return false;
    }
    // Set before any screen is made, so the screens' requests go to the fake server's URL.
    platform::setBaseUrlOverride(server.baseUrl());
    // The standard store is swapped for one in memory, so the bench neither reads nor writes the
    // settings file on disk.
    platform::SettingsStore::setStandard(platform::SettingsStore::inMemory());
    // A returning user: no guide.
    platform::SettingsStore::standard().setObject(QStringLiteral("1"), QString::fromLatin1(kGuideShowKey));
    return true;
}

Tabs openTabs(QSize screen)
{
    kit::useCjkFont();
    kit::usePhoneStyle();
    kit::Application::shared().setScreenSize(screen);
    registerAllScenes();
    Tabs tabs;
    tabs.window = new kit::Window;
    tabs.root = new VLKTabbarViewController;
    tabs.window->setRootViewController(tabs.root);
    tabs.window->makeKeyAndVisible();
    settle();
    return tabs;
}

void settle(int ms)
{
    QDeadlineTimer limit(ms);
    // A do-while, so at least one pass runs even with nothing in flight, letting events posted by
    // the last step be handled; each pass spends at most 5 ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while ((platform::HttpClient::shared().requestsInFlight() > 0
              || platform::ImageLoader::shared().loadsInFlight() > 0)
             && !limit.hasExpired());
    // processEvents alone does not free objects given to deleteLater here, such as popped screens;
    // this sends those deletions, and the last processEvents handles what their destruction
    // posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace bench
