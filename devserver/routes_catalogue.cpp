// Default handlers of the main catalogue's endpoints: sign-in and
// registration, account and invitation, home and products, recharge and
// withdrawal, bank cards. Data come from seed/catalogue.json ("cat_" keys) and
// the frame's "users", "accounts" and "sms_code".
#include "devserver/dev_server.h"
#include "devserver/routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace devserver {

namespace {

// Number of failed sign-ins for one name after which doLogin also requires the shared SMS code.
constexpr int kAttemptsBeforeCode = 5;

// Every key and message in this file passes through here, so the non-ASCII reply texts are read as
// UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The success and failure shapes here come from Reply::envelope with status 1 or 0; fail puts its
// message where ok puts its payload.
Reply ok(const QJsonValue &content)
{
    return Reply::envelope(1, content);
}

Reply fail(const char *message)
{
    return Reply::envelope(0, s(message));
}

// Builds the reply by hand for clients that read their payload under "data": status 1, the message
// under "content" (default is the generic success text), and the data itself.
Reply okData(const QJsonValue &data, const char *message = "成功")
{
    return Reply::json(QJsonObject{{s("status"), 1}, {s("content"), s(message)}, {s("data"), data}});
}

// Reads one top-level key of the server's shared state. An absent key gives an undefined value, so
// the callers' toArray, toObject and toString return empty containers or strings instead of
// failing.
QJsonValue stateValue(DevServer &server, const char *key)
{
    return server.state().value(s(key));
}

// Every SMS check in this file compares against this one stored code. No per-user or per-request
// code is generated, and the send routes never change it.
QString smsCode(DevServer &server)
{
    return stateValue(server, "sms_code").toString();
}

QJsonArray users(DevServer &server)
{
    return stateValue(server, "users").toArray();
}

// Matches the given name against either the username or the phone field, and returns the first
// user that matches. An empty object means not found, which callers test with isEmpty.
QJsonObject findUser(DevServer &server, const QString &name)
{
    for (const QJsonValue &value : users(server)) {
        const QJsonObject user = value.toObject();
        if (user.value(s("username")).toString() == name || user.value(s("phone")).toString() == name)
            return user;
    }
    return {};
}

// Replaces the user with the same uid (or appends a new one).
void saveUser(DevServer &server, const QJsonObject &user)
{
    // The array is a copy of the state's value, so after changing it the whole array is written
    // back under "users". Without the insert the change would be lost.
    QJsonArray list = users(server);
    const QString uid = user.value(s("uid")).toString();
    // Linear search by uid; only the first entry with that uid is replaced.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(s("uid")).toString() == uid) {
            list.replace(i, user);
            server.state().insert(s("users"), list);
            return;
        }
    }
    // No entry had this uid, so the user is added at the end.
    list.append(user);
    server.state().insert(s("users"), list);
}

// Matches the uid exactly. Unlike findUser, it never looks at the username or phone.
QJsonObject userById(DevServer &server, const QString &uid)
{
    for (const QJsonValue &value : users(server)) {
        if (value.toObject().value(s("uid")).toString() == uid)
            return value.toObject();
    }
    return {};
}

// Per-user lists kept under a "cat_" key, keyed by uid.
QJsonArray userList(DevServer &server, const char *key, const QString &uid)
{
    // Reads state[key][uid] as an array. The result is empty when the key, or this uid under it,
    // is absent.
    return stateValue(server, key).toObject().value(uid).toArray();
}

// Read-modify-write of the whole keyed object: only this uid's list is replaced, and other users'
// lists are kept as they were.
void saveUserList(DevServer &server, const char *key, const QString &uid, const QJsonArray &list)
{
    QJsonObject all = stateValue(server, key).toObject();
    all.insert(uid, list);
    server.state().insert(s(key), all);
}

using SignedInHandler = std::function<Reply(const Request &, DevServer &, const QString &uid)>;

// Wraps a handler that needs a signed-in user. The session's uid is taken from the request, and an
// empty uid returns needLogin before the wrapped handler runs. Otherwise the uid is passed on as
// the third argument.
Handler signedIn(SignedInHandler handler)
{
    return [handler = std::move(handler)](const Request &request, DevServer &server) {
        const QString uid = server.sessionUser(request);
        if (uid.isEmpty())
            return DevServer::needLogin();
        return handler(request, server, uid);
    };
}

// A parameter that is present but empty counts as missing, the same as one that is absent. The
// first missing key stops the scan.
bool missing(const Request &request, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (request.param(s(key)).isEmpty())
            return true;
    }
    return false;
}

// ---- Sign-in, registration and passwords ----

Reply loginFailure(const char *message, int attempts)
{
    // Failure reply for sign-in, carrying the name's current failure count under data.num.
    return Reply::json(QJsonObject{{s("status"), 0},
                                   {s("content"), s(message)},
                                   {s("data"), QJsonObject{{s("num"), attempts}}}});
}

