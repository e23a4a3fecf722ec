#pragma once
// Names the coupon, voucher and experience-gold screens share with the rest
// of the application: segues, notifications and bar-button titles.

namespace rewards {

// Segues into this library's screens.
inline constexpr char kCouponSegue[] = "Coupon";
inline constexpr char kVouchersSegue[] = "vouchers";
inline constexpr char kExperienceGoldSegue[] = "experiencegold";
inline constexpr char kExperienceDetailSegue[] = "experiencegolddetail";
// The experience-gold share page, built beside the invitations.
inline constexpr char kShareExperienceSegue[] = "shareExperience";

// The coupon picker's answers to the product page.
inline constexpr char kRedPacketNotification[] = "红包";
inline constexpr char kVoucherNotification[] = "代金券";
// Selects the product-list tab of the root tab bar.
inline constexpr char kBrowseFirstNotification[] = "先去逛逛";

inline constexpr char kVoucherSegmentTitle[] = "代金券";
inline constexpr char kRedPacketSegmentTitle[] = "红包";
inline constexpr char kRulesButtonTitle[] = "使用说明";
inline constexpr char kVoucherRulesTitle[] = "代金券使用说明";

} // namespace rewards
