// Sign-in, registration and password requests ("Sso", all POST).
#include "platform/core/values.h"
#include "platform/services/push_client.h"
#include "server/notification_names.h"
#include "server/reply_stores_sso.h"
#include "server/vlk_url_request.h"
#include "server/vlk_url_request_p.h"
#include "server/vlk_user.h"

using namespace catalogue;
using platform::HttpMethod;

namespace {

// No store: doLogin replies go to handleLoginReply, which fills the login store and the shared
// user itself.
constexpr Endpoint kDoLogin{"Sso/doLogin", HttpMethod::Post};
constexpr Endpoint kSendLoginSms{"Sso/sendLoginSms", HttpMethod::Post, Shape::Plain,
                                 &storeOf<sendLoginSmsInformation>, kSendLoginSmsNotification};
constexpr Endpoint kSendRegisterSms{"Sso/sendRegisterSms", HttpMethod::Post, Shape::Plain,
                                    &storeOf<sendRegisterSmsInformation>, kSendRegisterSmsNotification};
constexpr Endpoint kCheckRegisterSms{"Sso/checkRegisterSms", HttpMethod::Post, Shape::Plain,
                                     &storeOf<checkRegisterSmsInformation>, kCheckRegisterSmsNotification};
// Fields: on success single fields of "data" reach the register store; the register notification
// follows every handled reply.
constexpr Endpoint kDoRegister{"Sso/doRegister", HttpMethod::Post, Shape::Fields,
                               &storeOf<doRegisterInformation>, kRegisterNotification};
constexpr Endpoint kSendUpdatePwdSms{"Sso/sendUpdatePwdSms", HttpMethod::Post, Shape::Plain,
                                     &storeOf<sendUpdatePwdSmsInformation>, kSendUpdatePwdSmsNotification};
constexpr Endpoint kCheckUpdatePwdSms{"Sso/checkUpdatePwdSms", HttpMethod::Post, Shape::Plain,
                                      &storeOf<checkUpdatePwdSmsInformation>, kCheckUpdatePwdSmsNotification};
constexpr Endpoint kUpdatePassword{"Sso/updatePassword", HttpMethod::Post, Shape::Plain,
                                   &storeOf<updatePasswordInformation>, kUpdatePasswordNotification};
constexpr Endpoint kSetPayPassword{"Sso/setPayPassword", HttpMethod::Post, Shape::Plain,
                                   &storeOf<setPayPasswordInformation>, kSetPayPasswordNotification};
// No notification: only the invite store's status and content change.
constexpr Endpoint kSetRegisterInvite{"Sso/setRegisterInvite", HttpMethod::Post, Shape::Plain,
                                      &storeOf<setRegisterInviteInformation>, nullptr};

QString k(const char *key)
{
    return QString::fromLatin1(key);
}

// The sign-in reply: the user name and sender were captured at sending.
void handleLoginReply(const QJsonObject &reply, const QString &typedUserName, int sender)
{
    auto *store = loginInformation::sharedManager();
    // Content and status are stored before anything else, so listeners of either notification can
    // read them.
    store->setContent(reply.value(QLatin1StringView("content")));
    const int status = statusOf(reply);
    store->setStatus(status);

    // A "data" that is absent or not an object reads as empty, which sends the reply down the
    // failure branch.
    const QJsonObject data = reply.value(QLatin1StringView("data")).toObject();
    // A value that "data" lacks is left out; the others are still passed.
    QJsonObject dic;
    // The server's "uid" is renamed to the "userId" key that initUserByDic_sender reads.
    if (data.contains(QLatin1StringView("uid")))
        dic.insert(k("userId"), data.value(QLatin1StringView("uid")));
    // The name is the one typed at sending, never one from the reply.
    dic.insert(k("userName"), typedUserName);
    for (const char *key : {"bankcard", "card_num", "pay_password", "realname"}) {
        const QLatin1StringView name(key);
        if (data.contains(name))
            dic.insert(name, data.value(name));
    }

    // Success needs a non-zero status and a non-empty "data"; otherwise only the "num" of data is
    // stored, as an integer.
    if (status != 0 && !data.isEmpty()) {
        VLKUser *user = VLKUser::shareUser();
        // true is passed whatever sender was, so the step restarts at SignedUp before the reply's
        // fields raise it.
        user->initUserByDic_sender(dic, true);
        // Bind only a real account name: a reply without a usable uid signs
        // nobody in, and "(null)" is no account.
        if (platform::isNonEmptyText(user->userName()))
            platform::PushClient::instance().setAccount(platform::describe(user->userName()));
    } else {
        store->setNum(platform::intValue(data.value(QLatin1StringView("num"))));
    }

    // Posted on every reply, success or not; a non-zero sender picks the notification that marks a
    // sign-in right after registration.
    postNotification(sender != 0 ? kAutoLoginAfterRegisterNotification : kLoginNotification);
}

} // namespace

// An absent code leaves "code" out. The name and sender are copied into the handler, since the
// reply comes after this call returns.
void VLKUrlRequest::LoginUserName_password_code_sender(const QString &userName, const QString &password,
                                                       const OptionalText &code, int sender)
{
    platform::Params params{{k("username"), userName}, {k("password"), password}};
    if (code)
        params.insert(k("code"), *code);
    send(kDoLogin, params, [userName, sender](const QJsonObject &reply) {
        handleLoginReply(reply, userName, sender);
    });
}

void VLKUrlRequest::sendLoginSms(const QString &userName)
{
    // Plain entry: only status and content are stored, and the login-SMS notification follows
    // every handled reply.
    request(kSendLoginSms, {{k("username"), userName}});
}

void VLKUrlRequest::sendRegisterSmsPhone(const QString &phone)
{
    // The phone number is sent under the key "username".
    request(kSendRegisterSms, {{k("username"), phone}});
}

void VLKUrlRequest::checkRegisterSmsUserName_code(const QString &userName, const QString &code)
{
    request(kCheckRegisterSms, {{k("username"), userName}, {k("code"), code}});
}

// An absent invite_uid leaves that key out.
void VLKUrlRequest::doRegister_password_invite_uid(const QString &userName, const QString &password,
                                                   const OptionalText &invite_uid)
{
    platform::Params params{{k("username"), userName}, {k("password"), password}};
    if (invite_uid)
        params.insert(k("invite_uid"), *invite_uid);
    request(kDoRegister, params);
}

void VLKUrlRequest::sendUpdatePwdSms(const QString &userName)
{
    request(kSendUpdatePwdSms, {{k("username"), userName}});
}

void VLKUrlRequest::checkUpdatePwdSms_code(const QString &userName, const QString &code)
{
    request(kCheckUpdatePwdSms, {{k("username"), userName}, {k("code"), code}});
}

void VLKUrlRequest::updatePassword_password(const QString &userName, const QString &password)
{
    request(kUpdatePassword, {{k("username"), userName}, {k("password"), password}});
}

void VLKUrlRequest::setPayPassword(const QString &payPassword)
{
    // Plain entry: the pay-password store keeps status and content, and the notification follows
    // every reply.
    request(kSetPayPassword, {{k("pay_password"), payPassword}});
}

void VLKUrlRequest::setRegisterInvite(const QString &invite_uid)
{
    request(kSetRegisterInvite, {{k("invite_uid"), invite_uid}});
}
