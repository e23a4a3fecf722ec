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

// After this many wrong passwords the sign-in asks for the SMS code, and
// after this many it refuses the account for kLoginLockMs of the server's
// clock, the right password included.
constexpr int kAttemptsBeforeCode = 5;
constexpr int kAttemptsBeforeLock = 10;
constexpr qint64 kLoginLockMs = 15 * 60 * 1000;

// Failed sign-ins per account (per typed name when none has it): {"num",
// "locked_until" (ms of the server's clock)}.
constexpr char kLoginFailuresKey[] = "login_failures";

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

// A signed-out code for the account that `name` signs in (to its phone),
// or for `name` itself when no account has it (a registration).
SmsCodeFor ssoCode(DevServer &server, const char *purpose, const QString &name)
{
    const Account account = accountByName(server, name);
    return {purpose, account.exists() ? account.phone() : name, {}};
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
    const Account account = accountByName(server, name);
    const QString failureKey = account.exists() ? u"uid "_s + account.uid() : u"name "_s + name;
    QJsonObject failures = stateObject(server, kLoginFailuresKey);
    QJsonObject failed = failures.value(failureKey).toObject();
    const QString lockedText = u"登录失败次数过多，账户已锁定，请15分钟后再试"_s;
    const qint64 now = server.clock().nowMs();
    if (failed.contains(u"locked_until"_s)) {
        if (now < qint64(failed.value(u"locked_until"_s).toDouble()))
            return loginFailure(lockedText, failed.value(u"num"_s).toInt());
        failed = {};
    }
    int attempts = failed.value(u"num"_s).toInt();
    const SmsCodeFor code = ssoCode(server, sms::kSignIn, name);
    if (attempts >= kAttemptsBeforeCode) {
        if (const std::optional<QString> refusal = smsCodeRefusal(server, request, code))
            return loginFailure(*refusal, attempts);
    }

    if (!account.exists() || account.password() != request.param(u"password"_s)) {
        failed.insert(u"num"_s, ++attempts);
        if (attempts >= kAttemptsBeforeLock)
            failed.insert(u"locked_until"_s, double(now + kLoginLockMs));
        failures.insert(failureKey, failed);
        setState(server, kLoginFailuresKey, failures);
        return loginFailure(attempts >= kAttemptsBeforeLock ? lockedText : u"用户名或密码错误"_s, attempts);
    }
    failures.remove(failureKey);
    setState(server, kLoginFailuresKey, failures);
    if (attempts >= kAttemptsBeforeCode)
        spendSmsCode(server, code);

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

Reply sendSms(const Request &request, DevServer &server, SmsTo to, const char *purpose)
{
    const QString name = request.param(u"username"_s);
    if (name.isEmpty())
        return fail(u"请输入手机号"_s);
    const bool exists = accountByName(server, name).exists();
    if (to == SmsTo::Member && !exists)
        return fail(u"该用户不存在"_s);
    if (to == SmsTo::Newcomer && exists)
        return fail(u"该手机号已注册"_s);
    return sendSmsCode(server, ssoCode(server, purpose, name));
}

Reply checkCode(const Request &request, DevServer &server, const char *purpose)
{
    if (missing(request, {"username", "code"}))
        return fail(u"参数错误"_s);
    const SmsCodeFor code = ssoCode(server, purpose, request.param(u"username"_s));
    if (const std::optional<QString> refusal = smsCodeRefusal(server, request, code))
        return fail(*refusal);
    markSmsCodeChecked(server, code);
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
    if (!takeCheckedSmsCode(server, ssoCode(server, sms::kRegistration, name)))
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
    if (!takeCheckedSmsCode(server, ssoCode(server, sms::kRecovery, name)))
        return fail(u"请先验证手机验证码"_s);
    account.setPassword(request.param(u"password"_s));
    saveAccount(server, account);
    server.endSessionsOf(account.uid());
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
    if (!isNewTradePassword(request.param(u"pay_password"_s)))
        return fail(QString::fromUtf8(kTradePasswordRuleText));
    setNewTradePassword(account, request.param(u"pay_password"_s));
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
    return sendSmsCode(server, {sms::kPhoneChange, phone, account.uid()});
}

// The new number replaces the old one as phone and as login name: the old
// number no longer signs in.
Reply phoneUpdate(const Request &request, DevServer &server, Account &account)
{
    const QString phone = request.param(u"phone"_s);
    const SmsCodeFor code{sms::kPhoneChange, phone, account.uid()};
    if (const std::optional<QString> refusal = smsCodeRefusal(server, request, code))
        return fail(*refusal);
    if (phone.isEmpty() || phone != account.text("pending_phone"))
        return fail(u"请先获取验证码"_s);
    if (takenByOther(server, phone, account))
        return fail(u"该手机号已注册"_s);
    spendSmsCode(server, code);
    account.setPhone(phone);
    account.set(field::kUsername, phone);
    account.remove("pending_phone");
    return ok(u"手机号码修改成功"_s);
}

// A change of the login password: the SMS code, the old password and a new
// one of six characters or more. The user's other sessions end.
Reply updateLoginPassword(const Request &request, DevServer &server, Account &account)
{
    const SmsCodeFor code = smsCodeOf(sms::kLoginPassword, account);
    if (const std::optional<QString> refusal = smsCodeRefusal(server, request, code))
        return fail(*refusal);
    if (request.param(u"old_login_password"_s) != account.password())
        return fail(u"原登录密码错误"_s);
    const QString fresh = request.param(u"new_login_password"_s);
    if (fresh.size() < 6)
        return fail(u"新密码不能少于6位"_s);
    spendSmsCode(server, code);
    account.setPassword(fresh);
    server.endSessionsOf(account.uid(), DevServer::sessionToken(request));
    return ok(u"登录密码修改成功"_s);
}

// A change of the trade password: the SMS code, the old one (a wrong one
// counts towards the lock as at an order) and a new one.
Reply updatePayPassword(const Request &request, DevServer &server, Account &account)
{
    const SmsCodeFor code = smsCodeOf(sms::kPayPassword, account);
    if (const std::optional<QString> refusal = smsCodeRefusal(server, request, code))
        return fail(*refusal);
    if (const std::optional<QString> refusal =
            tradePasswordRefusal(server, account, request.param(u"old_pay_password"_s), u"原交易密码错误"_s))
        return fail(*refusal);
    const QString fresh = request.param(u"new_pay_password"_s);
    if (!isNewTradePassword(fresh))
        return fail(QString::fromUtf8(kTradePasswordRuleText));
    spendSmsCode(server, code);
    setNewTradePassword(account, fresh);
    return ok(u"交易密码修改成功"_s);
}

// The forgotten trade password: a new one against the verified ID number.
Reply resetPayPassword(const Request &request, DevServer &server, Account &account)
{
    const QString fresh = request.param(u"new_pay_password"_s);
    const SmsCodeFor code = smsCodeOf(sms::kPayPasswordReset, account);
    if (const std::optional<QString> refusal = smsCodeRefusal(server, request, code))
        return fail(*refusal);
    if (fresh != request.param(u"again_pay_password"_s))
        return fail(u"两次输入的交易密码不一致"_s);
    if (!isNewTradePassword(fresh))
        return fail(QString::fromUtf8(kTradePasswordRuleText));
    const QString number = account.idNumber();
    if (number.isEmpty() || request.param(u"card_num"_s).compare(number, Qt::CaseInsensitive) != 0)
        return fail(u"身份证号码与实名信息不符"_s);
    spendSmsCode(server, code);
    setNewTradePassword(account, fresh);
    return ok(u"交易密码重置成功"_s);
}

} // namespace

