#pragma once
// Names fixed by the system for sign-in, registration, recovery, the account
// tab and the fund overview: segue identifiers, settings keys, alert tags and
// the texts several screens share, each typed once here; the sign-in segue,
// the confirm button and the code button's title are the form pieces'
// (app/forms/form_names.h).

#include "app/forms/form_names.h"

namespace account {

// Segues of the sign-in and registration road.
inline constexpr char kRegistSegue[] = "regist";      // sign-in and home page -> registration
inline constexpr char kFindBackSegue[] = "findback";  // sign-in -> password recovery
inline constexpr char kNextSegue[] = "next";          // registration -> referrer -> first step; recovery 1 -> 2
inline constexpr char kStaffOnlySegue[] = "staffOnly"; // referrer -> staff channel
inline constexpr char kReferrerSegue[] = "referrer";  // registration trade password -> referrer

// Segues of the account tab's grid and voucher count.
inline constexpr char kRechargeSegue[] = "recharge";
inline constexpr char kWithdrawSegue[] = "withdraw";
inline constexpr char kBankcardSegue[] = "bankcard";
inline constexpr char kCashDetailSegue[] = "cashDetail"; // account tab -> fund overview; fund overview -> records
inline constexpr char kInvestmentSegue[] = "investment";
inline constexpr char kPersonalSegue[] = "personal";
inline constexpr char kFriendSegue[] = "friend";
inline constexpr char kExperienceGoldSegue[] = "experiencegold";
inline constexpr char kInvitationSegue[] = "invitation";
inline constexpr char kVouchersSegue[] = "vouchers";

// Segues of the fund overview's money buttons.
inline constexpr char kOverviewRechargeSegue[] = "zijintochongzhi";
inline constexpr char kOverviewWithdrawSegue[] = "zijintotixian";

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
