/*
 * Serves the safe-center screens through a table of Operation rows. Each row names a path, an HTTP
 * verb, whether the caller's parameters go out, and what the completion receives. run sends one
 * request through vlk_reply::send and shapes the reply by its row; runRows uses sendReading and
 * appends the reply's "content" list to the caller's ReplyRows. Most public methods map straight
 * onto one row. A few add a failure handler, the session user id, a query that depends on sign-in,
 * or a toast. sharedManager hands out one function-local instance.
 */
#include "server/vlk_safe_center_request.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/values.h"
#include "platform/services/toast_presenter.h"
#include "server/reply_reader_p.h"
#include "server/request_manager_support.h"
#include "server/vlk_user.h"

#include <QJsonObject>

namespace {

using platform::HttpMethod;
using Parameters = VLKSafeCenterRequest::Parameters;

// Which parameters go out: the caller's dictionary, or none at all even when
// the caller passes one.
enum class Sent { Caller, None };
// What the completion receives: (status is 1, "content"), or (true, the whole
// reply) for the operations whose callers test the status themselves.
enum class Hands { Content, WholeReply };

// A constexpr table row. path is a string literal, converted from UTF-8 each time a request is
// sent.
struct Operation
{
    // A relative path, which for the advert rows also carries its query.
    const char *path;
    HttpMethod verb;
    // Sent::None discards parameters even when the public method receives them. For example,
    // getLoginSmsNumber_complete takes p, but kLoginSendSms sends nothing.
    Sent sent;
    // Chooses the completion's arguments in run; runRows accepts only Hands::Content rows.
    Hands hands;
};

// Short aliases that keep each table row on one line.
constexpr auto G = HttpMethod::Get;
constexpr auto P = HttpMethod::Post;

// One row per endpoint; the operations below differ only by their row.
constexpr Operation kGetRealName{"RealName/getRealName", P, Sent::Caller, Hands::Content};
// The same path is sent as a GET by VLKRechargeModeManager::realnameAuthenticationSuccess; here it
// is a POST with no parameters.
constexpr Operation kRealSelect{"RealCheckApi/realSelect", P, Sent::None, Hands::Content};
constexpr Operation kRealInsert{"RealCheckApi/realInsert", P, Sent::Caller, Hands::Content};
constexpr Operation kRealUpdate{"RealCheckApi/realUpdate", P, Sent::Caller, Hands::Content};
constexpr Operation kGetRealShow{"RealCheckApi/getrealshow", P, Sent::None, Hands::Content};
constexpr Operation kPhoneUpdate{"PhoneCheckApi/phoneUpdate", P, Sent::Caller, Hands::Content};
constexpr Operation kPhoneSendSms{"PhoneCheckApi/phoneSendSms", G, Sent::Caller, Hands::Content};
constexpr Operation kUpdateLoginPassword{"AlterLoginPasswordApi/updateLoginPassword", P, Sent::Caller, Hands::Content};
constexpr Operation kLoginSendSms{"AlterLoginPasswordApi/phoneSendSms", G, Sent::None, Hands::Content};
constexpr Operation kUpdatePayPassword{"AlterPayPasswordApi/updatePayPassword", P, Sent::Caller, Hands::Content};
constexpr Operation kPaySendSms{"AlterPayPasswordApi/phoneSendSms", G, Sent::None, Hands::Content};
constexpr Operation kResetPaySendSms{"ResetPayPasswordApi/phoneSendSms", G, Sent::None, Hands::Content};
constexpr Operation kResetPayPassword{"ResetPayPasswordApi/UpdatePayPassword", G, Sent::Caller, Hands::Content};
constexpr Operation kBankCardSms{"BankCard/sendBankCardSms", G, Sent::None, Hands::Content};
constexpr Operation kRule{"AboutRule/rule", G, Sent::None, Hands::Content};
constexpr Operation kVoucherNote{"AboutRule/voucherNote", G, Sent::None, Hands::Content};
constexpr Operation kPackNote{"AboutRule/packNote", G, Sent::None, Hands::Content};
constexpr Operation kPhoneNum{"AboutRule/phoneNum", G, Sent::None, Hands::Content};
constexpr Operation kBankMax{"AboutRule/bankmax", G, Sent::None, Hands::Content};
constexpr Operation kRateVS{"AboutRule/rateVS", P, Sent::None, Hands::Content};
constexpr Operation kAwardSearch{"AwardApi/search", G, Sent::Caller, Hands::Content};
constexpr Operation kCountData{"InviteFriendsInfoApi/getCountData", G, Sent::None, Hands::Content};
constexpr Operation kInviteFriendsAward{"InviteFriendsInfoApi/getInviteFriendsAward", G, Sent::None, Hands::Content};
constexpr Operation kFriendsInvestDetail{"FriendsInvestDetailApi/getFriendsInvestDetail", G, Sent::Caller, Hands::Content};
constexpr Operation kShareData{"Share/data", G, Sent::Caller, Hands::Content};
constexpr Operation kSetTasteCash{"MyTasteApi/setTasteCash", P, Sent::Caller, Hands::Content};
constexpr Operation kShowMyTaste{"MyTasteApi/showMyTaste", P, Sent::None, Hands::Content};
constexpr Operation kTasteCashList{"MyTasteListApi/getTasteCashList", P, Sent::Caller, Hands::Content};
constexpr Operation kToUseTaste{"MyTasteApi/toUseTaste", P, Sent::Caller, Hands::Content};
constexpr Operation kUseTasteCashDetail{"MyTasteApi/useTasteCashDetail", P, Sent::Caller, Hands::Content};
constexpr Operation kShowTasteCashList{"MyTasteApi/showTasteCashList", P, Sent::Caller, Hands::Content};
// WholeReply rows hand over (true, reply) whatever the status.
constexpr Operation kWxQq{"Activity/wxqq", G, Sent::None, Hands::WholeReply};
constexpr Operation kFinancial{"Activity/financial", G, Sent::None, Hands::WholeReply};
constexpr Operation kProductImg{"product/productImg", G, Sent::Caller, Hands::WholeReply};
constexpr Operation kAppVersion{"appVersion/appVersion", G, Sent::Caller, Hands::WholeReply};
// The advert paths carry their query themselves.
constexpr Operation kHomeAdvert{"MobileAdv/indexAdv?page_seat=1&islogin=%@", G, Sent::None, Hands::Content};
// A fixed query with islogin always 1, unlike kHomeAdvert, which fills islogin at send time.
constexpr Operation kResultAdvert{"MobileAdv/indexAdv?page_seat=0&islogin=1", G, Sent::None, Hands::Content};

// The path is passed separately from the row, so a caller can send a formatted path (as
// getPhotoscomplete does) while the row still supplies the verb and the shaping.
void run(const Operation &op, const QString &path, const Parameters &parameters,
         RequestCompletion complete, vlk_reply::FailureHandler onFailure = {})
{
    // With Sent::None the caller's map never leaves this function.
    const Parameters sent = op.sent == Sent::Caller ? parameters : Parameters{};
    const Hands hands = op.hands;
    vlk_reply::send(
        op.verb, path, sent,
        [hands, complete = std::move(complete)](const QJsonValue &reply) {
            // An empty completion still sends the request; the reply is then dropped.
            if (!complete)
                return;
            // WholeReply always reports true, so a refused reply looks like success. Content
            // reports statusIsOne together with the "content" field; for example, a status of 0
            // gives (false, content).
            if (hands == Hands::WholeReply)
                complete(true, reply);
            else
                complete(vlk_reply::statusIsOne(reply), vlk_reply::field(reply, QStringLiteral("content")));
        },
        std::move(onFailure));
}

// Neither short overload passes a failure handler, so a transport failure calls nothing.
void run(const Operation &op, const Parameters &parameters, RequestCompletion complete)
{
    run(op, QString::fromUtf8(op.path), parameters, std::move(complete));
}

void run(const Operation &op, RequestCompletion complete)
{
    run(op, QString::fromUtf8(op.path), Parameters{}, std::move(complete));
}

// The catalogue's failure handler for a caller's RequestFailure.
vlk_reply::FailureHandler failureOf(RequestFailure failure)
{
    // An empty RequestFailure gives an empty handler. The HttpError is dropped because
    // RequestFailure takes no arguments.
    if (!failure)
        return {};
    return [failure = std::move(failure)](const platform::HttpError &) { failure(); };
}

// A list operation's reading of its reply: whether the status is 1, and the
// "content" list into the caller's rows.
bool readRows(const ReplyNode &reply, ReplyRows &rows)
{
    // Appends rather than replaces, so rows the caller already holds stay in front. The list is
    // read even when the status is not 1, and the caller then gets it together with ok false.
    rows.appendList(reply.member("content"));
    return vlk_reply::statusIsOne(reply);
}

// A list operation: the reply read by the list reader.
void runRows(const Operation &op, const Parameters &parameters, ReplyRows rows, RowsCompletion complete,
             vlk_reply::FailureHandler onFailure = {})
{
    // A WholeReply row passed here is caught only in debug builds.
    Q_ASSERT(op.hands == Hands::Content);
    const Parameters sent = op.sent == Sent::Caller ? parameters : Parameters{};
    vlk_reply::sendReading(
        op.verb, QString::fromUtf8(op.path), sent,
        [rows = std::move(rows), complete = std::move(complete)](const ReplyNode &reply) mutable {
            if (!complete)
                return;
            // Reading happens only when a completion exists; otherwise the reply is ignored.
            const bool ok = readRows(reply, rows);
            // The captured rows are moved out, so the caller receives every row that was appended.
            complete(ok, std::move(rows));
        },
        std::move(onFailure));
}

// A text field of a mapped model: numbers arrive as their text; null, absent
// and non-scalar values leave the field empty.
QString textOf(const QJsonValue &value)
{
    return platform::textValue(value, platform::BoolAsText::Yes);
}

const char *kindName(platform::HttpError::Kind kind)
{
    // Covers every listed Kind; "unknown" is reached only for a value outside them.
    switch (kind) {
    case platform::HttpError::Kind::Connection: return "connection";
    case platform::HttpError::Kind::Timeout: return "timeout";
    case platform::HttpError::Kind::HttpStatus: return "http status";
    case platform::HttpError::Kind::ContentType: return "content type";
    case platform::HttpError::Kind::BadJson: return "bad json";
    case platform::HttpError::Kind::BadUrl: return "bad url";
    case platform::HttpError::Kind::TooLarge: return "too large";
    }
    return "unknown";
}

// The error only: its kind, HTTP status and message, never the parameters.
void logTasteCashUsedInfoFailure(const platform::HttpError &error)
{
    // %s takes kindName's text, %d the HTTP status and %@ the error message.
    VLK_DLOG(platform::format(QStringLiteral("getTasteCashUsedInfo: %s (%d): %@"), kindName(error.kind),
                              error.httpStatus, error.message));
}

} // namespace