// Sign-in: checks the failure gate, then the credentials, then clears the count and starts a
// session. Only a full success sets a cookie.
Reply doLogin(const Request &request, DevServer &server)
{
    const QString name = request.param(s("username"));
    // Failures are keyed by the submitted name string, not by uid. Signing in by username and by
    // phone therefore keeps two separate counts for one user.
    QJsonObject failures = stateValue(server, "login_failures").toObject();
    int attempts = failures.value(name).toInt();
    // Example: after five wrong passwords the count is 5, so the sixth try must also send code
    // equal to sms_code. A wrong code returns here without raising the count.
    if (attempts >= kAttemptsBeforeCode && request.param(s("code")) != smsCode(server))
        return loginFailure("验证码错误", attempts);

    const QJsonObject user = findUser(server, name);
    // An unknown user and a wrong password get the same message, and both raise the count. The
    // pre-increment means the reply shows the new count, for example 1 after the first failure.
    if (user.isEmpty() || user.value(s("password")).toString() != request.param(s("password"))) {
        failures.insert(name, ++attempts);
        server.state().insert(s("login_failures"), failures);
        return loginFailure("用户名或密码错误", attempts);
    }
    // A success removes the name's entry, so the next failure starts again from 1.
    failures.remove(name);
    server.state().insert(s("login_failures"), failures);

    QJsonObject data;
    // These keys are always present in the reply. A field the user lacks is sent as JSON null
    // rather than left out.
    for (const char *key : {"bankcard", "card_num", "pay_password", "realname"})
        data.insert(s(key), user.value(s(key)).isUndefined() ? QJsonValue() : user.value(s(key)));
    data.insert(s("uid"), user.value(s("uid")));
    Reply reply = okData(data, "登录成功");
    // startSession ties a new session to the uid. Its cookie is what sessionUser later reads for
    // the signedIn routes.
    reply.setCookies.append(server.startSession(user.value(s("uid")).toString()));
    return reply;
}

// Sends nothing. It only checks that a name was given and that the user exists or does not, as the
// two flags demand, then reports success.
Reply smsTo(const Request &request, bool mustExist, bool mustBeNew, DevServer &server)
{
    const QString name = request.param(s("username"));
    if (name.isEmpty())
        return fail("请输入手机号");
    // Existence is judged by findUser, so a phone number that matches a username or phone counts
    // as registered.
    const bool exists = !findUser(server, name).isEmpty();
    if (mustExist && !exists)
        return fail("该用户不存在");
    if (mustBeNew && exists)
        return fail("该手机号已注册");
    return ok(s("验证码已发送"));
}

// The username must be non-empty but is not looked up. Only the code is compared with the shared
// sms_code.
Reply checkCode(const Request &request, DevServer &server)
{
    if (missing(request, {"username", "code"}))
        return fail("参数错误");
    if (request.param(s("code")) != smsCode(server))
        return fail("验证码错误");
    return ok(s("验证成功"));
}

Reply doRegister(const Request &request, DevServer &server)
{
    if (missing(request, {"username", "password"}))
        return fail("参数错误");
    const QString name = request.param(s("username"));
    if (!findUser(server, name).isEmpty())
        return fail("该手机号已注册");
    // The new uid is one above the largest numeric uid, and at least 1001. Example: users "1001"
    // and "1005" give 1006; no users gives 1001. A non-numeric uid parses to 0 and adds only 1.
    int next = 1001;
    for (const QJsonValue &value : users(server))
        next = std::max(next, value.toObject().value(s("uid")).toString().toInt() + 1);
    const QString uid = QString::number(next);
    // The phone is set to the username. Identity and card fields start as null. An empty
    // pay_password is what checkTradePayPassword treats as not yet set.
    QJsonObject user{{s("uid"), uid},          {s("username"), name},      {s("password"), request.param(s("password"))},
                     {s("phone"), name},       {s("realname"), QJsonValue()}, {s("card_num"), QJsonValue()},
                     {s("bankcard"), QJsonValue()}, {s("pay_password"), s("")}};
    // has tests only for presence, so an invite_uid sent empty is still stored.
    if (request.has(s("invite_uid")))
        user.insert(s("invite_uid"), request.param(s("invite_uid")));
    saveUser(server, user);
    Reply reply = okData(QJsonObject{{s("uid"), uid}, {s("username"), name}}, "注册成功");
    // The registration flow sets the trade password before it signs in.
    reply.setCookies.append(server.startSession(uid));
    return reply;
}

// Finds the account by username or phone and overwrites the stored password. It does not compare
// an SMS code itself.
Reply updatePassword(const Request &request, DevServer &server)
{
    if (missing(request, {"username", "password"}))
        return fail("参数错误");
    QJsonObject user = findUser(server, request.param(s("username")));
    if (user.isEmpty())
        return fail("该用户不存在");
    user.insert(s("password"), request.param(s("password")));
    saveUser(server, user);
    return ok(s("密码修改成功"));
}

// Works on the signed-in uid; the new trade password is stored as sent.
Reply setPayPassword(const Request &request, DevServer &server, const QString &uid)
{
    if (missing(request, {"pay_password"}))
        return fail("请输入交易密码");
    QJsonObject user = userById(server, uid);
    user.insert(s("pay_password"), request.param(s("pay_password")));
    saveUser(server, user);
    return ok(s("交易密码设置成功"));
}

// An empty invite is accepted as "no referrer" and changes nothing.
Reply setRegisterInvite(const Request &request, DevServer &server, const QString &uid)
{
    const QString invite = request.param(s("invite_uid"));
    if (invite.isEmpty())
        return ok(s("未填写推荐人"));
    // A referrer is known if it matches a uid, or a username or phone through findUser.
    const bool known = !userById(server, invite).isEmpty() || !findUser(server, invite).isEmpty();
    if (!known)
        return fail("推荐人不存在");
    QJsonObject user = userById(server, uid);
    user.insert(s("invite_uid"), invite);
    saveUser(server, user);
    return ok(s("推荐人设置成功"));
}

