#pragma once
// The invitation screens' records: plain objects of the values as received,
// filled by key from a reply element (unknown keys are ignored) or field by
// field by the screens. The friend list and a friend's investments keep their
// replies' rows in the server's list reader (server/reply_rows.h): a record
// is made when its row is read, its fields the row's values (absent for a key
// the row lacks, an element that is not an object giving an empty record).

#include "server/reply_rows.h"

#include <QJsonObject>
#include <QJsonValue>

// One invited friend.
struct GetInviteFriendInviteList
{
    QJsonValue userfriend_name;
    QJsonValue addtime;
    QJsonValue register_award;
    QJsonValue invest_award;
    QJsonValue vouchers;
    QJsonValue userfriend_id;

    void initWithDictionary(const QJsonObject &dic);
    [[nodiscard]] static GetInviteFriendInviteList newsWithDictionary(const QJsonObject &dic);

    [[nodiscard]] static ReplyRows emptyRows();
    [[nodiscard]] static GetInviteFriendInviteList fromRow(const ReplyRows &rows, qsizetype row);
};
using InviteFriendList = ReplyModelList<GetInviteFriendInviteList>;

// One investment of a friend.
struct GetInviteFriendDetail
{
    int status = 0; // never set
    QJsonValue user_id;
    QJsonValue total_money;
    QJsonValue add_time;
    QJsonValue product_name;

    void initWithDictionary(const QJsonObject &dic);
    [[nodiscard]] static GetInviteFriendDetail newsWithDictionary(const QJsonObject &dic);

    [[nodiscard]] static ReplyRows emptyRows();
    [[nodiscard]] static GetInviteFriendDetail fromRow(const ReplyRows &rows, qsizetype row);
};
using FriendInvestmentList = ReplyModelList<GetInviteFriendDetail>;

// The counters as a record; no screen reads it (the counter store serves).
struct GetUserIviteDateInformation
{
    QJsonValue count;
    QJsonValue invest_award;
    QJsonValue vouchers;
    QJsonValue register_award;

    void initWithDictionary(const QJsonObject &dic);
    [[nodiscard]] static GetUserIviteDateInformation newsWithDictionary(const QJsonObject &dic);
};

// One entry of the server's share content; "wx" in `type` marks WeChat's.
struct ShareContentInformation
{
    QJsonValue title;
    QJsonValue content;
    QJsonValue imgurl;
    QJsonValue type;

    void initWithDictionary(const QJsonObject &dic);
    [[nodiscard]] static ShareContentInformation newsWithDictionary(const QJsonObject &dic);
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
