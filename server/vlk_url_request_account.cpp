// Account summary, invitation, staff, news and grant requests.
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "server/notification_names.h"
#include "server/reply_stores_account.h"
#include "server/reply_stores_sso.h"
#include "server/vlk_url_request.h"
#include "server/vlk_url_request_p.h"
#include "server/vlk_user.h"

using namespace catalogue;
using platform::HttpMethod;

namespace {

// The server's answer when it holds no session for the request.
constexpr char kNoSessionMessage[] = "请先登录";

// These four, like kSetTasteCash, give only a path and a method: their replies go through send()
// to the hand-written handlers in this file, not to handle().
constexpr Endpoint kShowMyAccount{"MyAccountApi/showMyAccount", HttpMethod::Get};
constexpr Endpoint kGetInviteCode{"InviteFriendsInfoApi/getInviteCode", HttpMethod::Get};
constexpr Endpoint kGetStaff{"Staff/getStaff", HttpMethod::Post};
constexpr Endpoint kGetEmployeeNumber{"Staff/getEmployeeNumber", HttpMethod::Post};
// The referrer binding shares its path with setRegisterInvite: only the store
// and the notification differ.
constexpr Endpoint kIntroducer{"Sso/setRegisterInvite", HttpMethod::Post, Shape::Plain,
                               &storeOf<introducerInformation>, kIntroducerNotification};
// A successful reply copies the fields of its "content" object, even an empty one, since
// fieldsNeedEntries is false; a status-0 reply stores "content" itself; the notification posts
// either way.
constexpr Endpoint kGetCountData{"InviteFriendsInfoApi/getCountData", HttpMethod::Get, Shape::Fields,
                                 &storeOf<getCountDataInformation>, kInviteCountDataNotification,
                                 PostWhen::Always, "content", ContentWhen::OnFailure, false};
// On status 0 the rows of the previous reply stay, and only "content" is stored.
constexpr Endpoint kGetInviteFriendsAward{"InviteFriendsInfoApi/getInviteFriendsAward", HttpMethod::Get,
                                          Shape::ColumnsKeptOnFailure,
                                          &storeOf<getInviteFriendsAwardInformation>,
                                          kInviteFriendsAwardNotification, PostWhen::Always, "content"};
// Unlike the award list, a status-0 reply here clears the rows and stores "content".
constexpr Endpoint kGetFriendsInvestDetail{"FriendsInvestDetailApi/getFriendsInvestDetail", HttpMethod::Get,
                                           Shape::Columns, &storeOf<getFriendsInvestDetailInformation>,
                                           kFriendBorrowDetailNotification, PostWhen::Always, "content",
                                           ContentWhen::OnFailure};
// "content" is stored on failure and also when a successful reply's list is empty.
constexpr Endpoint kGetNewsList{"News/getNewsList", HttpMethod::Post, Shape::Columns,
                                &storeOf<VLKInfromation>, kNewsListNotification, PostWhen::Always,
                                "content", ContentWhen::OnFailureOrEmpty};
// A status-0 reply stores "content" but posts nothing.
constexpr Endpoint kGetNewsDetail{"News/getNewsDetail", HttpMethod::Post, Shape::Fields,
                                  &storeOf<getNewsDetailInformation>, kNewsDetailNotification,
                                  PostWhen::OnSuccess, "content", ContentWhen::OnFailure, false};
constexpr Endpoint kSendRedPackage{"FirstMyAccountApi/sendRedPackage", HttpMethod::Get, Shape::Plain,
                                   &storeOf<vouchersInformation>, kSendRedPackageNotification};
constexpr Endpoint kSetTasteCash{"MyTasteApi/setTasteCash", HttpMethod::Get};

QString k(const char *key)
{
    return QString::fromLatin1(key);
}

QJsonValue contentOf(const QJsonObject &reply)
{
    return reply.value(QLatin1StringView("content"));
}

// A non-zero status updates the session user from "content" and posts, without storing "content";
// status 0 stores it and posts unless the server reports no session.
void handleAccountReply(const QJsonObject &reply)
{
    auto *store = getUserAccountInformation::sharedManager();
    const int status = statusOf(reply);
    store->setStatus(status);
    if (status != 0) {
        // Balances come only from an object: anything else would read as an
        // empty summary and wipe the balances and their settings keys.
        const QJsonValue content = contentOf(reply);
        if (content.isObject())
            VLKUser::shareUser()->initUserInfoByDic(content.toObject());
        postNotification(kUserInfoNotification);
        return;
    }
    store->setContent(contentOf(reply));
    // The test is an exact match on the text; any other message, or a content that is not a
    // string, still posts the notification.
    if (contentOf(reply) == QJsonValue(QString::fromUtf8(kNoSessionMessage))) {
        // The server holds no session: sign out here; the asking screen gets
        // no notification.
        VLKUser::shareUser()->logOut();
        return;
    }
    postNotification(kUserInfoNotification);
}

// On status 0 "content" is stored and both staff notifications post; otherwise the fields of
// content.data are taken, and only the notification that matches sender posts.
void handleStaffReply(const QJsonObject &reply, int sender)
{
    auto *store = GetStaffInformation::sharedManager();
    const int status = statusOf(reply);
    store->setStatus(status);
    if (status == 0) {
        store->setContent(contentOf(reply));
        postNotification(kStaffChannelNotification);
        postNotification(kChangeStaffNumberNotification);
        return;
    }
    // A content without an object "data" member hands takeFields an empty object.
    store->takeFields(contentOf(reply).toObject().value(QLatin1StringView("data")).toObject());
    VLKUser *user = VLKUser::shareUser();
    bool userSender = true;
    if (sender != 0) {
        postNotification(kChangeStaffNumberNotification);
        // With a non-zero sender the user is flagged as sender only while at the SignedUp step;
        // with sender 0 it always is.
        userSender = user->step() == int(AccountStep::SignedUp);
    } else {
        postNotification(kStaffChannelNotification);
    }
    QJsonObject dic;
    dic.insert(k("realname"), store->realname());
    dic.insert(k("card_num"), store->card_num());
    // This runs after the notification is posted, so observers see the new store while the user
    // record is not yet updated from it.
    user->initUserByDic_sender(dic, userSender);
}

} // namespace

