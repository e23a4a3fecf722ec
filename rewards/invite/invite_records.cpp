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