// The three send-SMS routes share smsTo: login and password-reset require an existing user, and
// registration requires a new one. Both check-code routes share checkCode.
void registerSsoRoutes(DevServer &server)
{
    server.route(s("Sso/doLogin"), doLogin);
    server.route(s("Sso/sendLoginSms"),
                 [](const Request &r, DevServer &sv) { return smsTo(r, true, false, sv); });
    server.route(s("Sso/sendRegisterSms"),
                 [](const Request &r, DevServer &sv) { return smsTo(r, false, true, sv); });
    server.route(s("Sso/checkRegisterSms"), checkCode);
    server.route(s("Sso/doRegister"), doRegister);
    server.route(s("Sso/sendUpdatePwdSms"),
                 [](const Request &r, DevServer &sv) { return smsTo(r, true, false, sv); });
    server.route(s("Sso/checkUpdatePwdSms"), checkCode);
    server.route(s("Sso/updatePassword"), updatePassword);
    server.route(s("Sso/setPayPassword"), signedIn(setPayPassword));
    server.route(s("Sso/setRegisterInvite"), signedIn(setRegisterInvite));
}

// ---- Account, invitation, staff, news and grants ----

Reply showMyAccount(const Request &, DevServer &server, const QString &uid)
{
    // Missing money fields default to the string "0.00", and a missing phone is copied from the
    // user record. The stored account itself is not changed.
    QJsonObject account = stateValue(server, "accounts").toObject().value(uid).toObject();
    for (const char *key : {"use_money", "total", "earned", "red_package", "vouchers"}) {
        if (!account.contains(s(key)))
            account.insert(s(key), s("0.00"));
    }
    if (!account.contains(s("phone")))
        account.insert(s("phone"), userById(server, uid).value(s("phone")));
    return ok(account);
}

// Looks up a staff entry in cat_staff by exact staff_id; returns an empty object when none
// matches.
QJsonObject staffByNumber(DevServer &server, const QString &staffId)
{
    for (const QJsonValue &value : stateValue(server, "cat_staff").toArray()) {
        if (value.toObject().value(s("staff_id")).toString() == staffId)
            return value.toObject();
    }
    return {};
}

// is_staff is true exactly when the user record holds a non-empty staff_id.
Reply getInviteCode(const Request &, DevServer &server, const QString &uid)
{
    const QString staffId = userById(server, uid).value(s("staff_id")).toString();
    return ok(QJsonObject{{s("is_staff"), !staffId.isEmpty()}, {s("staff_id"), staffId}});
}

// Binds the staff number to the signed-in user, then echoes the staff entry with the request's
// user_id added.
Reply getStaff(const Request &request, DevServer &server, const QString &uid)
{
    const QJsonObject staff = staffByNumber(server, request.param(s("staff_id")));
    if (staff.isEmpty())
        return fail("员工编号不存在");
    QJsonObject user = userById(server, uid);
    user.insert(s("staff_id"), staff.value(s("staff_id")));
    saveUser(server, user);
    QJsonObject data = staff;
    data.insert(s("user_id"), request.param(s("user_id")));
    return ok(QJsonObject{{s("data"), data}});
}

// Needs no session: it returns the staff_id whose realname and card_num both equal the username
// and number parameters.
Reply getEmployeeNumber(const Request &request, DevServer &server)
{
    for (const QJsonValue &value : stateValue(server, "cat_staff").toArray()) {
        const QJsonObject staff = value.toObject();
        if (staff.value(s("realname")).toString() == request.param(s("username"))
            && staff.value(s("card_num")).toString() == request.param(s("number")))
            return ok(staff.value(s("staff_id")));
    }
    return fail("未查询到员工信息");
}

// Invitation figures kept per uid under cat_invites; empty when the uid has none.
QJsonObject inviteData(DevServer &server, const QString &uid)
{
    return stateValue(server, "cat_invites").toObject().value(uid).toObject();
}

Reply getCountData(const Request &, DevServer &server, const QString &uid)
{
    const QJsonObject invite = inviteData(server, uid);
    QJsonObject counts;
    // Each missing count defaults to the string "0", so all four keys are always present.
    for (const char *key : {"count", "register_award", "invest_award", "vouchers"})
        counts.insert(s(key), invite.value(s(key)).isUndefined() ? QJsonValue(s("0")) : invite.value(s(key)));
    return ok(counts);
}

// Example: page 2 with limit 10 starts at index 20. A missing or non-numeric page parses to 0 and
// is raised to 1, and a limit below 1 becomes 1. Article bodies are removed from list rows.
Reply getNewsList(const Request &request, DevServer &server)
{
    const QJsonArray news = stateValue(server, "cat_news").toArray();
    const int page = std::max(1, request.param(s("page")).toInt());
    const int limit = std::max(1, request.has(s("limit")) ? request.param(s("limit")).toInt() : 10);
    QJsonArray rows;
    for (qsizetype i = qsizetype(page - 1) * limit; i < news.size() && rows.size() < limit; ++i) {
        QJsonObject row = news.at(i).toObject();
        row.remove(s("content"));
        rows.append(row);
    }
    return ok(rows);
}

// Matches new_id as a string and returns only content, new_id and title.
Reply getNewsDetail(const Request &request, DevServer &server)
{
    for (const QJsonValue &value : stateValue(server, "cat_news").toArray()) {
        const QJsonObject news = value.toObject();
        if (news.value(s("new_id")).toString() == request.param(s("new_id")))
            return ok(QJsonObject{{s("content"), news.value(s("content"))},
                                  {s("new_id"), news.value(s("new_id"))},
                                  {s("title"), news.value(s("title"))}});
    }
    return fail("资讯不存在");
}