// Returns nullopt when ParsedReply cannot read the body, and the rows passed in are then lost.
// Otherwise it appends the "content" list and returns (status is 1, rows), the same reading
// runRows gives a live reply.
std::optional<std::pair<bool, ReplyRows>> VLKSafeCenterRequest::readListReply(const QByteArray &body, ReplyRows rows)
{
    const std::optional<ParsedReply> reply = ParsedReply::read(body);
    if (!reply)
        return std::nullopt;
    const bool ok = readRows(reply->root(), rows);
    return std::pair{ok, std::move(rows)};
}

// Content that is not an object gives a default-built model. real_status goes through integerValue
// and the three text fields through textOf, so a numeric card_num becomes its text.
VLKSafeCenterCertifyModel VLKSafeCenterCertifyModel::fromJson(const QJsonValue &content)
{
    VLKSafeCenterCertifyModel model;
    if (!content.isObject())
        return model;
    const QJsonObject object = content.toObject();
    model.real_status = platform::integerValue(object.value(QStringLiteral("real_status")));
    model.realname = textOf(object.value(QStringLiteral("realname")));
    model.card_type = textOf(object.value(QStringLiteral("card_type")));
    model.card_num = textOf(object.value(QStringLiteral("card_num")));
    return model;
}

// Created on first use. Every method is const and goes through the free functions above.
VLKSafeCenterRequest &VLKSafeCenterRequest::sharedManager()
{
    static VLKSafeCenterRequest instance;
    return instance;
}

