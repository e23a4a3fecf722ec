// The account's routes: sign-in and sign-out, registration, password
// recovery, the trade password of the registration flow, the referrer, the
// account summary and fund overview, and the security centre (real name,
// phone number, login and trade passwords). Data: the account records and
// the SMS code of seed/account.json.
#include "devserver/route_support.h"
#include "devserver/routes.h"

#include <QRegularExpression>

#include <optional>

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

// After this many wrong passwords the sign-in asks for the SMS code.
constexpr int kAttemptsBeforeCode = 5;

// Failed sign-ins per typed name, and the names whose SMS code was checked
// for registration or password recovery.
constexpr char kLoginFailuresKey[] = "login_failures";
constexpr char kCheckedCodesKey[] = "checked_codes";
constexpr char kRegistration[] = "register";
constexpr char kRecovery[] = "password";

bool isPhoneNumber(const QString &text)
{
    static const QRegularExpression pattern(u"^1\\d{10}$"_s);
    return pattern.match(text).hasMatch();
}

bool isIdNumber(const QString &text)
{
    static const QRegularExpression pattern(u"^(\\d{15}|\\d{17}[\\dXx])$"_s);
    return pattern.match(text).hasMatch();
}

// Registration and password recovery check the code in one request and act
// in the next, which carries no code: the check is remembered per name and
// used up by the action.
void rememberCheckedCode(DevServer &server, const char *purpose, const QString &name)
{
    QJsonObject checked = stateObject(server, kCheckedCodesKey);
    QJsonObject names = checked.value(QLatin1StringView(purpose)).toObject();
    names.insert(name, true);
    checked.insert(QLatin1StringView(purpose), names);
    setState(server, kCheckedCodesKey, checked);
}

bool takeCheckedCode(DevServer &server, const char *purpose, const QString &name)
{
    QJsonObject checked = stateObject(server, kCheckedCodesKey);
    QJsonObject names = checked.value(QLatin1StringView(purpose)).toObject();
    if (!names.contains(name))
        return false;
    names.remove(name);
    checked.insert(QLatin1StringView(purpose), names);
    setState(server, kCheckedCodesKey, checked);
    return true;
}

// The referrer a registration or the referrer screen names: a user id or a
// user name; empty when no such user exists.
Account referrerAccount(DevServer &server, const QString &invite)
{
    const Account byId = accountById(server, invite);
    return byId.exists() ? byId : accountByName(server, invite);
}

// ---- Sign-in, registration and passwords ----

Reply loginFailure(const QString &message, int attempts)
{
    return Reply::json(QJsonObject{{u"status"_s, 0}, {u"content"_s, message}, {u"data"_s, QJsonObject{{u"num"_s, attempts}}}});
}

// POST "username", "password", and "code" once five attempts have failed.
// The reply names what the account has completed; of the trade password it
// says only whether one is set.
Reply doLogin(const Request &request, DevServer &server)
{
    const QString name = request.param(u"username"_s);
    QJsonObject failures = stateObject(server, kLoginFailuresKey);
    int attempts = failures.value(name).toInt();
    if (attempts >= kAttemptsBeforeCode && !hasSmsCode(server, request))
        return loginFailure(u"验证码错误"_s, attempts);

    const Account account = accountByName(server, name);
    if (!account.exists() || account.password() != request.param(u"password"_s)) {
        failures.insert(name, ++attempts);
        setState(server, kLoginFailuresKey, failures);
        return loginFailure(u"用户名或密码错误"_s, attempts);
    }
    failures.remove(name);
    setState(server, kLoginFailuresKey, failures);

    QJsonObject data = pick(account.record(), {field::kBankcard, field::kIdNumber, field::kRealName}, QJsonValue());
    data.insert(QLatin1StringView(field::kPayPassword), account.hasPayPassword() ? u"1"_s : QString());
    data.insert(QLatin1StringView(field::kUid), account.uid());
    Reply reply = okData(data, u"登录成功"_s);
    reply.setCookies.append(server.startSession(account.uid()));
    return reply;
}

// Sign-out ends the session the cookie names, whether or not there is one;
// the client does not read the reply.
Reply doLogout(const Request &request, DevServer &server)
{
    server.endSession(request);
    return ok(u"退出成功"_s);
}

enum class SmsTo { Member, Newcomer };