// GET answers at the top level; POST (the second catalogue's form, with the
// trigger position) inside "content".
Reply setTasteCash(const Request &request, DevServer &)
{
    // The grant is a fixed amount and text; nothing is written to state.
    const QString money = s("5000");
    const QString description = s("恭喜您获得5000元体验金");
    // Only the exact method string "POST" gets the nested form; every other method gets the
    // top-level form.
    if (request.method == s("POST"))
        return ok(QJsonObject{{s("money"), money}, {s("description"), description}});
    return Reply::json(QJsonObject{{s("status"), 1}, {s("content"), s("成功")},
                                   {s("money"), money}, {s("description"), description}});
}

// The routes registered without signedIn (the employee lookup, news list and detail, and
// setTasteCash) answer without a session.
void registerAccountRoutes(DevServer &server)
{
    server.route(s("MyAccountApi/showMyAccount"), signedIn(showMyAccount));
    server.route(s("InviteFriendsInfoApi/getInviteCode"), signedIn(getInviteCode));
    server.route(s("Staff/getStaff"), signedIn(getStaff));
    server.route(s("Staff/getEmployeeNumber"), getEmployeeNumber);
    server.route(s("InviteFriendsInfoApi/getCountData"), signedIn(getCountData));
    server.route(s("InviteFriendsInfoApi/getInviteFriendsAward"),
                 signedIn([](const Request &, DevServer &sv, const QString &uid) {
                     return ok(inviteData(sv, uid).value(s("friends")).toArray());
                 }));
    server.route(s("FriendsInvestDetailApi/getFriendsInvestDetail"),
                 signedIn([](const Request &r, DevServer &sv, const QString &) {
                     // The list is read under the userfriend_id parameter, not the session uid, so
                     // any signed-in user may read any uid's list.
                     return ok(userList(sv, "cat_friend_investments", r.param(s("userfriend_id"))));
                 }));
    server.route(s("News/getNewsList"), getNewsList);
    server.route(s("News/getNewsDetail"), getNewsDetail);
    server.route(s("FirstMyAccountApi/sendRedPackage"),
                 signedIn([](const Request &, DevServer &, const QString &) { return ok(s("代金券已发放")); }));
    server.route(s("MyTasteApi/setTasteCash"), setTasteCash);
}

// ---- Home, product and trade ----

QJsonArray products(DevServer &server)
{
    // The whole product catalogue from cat_products; empty when the key is absent.
    return stateValue(server, "cat_products").toArray();
}

// Returns the first product whose pid string equals the argument, or an empty object.
QJsonObject productById(DevServer &server, const QString &pid)
{
    for (const QJsonValue &value : products(server)) {
        if (value.toObject().value(s("pid")).toString() == pid)
            return value.toObject();
    }
    return {};
}

// The product as replies carry it (without the fake server's own keys).
QJsonObject publicProduct(QJsonObject product)
{
    // The argument is a copy, so removing these keys leaves the stored product intact for
    // indexData's grouping and productLst's filtering.
    product.remove(s("group"));
    product.remove(s("term"));
    return product;
}

// Builds the home page: products grouped by their "group" field, the news list without bodies, and
// the carousel data passed through as stored.
Reply indexData(const Request &, DevServer &server)
{
    // The three groups are seeded so that they always appear, even when empty. A product whose
    // group is something else adds a new key, and one without a group goes under "".
    QJsonObject groups{{s("type_1"), QJsonArray()}, {s("type_2"), QJsonArray()}, {s("type_3"), QJsonArray()}};
    for (const QJsonValue &value : products(server)) {
        const QString group = value.toObject().value(s("group")).toString();
        QJsonArray list = groups.value(group).toArray();
        list.append(publicProduct(value.toObject()));
        groups.insert(group, list);
    }
    QJsonArray news;
    for (const QJsonValue &value : stateValue(server, "cat_news").toArray()) {
        QJsonObject row = value.toObject();
        row.remove(s("content"));
        news.append(row);
    }
    return okData(QJsonObject{{s("product"), groups}, {s("news"), news},
                              {s("lunbo"), stateValue(server, "cat_lunbo")}});
}

// Filter code under "win" (main catalogue) or "wid" (the product list): 0 all,
// otherwise the product's term group.
Reply productLst(const Request &request, DevServer &server)
{
    // wid wins over win when both are present. A filter that is absent or non-numeric parses to 0
    // and lists every product. Example: wid=2 keeps the products whose term is 2.
    const int filter = (request.has(s("wid")) ? request.param(s("wid")) : request.param(s("win"))).toInt();
    const int limit = std::max(1, request.has(s("limit")) ? request.param(s("limit")).toInt() : 5);
    const int page = std::max(1, request.param(s("page")).toInt());
    QJsonArray matching;
    for (const QJsonValue &value : products(server)) {
        if (filter == 0 || value.toObject().value(s("term")).toInt() == filter)
            matching.append(value);
    }
    QJsonArray rows;
    // Same paging as the news list, with a default of 5. Example: page 3, limit 5 takes matching
    // indices 10 to 14, or fewer if the list ends.
    for (qsizetype i = qsizetype(page - 1) * limit; i < matching.size() && rows.size() < limit; ++i) {
        const QJsonObject p = matching.at(i).toObject();
        QJsonObject row;
        // List rows carry only these eight fields; a field the product lacks is kept as undefined
        // from value.
        for (const char *key : {"pid", "product_name", "rate", "full_status", "limit_time", "min_money",
                                "total_money", "total_money_yes"})
            row.insert(s(key), p.value(s(key)));
        rows.append(row);
    }
    return okData(rows);
}

