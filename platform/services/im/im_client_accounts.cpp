// ImClient's accounts: registering the visitor, logging in (once, however
// often asked) and off, and the last login kept in the store.
#include "platform/services/im/im_client.h"

#include "platform/net/web_socket_client.h"
#include "platform/services/im/im_client_private.h"
#include "platform/services/im/im_store.h"

namespace platform {

using namespace Qt::StringLiterals;

// --- accounts -----------------------------------------------------------------

void ImClient::asyncRegisterNewAccount_password(const QString &username, const QString &password,
                                                Completion completion)
{
    // Without an application key no request is made; the failure goes through the scheduler's
    // runOnMain rather than being called from inside this call.
    if (m_appKey.isEmpty()) {
        Scheduler::instance().runOnMain([completion] {
            if (completion)
                completion(error(ImError::kNoKey, u"no application key"_s));
        });
        return;
    }
    // A default Pending is of kind Account, so finish() hands the ack's result straight to done.
    // needsLogin is false because registering needs no session.
    Pending pending;
    pending.done = std::move(completion);
    request({{u"op"_s, u"register"_s}, {u"appkey"_s, m_appKey}, {u"username"_s, username}, {u"password"_s, password}},
            false, std::move(pending));
}

void ImClient::asyncLoginWithUsername_password(const QString &username, const QString &password,
                                               Completion completion)
{
    if (m_appKey.isEmpty() || username.isEmpty()) {
        Scheduler::instance().runOnMain([completion] {
            if (completion)
                completion(error(ImError::kNoKey, u"no application key or account"_s));
        });
        return;
    }
    const bool same = username == m_username && password == m_password;
    // m_loginRequest stays non-zero from the login frame until its ack, timeout or lost connection
    // reaches finish(). Example: two calls in a row with the same credentials get different
    // answers. The second gets kRefused and the first gets the ack's result. Once signed in, a
    // repeat gets an empty ImResult.
    if (same && (m_loggedIn || m_loginRequest != 0)) {
        // Already signed in, or signing in: no second login.
        Scheduler::instance().runOnMain([completion, loggedIn = m_loggedIn] {
            if (completion)
                completion(loggedIn ? ImResult() : ImResult(error(ImError::kRefused, u"a login is under way"_s)));
        });
        return;
    }
    if (m_loggedIn)
        logoff();
    m_username = username;
    m_password = password;
    m_loginWanted = true;
    Pending pending;
    pending.done = std::move(completion);
    // The id is kept so onText can pick out this ack. needsLogin is false, or the login frame
    // would wait in m_beforeLogin for its own ack.
    m_loginRequest = request({{u"op"_s, u"login"_s}, {u"appkey"_s, m_appKey}, {u"username"_s, username},
                              {u"password"_s, password}},
                             false, std::move(pending));
}

void ImClient::logoff()
{
    // m_loggedIn is cleared by onDisconnected when the socket reports the close. The username is
    // kept.
    m_loginWanted = false;
    m_password.clear();
    if (m_socket)
        m_socket->close();
}

QVariantMap ImClient::loginInfo()
{
    return storedLoginInfo().toVariantMap();
}

const QJsonObject &ImClient::storedLoginInfo()
{
    // Cached after the first read, and onText resets the cache on a login. store() first writes
    // any login held in m_pendingLoginInfo, so a sign-in made before the store opened is what is
    // read.
    if (!m_loginInfo)
        m_loginInfo = store().loginInfo();
    return *m_loginInfo;
}

} // namespace platform
