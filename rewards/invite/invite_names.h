#pragma once
// Fixed names of the invitation screens: segue identifiers, notifications
// and alert tags, each typed once here.

namespace rewards::invite {

// Segues into the invite-friends screen, by the screen that opens it.
inline constexpr char kHomeShareSegue[] = "share";             // home page
inline constexpr char kHotShareSegue[] = "hotShare";           // web pages, action code 6
inline constexpr char kResultShareSegue[] = "touzitohotShare"; // invest-result advert, code 6
inline constexpr char kAccountFriendSegue[] = "friend";        // account tab
// Out of the invite-friends screen to the staff bind screen.
inline constexpr char kGoToTieSegue[] = "goToTie";
// Account tab -> referrer binding.
inline constexpr char kInvitationSegue[] = "invitation";
// Registration referrer -> staff channel -> the next registration step.
inline constexpr char kStaffOnlySegue[] = "staffOnly";
inline constexpr char kNextSegue[] = "next";
// Experience-gold list -> its share page.
inline constexpr char kShareExperienceSegue[] = "shareExperience";

// Posted on load and on each appearance of the invite-friends screen; nothing
// observes it.
inline constexpr char kHideNavigationBarNotification[] = "隐藏导航栏";

// Referrer binding.
inline constexpr int kEmptyInviteCodeAlertTag = 1000001;
inline constexpr int kOwnInviteCodeAlertTag = 1000002;

// The invite-friends screen's tab buttons.
inline constexpr int kInviteTabTag = 2000;
inline constexpr int kFriendListTabTag = 2001;

} // namespace rewards::invite