void VLKSafeCenterRequest::verifyIdentityWithRealName_idNum_complete(const QString &realName, const QString &idNum,
                                                                     RequestCompletion complete) const
{
    // id_number carries the caller's idNum unchanged, and the pair is checked only by the server.
    Parameters parameters{{QStringLiteral("real_name"), realName}, {QStringLiteral("id_number"), idNum}};
    // Without a session user id the key stays out and the server answers with
    // its own message; an id of "<null>" would be worse.
    if (const auto userId = vlk_reply::sessionUserId())
        parameters.insert(QStringLiteral("user_id"), *userId);
    run(kGetRealName, parameters, std::move(complete));
}

// Sent as a POST with no parameters, and the completion receives (status is 1, "content").
void VLKSafeCenterRequest::getCertifyStatus(RequestCompletion complete) const { run(kRealSelect, std::move(complete)); }
void VLKSafeCenterRequest::commitCertifyInfomation_complete(const Parameters &p, RequestCompletion c) const { run(kRealInsert, p, std::move(c)); }
void VLKSafeCenterRequest::updateCertifyInfomation_complete(const Parameters &p, RequestCompletion c) const { run(kRealUpdate, p, std::move(c)); }

void VLKSafeCenterRequest::updateCertifyPage(CertifyCallback callback) const
{
    // Not sent through run, because the callback receives a model rather than (ok, content). It
    // runs for every reply whatever the status, so a refusal gives whatever fromJson makes of its
    // "content". Only the row's verb and path are used.
    vlk_reply::send(kGetRealShow.verb, QString::fromUtf8(kGetRealShow.path), {},
                    [callback = std::move(callback)](const QJsonValue &reply) {
                        if (callback)
                            callback(VLKSafeCenterCertifyModel::fromJson(vlk_reply::field(reply, QStringLiteral("content"))));
                    });
}

