/*
 * Turns each manager operation into one call on the shared reply transport, vlk_reply::send or
 * sendReading, and chooses per operation which part of the reply reaches the caller. Four shapes
 * cover every operation: the whole reply, "content" only when the status is 1, a status flag, or a
 * page of fund records read into a VLKRecordList. A caller's failure callback is wrapped into the
 * transport's failure handler, and the HttpError detail is dropped. readRecordsReply applies the
 * same record reading to bytes already parsed by ParsedReply.
 */
#include "server/request_managers.h"

#include "server/reply_reader_p.h"
#include "server/request_manager_support.h"

using platform::HttpMethod;
using namespace request_managers;

namespace {

// The key sendHandingContent hands on when the status is 1.
constexpr QLatin1StringView kContent{"content"};
// Records per page of the fund-record lists.
constexpr int kRecordsPerPage = 8;

// The caller's failure callback, when given, as the transport's handler.
vlk_reply::FailureHandler onTransportFailure(FailureCallback failure)
{
    // An empty callback gives an empty handler, so the transport gets no handler at all rather
    // than one that does nothing. The HttpError is discarded because FailureCallback takes no
    // arguments.
    if (!failure)
        return {};
    return [failure = std::move(failure)](const platform::HttpError &) { failure(); };
}

// Shared by the three reply shapes below. Only sendHandingReply passes a failure; the content and
// flag shapes leave it empty, so a transport failure there calls nothing.
void send(HttpMethod verb, const char *path, const Parameters &parameters, vlk_reply::ReplyHandler onReply,
          FailureCallback failure = {})
{
    vlk_reply::send(verb, QString::fromUtf8(path), parameters, std::move(onReply),
                    onTransportFailure(std::move(failure)));
}

// The whole reply, every reply; a transport failure calls `failure` when given.
void sendHandingReply(HttpMethod verb, const char *path, const Parameters &parameters, ReplyCallback success,
                      FailureCallback failure = {})
{
    send(
        verb, path, parameters,
        [success = std::move(success)](const QJsonValue &reply) {
            // An empty success still sends the request; the reply is then dropped.
            if (success)
                success(reply);
        },
        std::move(failure));
}

// "content", only when the status is 1.
void sendHandingContent(HttpMethod verb, const char *path, const Parameters &parameters, ReplyCallback success)
{
    send(verb, path, parameters, [success = std::move(success)](const QJsonValue &reply) {
        // A status other than 1 calls nothing, so the caller is never told the request finished.
        if (success && vlk_reply::statusIsOne(reply))
            success(vlk_reply::field(reply, kContent));
    });
}

// Whether the status is 1, every reply.
void sendHandingFlag(HttpMethod verb, const char *path, const Parameters &parameters, FlagCallback complete)
{
    send(verb, path, parameters, [complete = std::move(complete)](const QJsonValue &reply) {
        // Unlike the content shape, the callback runs on every reply, with false for any status
        // other than 1.
        if (complete)
            complete(vlk_reply::statusIsOne(reply));
    });
}

// The page number goes out as given, with no range check, and pageNum is always 8. For example,
// page 3 gives {page: "3", pageNum: "8"}.
Parameters pageParameters(qint64 page)
{
    return {{QStringLiteral("page"), QString::number(page)},
            {QStringLiteral("pageNum"), QString::number(kRecordsPerPage)}};
}

// Reads both status flags, then appends the list found at the chosen location into a fresh
// VLKRecordList. The switch has one case for each RecordsAt value.
RecordsReply recordsOf(const ReplyNode &reply, RecordsAt where)
{
    RecordsReply read;
    read.hasStatus = vlk_reply::hasStatus(reply);
    read.statusIsOne = vlk_reply::statusIsOne(reply);
    switch (where) {
    case RecordsAt::DataInData:
        read.records.rows().appendList(reply.member("data").member("data"));
        break;
    case RecordsAt::Data:
        read.records.rows().appendList(reply.member("data"));
        break;
    case RecordsAt::Content:
        read.records.rows().appendList(reply.member("content"));
        break;
    }
    return read;
}

// A page of records: `success` with the records every reply; given
// `failure`, a refused page calls it instead, or `refused` with the reply's
// "content" when that is given.
void sendPage(const char *path, qint64 page, RecordsAt where, RecordsCallback success, FailureCallback failure,
              RefusalCallback refused)
{
    // Built before the lambda captures failure by move, so the transport handler holds its own
    // copy. Inlined as an argument, the move into the capture could run first and leave the
    // handler empty.
    vlk_reply::FailureHandler onFailure = onTransportFailure(failure);
    vlk_reply::sendReading(
        HttpMethod::Post, QString::fromUtf8(path), pageParameters(page),
        [success = std::move(success), failure = std::move(failure), refused = std::move(refused),
         where](const ReplyNode &reply) {
            // Refusals are handled only when the caller gave failure or refused. With neither, a
            // status other than 1 still reaches success with whatever records were read. When both
            // are given, refused takes precedence over failure.
            if ((failure || refused) && !vlk_reply::statusIsOne(reply)) {
                if (refused)
                    refused(reply.member("content").toJson());
                else
                    failure();
                return;
            }
            // Here the status is 1, or the caller asked for no refusal handling; success receives
            // only the records, not the status flags.
            if (success)
                success(recordsOf(reply, where).records);
        },
        std::move(onFailure));
}

} // namespace

