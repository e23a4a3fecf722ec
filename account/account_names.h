#pragma once
// Names fixed by the system for sign-in, registration, recovery, the account
// tab and the fund overview: segue identifiers, settings keys, alert tags and
// the texts several screens share, each typed once here; the sign-in segue,
// the confirm button and the code button's title are the form pieces'
// (app/forms/form_names.h).

#include "app/forms/form_names.h"

namespace account {

// Segues of the sign-in and registration road.
using screens::kRegistSegue;                          // sign-in and home page -> registration
inline constexpr char kFindBackSegue[] = "findback";  // sign-in -> password recovery
using screens::kNextSegue;                            // registration -> referrer -> first step; recovery 1 -> 2
using screens::kStaffOnlySegue;                       // referrer -> staff channel
inline constexpr char kReferrerSegue[] = "referrer";  // registration trade password -> referrer

// Segues of the account tab's grid and voucher count.
using screens::kRechargeSegue;
using screens::kWithdrawSegue;
using screens::kBankcardSegue;
using screens::kCashDetailSegue; // account tab -> fund overview; fund overview -> records
using screens::kInvestmentSegue;
using screens::kPersonalSegue;
using screens::kFriendSegue;
using screens::kExperienceGoldSegue;
using screens::kInvitationSegue;
using screens::kVouchersSegue;

// Segues of the fund overview's money buttons.
using screens::kOverviewRechargeSegue;
using screens::kOverviewWithdrawSegue;

// Settings keys of this area.
inline constexpr char kFaulseKey[] = "faulse";                 // failed sign-ins, "%d"
inline constexpr char kIsSetupRefreshKey[] = "isSetupRefresh"; // the account tab has its refresh header

// The experience-gold grant alert over the referrer screen.
inline constexpr int kTasteCashAlertTag = 1000;

// Alert titles.
inline constexpr char kKindTitle[] = "温馨提示";
inline constexpr char kErrorTitle[] = "错误提示";
inline constexpr char kNoticeTitle[] = "提示";

// The value of "device" in grant requests.
inline constexpr char kDeviceIos[] = "ios";

} // namespace account
