#pragma once
// Names fixed by the system for recharge and withdrawal: segue identifiers,
// alert tags and the texts the screens share, each typed once here.

namespace funds {

// Segues into the recharge and withdrawal screens.
inline constexpr char kRechargeSegue[] = "recharge";                // account tab, product page
inline constexpr char kWithdrawSegue[] = "withdraw";                // account tab
inline constexpr char kOverviewRechargeSegue[] = "zijintochongzhi"; // fund overview
inline constexpr char kOverviewWithdrawSegue[] = "zijintotixian";   // fund overview
inline constexpr char kRechargeNowSegue[] = "rechargeNow";          // trade-password step

// Segues out of them; the withdrawal screen opens its records by "withdraw".
inline constexpr char kRechargeRecordSegue[] = "rechargeRecord";
inline constexpr char kWithdrawRecordSegue[] = "withdraw";

// The records screen, and the mode text each screen gives it as "from".
inline constexpr char kRecordsClass[] = "VLKRechargeRecordTableViewController";
inline constexpr char kFromProperty[] = "from";
inline constexpr char kRechargeRecordsFrom[] = "充值记录";
inline constexpr char kWithdrawRecordsFrom[] = "提现记录";

// The bank limits screen, which the recharge screen makes by this storyboard
// identifier and pushes.
inline constexpr char kBankListScene[] = "BankListViewController";
inline constexpr char kBankListTitle[] = "支持银行及限额";

// The add-card screen (the step-1 segues of both gates).
inline constexpr char kAddBankCardClass[] = "VLKAddBankCardViewController";
inline constexpr char kAddBankCardTitle[] = "添加银行卡";

// Alert tags.
inline constexpr int kResultAlertTag = 20000;        // "结果": a refused form or order, the fee notice
inline constexpr int kPaymentResultAlertTag = 20002; // the bank-card payment's result
inline constexpr int kWebCashierResultAlertTag = 1998;
inline constexpr int kWithdrawSubmittedAlertTag = 2002;

// Titles and buttons.
inline constexpr char kResultTitle[] = "结果";
inline constexpr char kNoticeTitle[] = "提示";
inline constexpr char kKindTitle[] = "温馨提示";
inline constexpr char kRechargeFailedTitle[] = "充值失败";
inline constexpr char kAcknowledgeButton[] = "确认";
inline constexpr char kConfirmButton[] = "确定";
inline constexpr char kCancelButton[] = "取消";

// Waiting toasts.
inline constexpr char kLoadingText[] = "正在加载";
inline constexpr char kSubmittingText[] = "正在提交,请稍后";
// The withdrawal code request was refused (the reply carries no text).
inline constexpr char kCodeRefusedText[] = "获取验证码失败";

// Payment channels (RechargeChannelCode).
inline constexpr char kBankCardChannel[] = "1";
inline constexpr char kWebCashierChannel[] = "8";

} // namespace funds