Reply sendSms(const Request &request, DevServer &server, SmsTo to)
{
    const QString name = request.param(u"username"_s);
    if (name.isEmpty())
        return fail(u"请输入手机号"_s);
    const bool exists = accountByName(server, name).exists();
    if (to == SmsTo::Member && !exists)
        return fail(u"该用户不存在"_s);
    if (to == SmsTo::Newcomer && exists)
        return fail(u"该手机号已注册"_s);
    return codeSent();
}

Reply checkCode(const Request &request, DevServer &server, const char *purpose)
{
    if (missing(request, {"username", "code"}))
        return fail(u"参数错误"_s);
    if (!hasSmsCode(server, request))
        return wrongSmsCode();
    rememberCheckedCode(server, purpose, request.param(u"username"_s));
    return ok(u"验证成功"_s);
}

// The new user is signed in at once: the registration flow sets the trade
// password before its automatic sign-in.
Reply doRegister(const Request &request, DevServer &server)
{
    if (missing(request, {"username", "password"}))
        return fail(u"参数错误"_s);
    if (!request.param(u"invite_uid"_s).isEmpty() && !referrerAccount(server, request.param(u"invite_uid"_s)).exists())
        return fail(u"推荐人不存在"_s);
    const QString name = request.param(u"username"_s);
    if (accountByName(server, name).exists())
        return fail(u"该手机号已注册"_s);
    if (!takeCheckedCode(server, kRegistration, name))
        return fail(u"请先验证手机验证码"_s);
    Account account = newAccount(server, name, request.param(u"password"_s));
    if (!request.param(u"invite_uid"_s).isEmpty())
        account.setReferrer(request.param(u"invite_uid"_s));
    saveAccount(server, account);
    Reply reply = okData(QJsonObject{{u"uid"_s, account.uid()}, {u"username"_s, name}}, u"注册成功"_s);
    reply.setCookies.append(server.startSession(account.uid()));
    return reply;
}

Reply updatePassword(const Request &request, DevServer &server)
{
    if (missing(request, {"username", "password"}))
        return fail(u"参数错误"_s);
    const QString name = request.param(u"username"_s);
    Account account = accountByName(server, name);
    if (!account.exists())
        return fail(u"该用户不存在"_s);
    if (!takeCheckedCode(server, kRecovery, name))
        return fail(u"请先验证手机验证码"_s);
    account.setPassword(request.param(u"password"_s));
    saveAccount(server, account);
    return ok(u"密码修改成功"_s);
}

// The registration flow's first trade password; changing one takes the
// security centre's checks.
Reply setPayPassword(const Request &request, DevServer &, Account &account)
{
    if (missing(request, {"pay_password"}))
        return fail(u"请输入交易密码"_s);
    if (account.hasPayPassword())
        return fail(u"交易密码已设置"_s);
    account.setPayPassword(request.param(u"pay_password"_s));
    return ok(u"交易密码设置成功"_s);
}

// The referrer, by user id or by user name. A bound referrer stays: naming
// the same one again changes nothing, another is refused.
Reply setRegisterInvite(const Request &request, DevServer &server, Account &account)
{
    const QString invite = request.param(u"invite_uid"_s);
    if (invite.isEmpty())
        return ok(u"未填写推荐人"_s);
    const Account referrer = referrerAccount(server, invite);
    if (!referrer.exists())
        return fail(u"推荐人不存在"_s);
    if (invite == account.uid() || invite == account.username() || invite == account.text(field::kInviteCode))
        return fail(u"不能填写自己的邀请码"_s);
    if (!account.referrer().isEmpty()) {
        if (referrerAccount(server, account.referrer()).uid() != referrer.uid())
            return fail(u"邀请码不可更改"_s);
        return ok(u"推荐人设置成功"_s);
    }
    account.setReferrer(invite);
    return ok(u"推荐人设置成功"_s);
}

// ---- Account summary and fund overview ----

Reply showMoneyDetail(const Request &, DevServer &, Account &account)
{
    return ok(pick(account.record(),
                   {field::kTotal, field::kUseMoney, field::kNoUseMoney, field::kRedPackage, field::kTotalInvest,
                    field::kEarned, "earning", "taste_earning"},
                   u"0.00"_s));
}

// ---- Security centre ----