void VLKSafeCenterRequest::updatePhoneNumber_complete(const Parameters &p, RequestCompletion c) const { run(kPhoneUpdate, p, std::move(c)); }
void VLKSafeCenterRequest::getPhoneSmsNumber_complete(const Parameters &p, RequestCompletion c) const { run(kPhoneSendSms, p, std::move(c)); }
void VLKSafeCenterRequest::updateLoginPassword_complete(const Parameters &p, RequestCompletion c) const { run(kUpdateLoginPassword, p, std::move(c)); }
void VLKSafeCenterRequest::getLoginSmsNumber_complete(const Parameters &p, RequestCompletion c) const { run(kLoginSendSms, p, std::move(c)); }
void VLKSafeCenterRequest::updatePayPassword_complete(const Parameters &p, RequestCompletion c) const { run(kUpdatePayPassword, p, std::move(c)); }
void VLKSafeCenterRequest::getPaySmsNumber_complete(const Parameters &p, RequestCompletion c) const { run(kPaySendSms, p, std::move(c)); }
void VLKSafeCenterRequest::getPhoneSendSms_complete(const Parameters &p, RequestCompletion c) const { run(kResetPaySendSms, p, std::move(c)); }
void VLKSafeCenterRequest::retrievePayPassword_complete(const Parameters &p, RequestCompletion c) const { run(kResetPayPassword, p, std::move(c)); }
void VLKSafeCenterRequest::getAddBankSmsNumber_complete(const Parameters &p, RequestCompletion c) const { run(kBankCardSms, p, std::move(c)); }

void VLKSafeCenterRequest::getInviteFriendsDescribe(RequestCompletion c) const { run(kRule, std::move(c)); }
void VLKSafeCenterRequest::getvoucherNote_complete(const Parameters &p, RequestCompletion c) const { run(kVoucherNote, p, std::move(c)); }
void VLKSafeCenterRequest::getpackNote_complete(const Parameters &p, RequestCompletion c) const { run(kPackNote, p, std::move(c)); }
// Same row as the two-argument form; only this overload reports transport failures.
void VLKSafeCenterRequest::getpackNote_complete(const Parameters &p, RequestCompletion c, RequestFailure f) const
{
    run(kPackNote, QString::fromUtf8(kPackNote.path), p, std::move(c), failureOf(std::move(f)));
}
void VLKSafeCenterRequest::getphoneNum(RequestCompletion c) const { run(kPhoneNum, std::move(c)); }
void VLKSafeCenterRequest::bankrechageRule(RequestCompletion c) const { run(kBankMax, std::move(c)); }
void VLKSafeCenterRequest::getPersentOthers(RequestCompletion c) const { run(kRateVS, std::move(c)); }