// Works signed out too: the account is added only when the request has a session, and the
// investment logs come from cat_logs under the product's pid.
Reply productLook(const Request &request, DevServer &server)
{
    const QJsonObject product = productById(server, request.param(s("pid")));
    if (product.isEmpty())
        return fail("产品不存在");
    const QString pid = product.value(s("pid")).toString();
    QJsonObject data{{s("info"), publicProduct(product)},
                     {s("logs"), stateValue(server, "cat_logs").toObject().value(pid).toArray()}};
    const QString uid = server.sessionUser(request);
    if (!uid.isEmpty())
        data.insert(s("account"), stateValue(server, "accounts").toObject().value(uid));
    return okData(data);
}

QString money2(double value)
{
    // Fixed two decimals, for example 600 gives "600.00" and 1/3 gives "0.33".
    return QString::number(value, 'f', 2);
}

Reply getEarnByUserInput(const Request &request, DevServer &)
{
    // All six parameters must be non-empty, but only original, rate and limit_time enter the sum.
    if (missing(request, {"product_type", "earn_type", "rate", "limit_time", "original", "use_money"}))
        return fail("参数错误");
    const double amount = request.param(s("original")).toDouble();
    // Rate is read as a yearly fraction and limit_time as months. Example: 10000 × 0.12 × 6 / 12 =
    // 600, sent as "600.00" for both earn and total.
    const double earn = amount * request.param(s("rate")).toDouble() * request.param(s("limit_time")).toDouble() / 12.0;
    return okData(QJsonObject{{s("earn"), money2(earn)}, {s("total"), money2(earn)}});
}

// Builds a repayment preview without changing state: equal monthly earnings for the product's
// term, with the principal returned in the last month.
Reply confirmTrade(const Request &request, DevServer &server, const QString &)
{
    const QJsonObject product = productById(server, request.param(s("pid")));
    if (product.isEmpty())
        return fail("产品不存在");
    const double money = request.param(s("money")).toDouble();
    // The product's min_money is stored as a string and parsed for the comparison; an absent value
    // parses to 0 and lets any amount through.
    if (money < product.value(s("min_money")).toString().toDouble())
        return fail("投资金额低于起投金额");
    // At least one month, so the schedule is never empty and schedule.last() below always has an
    // entry.
    const int months = std::max(1, product.value(s("limit_time")).toString().toInt());
    const double rate = product.value(s("rate")).toString().toDouble();
    // The extra amount comes from voucher_money when voucher_ids is present, otherwise from
    // moneys_0. It earns interest but is not returned as principal.
    const double extra = request.has(s("voucher_ids")) ? request.param(s("voucher_money")).toDouble()
                                                       : request.param(s("moneys_0")).toDouble();
    // Example: money 10000, extra 0, rate "0.12", term 3 gives 100 a month, three rows of
    // "100.00", a last row with original "10000.00", and totalEarn 300.
    const double monthly = (money + extra) * rate / 12.0;
    QJsonArray schedule;
    // The first earning day is the day after 2016-06-04 in this fixture.
    for (int m = 1; m <= months; ++m) {
        // The month field is 6+m written with two digits, so m=1 gives 07.
        const QString date = QStringLiteral("2016-%1-05").arg(6 + m, 2, 10, QLatin1Char('0'));
        schedule.append(QJsonObject{{s("original_money"), money2(m == months ? money : 0)},
                                    {s("earn_date_tpl"), date},
                                    {s("earn_money"), money2(monthly)},
                                    {s("earn_date"), date},
                                    {s("earn_date_extra"), s("")}});
    }
    // totalEarn is a number rounded to cents; the other money fields are two-decimal strings.
    QJsonObject data{{s("virtualData"), QJsonObject{{s("moneys_0"), money2(extra)}}},
                     {s("totalEarn"), std::round(monthly * months * 100.0) / 100.0},
                     {s("money"), money2(money)},
                     {s("useMoney"), money2(money)},
                     {s("first_day"), s("2016-06-05")},
                     {s("last_day"), schedule.last().toObject().value(s("earn_date"))},
                     {s("post_data"), QJsonObject{{s("pid"), product.value(s("pid"))}, {s("money"), money2(money)}}},
                     {s("product"), publicProduct(product)},
                     {s("earnResult"), schedule}};
    return okData(data);
}

Reply checkTradePayPassword(const Request &request, DevServer &server, const QString &uid)
{
    // A user with no stored trade password, or an unknown uid, gets the set-it-first failure
    // before any comparison.
    const QString stored = userById(server, uid).value(s("pay_password")).toString();
    if (stored.isEmpty())
        return fail("请先设置交易密码");
    if (request.param(s("pay_password")) != stored)
        return fail("交易密码错误");
    return ok(s("交易密码正确"));
}

// Takes the product from product_id (confirmTrade uses pid), deducts the amount from the user's
// balance, and appends an investment log under the product.
Reply doTrade(const Request &request, DevServer &server, const QString &uid)
{
    if (missing(request, {"product_id", "money"}))
        return fail("参数错误");
    const QJsonObject product = productById(server, request.param(s("product_id")));
    if (product.isEmpty())
        return fail("产品不存在");
    QJsonObject accounts = stateValue(server, "accounts").toObject();
    QJsonObject account = accounts.value(uid).toObject();
    const double money = request.param(s("money")).toDouble();
    // Balances are stored as strings. A missing account parses to 0, so any trade then fails.
    // Example: "1000.00" and money 300 leave "700.00"; money 0 or 1200 fails.
    const double balance = account.value(s("use_money")).toString().toDouble();
    if (money <= 0 || money > balance)
        return fail("余额不足");
    account.insert(s("use_money"), money2(balance - money));
    accounts.insert(uid, account);
    server.state().insert(s("accounts"), accounts);

    // The log goes under the product's own pid, so productLook lists it on the next read.
    QJsonObject logs = stateValue(server, "cat_logs").toObject();
    const QString pid = product.value(s("pid")).toString();
    QJsonArray list = logs.value(pid).toArray();
    list.append(QJsonObject{{s("user_money"), money2(money)},
                            {s("username"), userById(server, uid).value(s("username"))},
                            {s("user_id"), uid},
                            {s("add_time"), s("1465000000")}});
    logs.insert(pid, list);
    server.state().insert(s("cat_logs"), logs);
    return ok(s("投资成功"));
}

