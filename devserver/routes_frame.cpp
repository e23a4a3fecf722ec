/*
 * Serves sign-in, sign-out, the signed-in user's balances and the recharge payment channels, all
 * read from and written to the server's shared JSON state. doLogin keeps a per-name failure count
 * in state, demands the SMS code once that count reaches the threshold, and on success opens a
 * session whose cookie goes with the reply. showMyAccount then finds the user through that
 * session, and doLogout ends it. registerFrameRoutes binds the four handlers to their paths.
 */
#include "devserver/dev_server.h"
#include "devserver/routes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace devserver {

namespace {

// After this many wrong passwords the platform asks for the SMS code.
constexpr int kAttemptsBeforeCode = 5;

QJsonObject findUser(const QJsonObject &state, const QString &name)
{
    // A name matches either the username or the phone number. The first matching row wins, and an
    // empty object means no user was found.
    for (const QJsonValue &value : state.value(QStringLiteral("users")).toArray()) {
        const QJsonObject user = value.toObject();
        if (user.value(QStringLiteral("username")).toString() == name
            || user.value(QStringLiteral("phone")).toString() == name)
            return user;
    }
    return {};
}

Reply loginFailure(const QString &message, int attempts)
{
    return Reply::json(QJsonObject{{QStringLiteral("status"), 0},
                                   {QStringLiteral("content"), message},
                                   {QStringLiteral("data"),
                                    QJsonObject{{QStringLiteral("num"), attempts}}}});
}

// POST "username", "password", optional "code". Failed attempts are counted
// per user name in state()["login_failures"].
Reply doLogin(const Request &request, DevServer &server)
{
    const QString name = request.param(QStringLiteral("username"));
    QJsonObject &state = server.state();
    QJsonObject failures = state.value(QStringLiteral("login_failures")).toObject();
    int attempts = failures.value(name).toInt();

    // Once the count reaches 5, the SMS code is checked before the password. A wrong code returns
    // at once without raising the count, so the count stays at 5.
    if (attempts >= kAttemptsBeforeCode
        && request.param(QStringLiteral("code"))
               != state.value(QStringLiteral("sms_code")).toString())
        return loginFailure(QStringLiteral("验证码错误"), attempts);

    const QJsonObject user = findUser(state, name);
    if (user.isEmpty()
        || user.value(QStringLiteral("password")).toString()
               != request.param(QStringLiteral("password"))) {
        // The count is keyed by the name as sent, unknown names included. For example, a fifth
        // wrong password stores 5, and the next attempt must then carry the code.
        failures.insert(name, ++attempts);
        state.insert(QStringLiteral("login_failures"), failures);
        return loginFailure(QStringLiteral("用户名或密码错误"), attempts);
    }

    // A successful sign-in clears the name's count, so a later failure starts again from 1.
    failures.remove(name);
    state.insert(QStringLiteral("login_failures"), failures);
    QJsonObject data = user;
    // The stored password is stripped from the user data before it is returned.
    data.remove(QStringLiteral("password"));
    Reply reply = Reply::json(QJsonObject{{QStringLiteral("status"), 1},
                                          {QStringLiteral("content"), QStringLiteral("登录成功")},
                                          {QStringLiteral("data"), data}});
    // The session cookie ties later requests to this uid, which is how sessionUser resolves them.
    reply.setCookies.append(server.startSession(user.value(QStringLiteral("uid")).toString()));
    return reply;
}

// The balances of the session's user.
Reply showMyAccount(const Request &request, DevServer &server)
{
    const QString uid = server.sessionUser(request);
    if (uid.isEmpty())
        return DevServer::needLogin();
    const QJsonObject accounts = server.state().value(QStringLiteral("accounts")).toObject();
    QJsonObject account = accounts.value(uid).toObject();
    // Each missing balance field defaults to "0.00", so the reply always carries all five keys
    // even when the user has no account row.
    for (const char *key : {"use_money", "total", "earned", "red_package", "vouchers"}) {
        if (!account.contains(QLatin1String(key)))
            account.insert(QLatin1String(key), QStringLiteral("0.00"));
    }
    // The phone comes from the user record only when the account row lacks one.
    if (!account.contains(QStringLiteral("phone")))
        account.insert(QStringLiteral("phone"),
                       server.userRecord(uid).value(QStringLiteral("phone")));
    return Reply::envelope(1, account);
}

// Sign-out: the session ends whether or not there was one; the client does
// not read the reply.
Reply doLogout(const Request &request, DevServer &server)
{
    server.endSession(request);
    return Reply::envelope(1, QStringLiteral("退出成功"));
}

// The payment channels the recharge screen offers, as {id, name}.
Reply onlinePayList(const Request &, DevServer &server)
{
    QJsonArray channels;
    // Only id and name are copied from each seed row, and seed order is kept.
    for (const QJsonValue &type : server.state().value(QStringLiteral("cat_pay_types")).toArray()) {
        const QJsonObject row = type.toObject();
        channels.append(QJsonObject{{QStringLiteral("id"), row.value(QStringLiteral("id"))},
                                    {QStringLiteral("name"), row.value(QStringLiteral("name"))}});
    }
    return Reply::envelope(1, channels);
}

} // namespace

void registerFrameRoutes(DevServer &server)
{
    server.route(QStringLiteral("POST"), QStringLiteral("Sso/doLogin"), doLogin);
    server.route(QStringLiteral("MyAccountApi/showMyAccount"), showMyAccount);
    server.route(QStringLiteral("POST"), QStringLiteral("Sso/doLogout"), doLogout);
    server.route(QStringLiteral("POST"), QStringLiteral("Recharge/onlinePayList"), onlinePayList);
}

} // namespace devserver
