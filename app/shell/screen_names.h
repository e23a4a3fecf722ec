#pragma once
// Names fixed by the system that cross areas, each typed once here: the
// classes of the screens one area registers and another links from or to
// (with the title a stand-in shows until the real screen is registered), the
// segue identifiers two areas use for one link and the notifications one
// area posts and another observes. An area's own names stay in its
// *_names.h; the areas never include one another.

#include "app/shell/shell_names.h"
#include "platform/kit/storyboard.h"

namespace screens {

using kit::ScreenName;

// The tab roots and the shell's pages.
inline constexpr ScreenName kHomePage{shell::kHomeRootScene, "首页"};
inline constexpr ScreenName kAccountTab{shell::kAccountRootScene, "账户"};
inline constexpr ScreenName kHotActivity{"VLKHotActivityViewController", "活动"};
inline constexpr ScreenName kNewsShow{"NewsShowViewController", "资讯"};

// invest/
inline constexpr ScreenName kProductPage{"UIInvestProductViewController", "产品详情"};
inline constexpr ScreenName kInvestResult{"AchieveViewController", "投资成功"};
inline constexpr ScreenName kInvestmentRecords{"VLKInvestmentViewController", "投资记录"};

// account/
inline constexpr ScreenName kSignIn{"VLKLoginTableViewController", "登录"};
inline constexpr ScreenName kRegistration{"VLKRegistTableViewController", "注册"};
inline constexpr ScreenName kReferrer{"VLKReferrerViewController", "推荐人"};
inline constexpr ScreenName kFundOverview{"VLKCashDetailViewController", "资金总览"};
inline constexpr ScreenName kSecurityList{"VLKPersonalTableViewController", "安全中心"};
inline constexpr ScreenName kRealName{"VLKIDAuthenticationTableViewController", "实名认证"};
inline constexpr ScreenName kSetTradePassword{"VLKSetTradePasswordTableViewController", "设置交易密码"};

// funds/
inline constexpr ScreenName kRecharge{"VLKRechargeViewController", "充值"};
inline constexpr ScreenName kWithdrawal{"VLKWithdrawViewController", "提现"};
inline constexpr ScreenName kBankCardList{"VLKBankCardTableViewController", "银行卡"};
inline constexpr ScreenName kAddBankCard{"VLKAddBankCardViewController", "添加银行卡"};
inline constexpr ScreenName kFundRecords{"VLKRechargeRecordTableViewController", "资金明细"};

// rewards/
inline constexpr ScreenName kInviteFriends{"ShareViewController", "邀请好友"};
inline constexpr ScreenName kInvitation{"InvitationViewController", "我的推荐人"};
inline constexpr ScreenName kStaffOnly{"VLKStaffOnlyViewController", "员工通道"};
inline constexpr ScreenName kCouponPicker{"CouponTableViewController", "优惠券"};
inline constexpr ScreenName kVouchers{"VouchersViewController", "代金券"};
inline constexpr ScreenName kExperienceGold{"ExperienceGoldTableViewController", "体验金"};
inline constexpr ScreenName kExperienceShare{"ExperienceShareViewController", "分享体验金"};

// chat/ (not built yet: the More tab opens a stand-in named after it).
inline constexpr ScreenName kChat{"ChatViewController", ""};

// Segues that screens of more than one area perform, or that one area
// performs and another registers.
inline constexpr char kLoginSegue[] = "login";     // home page, product page, account tab -> sign-in
inline constexpr char kRegistSegue[] = "regist";   // home page, sign-in -> registration
inline constexpr char kShareSegue[] = "share";     // home page -> invite friends
inline constexpr char kNextSegue[] = "next";       // referrer, staff channel -> first completion step
inline constexpr char kStaffOnlySegue[] = "staffOnly"; // referrer -> staff channel
inline constexpr char kRechargeSegue[] = "recharge";   // account tab, product page
inline constexpr char kWithdrawSegue[] = "withdraw";   // account tab; withdrawal -> its records
inline constexpr char kOverviewRechargeSegue[] = "zijintochongzhi"; // fund overview
inline constexpr char kOverviewWithdrawSegue[] = "zijintotixian";   // fund overview
inline constexpr char kRechargeNowSegue[] = "rechargeNow";          // trade-password step -> recharge
inline constexpr char kBankcardSegue[] = "bankcard";                // account tab -> card list
inline constexpr char kBankSegue[] = "bank";                        // security list -> card list; real name -> add card
inline constexpr char kCashDetailSegue[] = "cashDetail"; // account tab -> fund overview; fund overview -> records
inline constexpr char kInvestmentSegue[] = "investment";            // account tab -> investment records
inline constexpr char kPersonalSegue[] = "personal";                // account tab -> security list
inline constexpr char kFriendSegue[] = "friend";                    // account tab -> invite friends
inline constexpr char kExperienceGoldSegue[] = "experiencegold";    // account tab -> experience gold
inline constexpr char kInvitationSegue[] = "invitation";            // account tab -> my referrer
inline constexpr char kVouchersSegue[] = "vouchers";                // account tab -> vouchers
inline constexpr char kStepFirstSegue[] = "stepFirst";   // product page, step 0: real-name verification
inline constexpr char kStepSecondSegue[] = "stepSecond"; // product page, step 1: bank card
inline constexpr char kStepThirdSegue[] = "stepThird";   // product page, step 2: trade password
inline constexpr char kCouponSegue[] = "Coupon";         // product page -> coupon picker
inline constexpr char kShareExperienceSegue[] = "shareExperience"; // experience gold -> its share page

// The coupon picker's answers to the product page (object: the red-packet
// amount text or nothing; the voucher choice dictionary).
inline constexpr char kRedPacketNotification[] = "红包";
inline constexpr char kVoucherNotification[] = "代金券";

} // namespace screens
