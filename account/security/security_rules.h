#pragma once
// The security screens' rules without widgets: the masks of the phone and
// identity numbers, the checks of the phone change, the real-name
// verification and the trade-password setting.

#include <QString>

namespace account::security {

// "%@****%@": the first 4 characters, then those from index 8 on. A value
// too short to cut shows the parts it has ("0" shows "0****").
[[nodiscard]] QString maskedPhone(const QString &phone);
// "%@***********%@": the first 3 characters, eleven asterisks, then those
// from index 14 on; an 18-character number shows 3 + 11 + 4.
[[nodiscard]] QString maskedIdentity(const QString &identity);

// The phone change: the code button needs a new number, confirming needs
// the number and the code. No phone rule applies to either.
inline constexpr char kMissingNewPhoneText[] = "请填写新手机号";
[[nodiscard]] bool canAskPhoneCode(const QString &phoneNumber);
[[nodiscard]] bool canChangePhone(const QString &phoneNumber, const QString &identifyCode);

// Real-name verification, in this order: the number, then the name, must
// not be empty; then the number must have 18 characters. A name of spaces
// counts as given; nothing else is checked.
enum class IdentityCheck { Empty, InvalidNumber, Send };
[[nodiscard]] IdentityCheck checkIdentity(const QString &name, const QString &cardNum);

// Setting the trade password, in this order: both entries given, equal,
// then 6 to 20 ASCII letters or digits.
enum class TradePasswordSettingCheck { Empty, Differ, RuleBroken, Send };
inline constexpr char kTradePasswordsDifferText[] = "两次密码输入不相同";
[[nodiscard]] TradePasswordSettingCheck checkTradePasswordSetting(const QString &password,
                                                                  const QString &passwordAgain);

} // namespace account::security
