// The rewards routes: vouchers and their rules, red packets, experience gold
// ("taste" on the server), invitations with counts, friends and friends'
// investments, share texts, the referrer check and the staff channel. Data:
// seed/rewards.json and the user's account record.
#include "devserver/route_support.h"
#include "devserver/routes.h"

#include <QUrl>

#include <algorithm>

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

// ---- Vouchers ----

// "status" "notUse", "use" or "overdue"; with "money", only the vouchers
// that an investment of that amount may use.
Reply searchCoupons(const Request &request, DevServer &, Account &account)
{
    const QString status = request.param(u"status"_s);
    if (status != u"notUse"_s && status != u"use"_s && status != u"overdue"_s)
        return fail(u"参数错误"_s);
    const bool forAmount = request.has(u"money"_s);
    const double amount = request.param(u"money"_s).toDouble();
    QJsonArray rows;
    for (const QJsonValue &row : account.list(field::kCoupons)) {
        const QJsonObject coupon = row.toObject();
        if (coupon.value(u"status"_s).toString() != status)
            continue;
        if (forAmount && moneyValue(coupon.value(u"min_money"_s)) > amount)
            continue;
        rows.append(coupon);
    }
    return ok(rows);
}

// The share texts of every target ("wx" WeChat friends, "qq" QQ and WeChat
// moments) for the device that asks ("type" "ios").
Reply shareData(const Request &request, DevServer &server)
{
    if (request.param(u"type"_s) != u"ios"_s)
        return fail(u"暂无分享内容"_s);
    return ok(stateArray(server, "share"));
}

// The experience-gold share page "Share/ShareList/tid/<id>/uid/<user>": its
// button asks the application to share the page's "share/appshare" link.
Reply shareListPage(const Request &request, DevServer &server)
{
    QString tid;
    QString uid;
    for (qsizetype i = 0; i + 1 < request.extra.size(); i += 2) {
        if (request.extra.at(i) == u"tid"_s)
            tid = request.extra.at(i + 1);
        else if (request.extra.at(i) == u"uid"_s)
            uid = request.extra.at(i + 1);
    }
    const QJsonObject taste = findRow(accountById(server, uid).list(field::kTasteList), "taste_id", tid);
    const QString money = taste.isEmpty() ? u"0"_s : taste.value(u"money"_s).toString();
    const QString link = server.baseUrl() + u"share/appshare?tid="_s + QString::fromLatin1(QUrl::toPercentEncoding(tid))
                         + u"&uid="_s + QString::fromLatin1(QUrl::toPercentEncoding(uid));
    const QString html =
        u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
        "</head><body style=\"font-family:sans-serif;text-align:center;background:#fff6e8\">"
        "<h2>体验金大放送</h2><p>我获得了 <b>%1</b> 元体验金，快来一起领取吧！</p>"
        "<p><a id=\"share\" href=\"%2\" style=\"display:inline-block;padding:12px 40px;background:#f25a5a;"
        "color:#fff;border-radius:6px;text-decoration:none\">分享给好友</a></p></body></html>"_s
            .arg(money.toHtmlEscaped(), link.toHtmlEscaped());
    return Reply::raw(200, "text/html; charset=utf-8", html.toUtf8());
}

// ---- Invitations and staff ----

Reply getInviteCode(const Request &, DevServer &, Account &account)
{
    return ok(QJsonObject{{u"is_staff"_s, !account.staffId().isEmpty()}, {u"staff_id"_s, account.staffId()}});
}

// An employee binds to one account: another account asking for the same
// employee learns nothing of the employee's name or ID number.
Reply getStaff(const Request &request, DevServer &server, Account &account)
{
    const QJsonObject staff = findRow(stateArray(server, "staff"), "staff_id", request.param(u"staff_id"_s));
    if (staff.isEmpty())
        return fail(u"员工编号不存在"_s);
    const QString staffId = staff.value(u"staff_id"_s).toString();
    if (otherAccountWith(server, account, [&staffId](const Account &other) { return other.staffId() == staffId; })
            .exists())
        return fail(u"该员工编号已绑定其他账户"_s);
    account.setStaffId(staffId);
    QJsonObject data = staff;
    data.insert(u"user_id"_s, request.param(u"user_id"_s));
    return ok(QJsonObject{{u"data"_s, data}});
}

