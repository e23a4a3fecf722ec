#pragma once
// A phone with the root tab bar, the content screens registered, the fake
// server behind the catalogues, and recording URL opener and pasteboard.

#include "app/more/content_scenes.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "devserver/dev_server.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/window.h"
#include "platform/net/base_url.h"
#include "platform/net/http_client.h"
#include "platform/services/pasteboard.h"
#include "platform/services/url_opener.h"
#include "server/reply_store.h"
#include "tests/support/network_idle.h"

#include <QJsonDocument>
#include <QTest>
#include <memory>

class ContentFixture final
{
public:
    ContentFixture()
    {
        kit::Storyboard::reset();
        content::registerContentScenes();
        ReplyStores::resetAll();
        platform::UrlOpener::setInstance(&opener);
        platform::Pasteboard::setInstance(&pasteboard);
        root = new VLKTabbarViewController;
        kit.window().setRootViewController(root);
        kit.window().makeKeyAndVisible();
    }
    ~ContentFixture()
    {
        platform::UrlOpener::setInstance(nullptr);
        platform::Pasteboard::setInstance(nullptr);
        kit::Storyboard::reset();
    }
    Q_DISABLE_COPY_MOVE(ContentFixture)

    [[nodiscard]] kit::NavigationController *tab(int index) const
    {
        return qobject_cast<kit::NavigationController *>(root->viewControllers().value(index));
    }

    // Waits until every request in flight has been answered and handled.
    static bool waitIdle()
    {
        return test_support::waitForIdleNetwork();
    }

    kit::test::KitFixture kit;
    platform::RecordingUrlOpener opener;
    platform::RecordingPasteboard pasteboard;
    VLKTabbarViewController *root = nullptr;
};

// Starts the test program's fake server and aims the catalogues at it.
inline bool startServer(devserver::DevServer &server)
{
    if (!server.start())
        return false;
    platform::setBaseUrlOverride(server.baseUrl());
    return true;
}

// Each case starts from the seed data, no overrides and an empty log.
inline void resetServer(devserver::DevServer &server)
{
    server.clearOverrides();
    server.resetState();
    server.clearLog();
}

// JSON written with single quotes (the test sources stay readable and moc
// does not meet raw strings).
inline QJsonObject jsonObject(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object();
}
