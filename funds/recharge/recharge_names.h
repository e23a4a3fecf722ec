#pragma once
// Names fixed by the system for recharge and withdrawal: segue identifiers,
// alert tags and the texts the screens share, each typed once here.

#include "app/shell/screen_names.h"

namespace funds {

// Segues into the recharge and withdrawal screens.
using screens::kRechargeSegue;         // account tab, product page
using screens::kWithdrawSegue;         // account tab
using screens::kOverviewRechargeSegue; // fund overview
using screens::kOverviewWithdrawSegue; // fund overview
using screens::kRechargeNowSegue;      // trade-password step

// Segues out of them; the withdrawal screen opens its records by "withdraw".
inline constexpr char kRechargeRecordSegue[] = "rechargeRecord";
inline constexpr char kWithdrawRecordSegue[] = "withdraw";

// The records screen, and the mode text each screen gives it as its `from`.
inline constexpr const char *kRecordsClass = screens::kFundRecords.className;
inline constexpr char kRechargeRecordsFrom[] = "充值记录";
inline constexpr char kWithdrawRecordsFrom[] = "提现记录";

// The bank limits screen, which the recharge screen makes by this storyboard
// identifier and pushes.
inline constexpr char kBankListScene[] = "BankListViewController";
inline constexpr char kBankListTitle[] = "支持银行及限额";

// The add-card screen (the step-1 segues of both gates).
inline constexpr const char *kAddBankCardClass = screens::kAddBankCard.className;
inline constexpr const char *kAddBankCardTitle = screens::kAddBankCard.title;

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