void registerAccountRoutes(DevServer &server)
{
    server.route(u"POST"_s, u"Sso/doLogin"_s, doLogin);
    server.route(u"POST"_s, u"Sso/doLogout"_s, doLogout);
    server.route(u"Sso/sendLoginSms"_s,
                 [](const Request &r, DevServer &sv) { return sendSms(r, sv, SmsTo::Member, sms::kSignIn); });
    server.route(u"Sso/sendRegisterSms"_s,
                 [](const Request &r, DevServer &sv) { return sendSms(r, sv, SmsTo::Newcomer, sms::kRegistration); });
    server.route(u"Sso/checkRegisterSms"_s, [](const Request &r, DevServer &sv) { return checkCode(r, sv, sms::kRegistration); });
    server.route(u"Sso/doRegister"_s, doRegister);
    server.route(u"Sso/sendUpdatePwdSms"_s,
                 [](const Request &r, DevServer &sv) { return sendSms(r, sv, SmsTo::Member, sms::kRecovery); });
    server.route(u"Sso/checkUpdatePwdSms"_s, [](const Request &r, DevServer &sv) { return checkCode(r, sv, sms::kRecovery); });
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
    server.route(u"GET"_s, u"AlterLoginPasswordApi/phoneSendSms"_s, sendsSmsCodeOf(sms::kLoginPassword));
    server.route(u"GET"_s, u"AlterPayPasswordApi/phoneSendSms"_s, sendsSmsCodeOf(sms::kPayPassword));
    server.route(u"GET"_s, u"ResetPayPasswordApi/phoneSendSms"_s, sendsSmsCodeOf(sms::kPayPasswordReset));
    server.route(u"POST"_s, u"AlterLoginPasswordApi/updateLoginPassword"_s, signedIn(updateLoginPassword));
    server.route(u"POST"_s, u"AlterPayPasswordApi/updatePayPassword"_s, signedIn(updatePayPassword));
    server.route(u"GET"_s, u"ResetPayPasswordApi/UpdatePayPassword"_s, signedIn(resetPayPassword));
}

} // namespace devserver