void registerProductRoutes(DevServer &server)
{
    server.route(s("Index/indexData"), indexData);
    server.route(s("ProductLst/productLst"), productLst);
    server.route(s("product/productLook"), productLook);
    server.route(s("product/getEarnByUserInput"), getEarnByUserInput);
    server.route(s("product/confirmTrade"), signedIn(confirmTrade));
    server.route(s("product/checkTradePayPassword"), signedIn(checkTradePayPassword));
    server.route(s("product/doTrade"), signedIn(doTrade));
}

// ---- Recharge and withdrawal ----

Reply pagedList(const Request &request, const QJsonArray &all)
{
    // Default page size 8 under pageNum; page and size are at least 1. Example: page 2 of 20 items
    // gives items 8 to 15.
    const int page = std::max(1, request.param(s("page")).toInt());
    const int size = std::max(1, request.has(s("pageNum")) ? request.param(s("pageNum")).toInt() : 8);
    QJsonArray rows;
    for (qsizetype i = qsizetype(page - 1) * size; i < all.size() && rows.size() < size; ++i)
        rows.append(all.at(i));
    return okData(rows);
}

// A payment order in both client forms: the main catalogue reads a top-level
// "llpay_config" list, the recharge screen "content"."llpay_config" and
// "content"."parameter". Every value is a test fixture.
Reply onlinePay(const Request &request, DevServer &, const QString &uid)
{
    // All five fields must be non-empty. Only recharge_money and the uid reach the reply; nothing
    // is stored and no balance changes.
    if (missing(request, {"payment_type", "recharge_money", "realname", "usercardid", "bankcard"}))
        return fail("充值信息不完整");
    const QString amount = request.param(s("recharge_money"));
    const QJsonObject parameter{{s("busi_partner"), s("101001")},
                                {s("dt_order"), s("20160604120000")},
                                {s("info_order"), s("账户充值")},
                                {s("money_order"), amount},
                                {s("name_goods"), s("账户充值")},
                                {s("no_order"), s("R%1").arg(uid)},
                                {s("notify_url"), s("https://api.vlicai.example/notify")},
                                {s("oid_partner"), s("201600000000")},
                                {s("risk_item"), s("{}")},
                                {s("sign_type"), s("MD5")},
                                {s("valid_order"), s("30")}};
    const QJsonObject config{{s("key"), s("test-only-signing-key")}};
    // The list form repeats the parameter fields, adds blank fields and the uid, and carries the
    // same key as the nested config.
    QJsonObject row = parameter;
    for (const char *key : {"version", "app_request", "input_charset", "transport", "card_no", "acct_name",
                            "id_no", "no_agree"})
        row.insert(s(key), s(""));
    row.insert(s("RSA_PRIVATE_KEY"), s("test-only-not-a-key"));
    row.insert(s("key"), config.value(s("key")));
    row.insert(s("parameter"), s(""));
    row.insert(s("user_id"), uid);
    return Reply::json(QJsonObject{{s("status"), 1},
                                   {s("content"), QJsonObject{{s("parameter"), parameter}, {s("llpay_config"), config}}},
                                   {s("llpay_config"), QJsonArray{row}}});
}

// Withdrawal order: check the shared code, deduct the balance, then record the application. A
// failed check returns before anything is written.
Reply cashAction(const Request &request, DevServer &server, const QString &uid)
{
    if (missing(request, {"cash_money", "phonecode", "bank"}))
        return fail("参数错误");
    if (request.param(s("phonecode")) != smsCode(server))
        return fail("验证码错误");
    QJsonObject accounts = stateValue(server, "accounts").toObject();
    QJsonObject account = accounts.value(uid).toObject();
    const double money = request.param(s("cash_money")).toDouble();
    const double balance = account.value(s("use_money")).toString().toDouble();
    // Same balance rule as doTrade: a zero, negative or larger-than-balance amount fails, and a
    // missing account has balance 0.
    if (money <= 0 || money > balance)
        return fail("可用余额不足");
    account.insert(s("use_money"), money2(balance - money));
    accounts.insert(uid, account);
    server.state().insert(s("accounts"), accounts);

    // The application shows up in the withdrawal records, under review.
    QJsonObject card;
    // The bank parameter may be a card id or a card number. If several cards match, the last one
    // wins; with no match the card fields below become empty strings.
    for (const QJsonValue &value : userList(server, "cat_cards", uid)) {
        const QJsonObject c = value.toObject();
        if (c.value(s("id")).toString() == request.param(s("bank"))
            || c.value(s("bankcard")).toString() == request.param(s("bank")))
            card = c;
    }
    QJsonArray records = userList(server, "cat_cash", uid);
    // The record id is one above the largest existing id, and at least 41. Example: records 41 and
    // 43 give 44 and order number C44.
    int next = 41;
    for (const QJsonValue &record : records)
        next = std::max(next, record.toObject().value(s("id")).toString().toInt() + 1);
    QJsonObject record{{s("id"), QString::number(next)}, {s("user_id"), uid}, {s("status"), s("0")},
                       {s("total"), money2(money)}, {s("credied"), money2(money)}, {s("fee"), s("0.00")},
                       {s("addtime"), s("1465000000")}, {s("addip"), s("127.0.0.1")},
                       {s("order_no"), s("C%1").arg(next)}, {s("finance_status"), s("1")}};
    for (const char *key : {"bankcard", "branch", "bank", "bankname"})
        record.insert(s(key), card.value(s(key)).isUndefined() ? QJsonValue(s("")) : card.value(s(key)));
    for (const char *key : {"verify_userid", "verify_time", "verify_remark", "verify_userid2", "verify_time2",
                            "verify_remark2", "finance_userid", "finance_time"})
        record.insert(s(key), s(""));
    // Prepended so that the newest application is first, and page 1 of cashList shows it.
    records.prepend(record);
    saveUserList(server, "cat_cash", uid, records);
    return ok(s("提现申请已提交"));
}