// What refuses a real name, verified at once or sent for review: a name
// already verified stays, and an ID number serves one account.
std::optional<Reply> refuseIdentity(DevServer &server, const Account &account, const QString &number)
{
    if (account.realStatus() == 1)
        return fail(u"您已完成实名认证"_s);
    if (otherAccountWith(server, account, [&number](const Account &other) { return holdsIdNumber(other, number); })
            .exists())
        return fail(u"该身份证号码已被其他账户使用"_s);
    return std::nullopt;
}

Reply getRealName(const Request &request, DevServer &server, Account &account)
{
    if (!namesAccount(request, account))
        return wrongUser();
    const QString name = request.param(u"real_name"_s).trimmed();
    const QString number = request.param(u"id_number"_s);
    if (name.isEmpty())
        return fail(u"请输入真实姓名"_s);
    if (!isIdNumber(number))
        return fail(u"身份证号码格式不正确"_s);
    if (auto refused = refuseIdentity(server, account, number))
        return *refused;
    account.setIdentity(name, number);
    return ok(u"实名认证成功"_s);
}

// A certification sent for review: kept apart from the verified name and
// number until someone approves it.
Reply submitCertify(const Request &request, DevServer &server, Account &account)
{
    const QString name = request.param(u"realname"_s).trimmed();
    const QString number = request.param(u"card_num"_s);
    if (name.isEmpty() || number.isEmpty())
        return fail(u"请填写完整的认证信息"_s);
    if (auto refused = refuseIdentity(server, account, number))
        return *refused;
    account.set("certify", QJsonObject{{u"realname"_s, name}, {u"card_num"_s, number}});
    if (request.has(u"card_type"_s))
        account.set(field::kCardType, request.param(u"card_type"_s));
    account.setRealStatus(2);
    return ok(u"提交成功，请等待审核"_s);
}

Reply getRealShow(const Request &, DevServer &, Account &account)
{
    QJsonObject show = pick(account.record(), {field::kRealName, field::kCardType, field::kIdNumber});
    show.insert(QLatin1StringView(field::kRealStatus), account.realStatus());
    return ok(show);
}

// The phone number is also the login name, so a number another account
// signs in with cannot be taken.
bool takenByOther(DevServer &server, const QString &phone, const Account &account)
{
    const Account owner = accountByName(server, phone);
    return owner.exists() && owner.uid() != account.uid();
}

Reply phoneSendSms(const Request &request, DevServer &server, Account &account)
{
    const QString phone = request.param(u"phone"_s);
    if (!isPhoneNumber(phone))
        return fail(u"手机号码格式不正确"_s);
    if (takenByOther(server, phone, account))
        return fail(u"该手机号已注册"_s);
    account.set("pending_phone", phone);
    return codeSent();
}

// The new number replaces the old one as phone and as login name: the old
// number no longer signs in.
Reply phoneUpdate(const Request &request, DevServer &server, Account &account)
{
    const QString phone = request.param(u"phone"_s);
    if (phone.isEmpty() || phone != account.text("pending_phone"))
        return fail(u"请先获取验证码"_s);
    if (!hasSmsCode(server, request))
        return wrongSmsCode();
    if (takenByOther(server, phone, account))
        return fail(u"该手机号已注册"_s);
    account.setPhone(phone);
    account.set(field::kUsername, phone);
    account.remove("pending_phone");
    return ok(u"手机号码修改成功"_s);
}

// A change of the login or the trade password: the SMS code, the old one
// and a new one of six characters or more.
struct PasswordChange
{
    const char *field;     // of the account record
    const char *oldKey;
    const char *newKey;
    const char *wrongOld;
    const char *tooShort;
    const char *done;
};

constexpr PasswordChange kLoginPasswordChange{field::kPassword, "old_login_password", "new_login_password",
                                              "原登录密码错误", "新密码不能少于6位", "登录密码修改成功"};
constexpr PasswordChange kPayPasswordChange{field::kPayPassword, "old_pay_password", "new_pay_password",
                                            "原交易密码错误", "交易密码不能少于6位", "交易密码修改成功"};

AccountHandler changePassword(const PasswordChange &change)
{
    return [&change](const Request &request, DevServer &server, Account &account) {
        if (!hasSmsCode(server, request))
            return wrongSmsCode();
        if (request.param(QLatin1StringView(change.oldKey)) != account.text(change.field))
            return fail(QString::fromUtf8(change.wrongOld));
        const QString fresh = request.param(QLatin1StringView(change.newKey));
        if (fresh.size() < 6)
            return fail(QString::fromUtf8(change.tooShort));
        account.set(change.field, fresh);
        return ok(QString::fromUtf8(change.done));
    };
}

