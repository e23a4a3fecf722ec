/*
 * Works out the invitation programme's values from the signed-in user, the counter store and reply
 * values, keeping no state of its own. The invite code feeds the registration link, and the link
 * feeds the three posts. The counter and row helpers format reply values for the friend list. The
 * referrer check and the share-page helpers decide what is sent or loaded. The shared user is read
 * again on each call to current().
 */
#include "rewards/invite/invite_rules.h"

#include "platform/core/sent_text.h"
#include "platform/core/values.h"
#include "platform/services/web_site.h"
#include "server/reply_stores_account.h"
#include "server/vlk_user.h"

namespace rewards::invite {

QString InviteCode::of(const VLKUser &user)
{
    // A staff member's code is the staff number even when a user id is also set; textValue turns
    // either reply value into text.
    return platform::textValue(user.isStaff() ? user.staffID() : user.user_id());
}

QString InviteCode::current()
{
    return of(*VLKUser::shareUser());
}

QString registrationLink(const QString &code)
{
    // Only the code is encoded, so the path constant must already end in "code=". For the code
    // "a&b" the link ends "code=a%26b".
    return QString::fromLatin1(platform::kWebSite) + QString::fromLatin1(kRegistrationPath)
           + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

InvitationPost invitationPost(platform::ShareTarget target, const QString &code)
{
    const QString title = QString::fromUtf8(kPostTitle);
    const QString link = registrationLink(code);
    const QString mine = QStringLiteral("我的邀请码是%1").arg(code);
    // The timeline post has no title: the title and the code sentence go together in the content,
    // and the timeline flag is set. The session, QQ and every other target reach the titled post
    // below.
    switch (target) {
    case platform::ShareTarget::WechatTimeline:
        return {target, {}, link, title + QStringLiteral(" \n ") + mine, true};
    case platform::ShareTarget::WechatSession:
    case platform::ShareTarget::QQ:
        break;
    }
    return {target, title, link, mine, false};
}

QString rulesText(const QJsonValue &content)
{
    return platform::textValue(content).replace(QStringLiteral("<br>"), QStringLiteral("\n\n"));
}

FriendCounters friendCounters(const getCountDataInformation &store, int friendsListed)
{
    // This returns before the store is read, so a store count of 5 left from earlier still shows
    // 0.
    if (friendsListed == 0)
        return {QStringLiteral("好友:0人"), QStringLiteral("代金券:0张"), QStringLiteral("现金:0元")};
    const QJsonValue count = store.count();
    // The server's count as received; the friends listed in place of one
    // no screen may show.
    const QString friends = platform::asSentText(count, QString::number(friendsListed));
    return {QStringLiteral("好友:%1人").arg(friends),
            QStringLiteral("代金券:%1张").arg(platform::intValue(store.vouchers())),
            QStringLiteral("现金:%1元").arg(platform::intValue(store.invest_award()))};
}

QString wholeNumber(const QJsonValue &value)
{
    return QString::number(platform::intValue(value));
}

ReferrerCheck checkReferrer(const QString &typed, const QStringList &ownCodes)
{
    if (typed.isEmpty())
        return ReferrerCheck::Empty;
    for (const QString &own : ownCodes) {
        // Empty own codes are skipped, so an empty check-reply code can never match; an empty
        // typed code has already returned Empty.
        if (!own.isEmpty() && own == typed)
            return ReferrerCheck::OwnCode;
    }
    return ReferrerCheck::Send;
}

bool hasReferrer(const QJsonValue &invite_uid)
{
    return platform::integerValue(invite_uid) != 0;
}

QUrl experienceSharePage(const QString &baseUrl, const QString &experienceID, const QString &userID)
{
    // Percent-encoding turns "/" into "%2F", so each id stays a single path segment.
    const auto segment = [](const QString &id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); };
    const auto leavesSegment = [](const QString &id) {
        return id.isEmpty() || id == QLatin1StringView(".") || id == QLatin1StringView("..");
    };
    // "." and ".." come through encoding unchanged, which is why they are rejected here instead.
    if (leavesSegment(experienceID) || leavesSegment(userID))
        return {};
    // StrictMode leaves a malformed result as an invalid QUrl. baseUrl is used as given, so it
    // must end in "/" for the path to join.
    return QUrl(QStringLiteral("%1Share/ShareList/tid/%2/uid/%3").arg(baseUrl, segment(experienceID), segment(userID)),
                QUrl::StrictMode);
}

bool isShareRequest(const QUrl &url)
{
    // The match runs on the fully encoded text, so "share/appshare" anywhere in the path or query
    // counts.
    return url.toString(QUrl::FullyEncoded).contains(QStringLiteral("share/appshare"));
}

} // namespace rewards::invite