// Returns nullopt when ParsedReply cannot read the body. Otherwise it returns the same
// RecordsReply that recordsOf builds for live pages, with both status flags filled.
std::optional<RecordsReply> request_managers::readRecordsReply(const QByteArray &body, RecordsAt where)
{
    const std::optional<ParsedReply> reply = ParsedReply::read(body);
    if (!reply)
        return std::nullopt;
    return recordsOf(reply->root(), where);
}

void VLKRecordManager::rechargeListWithPage_Seccess(qint64 page, RecordsCallback success,
                                                   FailureCallback failure, RefusalCallback refused) const
{
    // Recharge records are read from the "data" list nested in "data"; the page is passed
    // unchanged to pageParameters.
    sendPage("Recharge/rechargeList", page, RecordsAt::DataInData, std::move(success), std::move(failure),
             std::move(refused));
}

void VLKRecordManager::cashListWithPage_Seccess(qint64 page, RecordsCallback success, FailureCallback failure,
                                               RefusalCallback refused) const
{
    // Withdrawal records are read from the top-level "data" list and paged the same way as
    // recharges.
    sendPage("Cash/cashList", page, RecordsAt::Data, std::move(success), std::move(failure), std::move(refused));
}

void VLKRecordManager::mingXiListSeccess(RecordsCallback success) const
{
    // Not paged: a GET with no parameters and no failure handler, so a transport failure calls
    // nothing.
    vlk_reply::sendReading(HttpMethod::Get, QStringLiteral("MoneyMingxiApi/getMingxi"), {},
                           [success = std::move(success)](const ReplyNode &reply) {
                               // Gated on the presence of the status key, not its value, so a
                               // status of 0 still delivers the "content" list.
                               if (success && vlk_reply::hasStatus(reply))
                                   success(recordsOf(reply, RecordsAt::Content).records);
                           });
}

void InviteCheckManager::getInvestChecksuccess(ReplyCallback success) const
{
    // A GET with no parameters; "content" arrives only when the status is 1.
    sendHandingContent(HttpMethod::Get, "InviteCheckApi/getUserInvite", {}, std::move(success));
}

void VLKInvestmentModeManager::getInvestDetailBothsuccess(ReplyCallback success) const
{
    // The success callback runs on every reply, refused ones included, so the caller must read the
    // status itself.
    sendHandingReply(HttpMethod::Get, "InvestDetailApi/getInvestDetailBoth", {}, std::move(success));
}

