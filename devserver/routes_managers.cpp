/*
 * Serves the second catalogue's and the request managers' endpoints against the dev server's
 * shared JSON state: real-name checks, phone and password changes, rule texts and shares,
 * vouchers, experience gold, home content, and the investment, money and recharge screens. Most
 * handlers go through signedIn. It resolves the session's user, gives the handler a copy of that
 * user's account data, and writes the copy back only when the handler changed it. Sign-in fields
 * are read through userField and written through setUserField, which both prefer the shared
 * "users" record over the account copy. The handlers without sign-in only read seed sections from
 * the state and change nothing.
 */
#include "devserver/dev_server.h"
#include "devserver/routes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

// Default handlers of the second catalogue's and the request managers' own
// endpoints. Per-user data lives under "mgr_accounts" in the state, keyed by
// the session's user id; a user without an entry starts from "default". The
// sign-in data (passwords, phone, real name and ID number) stay in the shared
// "users" records, so that a changed password is the one the sign-in checks.

namespace devserver {
namespace {

// State key of the per-user data: an object whose keys are user ids, plus the fallback entry named
// by kDefault.
const QString kAccounts = QStringLiteral("mgr_accounts");
// Fallback read by account(). signedIn saves a user's first change under that user's own id, so
// this entry is not rewritten by a user's change.
const QString kDefault = QStringLiteral("default");

// Success envelope with status 1, carrying the content as given (an object, array or text).
Reply ok(const QJsonValue &content)
{
    return Reply::envelope(1, content);
}

// Failure envelope with status 0, carrying the message text as its content.
Reply fail(const QString &message)
{
    return Reply::envelope(0, message);
}

// Returns a copy: the user's entry when present, otherwise the default entry, and an empty object
// when "mgr_accounts" is missing or not an object. Changes to the copy reach the state only
// through saveAccount.
QJsonObject account(DevServer &server, const QString &userId)
{
    const QJsonObject accounts = server.state().value(kAccounts).toObject();
    if (accounts.contains(userId))
        return accounts.value(userId).toObject();
    return accounts.value(kDefault).toObject();
}

// Read-modify-write of the whole accounts object. The new data replaces any earlier entry of the
// same user id entirely rather than merging keys.
void saveAccount(DevServer &server, const QString &userId, const QJsonObject &data)
{
    QJsonObject accounts = server.state().value(kAccounts).toObject();
    accounts.insert(userId, data);
    server.state().insert(kAccounts, accounts);
}

// A missing key or a non-object value gives an empty object, so lookups in it give undefined
// values that handlers pass on or refuse.
QJsonObject section(DevServer &server, const char *key)
{
    return server.state().value(QLatin1StringView(key)).toObject();
}

// The shared "sms_code" wins whenever it is a string. Only otherwise is the manager's own
// "mgr_sms_code" consulted.
QString smsCode(DevServer &server)
{
    const QJsonValue shared = server.state().value(QStringLiteral("sms_code"));
    if (shared.isString())
        return shared.toString();
    return server.state().value(QStringLiteral("mgr_sms_code")).toString();
}

// A sign-in field of the user: from the shared "users" record when it has
// one, else from the user's own account data here.
QString userField(DevServer &server, const QString &userId, const QJsonObject &account, const QString &key)
{
    // The record's key wins even when its value is empty, so an empty shared field hides any value
    // of that key in the account data.
    const QJsonObject record = server.userRecord(userId);
    if (record.contains(key))
        return record.value(key).toString();
    return account.value(key).toString();
}

void setUserField(DevServer &server, const QString &userId, QJsonObject &account, const QString &key,
                  const QString &value)
{
    // Only the first user record with a matching uid is updated, and the users array is written
    // back at once. The account copy is left untouched in that case, so signedIn does not save for
    // this change alone.
    QJsonArray users = server.state().value(QStringLiteral("users")).toArray();
    for (qsizetype i = 0; i < users.size(); ++i) {
        QJsonObject user = users.at(i).toObject();
        if (user.value(QStringLiteral("uid")).toString() != userId)
            continue;
        user.insert(key, value);
        users.replace(i, user);
        server.state().insert(QStringLiteral("users"), users);
        return;
    }
    // With no matching record, the value lands in the account copy, which signedIn then saves
    // because it changed.
    account.insert(key, value);
}

// Verified when the account says so or the sign-in record holds a real name.
int realStatus(DevServer &server, const QString &userId, const QJsonObject &account)
{
    // Example: own 0 with a card number in the sign-in record gives 1, and own 2 (submitted for
    // review) stays 2 whatever the record holds.
    const int own = account.value(QStringLiteral("real_status")).toInt();
    if (own == 0 && !userField(server, userId, account, QStringLiteral("card_num")).isEmpty())
        return 1;
    return own;
}

bool isPhoneNumber(const QString &text)
{
    // Exactly eleven digits starting with 1. Spaces, a plus sign or a country prefix make it fail.
    static const QRegularExpression pattern(QStringLiteral("^1\\d{10}$"));
    return pattern.match(text).hasMatch();
}

bool isIdNumber(const QString &text)
{
    // Either 15 digits, or 17 digits followed by a digit or an X in either case. Only the shape is
    // checked, no checksum.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{15}|\\d{17}[\\dXx])$"));
    return pattern.match(text).hasMatch();
}

// A handler that needs a signed-in user: the session's user id and account.
using UserHandler = std::function<Reply(const Request &, DevServer &, const QString &userId, QJsonObject &account)>;

// Without a session user, it replies with the login-needed reply and runs nothing. The handler's
// writes to other parts of the state happen directly inside the handler, independent of the save
// below.
Handler signedIn(UserHandler handler)
{
    return [handler = std::move(handler)](const Request &request, DevServer &server) {
        const QString userId = server.sessionUser(request);
        if (userId.isEmpty())
            return DevServer::needLogin();
        QJsonObject data = account(server, userId);
        const QJsonObject before = data;
        Reply reply = handler(request, server, userId, data);
        // Saving only on change means a user who only reads never gets an entry and keeps seeing
        // the default. Once a changed default copy is saved under the user's id, it shadows the
        // default for that user.
        if (data != before)
            saveAccount(server, userId, data);
        return reply;
    };
}

// No code is generated or stored here. The check routes compare against smsCode instead.
Reply sentCode()
{
    return ok(QStringLiteral("验证码已发送"));
}

void registerSecurityRoutes(DevServer &server)
{
    server.route(QStringLiteral("POST"), QStringLiteral("RealName/getRealName"),
                 signedIn([](const Request &r, DevServer &s, const QString &userId, QJsonObject &a) {
                     // The posted user_id must be the session's own, so a request without it is
                     // refused.
                     if (r.param(QStringLiteral("user_id")) != userId)
                         return fail(QStringLiteral("用户信息错误"));
                     const QString name = r.param(QStringLiteral("real_name")).trimmed();
                     const QString number = r.param(QStringLiteral("id_number"));
                     if (name.isEmpty())
                         return fail(QStringLiteral("请输入真实姓名"));
                     if (!isIdNumber(number))
                         return fail(QStringLiteral("身份证号码格式不正确"));
                     // Status 1 is set directly with no review step, unlike realInsert's status 2.
                     // Name and number go to the sign-in record when one exists.
                     a.insert(QStringLiteral("real_status"), 1);
                     setUserField(s, userId, a, QStringLiteral("realname"), name);
                     setUserField(s, userId, a, QStringLiteral("card_num"), number);
                     return ok(QStringLiteral("实名认证成功"));
                 }));

    // The second catalogue POSTs it, the recharge manager GETs it.
    server.route(QStringLiteral("RealCheckApi/realSelect"),
                 signedIn([](const Request &, DevServer &s, const QString &userId, QJsonObject &a) {
                     // Reports the derived status, so a card number already in the sign-in record
                     // counts as verified before any submission here.
                     return ok(QJsonObject{{QStringLiteral("real_status"), realStatus(s, userId, a)}});
                 }));

    // Shared by insert and update. Both overwrite the account copy's name and number (not the
    // sign-in record) and set status 2, without checking the number's format. card_type keeps its
    // earlier value when the request omits it.
    const auto storeCertify = [](const Request &r, DevServer &, const QString &, QJsonObject &a) {
        const QString name = r.param(QStringLiteral("realname")).trimmed();
        const QString number = r.param(QStringLiteral("card_num"));
        if (name.isEmpty() || number.isEmpty())
            return fail(QStringLiteral("请填写完整的认证信息"));
        a.insert(QStringLiteral("realname"), name);
        a.insert(QStringLiteral("card_num"), number);
        if (r.has(QStringLiteral("card_type")))
            a.insert(QStringLiteral("card_type"), r.param(QStringLiteral("card_type")));
        a.insert(QStringLiteral("real_status"), 2); // under review
        return ok(QStringLiteral("提交成功，请等待审核"));
    };
    server.route(QStringLiteral("POST"), QStringLiteral("RealCheckApi/realInsert"), signedIn(storeCertify));
    server.route(QStringLiteral("POST"), QStringLiteral("RealCheckApi/realUpdate"), signedIn(storeCertify));

    server.route(QStringLiteral("POST"), QStringLiteral("RealCheckApi/getrealshow"),
                 signedIn([](const Request &, DevServer &s, const QString &userId, QJsonObject &a) {
                     // card_type comes only from the account data and the other two fields come
                     // through userField. So after realInsert, the shown name can still be the
                     // sign-in record's rather than the one just submitted.
                     return ok(QJsonObject{
                         {QStringLiteral("real_status"), realStatus(s, userId, a)},
                         {QStringLiteral("realname"), userField(s, userId, a, QStringLiteral("realname"))},
                         {QStringLiteral("card_type"), a.value(QStringLiteral("card_type"))},
                         {QStringLiteral("card_num"), userField(s, userId, a, QStringLiteral("card_num"))}});
                 }));

    server.route(QStringLiteral("GET"), QStringLiteral("PhoneCheckApi/phoneSendSms"),
                 signedIn([](const Request &r, DevServer &, const QString &, QJsonObject &a) {
                     const QString phone = r.param(QStringLiteral("phone"));
                     if (!isPhoneNumber(phone))
                         return fail(QStringLiteral("手机号码格式不正确"));
                     // phoneUpdate later insists on this pending number, and a second send
                     // replaces it.
                     a.insert(QStringLiteral("pending_phone"), phone);
                     return sentCode();
                 }));
    server.route(QStringLiteral("POST"), QStringLiteral("PhoneCheckApi/phoneUpdate"),
                 signedIn([](const Request &r, DevServer &s, const QString &userId, QJsonObject &a) {
                     const QString phone = r.param(QStringLiteral("phone"));
                     // The phone must match the last send before the code is checked. A failed
                     // code leaves the pending phone in place for a retry.
                     if (phone.isEmpty() || phone != a.value(QStringLiteral("pending_phone")).toString())
                         return fail(QStringLiteral("请先获取验证码"));
                     if (r.param(QStringLiteral("code")) != smsCode(s))
                         return fail(QStringLiteral("验证码错误"));
                     setUserField(s, userId, a, QStringLiteral("phone"), phone);
                     // The account summary shows the phone number too.
                     QJsonObject summaries = s.state().value(QStringLiteral("accounts")).toObject();
                     // Only an existing summary is updated; none is created for a user without
                     // one.
                     if (summaries.contains(userId)) {
                         QJsonObject summary = summaries.value(userId).toObject();
                         summary.insert(QStringLiteral("phone"), phone);
                         summaries.insert(userId, summary);
                         s.state().insert(QStringLiteral("accounts"), summaries);
                     }
                     // Clearing it means any further change needs a fresh send first.
                     a.remove(QStringLiteral("pending_phone"));
                     return ok(QStringLiteral("手机号码修改成功"));
                 }));

    // These three sends store nothing. The matching update routes check only the code against
    // smsCode.
    for (const char *path : {"AlterLoginPasswordApi/phoneSendSms", "AlterPayPasswordApi/phoneSendSms",
                             "ResetPayPasswordApi/phoneSendSms"}) {
        server.route(QStringLiteral("GET"), QString::fromUtf8(path),
                     signedIn([](const Request &, DevServer &, const QString &, QJsonObject &) { return sentCode(); }));
    }

    server.route(QStringLiteral("POST"), QStringLiteral("AlterLoginPasswordApi/updateLoginPassword"),
                 signedIn([](const Request &r, DevServer &s, const QString &userId, QJsonObject &a) {
                     // The code is checked before the old password, so a wrong code is reported
                     // even when the old password is wrong too.
                     if (r.param(QStringLiteral("code")) != smsCode(s))
                         return fail(QStringLiteral("验证码错误"));
                     if (r.param(QStringLiteral("old_login_password"))
                         != userField(s, userId, a, QStringLiteral("password")))
                         return fail(QStringLiteral("原登录密码错误"));
                     const QString fresh = r.param(QStringLiteral("new_login_password"));
                     // size() counts UTF-16 units, so six ASCII characters meet the minimum.
                     if (fresh.size() < 6)
                         return fail(QStringLiteral("新密码不能少于6位"));
                     setUserField(s, userId, a, QStringLiteral("password"), fresh);
                     return ok(QStringLiteral("登录密码修改成功"));
                 }));

    server.route(QStringLiteral("POST"), QStringLiteral("AlterPayPasswordApi/updatePayPassword"),
                 signedIn([](const Request &r, DevServer &s, const QString &userId, QJsonObject &a) {
                     if (r.param(QStringLiteral("code")) != smsCode(s))
                         return fail(QStringLiteral("验证码错误"));
                     if (r.param(QStringLiteral("old_pay_password"))
                         != userField(s, userId, a, QStringLiteral("pay_password")))
                         return fail(QStringLiteral("原交易密码错误"));
                     const QString fresh = r.param(QStringLiteral("new_pay_password"));
                     if (fresh.size() < 6)
                         return fail(QStringLiteral("交易密码不能少于6位"));
                     setUserField(s, userId, a, QStringLiteral("pay_password"), fresh);
                     return ok(QStringLiteral("交易密码修改成功"));
                 }));

    server.route(QStringLiteral("GET"), QStringLiteral("ResetPayPasswordApi/UpdatePayPassword"),
                 signedIn([](const Request &r, DevServer &s, const QString &userId, QJsonObject &a) {
                     // Reset takes no old password. Instead, the request's ID number must match
                     // the one on file.
                     const QString fresh = r.param(QStringLiteral("new_pay_password"));
                     if (r.param(QStringLiteral("code")) != smsCode(s))
                         return fail(QStringLiteral("验证码错误"));
                     if (fresh != r.param(QStringLiteral("again_pay_password")))
                         return fail(QStringLiteral("两次输入的交易密码不一致"));
                     if (fresh.size() < 6)
                         return fail(QStringLiteral("交易密码不能少于6位"));
                     const QString card = userField(s, userId, a, QStringLiteral("card_num"));
                     // The comparison ignores case, so a final x matches X. An empty number on
                     // file refuses every reset.
                     if (card.isEmpty() || r.param(QStringLiteral("card_num")).compare(card, Qt::CaseInsensitive) != 0)
                         return fail(QStringLiteral("身份证号码与实名信息不符"));
                     setUserField(s, userId, a, QStringLiteral("pay_password"), fresh);
                     return ok(QStringLiteral("交易密码重置成功"));
                 }));
}

void registerRuleRoutes(DevServer &server)
{
    // GET rules text and lists, straight from the seed.
    for (const char *key : {"rule", "voucherNote", "packNote", "phoneNum", "bankmax"}) {
        // name is captured by value and the section is read per request, so a changed state shows
        // without registering again.
        const QString name = QString::fromUtf8(key);
        server.route(QStringLiteral("GET"), QStringLiteral("AboutRule/") + name,
                     [name](const Request &, DevServer &s) { return ok(section(s, "mgr_rules").value(name)); });
    }
    // rateVS alone is a POST, and it reads its own key of the same section.
    server.route(QStringLiteral("POST"), QStringLiteral("AboutRule/rateVS"), [](const Request &, DevServer &s) {
        return ok(section(s, "mgr_rules").value(QStringLiteral("rateVS")));
    });

    server.route(QStringLiteral("GET"), QStringLiteral("Share/data"), [](const Request &r, DevServer &s) {
        const QString type = r.param(QStringLiteral("type"));
        QJsonArray rows;
        for (const QJsonValue &row : s.state().value(QStringLiteral("mgr_share")).toArray()) {
            if (row.toObject().value(QStringLiteral("type")).toString() == type)
                rows.append(row);
        }
        // No matching row gives a failure rather than an empty list.
        if (rows.isEmpty())
            return fail(QStringLiteral("暂无分享内容"));
        return ok(rows);
    });

    server.route(QStringLiteral("GET"), QStringLiteral("AwardApi/search"),
                 signedIn([](const Request &r, DevServer &, const QString &, QJsonObject &a) {
                     const QString status = r.param(QStringLiteral("status"));
                     // The status must be one of the three coupon states; anything else is refused
                     // before the list is read.
                     if (status != QLatin1String("notUse") && status != QLatin1String("use")
                         && status != QLatin1String("overdue"))
                         return fail(QStringLiteral("参数错误"));
                     // With "money" only the vouchers usable for that amount.
                     const bool forAmount = r.has(QStringLiteral("money"));
                     // Example: money=500 keeps a coupon with min_money "100" and skips one with
                     // "1000". A non-numeric money parses as 0, leaving only coupons whose minimum
                     // is 0 or less.
                     const double amount = r.param(QStringLiteral("money")).toDouble();
                     QJsonArray rows;
                     for (const QJsonValue &row : a.value(QStringLiteral("coupons")).toArray()) {
                         const QJsonObject coupon = row.toObject();
                         if (coupon.value(QStringLiteral("status")).toString() != status)
                             continue;
                         if (forAmount && coupon.value(QStringLiteral("min_money")).toString().toDouble() > amount)
                             continue;
                         rows.append(coupon);
                     }
                     return ok(rows);
                 }));
}

// The user_id a request names must be the session's own.
bool namesOtherUser(const Request &r, const QString &userId)
{
    // A missing user_id passes here. The other taste routes compare the parameter directly and so
    // refuse a request without it.
    return r.has(QStringLiteral("user_id")) && r.param(QStringLiteral("user_id")) != userId;
}

void registerTasteRoutes(DevServer &server)
{
    // Sent with and without "user_id".
    server.route(QStringLiteral("POST"), QStringLiteral("MyTasteApi/showMyTaste"),
                 signedIn([](const Request &r, DevServer &, const QString &userId, QJsonObject &a) {
                     if (namesOtherUser(r, userId))
                         return fail(QStringLiteral("用户信息错误"));
                     return ok(a.value(QStringLiteral("taste")));
                 }));
    server.route(QStringLiteral("POST"), QStringLiteral("MyTasteListApi/getTasteCashList"),
                 signedIn([](const Request &r, DevServer &, const QString &userId, QJsonObject &a) {
                     if (r.param(QStringLiteral("user_id")) != userId)
                         return fail(QStringLiteral("用户信息错误"));
                     return ok(a.value(QStringLiteral("taste_list")));
                 }));
    server.route(QStringLiteral("POST"), QStringLiteral("MyTasteApi/showTasteCashList"),
                 signedIn([](const Request &r, DevServer &, const QString &userId, QJsonObject &a) {
                     if (r.param(QStringLiteral("user_id")) != userId)
                         return fail(QStringLiteral("用户信息错误"));
                     return ok(a.value(QStringLiteral("taste_used")));
                 }));

    // Using an experience-gold grant turns its "taste_status" to "1"; the
    // detail tells whether it is invested.
    server.route(QStringLiteral("POST"), QStringLiteral("MyTasteApi/toUseTaste"),
                 signedIn([](const Request &r, DevServer &, const QString &userId, QJsonObject &a) {
                     if (r.param(QStringLiteral("user_id")) != userId)
                         return fail(QStringLiteral("用户信息错误"));
                     // Only the first grant with the requested id is examined. A status of "1"
                     // refuses a second use.
                     QJsonArray list = a.value(QStringLiteral("taste_list")).toArray();
                     for (qsizetype i = 0; i < list.size(); ++i) {
                         QJsonObject taste = list.at(i).toObject();
                         if (taste.value(QStringLiteral("taste_id")).toString() != r.param(QStringLiteral("taste_id")))
                             continue;
                         if (taste.value(QStringLiteral("taste_status")).toString() == QLatin1String("1"))
                             return fail(QStringLiteral("该体验金已使用"));
                         taste.insert(QStringLiteral("taste_status"), QStringLiteral("1"));
                         list.replace(i, taste);
                         // Writing the list back into the account copy is what makes signedIn save
                         // the change.
                         a.insert(QStringLiteral("taste_list"), list);
                         return ok(QJsonObject{{QStringLiteral("taste_status"), QStringLiteral("1")}});
                     }
                     return fail(QStringLiteral("体验金不存在"));
                 }));
    server.route(QStringLiteral("POST"), QStringLiteral("MyTasteApi/useTasteCashDetail"),
                 signedIn([](const Request &r, DevServer &, const QString &userId, QJsonObject &a) {
                     if (r.param(QStringLiteral("user_id")) != userId)
                         return fail(QStringLiteral("用户信息错误"));
                     for (const QJsonValue &row : a.value(QStringLiteral("taste_list")).toArray()) {
                         const QJsonObject taste = row.toObject();
                         // invest_status mirrors taste_status, so it reads "1" once toUseTaste has
                         // run for that grant.
                         if (taste.value(QStringLiteral("taste_id")).toString() == r.param(QStringLiteral("taste_id")))
                             return ok(QJsonObject{{QStringLiteral("invest_status"), taste.value(QStringLiteral("taste_status"))},
                                                   {QStringLiteral("money"), taste.value(QStringLiteral("money"))},
                                                   {QStringLiteral("interest"), taste.value(QStringLiteral("interest"))}});
                     }
                     return fail(QStringLiteral("体验金不存在"));
                 }));
}

void registerHomeRoutes(DevServer &server)
{
    // Whole-reply endpoints: their payload sits at the top level or in "content".
    server.route(QStringLiteral("GET"), QStringLiteral("Activity/wxqq"), [](const Request &, DevServer &s) {
        // Whole-object reply: the section's keys sit at the top level, and status is forced to 1,
        // replacing any status the seed holds.
        QJsonObject reply = section(s, "mgr_wxqq");
        reply.insert(QStringLiteral("status"), 1);
        return Reply::json(reply);
    });
    server.route(QStringLiteral("GET"), QStringLiteral("Activity/financial"), [](const Request &, DevServer &s) {
        // The banners value is passed through as stored, whatever its JSON type.
        return ok(s.state().value(QStringLiteral("mgr_banners")));
    });
    server.route(QStringLiteral("GET"), QStringLiteral("product/productImg"), [](const Request &r, DevServer &s) {
        const QJsonArray photos = section(s, "mgr_product_photos").value(r.param(QStringLiteral("pid"))).toArray();
        // No photos gives status 0 with an empty array as content rather than a message.
        if (photos.isEmpty())
            return Reply::envelope(0, QJsonArray());
        return ok(photos);
    });
    server.route(QStringLiteral("GET"), QStringLiteral("appVersion/appVersion"), [](const Request &r, DevServer &s) {
        // type selects an entry of the section. Only an object counts, so an unknown type or a
        // malformed entry gets the failure.
        const QJsonValue version = section(s, "mgr_app_version").value(r.param(QStringLiteral("type")));
        if (!version.isObject())
            return fail(QStringLiteral("未知的客户端类型"));
        return ok(version);
    });
    server.route(QStringLiteral("GET"), QStringLiteral("MobileAdv/indexAdv"), [](const Request &r, DevServer &s) {
        const QJsonObject adverts = section(s, "mgr_adverts");
        const QString seat = r.param(QStringLiteral("page_seat"));
        if (seat == QLatin1String("1")) {
            // The edits below touch a copy, so the stored home advert keeps its own url for
            // signed-in visitors.
            QJsonObject advert = adverts.value(QStringLiteral("home")).toObject();
            // Signed-out visitors see the registration advert instead.
            if (r.param(QStringLiteral("islogin")) != QLatin1String("1")) {
                advert.insert(QStringLiteral("url_style"), QStringLiteral("1"));
                advert.insert(QStringLiteral("url"), QStringLiteral("4"));
            }
            return ok(advert);
        }
        // Seat 0 passes the result advert through as stored; any other seat, or none, fails.
        if (seat == QLatin1String("0"))
            return ok(adverts.value(QStringLiteral("result")));
        return fail(QStringLiteral("暂无广告"));
    });
}

void registerManagerOnlyRoutes(DevServer &server)
{
    server.route(QStringLiteral("GET"), QStringLiteral("MoneyMingxiApi/getMingxi"),
                 signedIn([](const Request &, DevServer &, const QString &, QJsonObject &a) {
                     // The money records are returned as stored, with no paging or filtering.
                     return ok(a.value(QStringLiteral("mingxi")));
                 }));
    server.route(QStringLiteral("GET"), QStringLiteral("InviteCheckApi/getUserInvite"),
                 signedIn([](const Request &, DevServer &s, const QString &userId, QJsonObject &a) {
                     // The referrer bound at registration or by the referrer
                     // screen lives in the sign-in record.
                     return ok(QJsonObject{{QStringLiteral("invite_code"), a.value(QStringLiteral("invite_code"))},
                                           {QStringLiteral("invite_uid"),
                                            userField(s, userId, a, QStringLiteral("invite_uid"))}});
                 }));
    server.route(QStringLiteral("GET"), QStringLiteral("InvestDetailApi/getInvestDetailBoth"),
                 signedIn([](const Request &, DevServer &, const QString &userId, QJsonObject &a) {
                     QJsonArray rows;
                     for (const QJsonValue &row : a.value(QStringLiteral("investments")).toArray()) {
                         QJsonObject investment = row.toObject();
                         // user_id is stamped on copies for the reply only. The stored rows stay
                         // without it, and since the account is unchanged nothing is saved.
                         investment.insert(QStringLiteral("user_id"), userId);
                         rows.append(investment);
                     }
                     return ok(rows);
                 }));
    server.route(QStringLiteral("GET"), QStringLiteral("InvestItemDetailApi/getItemDetail"),
                 signedIn([](const Request &r, DevServer &, const QString &userId, QJsonObject &a) {
                     // Unlike the list above, the detail requires the posted user_id to be the
                     // session's own.
                     if (r.param(QStringLiteral("user_id")) != userId)
                         return fail(QStringLiteral("用户信息错误"));
                     const QJsonValue detail =
                         a.value(QStringLiteral("item_details")).toObject().value(r.param(QStringLiteral("trade_id")));
                     if (!detail.isObject())
                         return fail(QStringLiteral("投资记录不存在"));
                     return ok(detail);
                 }));
    server.route(QStringLiteral("GET"), QStringLiteral("BorrowDetailApi/getBorrowDetail"),
                 [](const Request &r, DevServer &s) {
                     // Borrow details need no sign-in; the id is a key of the section object.
                     const QJsonValue borrow = section(s, "mgr_borrows").value(r.param(QStringLiteral("borrow_id")));
                     if (!borrow.isObject())
                         return fail(QStringLiteral("借款信息不存在"));
                     return ok(borrow);
                 });
    server.route(QStringLiteral("GET"), QStringLiteral("MoneyDetailApi/showMoneyDetail"),
                 signedIn([](const Request &, DevServer &s, const QString &userId, QJsonObject &a) {
                     // The balances the account summary reports (and trades
                     // and withdrawals change) are the overview's too.
                     QJsonObject detail = a.value(QStringLiteral("money_detail")).toObject();
                     const QJsonObject summary =
                         s.state().value(QStringLiteral("accounts")).toObject().value(userId).toObject();
                     // Example: a summary with use_money "80.00" replaces the stored overview's
                     // use_money, while keys the summary lacks keep their stored values. The
                     // merged copy is only returned, never saved.
                     for (const char *key : {"use_money", "total", "earned", "red_package"}) {
                         const QString name = QString::fromUtf8(key);
                         if (summary.contains(name))
                             detail.insert(name, summary.value(name));
                     }
                     return ok(detail);
                 }));
    server.route(QStringLiteral("POST"), QStringLiteral("Recharge/onlinePayBaofoo"),
                 signedIn([](const Request &r, DevServer &, const QString &userId, QJsonObject &) {
                     // Every field must be non-empty, and the first empty one ends the request.
                     for (const char *key : {"payment_type", "recharge_money", "realname", "usercardid", "bankcard"}) {
                         if (r.param(QString::fromUtf8(key)).isEmpty())
                             return fail(QStringLiteral("充值信息不完整"));
                     }
                     bool isNumber = false;
                     const double amount = r.param(QStringLiteral("recharge_money")).toDouble(&isNumber);
                     if (!isNumber || amount <= 0)
                         return fail(QStringLiteral("充值金额错误"));
                     // One counter for the whole process, shared by all users and never saved. For
                     // user id 7, the first call gives BF7000001 and the next BF7000002. The
                     // account data is not touched, so no balance changes here.
                     static int serial = 0;
                     const QString tradeNo = QStringLiteral("BF%1%2").arg(userId).arg(++serial, 6, 10, QLatin1Char('0'));
                     return ok(QJsonObject{{QStringLiteral("retCode"), QStringLiteral("0000")},
                                           {QStringLiteral("tradeNo"), tradeNo},
                                           {QStringLiteral("retMsg"), QStringLiteral("交易已受理")}});
                 }));
}

} // namespace

void registerManagerRoutes(DevServer &server)
{
    // Registers the five groups in this order; the separate functions only split the route list.
    registerSecurityRoutes(server);
    registerRuleRoutes(server);
    registerTasteRoutes(server);
    registerHomeRoutes(server);
    registerManagerOnlyRoutes(server);
}

} // namespace devserver
