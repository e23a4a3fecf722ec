#pragma once
// The invitation screens' records: plain objects of the values as received,
// filled by key from a reply element (unknown keys are ignored) or field by
// field by the screens. Each lists its reply keys once (fields(), see
// server/reply_record.h). The friend list and a friend's investments keep
// their replies' rows in the server's list reader (server/reply_rows.h): a
// record is made when its row is read, its fields the row's values (absent
// for a key the row lacks, an element that is not an object giving an empty
// record).

#include "server/reply_record.h"

#include <QJsonObject>
#include <QJsonValue>

// One invited friend.
struct GetInviteFriendInviteList : ReplyRecord<GetInviteFriendInviteList>
{
    QJsonValue userfriend_name;
    QJsonValue addtime;
    QJsonValue register_award;
    QJsonValue invest_award;
    QJsonValue vouchers;
    QJsonValue userfriend_id;

    void initWithDictionary(const QJsonObject &dic) { takeFields(dic); }
    [[nodiscard]] static GetInviteFriendInviteList newsWithDictionary(const QJsonObject &dic) { return fromJson(dic); }
    [[nodiscard]] static std::span<const ReplyField<GetInviteFriendInviteList>> fields();
};
using InviteFriendList = ReplyModelList<GetInviteFriendInviteList>;

// One investment of a friend.
struct GetInviteFriendDetail : ReplyRecord<GetInviteFriendDetail>
{
    int status = 0; // never set
    QJsonValue user_id;
    QJsonValue total_money;
    QJsonValue add_time;
    QJsonValue product_name;

    void initWithDictionary(const QJsonObject &dic) { takeFields(dic); }
    [[nodiscard]] static GetInviteFriendDetail newsWithDictionary(const QJsonObject &dic) { return fromJson(dic); }
    [[nodiscard]] static std::span<const ReplyField<GetInviteFriendDetail>> fields();
};
using FriendInvestmentList = ReplyModelList<GetInviteFriendDetail>;

// The counters as a record; no screen reads it (the counter store serves).
struct GetUserIviteDateInformation : ReplyRecord<GetUserIviteDateInformation>
{
    QJsonValue count;
    QJsonValue invest_award;
    QJsonValue vouchers;
    QJsonValue register_award;

    void initWithDictionary(const QJsonObject &dic) { takeFields(dic); }
    [[nodiscard]] static GetUserIviteDateInformation newsWithDictionary(const QJsonObject &dic) { return fromJson(dic); }
    [[nodiscard]] static std::span<const ReplyField<GetUserIviteDateInformation>> fields();
};

// One entry of the server's share content; "wx" in `type` marks WeChat's.
struct ShareContentInformation : ReplyRecord<ShareContentInformation>
{
    QJsonValue title;
    QJsonValue content;
    QJsonValue imgurl;
    QJsonValue type;

    void initWithDictionary(const QJsonObject &dic) { takeFields(dic); }
    [[nodiscard]] static ShareContentInformation newsWithDictionary(const QJsonObject &dic) { return fromJson(dic); }
    [[nodiscard]] static std::span<const ReplyField<ShareContentInformation>> fields();
};

// The referrer check's reply as the referrer screen keeps it.
struct InviteCheckInformation
{
    int status = 0;
    QJsonValue user_id;
    QJsonValue username;
    QJsonValue invite_uid;
    QJsonValue invite_code;
};