void VLKInvestmentModeManager::getItemDetailBothWithID_success(const QString &tradeId, ReplyCallback success) const
{
    Parameters parameters{{QStringLiteral("trade_id"), tradeId}};
    // Without a session user id the key stays out and the server answers with
    // its own failure, which stays silent here.
    if (const auto userId = vlk_reply::sessionUserId())
        parameters.insert(QStringLiteral("user_id"), *userId);
    sendHandingContent(HttpMethod::Get, "InvestItemDetailApi/getItemDetail", parameters, std::move(success));
}

void VLKInvestmentModeManager::getBorrowDetailWithID_success(const QString &borrowId, ReplyCallback success) const
{
    // borrowId goes out unchecked; an empty id is sent as an empty value.
    sendHandingContent(HttpMethod::Get, "BorrowDetailApi/getBorrowDetail", {{QStringLiteral("borrow_id"), borrowId}},
                       std::move(success));
}

void VLKCashDetailModeManager::getshowMoneyDetailsuccess(ReplyCallback success) const
{
    sendHandingContent(HttpMethod::Get, "MoneyDetailApi/showMoneyDetail", {}, std::move(success));
}

void VLKSetTradePasswordManager::setPayPassword_complete(const QString &password, FlagCallback complete) const
{
    // The password goes out as the pay_password parameter of a POST, and the callback receives
    // only the status flag.
    sendHandingFlag(HttpMethod::Post, "Sso/setPayPassword", {{QStringLiteral("pay_password"), password}},
                    std::move(complete));
}

void VLKRechargeModeManager::realInsertWithDic_success(const Parameters &parameters, CardsCallback success) const
{
    vlk_reply::sendReading(HttpMethod::Post, QStringLiteral("UserBank/bankList"), parameters,
                           [success = std::move(success)](const ReplyNode &reply) {
                               // Cards are built only when the status is 1. Any other reply calls
                               // nothing, as a transport failure does.
                               if (!success || !vlk_reply::statusIsOne(reply))
                                   return;
                               VLKRechargeCardList cards;
                               // The rows come from the top-level "data" list into a fresh
                               // VLKRechargeCardList.
                               cards.rows().appendList(reply.member("data"));
                               success(cards);
                           });
}

void VLKRechargeModeManager::realnameAuthenticationSuccess(ReplyCallback success) const
{
    sendHandingReply(HttpMethod::Get, "RealCheckApi/realSelect", {}, std::move(success));
}

void VLKRechargeModeManager::onlinePayWithDic_success(const Parameters &parameters, ReplyCallback success,
                                                     FailureCallback failure) const
{
    // A transport failure goes to failure, but a refused reply still reaches success as the whole
    // reply. The caller must read the status itself.
    sendHandingReply(HttpMethod::Post, "Recharge/onlinePay", parameters, std::move(success), std::move(failure));
}

void VLKRechargeModeManager::onlinePayBaofooWithDic_success(const Parameters &parameters, ReplyCallback success,
                                                           FailureCallback failure) const
{
    // Same shaping as onlinePayWithDic_success, on a different path.
    sendHandingReply(HttpMethod::Post, "Recharge/onlinePayBaofoo", parameters, std::move(success),
                     std::move(failure));
}

void VLKRechargeModeManager::getPhoneCodecomplete(FlagCallback complete) const
{
    // Sent with no parameters; every reply gives the callback true or false.
    sendHandingFlag(HttpMethod::Post, "Cash/sendCashSms", {}, std::move(complete));
}

void VLKRechargeModeManager::authenticationPhoneCodeWithDic_success(const Parameters &parameters,
                                                                    ReplyCallback success,
                                                                    FailureCallback failure) const
{
    // A refused withdrawal reaches success as the whole reply; only a transport failure calls
    // failure.
    sendHandingReply(HttpMethod::Post, "Cash/cashAction", parameters, std::move(success), std::move(failure));
}
