#pragma once
// The shared set-up of the session and catalogue tests: the in-process fake
// server with ApiBaseUrl aimed at it, a fresh settings store, a recording push
// client, a fixed clock and a recorder of every posted notification.

#include "devserver/dev_server.h"
#include "platform/core/notification_center.h"
#include "platform/core/scheduler.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/net/base_url.h"
#include "platform/net/cookie_store.h"
#include "platform/net/http_client.h"
#include "platform/services/push_client.h"
#include "server/reply_store.h"
#include "server/vlk_user.h"
#include "tests/support/network_idle.h"

#include <QJsonDocument>
#include <QNetworkCookieJar>
#include <QJsonObject>
#include <QStringList>
#include <QTest>
#include <functional>

// 2016-06-04 00:26:40 UTC.
inline constexpr qint64 kNowMs = 1465000000000;

struct Posted
{
    QString name;
    QVariant object;
};

class ServerFixture
{
public:
    devserver::DevServer server;
    platform::RecordingPushClient push;
    platform::VirtualScheduler clock{kNowMs};
    QList<Posted> posted;
    // Runs inside each post, before the notification is recorded (to look
    // at the state observers see).
    std::function<void(const platform::Notification &)> onPost;

    bool start()
    {
        if (!server.start())
            return false;
        platform::setBaseUrlOverride(server.baseUrl());
        platform::PushClient::setInstance(&push);
        platform::Scheduler::setInstance(&clock);
        return true;
    }

    void stop()
    {
        platform::PushClient::setInstance(nullptr);
        platform::Scheduler::setInstance(nullptr);
    }

    // Every case starts from empty stores, user, settings, cookies and log.
    void reset()
    {
        server.clearOverrides();
        server.resetState();
        server.clearLog();
        platform::CookieStore::shared().removeAll();
        platform::SettingsStore::setStandard(platform::SettingsStore::inMemory());
        ReplyStores::resetAll();
        VLKUser::resetForTests();
        push.clear();
        clock.setNowMs(kNowMs);
        posted.clear();
        onPost = nullptr;
        platform::NotificationCenter::defaultCenter().reset();
        platform::NotificationCenter::defaultCenter().addObserver(
            nullptr, QString(), [this](const platform::Notification &n) {
                if (onPost)
                    onPost(n);
                posted.append({n.name, n.object});
            });
    }

    [[nodiscard]] QStringList postedNames() const
    {
        QStringList names;
        for (const Posted &p : posted)
            names.append(p.name);
        return names;
    }

    // Waits until every request in flight has been answered and handled.
    static bool waitIdle()
    {
        return test_support::waitForIdleNetwork();
    }

    void signIn(const QString &uid = QStringLiteral("1001"))
    {
        const QList<QNetworkCookie> cookies = QNetworkCookie::parseCookies(server.startSession(uid));
        platform::HttpClient::shared().cookieJar()->setCookiesFromUrl(cookies, QUrl(server.baseUrl()));
    }
};

inline QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

inline devserver::Reply jsonReply(const char *json)
{
    return devserver::Reply::json(object(json));
}

inline QJsonValue text(const char *utf8)
{
    return QJsonValue(QString::fromUtf8(utf8));
}
