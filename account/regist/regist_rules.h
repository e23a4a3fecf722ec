#pragma once
// The registration road's rules without widgets: the order of the form
// checks, when the code button may be pressed, the user dictionary handed to
// the referrer screen, the grant alert's text, and the registration
// trade-password check.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace account {

struct RegistForm
{
    bool agreed = true;       // the agreement check box is ticked
    int codeReplyStatus = 0;  // "status" of the last registration-code reply (0: none asked)
    QString userName;
    QString userPassword;
    QString identifyingCode;
    QString reconfirmPassword;
};

enum class RegistCheck {
    Agreement,        // "请遵守用户协议"
    CodeNotRequested, // "请先获取验证码"
    Incomplete,       // "请把信息填写完整"
    PasswordsDiffer,  // "您两次输入的密码不一致"
    Send,
};

[[nodiscard]] RegistCheck checkRegistForm(const RegistForm &form);
// The alert message of a failed check (empty for Send).
[[nodiscard]] QString registCheckMessage(RegistCheck check);

// The code button's rule: a valid phone and both passwords typed; after an
// edit of either password they must also be equal.
[[nodiscard]] bool registCodeButtonValid(const QString &userName, const QString &userPassword,
                                         const QString &reconfirmPassword, bool passwordEdited);

// "userName", "userPassword" and, when the registration reply had one,
// "userId": what the referrer screen signs in with.
[[nodiscard]] QJsonObject registUserDic(const QString &userName, const QString &userPassword, const QJsonValue &uid);

// The grant alert's message: an object's "description", any other content
// itself, as a text. A grant that succeeded (`ok`) without one shows no
// message; a refused one shows "请求失败，请稍后重试" in its place.
[[nodiscard]] QString grantDescription(bool ok, const QJsonValue &content);

enum class TradePasswordCheck {
    Nothing,         // a field is empty: the tap does nothing
    PasswordsDiffer, // "您输入的两次交易密码不一致"
    Send,
};
[[nodiscard]] TradePasswordCheck checkTradePasswords(const QString &password, const QString &again);

} // namespace account
