#pragma once
// The request managers: model-returning calls for one area each, created by
// the screen that uses them. They keep no state, post no notifications and
// store nothing; each operation decides what its callback receives and when.
// Callbacks run on the main thread, at most once per request, never after a
// transport failure, and also after the screen that sent them has gone.

#include "server/record_model.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace request_managers {
using Parameters = QMap<QString, QString>;
using ReplyCallback = std::function<void(const QJsonValue &value)>;
using FlagCallback = std::function<void(bool ok)>;
using RecordsCallback = std::function<void(const VLKRecordList &records)>;
using CardsCallback = std::function<void(const VLKRechargeCardList &cards)>;
// Told that a request came to nothing: a transport failure (the client's
// time-out included) or, where the operation says so, a refused reply.
using FailureCallback = std::function<void()>;
// Told that the server refused a request, with the reply's "content" (the
// server's message, when it sent one).
using RefusalCallback = std::function<void(const QJsonValue &content)>;

// Where a fund-record reply keeps its list: the recharge page in the "data"
// list of its "data" object, the withdrawal page in "data", the fund details
// in "content".
enum class RecordsAt { DataInData, Data, Content };
// What a fund-record operation reads of its reply: whether it carries
// "status", whether that is 1, and the records (read by the server's list
// reader, each made when it is read).
struct RecordsReply
{
    bool hasStatus = false;
    bool statusIsOne = false;
    VLKRecordList records;
};
// The same reading of a reply's bytes held by the caller; std::nullopt when
// they are not JSON (a transport failure to the operations).
[[nodiscard]] std::optional<RecordsReply> readRecordsReply(const QByteArray &body, RecordsAt where);
} // namespace request_managers

// Fund records, eight to a page.
class VLKRecordManager final
{
public:
    // Records from the "data" list inside the reply's "data" object; every
    // reply. Given `failure`, a page that does not come (a transport failure
    // or a status other than 1) calls it instead of `success`. Given
    // `refused`, a status other than 1 calls that one instead, with the
    // reply's "content".
    void rechargeListWithPage_Seccess(qint64 page, request_managers::RecordsCallback success,
                                      request_managers::FailureCallback failure = {},
                                      request_managers::RefusalCallback refused = {}) const;
    // Records from the reply's "data" list; every reply; `failure` and
    // `refused` as above.
    void cashListWithPage_Seccess(qint64 page, request_managers::RecordsCallback success,
                                  request_managers::FailureCallback failure = {},
                                  request_managers::RefusalCallback refused = {}) const;
    // Records from the reply's "content" list; only when the reply carries a
    // "status" key (whatever its value).
    void mingXiListSeccess(request_managers::RecordsCallback success) const;
};

// The referrer check.
class InviteCheckManager final
{
public:
    // "content" ({"invite_code", "invite_uid"}) when the status is 1.
    void getInvestChecksuccess(request_managers::ReplyCallback success) const;
};

// Investment records and details.
class VLKInvestmentModeManager final
{
public:
    // The whole reply, every reply.
    void getInvestDetailBothsuccess(request_managers::ReplyCallback success) const;
    // "content" when the status is 1; sends the session user's id as it is now.
    void getItemDetailBothWithID_success(const QString &tradeId, request_managers::ReplyCallback success) const;
    // "content" when the status is 1.
    void getBorrowDetailWithID_success(const QString &borrowId, request_managers::ReplyCallback success) const;
};

// The fund overview.
class VLKCashDetailModeManager final
{
public:
    // "content" when the status is 1.
    void getshowMoneyDetailsuccess(request_managers::ReplyCallback success) const;
};

// Setting the trade password.
class VLKSetTradePasswordManager final
{
public:
    // True when the status is 1, false otherwise; every reply.
    void setPayPassword_complete(const QString &password, request_managers::FlagCallback complete) const;
};

// Recharge and withdrawal.
class VLKRechargeModeManager final
{
public:
    // The user's bank cards from the reply's "data" list, when the status is 1.
    void realInsertWithDic_success(const request_managers::Parameters &parameters,
                                   request_managers::CardsCallback success) const;
    // The whole reply, every reply.
    void realnameAuthenticationSuccess(request_managers::ReplyCallback success) const;
    // The first gateway's order: the whole reply, every reply; a transport
    // failure calls `failure` when given.
    void onlinePayWithDic_success(const request_managers::Parameters &parameters,
                                  request_managers::ReplyCallback success,
                                  request_managers::FailureCallback failure = {}) const;
    // The second gateway's trade number: the whole reply, every reply; a
    // transport failure calls `failure` when given.
    void onlinePayBaofooWithDic_success(const request_managers::Parameters &parameters,
                                        request_managers::ReplyCallback success,
                                        request_managers::FailureCallback failure = {}) const;
    // True when the status is 1, false otherwise; every reply.
    void getPhoneCodecomplete(request_managers::FlagCallback complete) const;
    // The withdrawal result: the whole reply, every reply; a transport
    // failure calls `failure` when given.
    void authenticationPhoneCodeWithDic_success(const request_managers::Parameters &parameters,
                                                request_managers::ReplyCallback success,
                                                request_managers::FailureCallback failure = {}) const;
};