// The staff number of the employee with that real name ("username") and ID
// number ("number").
Reply getEmployeeNumber(const Request &request, DevServer &server)
{
    for (const QJsonValue &value : stateArray(server, "staff")) {
        const QJsonObject staff = value.toObject();
        if (staff.value(u"realname"_s).toString() == request.param(u"username"_s)
            && staff.value(u"card_num"_s).toString() == request.param(u"number"_s))
            return ok(staff.value(u"staff_id"_s));
    }
    return fail(u"未查询到员工信息"_s);
}

// The investments of one of the user's own invited friends.
Reply getFriendsInvestDetail(const Request &request, DevServer &, Account &account)
{
    const QJsonObject invite = account.object(field::kInvite);
    return ok(invite.value(u"friend_investments"_s).toObject().value(request.param(u"userfriend_id"_s)).toArray());
}

// The referrer bound at registration or by the referrer screen; "0" when
// none is.
Reply getUserInvite(const Request &, DevServer &, Account &account)
{
    const QString referrer = account.referrer();
    return ok(QJsonObject{{u"invite_code"_s, account.text(field::kInviteCode)},
                          {u"invite_uid"_s, referrer.isEmpty() ? u"0"_s : referrer}});
}

// ---- Experience gold ----

// GET answers at the top level; POST (the second catalogue's form, with the
// trigger position) inside "content".
Reply setTasteCash(const Request &request, DevServer &)
{
    const QString money = u"5000"_s;
    const QString description = u"恭喜您获得5000元体验金"_s;
    if (request.method == u"POST"_s)
        return ok(QJsonObject{{u"money"_s, money}, {u"description"_s, description}});
    return Reply::json(QJsonObject{
        {u"status"_s, 1}, {u"content"_s, u"成功"_s}, {u"money"_s, money}, {u"description"_s, description}});
}

// A list of the account's, for a request that names the user.
Handler ownList(const char *key)
{
    return signedIn([key](const Request &request, DevServer &, Account &account) {
        if (!namesAccount(request, account))
            return wrongUser();
        return ok(account.list(key));
    });
}

// ---- Experience-gold movements ----

// One movement of the usage detail: "img_url" "1" for income received, "0"
// for experience gold put to use; "time" in Unix seconds.
void addTasteMovement(Account &account, const QJsonValue &title, const QJsonValue &amount, bool received)
{
    QJsonArray used = account.list(field::kTasteUsed);
    used.prepend(QJsonObject{{u"title"_s, title},
                             {u"amount"_s, amount},
                             {u"img_url"_s, received ? u"1"_s : u"0"_s},
                             {u"time"_s, QString::fromLatin1(kFixtureTime)},
                             {u"date"_s, u"2016-06-04"_s}});
    account.set(field::kTasteUsed, used);
}

// The item `taste_id` of the list and its index; -1 when there is none.
qsizetype tasteIndex(const QJsonArray &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(u"taste_id"_s).toString() == id)
            return i;
    }
    return -1;
}

// Using a grant turns its "taste_status" to "1": its money is no longer
// available and it shows in the usage detail.
Reply toUseTaste(const Request &request, DevServer &, Account &account)
{
    if (!namesAccount(request, account))
        return wrongUser();
    QJsonArray list = account.list(field::kTasteList);
    const qsizetype i = tasteIndex(list, request.param(u"taste_id"_s));
    if (i < 0)
        return fail(u"体验金不存在"_s);
    QJsonObject taste = list.at(i).toObject();
    if (taste.value(u"taste_status"_s).toString() != u"0"_s)
        return fail(u"该体验金暂不可使用"_s);
    taste.insert(u"taste_status"_s, u"1"_s);
    list.replace(i, taste);
    account.set(field::kTasteList, list);

    QJsonObject summary = account.object(field::kTaste);
    const double available = moneyValue(summary.value(u"avaliable_money"_s)) - moneyValue(taste.value(u"money"_s));
    summary.insert(u"avaliable_money"_s, QString::number(std::max(0.0, available)));
    account.set(field::kTaste, summary);
    addTasteMovement(account, taste.value(u"title"_s), taste.value(u"money"_s), false);
    return ok(QJsonObject{{u"taste_status"_s, u"1"_s}});
}