// The forgotten trade password: a new one against the verified ID number.
Reply resetPayPassword(const Request &request, DevServer &server, Account &account)
{
    const QString fresh = request.param(u"new_pay_password"_s);
    if (!hasSmsCode(server, request))
        return wrongSmsCode();
    if (fresh != request.param(u"again_pay_password"_s))
        return fail(u"两次输入的交易密码不一致"_s);
    if (fresh.size() < 6)
        return fail(u"交易密码不能少于6位"_s);
    const QString number = account.idNumber();
    if (number.isEmpty() || request.param(u"card_num"_s).compare(number, Qt::CaseInsensitive) != 0)
        return fail(u"身份证号码与实名信息不符"_s);
    account.setPayPassword(fresh);
    return ok(u"交易密码重置成功"_s);
}

} // namespace

void registerAccountRoutes(DevServer &server)
{
    server.route(u"POST"_s, u"Sso/doLogin"_s, doLogin);
    server.route(u"POST"_s, u"Sso/doLogout"_s, doLogout);
    server.route(u"Sso/sendLoginSms"_s, [](const Request &r, DevServer &sv) { return sendSms(r, sv, SmsTo::Member); });
    server.route(u"Sso/sendRegisterSms"_s, [](const Request &r, DevServer &sv) { return sendSms(r, sv, SmsTo::Newcomer); });
    server.route(u"Sso/checkRegisterSms"_s, [](const Request &r, DevServer &sv) { return checkCode(r, sv, kRegistration); });
    server.route(u"Sso/doRegister"_s, doRegister);
    server.route(u"Sso/sendUpdatePwdSms"_s, [](const Request &r, DevServer &sv) { return sendSms(r, sv, SmsTo::Member); });
    server.route(u"Sso/checkUpdatePwdSms"_s, [](const Request &r, DevServer &sv) { return checkCode(r, sv, kRecovery); });
    server.route(u"Sso/updatePassword"_s, updatePassword);
    // The registration flow's catalogue call and the trade-password manager.
    server.route(u"Sso/setPayPassword"_s, signedIn(setPayPassword));
    server.route(u"Sso/setRegisterInvite"_s, signedIn(setRegisterInvite));

    server.route(u"MyAccountApi/showMyAccount"_s,
                 signedIn([](const Request &, DevServer &, Account &account) { return ok(account.summary()); }));
    server.route(u"GET"_s, u"MoneyDetailApi/showMoneyDetail"_s, signedIn(showMoneyDetail));

    server.route(u"POST"_s, u"RealName/getRealName"_s, signedIn(getRealName));
    // The second catalogue POSTs it, the recharge manager GETs it.
    server.route(u"RealCheckApi/realSelect"_s, signedIn([](const Request &, DevServer &, Account &account) {
                     return ok(QJsonObject{{QLatin1StringView(field::kRealStatus), account.realStatus()}});
                 }));
    server.route(u"POST"_s, u"RealCheckApi/realInsert"_s, signedIn(submitCertify));
    server.route(u"POST"_s, u"RealCheckApi/realUpdate"_s, signedIn(submitCertify));
    server.route(u"POST"_s, u"RealCheckApi/getrealshow"_s, signedIn(getRealShow));

    server.route(u"GET"_s, u"PhoneCheckApi/phoneSendSms"_s, signedIn(phoneSendSms));
    server.route(u"POST"_s, u"PhoneCheckApi/phoneUpdate"_s, signedIn(phoneUpdate));
    for (const char *path : {"AlterLoginPasswordApi/phoneSendSms", "AlterPayPasswordApi/phoneSendSms",
                             "ResetPayPasswordApi/phoneSendSms"})
        server.route(u"GET"_s, QString::fromLatin1(path),
                     signedIn([](const Request &, DevServer &, Account &) { return codeSent(); }));
    server.route(u"POST"_s, u"AlterLoginPasswordApi/updateLoginPassword"_s, signedIn(changePassword(kLoginPasswordChange)));
    server.route(u"POST"_s, u"AlterPayPasswordApi/updatePayPassword"_s, signedIn(changePassword(kPayPasswordChange)));
    server.route(u"GET"_s, u"ResetPayPasswordApi/UpdatePayPassword"_s, signedIn(resetPayPassword));
}

} // namespace devserver
