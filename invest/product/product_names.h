#pragma once
// Names fixed by the system for the product page, the invest confirmation and
// the result page: segue identifiers, notification names, settings keys and
// alert tags, typed once here.

#include "app/shell/screen_names.h"

namespace invest {

// Segues of the product page.
using screens::kLoginSegue;
using screens::kRechargeSegue;
using screens::kStepFirstSegue;  // account step 0: real-name verification
using screens::kStepSecondSegue; // step 1: bank card
using screens::kStepThirdSegue;  // step 2: trade password
using screens::kCouponSegue;
inline constexpr char kConfirmSegue[] = "confirm";
inline constexpr char kPhotoDetailSegue[] = "photoDetail";

// Segue of the invest confirmation to the result page, and of the result
// page's advert to the activity page.
inline constexpr char kAchieveSegue[] = "achieveViewController";
inline constexpr char kAchieveToHotSegue[] = "achieveToHotViewController";

// Segue of the invest confirmation to the investment records, when an
// order's outcome is not known.
inline constexpr char kInvestmentRecordsSegue[] = "investmentRecords";
inline constexpr const char *kInvestmentRecordsScene = screens::kInvestmentRecords.className;

// Storyboard identifier of the direct confirmation screen.
inline constexpr char kConfirmScene[] = "ConfirmViewController";

// The coupon picker's answers (object: the red-packet amount text or nothing;
// the voucher choice dictionary).
using screens::kRedPacketNotification;
using screens::kVoucherNotification;

// Settings key of the coupon choice that the repayment preview reads back.
inline constexpr char kVoucherDicKey[] = "voucherdic";

// Alert tags of the product page.
inline constexpr int kBalanceAlertTag = 1;
inline constexpr int kAccountStepAlertTag = 2;

// The agreement template's path on the platform's web site.
inline constexpr char kAgreementTemplatePath[] = "Public/Vlk/image/protocol.pdf";

} // namespace invest
