/*
 * Pure rules for the password screens: they map a "from" name to a PasswordFunction, then derive
 * from it the row order, the SMS tag, whether the code button is ready, whether a form may be
 * sent, and the request parameters. Fields are std::optional<QString>, so an untouched field and
 * an emptied one can be told apart where it matters. The submit check counts both as missing,
 * while the code button's readiness only asks whether a value exists.
 */
#include "account/security/password_change_rules.h"

#include "app/forms/regular.h"
#include "account/security/security_names.h"

#include <initializer_list>

namespace account::security {

namespace {

// Absent or empty both count as missing.
bool isMissing(const std::optional<QString> &field)
{
    return !field || field->isEmpty();
}

// Takes pointers so the strings are not copied; returns true at the first missing field.
bool anyMissing(std::initializer_list<const std::optional<QString> *> fields)
{
    for (const std::optional<QString> *field : fields) {
        if (isMissing(*field))
            return true;
    }
    return false;
}

// An absent field is sent as an empty string.
QString valueOf(const std::optional<QString> &field)
{
    return field.value_or(QString());
}

} // namespace

// Exact comparison; any other name gives Unknown, which makes checkPasswordSubmit return Nothing.
PasswordFunction passwordFunction(const QString &from)
{
    if (from == QString::fromUtf8(kChangeLoginPassword))
        return PasswordFunction::ChangeLogin;
    if (from == QString::fromUtf8(kChangeTradePassword))
        return PasswordFunction::ChangeTrade;
    if (from == QString::fromUtf8(kResetTradePassword))
        return PasswordFunction::ResetTrade;
    return PasswordFunction::Unknown;
}

std::array<PasswordRow, 4> passwordRows(PasswordFunction function)
{
    // A reset asks for identity and code first; both changes begin with the current password and
    // end with the code.
    if (function == PasswordFunction::ResetTrade)
        return {PasswordRow::Identity, PasswordRow::Code, PasswordRow::New, PasswordRow::Repeat};
    return {PasswordRow::Current, PasswordRow::New, PasswordRow::Repeat, PasswordRow::Code};
}

int smsTag(PasswordFunction function)
{
    // ChangeLogin and Unknown both fall through to the login tag.
    switch (function) {
    case PasswordFunction::ChangeTrade:
        return kPaySmsTag;
    case PasswordFunction::ResetTrade:
        return kResetSmsTag;
    case PasswordFunction::ChangeLogin:
    case PasswordFunction::Unknown:
        break;
    }
    return kLoginSmsTag;
}

// Any tag other than the login or reset tag, an unknown one included, gives PayPassword.
SmsRequest smsRequestForTag(int tag)
{
    if (tag == kLoginSmsTag)
        return SmsRequest::LoginPassword;
    if (tag == kResetSmsTag)
        return SmsRequest::ResetPayPassword;
    return SmsRequest::PayPassword;
}

bool smsButtonReady(const PasswordForm &form)
{
    // Only has_value counts, so an empty but present entry qualifies: a Password of "" and a
    // confirmNewPassword of "" count as repeated.
    const bool hasSubject = form.old_Password.has_value() || form.identifyNum.has_value();
    const bool repeated = form.Password.has_value() && form.confirmNewPassword.has_value()
        && *form.Password == *form.confirmNewPassword;
    return hasSubject && repeated;
}

PasswordSubmitCheck checkPasswordSubmit(PasswordFunction function, const PasswordForm &form)
{
    bool incomplete = false;
    switch (function) {
    case PasswordFunction::Unknown:
        return PasswordSubmitCheck::Nothing;
    case PasswordFunction::ChangeLogin:
    case PasswordFunction::ChangeTrade:
        incomplete = anyMissing({&form.old_Password, &form.confirmNewPassword, &form.identifyCode});
        break;
    case PasswordFunction::ResetTrade:
        incomplete = anyMissing({&form.Password, &form.confirmNewPassword, &form.identifyCode, &form.identifyNum});
        break;
    }
    if (incomplete)
        return PasswordSubmitCheck::Incomplete;
    // The new entry itself is not among the change's checks: a repetition
    // typed without it differs from it.
    if (form.confirmNewPassword != form.Password)
        return PasswordSubmitCheck::Differ;
    // The login change skips Regular::checkPassWord; both trade functions check the repeated entry
    // with it.
    if (function != PasswordFunction::ChangeLogin && !Regular::checkPassWord(valueOf(form.confirmNewPassword)))
        return PasswordSubmitCheck::RuleBroken;
    return PasswordSubmitCheck::Send;
}

// Changes send the old password and the repeated new one; a reset sends both new entries plus the
// identity number. Unknown gets an empty map.
QMap<QString, QString> passwordParameters(PasswordFunction function, const PasswordForm &form)
{
    switch (function) {
    case PasswordFunction::ChangeLogin:
        return {{QStringLiteral("old_login_password"), valueOf(form.old_Password)},
                {QStringLiteral("new_login_password"), valueOf(form.confirmNewPassword)},
                {QStringLiteral("code"), valueOf(form.identifyCode)}};
    case PasswordFunction::ChangeTrade:
        return {{QStringLiteral("old_pay_password"), valueOf(form.old_Password)},
                {QStringLiteral("new_pay_password"), valueOf(form.confirmNewPassword)},
                {QStringLiteral("code"), valueOf(form.identifyCode)}};
    case PasswordFunction::ResetTrade:
        return {{QStringLiteral("new_pay_password"), valueOf(form.Password)},
                {QStringLiteral("again_pay_password"), valueOf(form.confirmNewPassword)},
                {QStringLiteral("code"), valueOf(form.identifyCode)},
                {QStringLiteral("card_num"), valueOf(form.identifyNum)}};
    case PasswordFunction::Unknown:
        break;
    }
    return {};
}

} // namespace account::security
