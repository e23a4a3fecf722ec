#pragma once
// Fixed names of the invitation screens: segue identifiers, notifications
// and alert tags, each typed once here.

#include "app/shell/screen_names.h"
#include "app/web/web_names.h"

namespace rewards::invite {

// Segues into the invite-friends screen, by the screen that opens it.
inline constexpr const char *kHomeShareSegue = screens::kShareSegue;                // home page
inline constexpr const char *kHotShareSegue = web::kHotShareSegue;                 // web pages, action code 6
inline constexpr const char *kResultShareSegue = web::kInvestResultShareSegue;     // invest-result advert, code 6
inline constexpr const char *kAccountFriendSegue = screens::kFriendSegue;          // account tab
// Out of the invite-friends screen to the staff bind screen.
inline constexpr char kGoToTieSegue[] = "goToTie";
// Account tab -> referrer binding.
using screens::kInvitationSegue;
// Registration referrer -> staff channel -> the next registration step.
using screens::kStaffOnlySegue;
using screens::kNextSegue;
// Experience-gold list -> its share page.
using screens::kShareExperienceSegue;

// Posted on load and on each appearance of the invite-friends screen; nothing
// observes it.
inline constexpr const char *kHideNavigationBarNotification = shell::kHideNavigationBarNotification;

// Referrer binding.
inline constexpr int kEmptyInviteCodeAlertTag = 1000001;
inline constexpr int kOwnInviteCodeAlertTag = 1000002;

// The invite-friends screen's tab buttons.
inline constexpr int kInviteTabTag = 2000;
inline constexpr int kFriendListTabTag = 2001;

} // namespace rewards::invite
