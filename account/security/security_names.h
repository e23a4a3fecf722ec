#pragma once
// Names fixed by the system for the security centre and the completion
// steps it owns: segue identifiers, the functions of the password screen,
// the row cells' reuse identifier and the texts several screens share, each
// typed once here.

#include "app/forms/form_names.h"

namespace account::security {

// Segues the security screens perform.
inline constexpr char kAuthenticationSegue[] = "authentication"; // list -> real-name verification
using screens::kBankSegue;                                       // list -> card list; verification -> add card
inline constexpr char kPasswordSegue[] = "password";             // list -> password screen, sender the row title
inline constexpr char kChangePhoneSegue[] = "changePhone";       // list -> phone change
inline constexpr char kBankCardFirstSegue[] = "bankCardFirst";   // list's gate, step 1
inline constexpr char kTransCodeThirdSegue[] = "transCodeThird"; // list's gate, step 2
using screens::kRechargeNowSegue;                                // trade password -> recharge

// Segues of other screens into the completion steps.
using screens::kStepFirstSegue; // product page, step 0
using screens::kStepThirdSegue; // product page, step 2
inline constexpr char kTradePasswordSegue[] = "tradePassword"; // add card (completion) -> trade password

// The functions of the password screen, chosen by its `from` (the list's
// row titles).
inline constexpr char kChangeLoginPassword[] = "修改登录密码";
inline constexpr char kChangeTradePassword[] = "修改交易密码";
inline constexpr char kResetTradePassword[] = "重置交易密码";

// Texts several screens share.
inline constexpr char kIncompleteText[] = "信息请输入完整";
inline constexpr char kSubmittingText[] = "正在提交请稍等";
inline constexpr char kEmptyInputText[] = "输入信息不能为空";
inline constexpr char kAcknowledgeButton[] = "确认";

} // namespace account::security
