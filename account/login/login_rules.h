#pragma once
// The sign-in screen's rules without its widgets: the form check before
// sending, and the failed-attempt count kept in the settings key "faulse"
// (the server's count, written "%d", read as the text's integer value,
// absent meaning 0). The SMS-code row shows from the fifth failure on.

#include <QString>

namespace platform {
class SettingsStore;
}

namespace account {

enum class LoginCheck {
    AskForAccount, // name or password empty: the alert "请输入账号或密码"
    AskForCode,    // the code row shows and the code is empty: "请填写验证码"
    Send,
};

[[nodiscard]] LoginCheck checkLoginForm(const QString &name, const QString &password, bool codeRowShown,
                                        const QString &code);

// From this many failures on the server wants the SMS code.
inline constexpr int kFailuresBeforeCode = 5;
[[nodiscard]] constexpr bool needsCodeRow(int faulse)
{
    return faulse >= kFailuresBeforeCode;
}

[[nodiscard]] int storedFaulse(const platform::SettingsStore &settings);
void storeFaulse(platform::SettingsStore &settings, int faulse);
void forgetFaulse(platform::SettingsStore &settings);

} // namespace account