// cashList and rechargeList both page per-user lists through pagedList; rechargeList then reshapes
// the result.
void registerFundsRoutes(DevServer &server)
{
    server.route(s("Cash/cashList"), signedIn([](const Request &r, DevServer &sv, const QString &uid) {
                     return pagedList(r, userList(sv, "cat_cash", uid));
                 }));
    // GET from the main catalogue, POST from the withdrawal screen's manager.
    server.route(s("Cash/sendCashSms"),
                 signedIn([](const Request &, DevServer &, const QString &) { return ok(s("验证码已发送")); }));
    server.route(s("Cash/cashAction"), signedIn(cashAction));
    // The record manager reads the rows from "data"."data"; only that form
    // is served here (nothing sends the main catalogue's form).
    server.route(s("Recharge/rechargeList"), signedIn([](const Request &r, DevServer &sv, const QString &uid) {
                     Reply list = pagedList(r, userList(sv, "cat_recharge", uid));
                     // The paged reply is parsed back from its body so that its rows can be nested
                     // one level deeper, as data.data.
                     const QJsonObject page = QJsonDocument::fromJson(list.body).object();
                     return okData(QJsonObject{{s("data"), page.value(s("data"))}});
                 }));
    server.route(s("Recharge/getPayType"),
                 [](const Request &, DevServer &sv) { return okData(stateValue(sv, "cat_pay_types")); });
    server.route(s("Recharge/getRechargeBankCardList"),
                 signedIn([](const Request &, DevServer &sv, const QString &uid) {
                     QJsonArray rows;
                     for (const QJsonValue &card : userList(sv, "cat_cards", uid)) {
                         QJsonObject row = card.toObject();
                         // Card rows in this list leave out bankname.
                         row.remove(s("bankname"));
                         rows.append(row);
                     }
                     return okData(rows);
                 }));
    server.route(s("Recharge/getRechargeUserInfo"), signedIn([](const Request &, DevServer &sv, const QString &uid) {
                     const QJsonObject user = userById(sv, uid);
                     QJsonObject row{{s("user_id"), uid}};
                     for (const char *key : {"username", "realname", "card_num", "pay_password", "phone", "invite_uid"})
                         row.insert(s(key), user.value(s(key)).isUndefined() ? QJsonValue(s("")) : user.value(s(key)));
                     // The loop above copied the real trade password; here it is replaced by "1"
                     // when one is set and "" when not.
                     row.insert(s("pay_password"), user.value(s("pay_password")).toString().isEmpty() ? s("") : s("1"));
                     // cardid mirrors card_num, including the empty string when the user has none.
                     row.insert(s("cardid"), row.value(s("card_num")));
                     // These fields are always "1"; none of them is read from the user.
                     for (const char *key : {"addtime", "phone_status", "last_login_time", "this_login_time",
                                             "real_status", "card_type", "real_check_time", "admin_id",
                                             "check_status", "is_real", "company_status"})
                         row.insert(s(key), s("1"));
                     return okData(QJsonArray{row});
                 }));
    server.route(s("Recharge/rechargeAction"),
                 signedIn([](const Request &, DevServer &, const QString &) { return ok(s("充值已受理")); }));
    server.route(s("Recharge/onlinePay"), signedIn(onlinePay));
}

// ---- Bank cards ----

// The sign-in reply's "bankcard" is the user's bound card: the first card of
// the list, or null once none is left.
void syncSignInCard(DevServer &server, const QString &uid)
{
    // An unknown uid leaves the state unchanged.
    QJsonObject user = userById(server, uid);
    if (user.isEmpty())
        return;
    const QJsonArray cards = userList(server, "cat_cards", uid);
    // Called after every add, edit and delete, so the sign-in reply's bankcard follows the first
    // card of the list.
    user.insert(s("bankcard"), cards.isEmpty() ? QJsonValue() : cards.first().toObject().value(s("bankcard")));
    saveUser(server, user);
}

