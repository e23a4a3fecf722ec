#pragma once
// The password screen's three functions without widgets, chosen by its
// `from`: change the login password, change the trade password, reset a
// forgotten trade password with the identity number. Each has its rows, the
// tag of its SMS button (which picks the code request), the fields checked
// before sending, the request and its parameters. Any other `from` lays the
// rows out as the login change and sends nothing.
//
// A field is null until its first edit; every edit stores the whole text,
// so an edited and emptied field holds "" (and two such fields are equal).

#include <QMap>
#include <QString>
#include <array>
#include <optional>

namespace account::security {

enum class PasswordFunction { ChangeLogin, ChangeTrade, ResetTrade, Unknown };

enum class PasswordRow { Current, New, Repeat, Code, Identity };

// What the screen's fields hold.
struct PasswordForm
{
    std::optional<QString> old_Password;
    std::optional<QString> Password;
    std::optional<QString> confirmNewPassword;
    std::optional<QString> identifyCode;
    std::optional<QString> identifyNum;
};

enum class PasswordSubmitCheck {
    Nothing,    // the function is unknown
    Incomplete, // "信息请输入完整"
    Differ,     // "两次输入的密码不符"
    RuleBroken, // the trade-password rule
    Send,
};

// The SMS button's tags and what each asks for.
enum SmsTag : int { kLoginSmsTag = 1, kResetSmsTag = 2, kPaySmsTag = 3 };
enum class SmsRequest { LoginPassword, ResetPayPassword, PayPassword };

inline constexpr char kPasswordsDifferText[] = "两次输入的密码不符";

[[nodiscard]] PasswordFunction passwordFunction(const QString &from);
[[nodiscard]] std::array<PasswordRow, 4> passwordRows(PasswordFunction function);
[[nodiscard]] int smsTag(PasswordFunction function);
// Tag 1 the login password's code, 2 the reset's, any other the trade
// password's.
[[nodiscard]] SmsRequest smsRequestForTag(int tag);

// The SMS button is ready when the current password or the identity number
// has been edited and the new password equals its repetition (both edited).
[[nodiscard]] bool smsButtonReady(const PasswordForm &form);

[[nodiscard]] PasswordSubmitCheck checkPasswordSubmit(PasswordFunction function, const PasswordForm &form);

// The request's parameters, exactly these keys (the changes send the
// repetition as the new password).
[[nodiscard]] QMap<QString, QString> passwordParameters(PasswordFunction function, const PasswordForm &form);

} // namespace account::security
