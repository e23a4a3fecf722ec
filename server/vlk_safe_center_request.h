#pragma once
// The second request catalogue: account security, rule texts, coupons,
// invitations, experience gold, adverts, product photos and the version check.
// It keeps no reply stores and posts no notifications; every operation sends
// one request and hands the reply to the caller's completion. It has no state,
// so any instance serves and may be dropped as soon as the call returns.

#include "server/reply_rows.h"

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

// ok is true exactly when the reply's "status" reads as the integer 1; content
// is the reply's "content" as received (Undefined when absent). Runs on the
// main thread, at most once, and only when the transport succeeded.
using RequestCompletion = std::function<void(bool ok, const QJsonValue &content)>;
// The list operations' other form: ok as above; `rows`, made by the caller
// with the keys its model reads, filled with the elements of the reply's
// "content" list by the server's list reader (none when "content" is not a
// list), whatever the status. Runs on the same terms.
using RowsCompletion = std::function<void(bool ok, ReplyRows rows)>;
// Told once, on the main thread, that a request came to nothing: a transport
// failure (the client's time-out included). The operations that take one
// call it instead of their completion.
using RequestFailure = std::function<void()>;

// The real-name record that updateCertifyPage() maps from "content".
struct VLKSafeCenterCertifyModel
{
    qint64 real_status = 0;
    QString realname;
    QString card_type;
    QString card_num;

    [[nodiscard]] static VLKSafeCenterCertifyModel fromJson(const QJsonValue &content);
};

class VLKSafeCenterRequest final
{
public:
    using Parameters = QMap<QString, QString>;
    using CertifyCallback = std::function<void(const VLKSafeCenterCertifyModel &model)>;

    VLKSafeCenterRequest() = default;
    static VLKSafeCenterRequest &sharedManager();

    // What a list operation reads of a reply's bytes held by the caller:
    // whether the status is 1, and `rows` filled from "content";
    // std::nullopt when the bytes are not JSON (a transport failure to the
    // operations).
    [[nodiscard]] static std::optional<std::pair<bool, ReplyRows>> readListReply(const QByteArray &body,
                                                                                 ReplyRows rows);

    // Operations marked "not sent" take the dictionary their callers pass but
    // send no parameters.

    // Account security.
    void verifyIdentityWithRealName_idNum_complete(const QString &realName, const QString &idNum,
                                                   RequestCompletion complete) const;
    void getCertifyStatus(RequestCompletion complete) const;
    void commitCertifyInfomation_complete(const Parameters &parameters, RequestCompletion complete) const;
    void updateCertifyInfomation_complete(const Parameters &parameters, RequestCompletion complete) const;
    // Maps "content" whatever the status.
    void updateCertifyPage(CertifyCallback callback) const;
    void updatePhoneNumber_complete(const Parameters &parameters, RequestCompletion complete) const;
    void getPhoneSmsNumber_complete(const Parameters &parameters, RequestCompletion complete) const;
    void updateLoginPassword_complete(const Parameters &parameters, RequestCompletion complete) const;
    void getLoginSmsNumber_complete(const Parameters &notSent, RequestCompletion complete) const;
    void updatePayPassword_complete(const Parameters &parameters, RequestCompletion complete) const;
    void getPaySmsNumber_complete(const Parameters &notSent, RequestCompletion complete) const;
    void getPhoneSendSms_complete(const Parameters &notSent, RequestCompletion complete) const;
    void retrievePayPassword_complete(const Parameters &parameters, RequestCompletion complete) const;
    void getAddBankSmsNumber_complete(const Parameters &notSent, RequestCompletion complete) const;

    // Rules, notes and numbers.
    void getInviteFriendsDescribe(RequestCompletion complete) const;
    void getvoucherNote_complete(const Parameters &notSent, RequestCompletion complete) const;
    void getpackNote_complete(const Parameters &notSent, RequestCompletion complete) const;
    void getpackNote_complete(const Parameters &notSent, RequestCompletion complete, RequestFailure failure) const;
    void getphoneNum(RequestCompletion complete) const;
    void bankrechageRule(RequestCompletion complete) const;
    void getPersentOthers(RequestCompletion complete) const;

    // Coupons, invitations and sharing.
    void getCouponList_complete(const Parameters &parameters, RequestCompletion complete) const;
    void getCouponList_complete(const Parameters &parameters, ReplyRows rows, RowsCompletion complete) const;
    void getCouponList_complete(const Parameters &parameters, ReplyRows rows, RowsCompletion complete,
                                RequestFailure failure) const;
    void getUserFriendCount(RequestCompletion complete) const;
    void getUserFriendCount(RequestCompletion complete, RequestFailure failure) const;
    void getInviteFriendList(RequestCompletion complete) const;
    void getInviteFriendList(ReplyRows rows, RowsCompletion complete) const;
    void getInviteFriendDetialList_complete(const Parameters &parameters, RequestCompletion complete) const;
    void getInviteFriendDetialList_complete(const Parameters &parameters, ReplyRows rows,
                                            RowsCompletion complete) const;
    void getInviteFriendTitleData(RequestCompletion complete) const;
    void getShareContent_complete(const Parameters &parameters, RequestCompletion complete) const;

    // Experience gold.
    // Shows the waiting toast "正在加载..." first; the caller hides it.
    void setTasteCash_complete(const Parameters &parameters, RequestCompletion complete) const;
    void showMyTaste_complete(const Parameters &notSent, RequestCompletion complete) const;
    void getTasteCashList_complete(const Parameters &parameters, RequestCompletion complete) const;
    void getTasteCashList_complete(const Parameters &parameters, ReplyRows rows, RowsCompletion complete) const;
    void toUseTaste_complete(const Parameters &parameters, RequestCompletion complete) const;
    void useTasteCashDetail_complete(const Parameters &parameters, RequestCompletion complete) const;
    // Also writes a transport failure to the debug log.
    void getTasteCashUsedInfo_complete(const Parameters &parameters, RequestCompletion complete) const;
    void getTasteCashUsedInfo_complete(const Parameters &parameters, ReplyRows rows, RowsCompletion complete) const;

    // Home, product, adverts and version. The first four hand over the whole
    // reply with ok true whatever its status; their callers test it.
    void getQQWechatNum(RequestCompletion complete) const;
    void getShufflingImage(RequestCompletion complete) const;
    void getProductPhotoDetail_complete(const Parameters &parameters, RequestCompletion complete) const;
    // May be called off the main thread; the completion still runs on it.
    void updateApp_complete(const Parameters &parameters, RequestCompletion complete) const;
    // The home pop-up advert; "islogin" follows the session user at call time.
    void getPhotoscomplete(RequestCompletion complete) const;
    // The invest-result advert.
    void getBorrowAchieve(RequestCompletion complete) const;
};