// Adding a card needs the shared code. The card's id is one above the largest, and at least 31,
// and its bank name is looked up in cat_opening_banks by the bank parameter (empty if unknown).
Reply addBankCard(const Request &request, DevServer &server, const QString &uid)
{
    if (missing(request, {"bankcard", "bank", "branch", "pid", "cid", "xid", "phoneCode"}))
        return fail("请填写完整的银行卡信息");
    if (request.param(s("phoneCode")) != smsCode(server))
        return fail("验证码错误");
    QJsonArray cards = userList(server, "cat_cards", uid);
    int next = 31;
    for (const QJsonValue &card : cards)
        next = std::max(next, card.toObject().value(s("id")).toString().toInt() + 1);
    QString bankname;
    for (const QJsonValue &bank : stateValue(server, "cat_opening_banks").toArray()) {
        if (bank.toObject().value(s("id")).toString() == request.param(s("bank")))
            bankname = bank.toObject().value(s("name")).toString();
    }
    QJsonObject card{{s("id"), QString::number(next)}, {s("user_id"), uid}, {s("addtime"), s("1465000000")},
                     {s("addip"), s("127.0.0.1")}, {s("status"), cards.isEmpty() ? s("2") : s("1")},
                     {s("redline"), s("50000")}, {s("bankname"), bankname}};
    for (const char *key : {"bankcard", "bank", "branch", "pid", "cid", "xid"})
        card.insert(s(key), request.param(s(key)));
    cards.append(card);
    saveUserList(server, "cat_cards", uid, cards);
    syncSignInCard(server, uid);
    return ok(s("银行卡添加成功"));
}

Reply editBankCard(const Request &request, DevServer &server, const QString &uid)
{
    if (missing(request, {"bankcard", "branch", "pid", "cid", "xid", "id", "phoneCode"}))
        return fail("请填写完整的银行卡信息");
    if (request.param(s("phoneCode")) != smsCode(server))
        return fail("验证码错误");
    QJsonArray cards = userList(server, "cat_cards", uid);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        QJsonObject card = cards.at(i).toObject();
        if (card.value(s("id")).toString() != request.param(s("id")))
            continue;
        // Only parameters actually present replace fields. bank is optional here even though the
        // others are required, and the status and bankname set at creation are kept.
        for (const char *key : {"bankcard", "branch", "pid", "cid", "xid", "bank"}) {
            if (request.has(s(key)))
                card.insert(s(key), request.param(s(key)));
        }
        cards.replace(i, card);
        // Writes the list back and updates the sign-in card in case the first card's number
        // changed.
        saveUserList(server, "cat_cards", uid, cards);
        syncSignInCard(server, uid);
        return ok(s("银行卡修改成功"));
    }
    return fail("银行卡不存在");
}

Reply deleteBankCard(const Request &request, DevServer &server, const QString &uid)
{
    QJsonArray cards = userList(server, "cat_cards", uid);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (cards.at(i).toObject().value(s("id")).toString() == request.param(s("id"))) {
            // After a removal the next card becomes first, and syncSignInCard reports it, or null
            // once the list is empty.
            cards.removeAt(i);
            saveUserList(server, "cat_cards", uid, cards);
            syncSignInCard(server, uid);
            return ok(s("银行卡已删除"));
        }
    }
    return fail("银行卡不存在");
}

QString areaName(DevServer &server, const QString &id)
{
    // Returns the name for an area id from cat_areas, or an empty string when none matches.
    for (const QJsonValue &area : stateValue(server, "cat_areas").toArray()) {
        if (area.toObject().value(s("id")).toString() == id)
            return area.toObject().value(s("name")).toString();
    }
    return {};
}

Reply userBankInfo(const Request &request, DevServer &server, const QString &uid)
{
    // Matches by card number (the bank_card parameter), not by card id.
    for (const QJsonValue &value : userList(server, "cat_cards", uid)) {
        QJsonObject card = value.toObject();
        if (card.value(s("bankcard")).toString() != request.param(s("bank_card")))
            continue;
        // This reply spells the card status "statsus".
        card.insert(s("statsus"), card.take(s("status")));
        // The three area ids are turned into names; an unknown id gives an empty string.
        card.insert(s("province"), areaName(server, card.value(s("pid")).toString()));
        card.insert(s("city"), areaName(server, card.value(s("cid")).toString()));
        card.insert(s("xian"), areaName(server, card.value(s("xid")).toString()));
        return okData(card);
    }
    return fail("银行卡不存在");
}

void registerBankRoutes(DevServer &server)
{
    server.route(s("UserBank/bankList"), signedIn([](const Request &, DevServer &sv, const QString &uid) {
                     return okData(userList(sv, "cat_cards", uid));
                 }));
    server.route(s("UserBank/userBankInfo"), signedIn(userBankInfo));
    server.route(s("BankInfo/openingBank"),
                 [](const Request &, DevServer &sv) { return okData(stateValue(sv, "cat_opening_banks")); });
    server.route(s("BankInfo/openingBankArea"), [](const Request &r, DevServer &sv) {
        // Without pid the list starts at areas whose parent pid is "0"; each call returns one
        // level of children.
        const QString pid = r.has(s("pid")) ? r.param(s("pid")) : s("0");
        QJsonArray rows;
        for (const QJsonValue &area : stateValue(sv, "cat_areas").toArray()) {
            if (area.toObject().value(s("pid")).toString() == pid)
                rows.append(area);
        }
        return okData(rows);
    });
    server.route(s("BankCard/sendBankCardSms"),
                 signedIn([](const Request &, DevServer &, const QString &) { return ok(s("验证码已发送")); }));
    server.route(s("BankCard/addBankCard"), signedIn(addBankCard));
    server.route(s("BankCard/editBankCard"), signedIn(editBankCard));
    server.route(s("BankCard/deleteBankCard"), signedIn(deleteBankCard));
}

} // namespace

// Registers every route group on the one server. All of them read and write the same server state,
// so for example a trade changes the balance that showMyAccount reports.
void registerCatalogueRoutes(DevServer &server)
{
    registerSsoRoutes(server);
    registerAccountRoutes(server);
    registerProductRoutes(server);
    registerFundsRoutes(server);
    registerBankRoutes(server);
}

} // namespace devserver
