/*
 * Keeps the registration rules free of widgets. checkRegistForm applies its checks in a fixed
 * order and returns the first failure, and registCheckMessage turns that result into alert text.
 * The remaining functions decide when the code button is enabled, build the user dictionary, pick
 * the grant message and compare trade passwords.
 */
#include "account/regist/regist_rules.h"

#include "app/forms/regular.h"
#include "platform/core/values.h"

namespace account {

RegistCheck checkRegistForm(const RegistForm &form)
{
    if (!form.agreed)
        return RegistCheck::Agreement;
    // Checked before the fields. Example: a ticked agreement with status 0 and every field empty
    // gives CodeNotRequested, not Incomplete.
    if (form.codeReplyStatus == 0)
        return RegistCheck::CodeNotRequested;
    for (const QString *field : {&form.userName, &form.userPassword, &form.identifyingCode, &form.reconfirmPassword}) {
        if (field->isEmpty())
            return RegistCheck::Incomplete;
    }
    // An exact, case-sensitive comparison. It is reached only when all four fields are non-empty.
    if (form.reconfirmPassword != form.userPassword)
        return RegistCheck::PasswordsDiffer;
    return RegistCheck::Send;
}

QString registCheckMessage(RegistCheck check)
{
    switch (check) {
    case RegistCheck::Agreement:
        return QStringLiteral("请遵守用户协议");
    case RegistCheck::CodeNotRequested:
        return QStringLiteral("请先获取验证码");
    case RegistCheck::Incomplete:
        return QStringLiteral("请把信息填写完整");
    case RegistCheck::PasswordsDiffer:
        return QStringLiteral("您两次输入的密码不一致");
    case RegistCheck::Send:
        break;
    }
    // Send has no message, so it yields an empty string.
    return {};
}

bool registCodeButtonValid(const QString &userName, const QString &userPassword, const QString &reconfirmPassword,
                           bool passwordEdited)
{
    if (!Regular().isValidatePhone(userName) || userPassword.isEmpty() || reconfirmPassword.isEmpty())
        return false;
    // Example: before any password edit, "a" and "b" still pass. After an edit, they must match.
    return !passwordEdited || userPassword == reconfirmPassword;
}

QJsonObject registUserDic(const QString &userName, const QString &userPassword, const QJsonValue &uid)
{
    QJsonObject dic{{QStringLiteral("userName"), userName}, {QStringLiteral("userPassword"), userPassword}};
    // Only an absent value is left out. A JSON null is not undefined, so it is still inserted as
    // "userId".
    if (!uid.isUndefined())
        dic.insert(QStringLiteral("userId"), uid);
    return dic;
}

QString grantDescription(bool ok, const QJsonValue &content)
{
    // Content that is not an object is used directly as the description.
    const QJsonValue description =
        content.isObject() ? content.toObject().value(QLatin1StringView("description")) : content;
    return ok ? platform::textValue(description) : platform::alertMessage(description);
}

TradePasswordCheck checkTradePasswords(const QString &password, const QString &again)
{
    if (password.isEmpty() || again.isEmpty())
        return TradePasswordCheck::Nothing;
    return password == again ? TradePasswordCheck::Send : TradePasswordCheck::PasswordsDiffer;
}

} // namespace account