void VLKUrlRequest::GetUserAccountIndex()
{
    send(kShowMyAccount, {}, handleAccountReply);
}

void VLKUrlRequest::getInviteCode()
{
    send(kGetInviteCode, {}, [](const QJsonObject &reply) {
        // A "content" that is no object is treated as a failure: it would
        // otherwise reset the staff flag.
        const QJsonValue content = contentOf(reply);
        if (statusOf(reply) != 0 && content.isObject())
            VLKUser::shareUser()->initEmployeeNumber(content.toObject());
    });
}

void VLKUrlRequest::getStaff_staff_id_sender(const QString &user_id, const QString &staff_id, int sender)
{
    send(kGetStaff, {{k("user_id"), user_id}, {k("staff_id"), staff_id}},
         [sender](const QJsonObject &reply) { handleStaffReply(reply, sender); });
}

void VLKUrlRequest::getEmployeeNumber_number(const QString &userName, const QString &number)
{
    send(kGetEmployeeNumber, {{k("username"), userName}, {k("number"), number}}, [](const QJsonObject &reply) {
        const bool ok = statusOf(reply) != 0;
        // In memory only: the settings key "staffID" is not written here.
        if (ok)
            VLKUser::shareUser()->setStaffID(contentOf(reply));
        // The notification carries "1" or "0" as its object, so it posts for every reply, failed
        // ones included.
        platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(kQueryStaffChannelNotification),
                                                           QString(ok ? QStringLiteral("1") : QStringLiteral("0")));
    });
}

void VLKUrlRequest::introducer(const QString &invite_uid)
{
    introducer(invite_uid, {});
}

void VLKUrlRequest::introducer(const QString &invite_uid, std::function<void()> answering)
{
    // sendReading is called directly rather than request() so that answering can run before
    // handle(); no failure handler is passed, so a transport failure calls neither.
    sendReading(kIntroducer, {{k("invite_uid"), invite_uid}},
                [answering = std::move(answering)](const ReplyNode &reply) {
                    if (answering)
                        answering();
                    handle(kIntroducer, *kIntroducer.store(), reply);
                });
}

void VLKUrlRequest::getCountData()
{
    // Sent without parameters; the reply goes through handle() with the endpoint's settings above.
    request(kGetCountData);
}

void VLKUrlRequest::getInviteFriendsAward()
{
    request(kGetInviteFriendsAward);
}

void VLKUrlRequest::getFriendsInvestDetail(const QString &userfriend_id)
{
    request(kGetFriendsInvestDetail, {{k("userfriend_id"), userfriend_id}});
}

void VLKUrlRequest::getInfromationList_and(const QString &page, const QString &limit)
{
    request(kGetNewsList, {{k("page"), page}, {k("limit"), limit}});
}

void VLKUrlRequest::getInfromation(const QString &new_id)
{
    // The empty callbacks are tested before use in request() and sendReading(), so passing them is
    // allowed.
    getInfromation(new_id, {}, {});
}

void VLKUrlRequest::getInfromation(const QString &new_id, std::function<void()> replied,
                                   std::function<void()> failure)
{
    request(kGetNewsDetail, {{k("new_id"), new_id}}, std::move(failure), std::move(replied));
}

void VLKUrlRequest::vouchers()
{
    request(kSendRedPackage);
}

void VLKUrlRequest::tasteCashs()
{
    send(kSetTasteCash, {}, [](const QJsonObject &reply) {
        // The whole reply, not its "content", goes to takeFields, and the notification posts
        // whatever the status.
        registedTasteCashInfo::shareManager()->takeFields(reply);
        postNotification(kSendTasteCashNotification);
    });
}