// Collecting the income of a grant whose term is over ("taste_status" "2"):
// only after an investment ("invest_status" 0 otherwise); the income joins
// the usable balance and the collected income, and the grant turns "3".
Reply useTasteCashDetail(const Request &request, DevServer &, Account &account)
{
    if (!namesAccount(request, account))
        return wrongUser();
    QJsonArray list = account.list(field::kTasteList);
    const qsizetype i = tasteIndex(list, request.param(u"taste_id"_s));
    if (i < 0)
        return fail(u"体验金不存在"_s);
    QJsonObject taste = list.at(i).toObject();
    if (taste.value(u"taste_status"_s).toString() != u"2"_s)
        return fail(u"该体验金暂无可领取收益"_s);
    if (account.list(field::kInvestments).isEmpty())
        return ok(QJsonObject{{u"invest_status"_s, 0}});
    const double interest = moneyValue(taste.value(u"interest"_s));
    taste.insert(u"taste_status"_s, u"3"_s);
    list.replace(i, taste);
    account.set(field::kTasteList, list);
    account.set(field::kUseMoney, moneyText(moneyValue(account.value(field::kUseMoney)) + interest));
    QJsonObject summary = account.object(field::kTaste);
    summary.insert(u"getted_interest"_s, moneyText(moneyValue(summary.value(u"getted_interest"_s)) + interest));
    summary.insert(u"will_interest"_s,
                   moneyText(std::max(0.0, moneyValue(summary.value(u"will_interest"_s)) - interest)));
    account.set(field::kTaste, summary);
    addTasteMovement(account, taste.value(u"title"_s), taste.value(u"interest"_s), true);
    return ok(QJsonObject{{u"invest_status"_s, 1}});
}

} // namespace

void registerRewardsRoutes(DevServer &server)
{
    server.route(u"GET"_s, u"AwardApi/search"_s, signedIn(searchCoupons));
    for (const char *key : {"rule", "voucherNote", "packNote"}) {
        const QString name = QString::fromLatin1(key);
        server.route(u"GET"_s, u"AboutRule/"_s + name,
                     [name](const Request &, DevServer &sv) { return ok(stateObject(sv, "rules").value(name)); });
    }
    server.route(u"GET"_s, u"Share/data"_s, shareData);
    server.route(u"GET"_s, u"Share/ShareList"_s, shareListPage);
    server.route(u"FirstMyAccountApi/sendRedPackage"_s,
                 signedIn([](const Request &, DevServer &, Account &) { return ok(u"代金券已发放"_s); }));

    // The main catalogue's and the second catalogue's forms alike.
    server.route(u"InviteFriendsInfoApi/getInviteCode"_s, signedIn(getInviteCode));
    server.route(u"InviteFriendsInfoApi/getCountData"_s, signedIn([](const Request &, DevServer &, Account &account) {
                     return ok(pick(account.object(field::kInvite), {"count", "register_award", "invest_award", "vouchers"},
                                    u"0"_s));
                 }));
    server.route(u"InviteFriendsInfoApi/getInviteFriendsAward"_s,
                 signedIn([](const Request &, DevServer &, Account &account) {
                     return ok(account.object(field::kInvite).value(u"friends"_s).toArray());
                 }));
    server.route(u"FriendsInvestDetailApi/getFriendsInvestDetail"_s, signedIn(getFriendsInvestDetail));
    server.route(u"GET"_s, u"InviteCheckApi/getUserInvite"_s, signedIn(getUserInvite));
    server.route(u"Staff/getStaff"_s, signedIn(getStaff));
    server.route(u"Staff/getEmployeeNumber"_s, getEmployeeNumber);

    server.route(u"MyTasteApi/setTasteCash"_s, setTasteCash);
    // Sent with and without "user_id".
    server.route(u"POST"_s, u"MyTasteApi/showMyTaste"_s, signedIn([](const Request &r, DevServer &, Account &account) {
                     if (!namesAccount(r, account, false))
                         return wrongUser();
                     return ok(account.value(field::kTaste));
                 }));
    server.route(u"POST"_s, u"MyTasteListApi/getTasteCashList"_s, ownList(field::kTasteList));
    server.route(u"POST"_s, u"MyTasteApi/showTasteCashList"_s, ownList(field::kTasteUsed));
    server.route(u"POST"_s, u"MyTasteApi/toUseTaste"_s, signedIn(toUseTaste));
    server.route(u"POST"_s, u"MyTasteApi/useTasteCashDetail"_s, signedIn(useTasteCashDetail));
}

} // namespace devserver
