// ImClient: made, and the application's shared one; its set-up, its chat
// delegates and the application's lifecycle. Its jobs are in the
// im_client_*.cpp files beside this one: the connection, the accounts, the
// store, the delivery of messages and the attachments.
#include "platform/services/im/im_client.h"

#include "platform/net/web_socket_client.h"
#include "platform/services/im/im_client_private.h"
#include "platform/services/im/im_store.h"

#include <QStandardPaths>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

struct SharedClient
{
    std::unique_ptr<ImClient> client;
    QString folder;
};

SharedClient &sharedClient()
{
    static SharedClient shared;
    return shared;
}

} // namespace

ImClient::ImClient(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_folder(dataFolder)
{
}

ImClient::~ImClient()
{
    for (const std::shared_ptr<Pending> &pending : std::as_const(m_pending))
        Scheduler::instance().cancel(pending->timer);
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

ImClient &ImClient::shared()
{
    SharedClient &shared = sharedClient();
    if (!shared.client)
        shared.client = std::make_unique<ImClient>(sharedDataFolder());
    return *shared.client;
}

QString ImClient::sharedDataFolder()
{
    const QString &folder = sharedClient().folder;
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/chat"_s : folder;
}

void ImClient::resetShared(const QString &folder)
{
    SharedClient &shared = sharedClient();
    shared.client.reset();
    shared.folder = folder;
}

void ImClient::registerSDKWithAppKey(const QString &appKey)
{
    m_appKey = appKey;
}

void ImClient::addDelegate(ImChatDelegate *delegate)
{
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void ImClient::removeDelegate(ImChatDelegate *delegate)
{
    m_delegates.removeAll(delegate);
}

void ImClient::application_didFinishLaunchingWithOptions(const QVariantMap &)
{
    m_lifecycle.append(u"didFinishLaunchingWithOptions"_s);
}
void ImClient::applicationDidEnterBackground() { m_lifecycle.append(u"didEnterBackground"_s); }
void ImClient::applicationWillEnterForeground() { m_lifecycle.append(u"willEnterForeground"_s); }
void ImClient::applicationDidFinishLaunching() { m_lifecycle.append(u"didFinishLaunching"_s); }
void ImClient::applicationWillResignActive() { m_lifecycle.append(u"willResignActive"_s); }
void ImClient::applicationDidReceiveMemoryWarning() { m_lifecycle.append(u"didReceiveMemoryWarning"_s); }
void ImClient::applicationWillTerminate() { m_lifecycle.append(u"willTerminate"_s); }
void ImClient::applicationProtectedDataWillBecomeUnavailable()
{
    m_lifecycle.append(u"protectedDataWillBecomeUnavailable"_s);
}
void ImClient::applicationProtectedDataDidBecomeAvailable()
{
    m_lifecycle.append(u"protectedDataDidBecomeAvailable"_s);
}

void ImClient::applicationDidBecomeActive()
{
    m_lifecycle.append(u"didBecomeActive"_s);
    // A session that dropped comes back; one still being set up (the login
    // the launch started) is left to finish.
    if (m_loginWanted && !m_loggedIn && m_loginRequest == 0 && !m_connecting)
        asyncLoginWithUsername_password(m_username, m_password);
}

int ImClient::requestsInFlight() const
{
    return int(m_pending.size()) + m_downloads;
}

} // namespace platform
