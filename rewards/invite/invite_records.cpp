#include "rewards/invite/invite_records.h"

namespace {

// Key-value coding: a key the dictionary has sets the field, others stay.
void take(const QJsonObject &dic, const char *key, QJsonValue &field)
{
    const auto found = dic.constFind(QLatin1String(key));
    if (found != dic.constEnd())
        field = found.value();
}

template <typename Record>
Record made(const QJsonObject &dic)
{
    Record record;
    record.initWithDictionary(dic);
    return record;
}

} // namespace

void GetInviteFriendInviteList::initWithDictionary(const QJsonObject &dic)
{
    take(dic, "userfriend_name", userfriend_name);
    take(dic, "addtime", addtime);
    take(dic, "register_award", register_award);
    take(dic, "invest_award", invest_award);
    take(dic, "vouchers", vouchers);
    take(dic, "userfriend_id", userfriend_id);
}

GetInviteFriendInviteList GetInviteFriendInviteList::newsWithDictionary(const QJsonObject &dic)
{
    return made<GetInviteFriendInviteList>(dic);
}

void GetInviteFriendDetail::initWithDictionary(const QJsonObject &dic)
{
    take(dic, "user_id", user_id);
    take(dic, "total_money", total_money);
    take(dic, "add_time", add_time);
    take(dic, "product_name", product_name);
}

GetInviteFriendDetail GetInviteFriendDetail::newsWithDictionary(const QJsonObject &dic)
{
    return made<GetInviteFriendDetail>(dic);
}

namespace {

// The row keys, in the order of the fields they fill below.
enum FriendKey : int { FriendName, FriendAddtime, RegisterAward, InvestAward, Vouchers, FriendId };
enum InvestmentKey : int { UserId, TotalMoney, AddTime, ProductName };

} // namespace

ReplyRows GetInviteFriendInviteList::emptyRows()
{
    return ReplyRows({"userfriend_name", "addtime", "register_award", "invest_award", "vouchers", "userfriend_id"},
                     ReplyRows::NonObjects::EmptyRows);
}

GetInviteFriendInviteList GetInviteFriendInviteList::fromRow(const ReplyRows &rows, qsizetype row)
{
    GetInviteFriendInviteList record;
    record.userfriend_name = rows.value(row, FriendName);
    record.addtime = rows.value(row, FriendAddtime);
    record.register_award = rows.value(row, RegisterAward);
    record.invest_award = rows.value(row, InvestAward);
    record.vouchers = rows.value(row, Vouchers);
    record.userfriend_id = rows.value(row, FriendId);
    return record;
}

ReplyRows GetInviteFriendDetail::emptyRows()
{
    return ReplyRows({"user_id", "total_money", "add_time", "product_name"}, ReplyRows::NonObjects::EmptyRows);
}

GetInviteFriendDetail GetInviteFriendDetail::fromRow(const ReplyRows &rows, qsizetype row)
{
    GetInviteFriendDetail record;
    record.user_id = rows.value(row, UserId);
    record.total_money = rows.value(row, TotalMoney);
    record.add_time = rows.value(row, AddTime);
    record.product_name = rows.value(row, ProductName);
    return record;
}

void GetUserIviteDateInformation::initWithDictionary(const QJsonObject &dic)
{
    take(dic, "count", count);
    take(dic, "invest_award", invest_award);
    take(dic, "vouchers", vouchers);
    take(dic, "register_award", register_award);
}

GetUserIviteDateInformation GetUserIviteDateInformation::newsWithDictionary(const QJsonObject &dic)
{
    return made<GetUserIviteDateInformation>(dic);
}

void ShareContentInformation::initWithDictionary(const QJsonObject &dic)
{
    take(dic, "title", title);
    take(dic, "content", content);
    take(dic, "imgurl", imgurl);
    take(dic, "type", type);
}

ShareContentInformation ShareContentInformation::newsWithDictionary(const QJsonObject &dic)
{
    return made<ShareContentInformation>(dic);
}
