#pragma once
// The invitation programme's rules without widgets: the user's invite code
// and registration link, the texts of the three invitation posts, the rules
// text, the friend-list counters and rows, the referrer check and the share
// page's address and interception.

#include "platform/services/share_client.h"

#include <QJsonValue>
#include <QString>
#include <QUrl>

class VLKUser;
class getCountDataInformation;

namespace rewards::invite {

// The user's invitation code, worked out afresh each time: the staff number
// of a staff member, else the user id.
class InviteCode final
{
public:
    InviteCode() = delete;
    [[nodiscard]] static QString of(const VLKUser &user);
    [[nodiscard]] static QString current();
};

// The registration link's path on the platform's web site.
inline constexpr char kRegistrationPath[] = "WebSpread/wapRegister?code=";
// "岚舟汇" and the platform's slogan: the title of the invitation posts.
inline constexpr char kPostTitle[] = "岚舟汇 稳健理财，收益看得见";

// The registration link with `code` as the value of "code". The code goes in
// percent-encoded, so that a code holding "&", "#" or "=" cannot add to or cut
// the link; letters, digits and "-._~" stay as they are.
[[nodiscard]] QString registrationLink(const QString &code);

// One invitation post: where it goes and what it carries besides the picture.
struct InvitationPost
{
    platform::ShareTarget target;
    QString title; // empty: the target's title is not set
    QString url;
    QString content;
    bool timelineMessage = false; // sets the WeChat message type 0 first
    friend bool operator==(const InvitationPost &, const InvitationPost &) = default;
};
[[nodiscard]] InvitationPost invitationPost(platform::ShareTarget target, const QString &code);

// The rules text as the invite panel shows it: each "<br>" a blank line.
[[nodiscard]] QString rulesText(const QJsonValue &content);

// The counters above the friend list.
struct FriendCounters
{
    QString friends;
    QString vouchers;
    QString cash;
    friend bool operator==(const FriendCounters &, const FriendCounters &) = default;
};
// With no friends listed the counters read zero whatever the store says; a
// count the store lacks (no counter reply yet) reads as the friends listed.
[[nodiscard]] FriendCounters friendCounters(const getCountDataInformation &store, int friendsListed);

// A whole-number column of a friend row: the integer value, 0 for null.
[[nodiscard]] QString wholeNumber(const QJsonValue &value);

// The referrer screen's check of a typed code.
enum class ReferrerCheck { Empty, OwnCode, Send };
// `ownCodes` are the codes that name the user: the check reply's invite code
// and the user's own invite code; empty ones name nobody.
[[nodiscard]] ReferrerCheck checkReferrer(const QString &typed, const QStringList &ownCodes);
// A referrer code from the check reply counts when its integer value is not 0.
[[nodiscard]] bool hasReferrer(const QJsonValue &invite_uid);

// The experience-gold share page: "<base>Share/ShareList/tid/<id>/uid/<user>",
// the two ids percent-encoded as path segments (an id cannot reach another
// path). An empty URL when either id is "", "." or "..", which would stay
// themselves and lead to another page once the path is normalised.
[[nodiscard]] QUrl experienceSharePage(const QString &baseUrl, const QString &experienceID, const QString &userID);
// A navigation the share page takes over: its full text contains
// "share/appshare" (letter case as written).
[[nodiscard]] bool isShareRequest(const QUrl &url);

} // namespace rewards::invite
