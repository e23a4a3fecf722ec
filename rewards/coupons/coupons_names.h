#pragma once
// Names the coupon, voucher and experience-gold screens share with the rest
// of the application: segues, notifications and bar-button titles.

#include "app/shell/screen_names.h"

namespace rewards {

// Segues into this library's screens.
using screens::kCouponSegue;
using screens::kVouchersSegue;
using screens::kExperienceGoldSegue;
inline constexpr char kExperienceDetailSegue[] = "experiencegolddetail";
// The experience-gold share page, built beside the invitations.
using screens::kShareExperienceSegue;

// The coupon picker's answers to the product page.
using screens::kRedPacketNotification;
using screens::kVoucherNotification;
// Selects the product-list tab of the root tab bar.
inline constexpr const char *kBrowseFirstNotification = shell::kGoProductListNotification;

inline constexpr char kVoucherSegmentTitle[] = "代金券";
inline constexpr char kRedPacketSegmentTitle[] = "红包";
inline constexpr char kRulesButtonTitle[] = "使用说明";
inline constexpr char kVoucherRulesTitle[] = "代金券使用说明";
// A request of the coupon picker that came to nothing (ours to choose).
inline constexpr char kRequestFailedToast[] = "请求失败，请稍后重试";

} // namespace rewards