void VLKSafeCenterRequest::getCouponList_complete(const Parameters &p, RequestCompletion c) const { run(kAwardSearch, p, std::move(c)); }
// The list form of the coupon search: rows are filled from "content" and handed back with the
// status flag.
void VLKSafeCenterRequest::getCouponList_complete(const Parameters &p, ReplyRows rows, RowsCompletion c) const
{
    runRows(kAwardSearch, p, std::move(rows), std::move(c));
}
// As the list form above, with transport failures passed to f.
void VLKSafeCenterRequest::getCouponList_complete(const Parameters &p, ReplyRows rows, RowsCompletion c,
                                                  RequestFailure f) const
{
    runRows(kAwardSearch, p, std::move(rows), std::move(c), failureOf(std::move(f)));
}
void VLKSafeCenterRequest::getUserFriendCount(RequestCompletion c) const { run(kCountData, std::move(c)); }
void VLKSafeCenterRequest::getUserFriendCount(RequestCompletion c, RequestFailure f) const
{
    // Same row as the one-argument form, with transport failures passed to f.
    run(kCountData, QString::fromUtf8(kCountData.path), {}, std::move(c), failureOf(std::move(f)));
}
void VLKSafeCenterRequest::getInviteFriendList(RequestCompletion c) const { run(kInviteFriendsAward, std::move(c)); }
void VLKSafeCenterRequest::getInviteFriendList(ReplyRows rows, RowsCompletion c) const
{
    // Sends no parameters, because the row is Sent::None.
    runRows(kInviteFriendsAward, {}, std::move(rows), std::move(c));
}
void VLKSafeCenterRequest::getInviteFriendDetialList_complete(const Parameters &p, RequestCompletion c) const { run(kFriendsInvestDetail, p, std::move(c)); }
void VLKSafeCenterRequest::getInviteFriendDetialList_complete(const Parameters &p, ReplyRows rows,
                                                              RowsCompletion c) const
{
    runRows(kFriendsInvestDetail, p, std::move(rows), std::move(c));
}
// Sends the same request as getUserFriendCount, through the same row.
void VLKSafeCenterRequest::getInviteFriendTitleData(RequestCompletion c) const { run(kCountData, std::move(c)); }
void VLKSafeCenterRequest::getShareContent_complete(const Parameters &p, RequestCompletion c) const { run(kShareData, p, std::move(c)); }

void VLKSafeCenterRequest::setTasteCash_complete(const Parameters &p, RequestCompletion c) const
{
    // The toast is shown synchronously, before the request goes out, on every call.
    platform::ToastPresenter::instance().showMessage(QStringLiteral("正在加载..."));
    run(kSetTasteCash, p, std::move(c));
}

void VLKSafeCenterRequest::showMyTaste_complete(const Parameters &p, RequestCompletion c) const { run(kShowMyTaste, p, std::move(c)); }
void VLKSafeCenterRequest::getTasteCashList_complete(const Parameters &p, RequestCompletion c) const { run(kTasteCashList, p, std::move(c)); }
void VLKSafeCenterRequest::getTasteCashList_complete(const Parameters &p, ReplyRows rows, RowsCompletion c) const
{
    runRows(kTasteCashList, p, std::move(rows), std::move(c));
}
void VLKSafeCenterRequest::toUseTaste_complete(const Parameters &p, RequestCompletion c) const { run(kToUseTaste, p, std::move(c)); }
void VLKSafeCenterRequest::useTasteCashDetail_complete(const Parameters &p, RequestCompletion c) const { run(kUseTasteCashDetail, p, std::move(c)); }

void VLKSafeCenterRequest::getTasteCashUsedInfo_complete(const Parameters &p, RequestCompletion c) const
{
    // Transport failures are only logged. The caller's completion then never runs.
    run(kShowTasteCashList, QString::fromUtf8(kShowTasteCashList.path), p, std::move(c),
        logTasteCashUsedInfoFailure);
}

void VLKSafeCenterRequest::getTasteCashUsedInfo_complete(const Parameters &p, ReplyRows rows, RowsCompletion c) const
{
    // The list form logs transport failures the same way, and the rows are not handed back on a
    // failure.
    runRows(kShowTasteCashList, p, std::move(rows), std::move(c), logTasteCashUsedInfoFailure);
}

// A WholeReply row: the completion always gets true and the whole reply.
void VLKSafeCenterRequest::getQQWechatNum(RequestCompletion c) const { run(kWxQq, std::move(c)); }
void VLKSafeCenterRequest::getShufflingImage(RequestCompletion c) const { run(kFinancial, std::move(c)); }
void VLKSafeCenterRequest::getProductPhotoDetail_complete(const Parameters &p, RequestCompletion c) const { run(kProductImg, p, std::move(c)); }
void VLKSafeCenterRequest::updateApp_complete(const Parameters &p, RequestCompletion c) const { run(kAppVersion, p, std::move(c)); }

void VLKSafeCenterRequest::getPhotoscomplete(RequestCompletion c) const
{
    // The %@ in the row's path is filled at send time with "1" when the shared user reports
    // isLoad, otherwise "0". A loaded user gives MobileAdv/indexAdv?page_seat=1&islogin=1.
    const QString path = platform::format(QString::fromUtf8(kHomeAdvert.path),
                                          VLKUser::shareUser()->isLoad() ? "1" : "0");
    run(kHomeAdvert, path, {}, std::move(c));
}

// Uses the fixed-query advert row, so the request is the same whatever the sign-in state.
void VLKSafeCenterRequest::getBorrowAchieve(RequestCompletion c) const { run(kResultAdvert, std::move(c)); }
