/*
 * Implements the masks and form checks as pure functions of the entered text. Both masks share one
 * helper: it keeps a head, inserts fixed asterisks and keeps a tail. Each check returns an outcome
 * that the screen maps to a message, and it tests for empty fields before applying the number or
 * password rule.
 */
#include "account/security/security_rules.h"

#include "app/forms/regular.h"

namespace account::security {

namespace {

// The first `head` characters, `stars`, then the characters from `tailFrom`
// on; each part only as far as the text reaches.
QString masked(const QString &text, qsizetype head, const QString &stars, qsizetype tailFrom)
{
    // left() returns the whole text when it is shorter than head. The tail is added only if the
    // text reaches past tailFrom; for example, a 14-character identity gives 3 characters plus 11
    // asterisks and no tail.
    return text.left(head) + stars + (text.size() > tailFrom ? text.mid(tailFrom) : QString());
}

} // namespace

QString maskedPhone(const QString &phone)
{
    return masked(phone, 4, QStringLiteral("****"), 8);
}

QString maskedIdentity(const QString &identity)
{
    return masked(identity, 3, QStringLiteral("***********"), 14);
}

bool canAskPhoneCode(const QString &phoneNumber)
{
    return !phoneNumber.isEmpty();
}

bool canChangePhone(const QString &phoneNumber, const QString &identifyCode)
{
    return !phoneNumber.isEmpty() && !identifyCode.isEmpty();
}

IdentityCheck checkIdentity(const QString &name, const QString &cardNum)
{
    if (cardNum.isEmpty() || name.isEmpty())
        return IdentityCheck::Empty;
    if (!Regular::isValidateIdentity(cardNum))
        return IdentityCheck::InvalidNumber;
    return IdentityCheck::Send;
}

TradePasswordSettingCheck checkTradePasswordSetting(const QString &password, const QString &passwordAgain)
{
    if (password.isEmpty() || passwordAgain.isEmpty())
        return TradePasswordSettingCheck::Empty;
    if (password != passwordAgain)
        return TradePasswordSettingCheck::Differ;
    if (!Regular::checkPassWord(password))
        return TradePasswordSettingCheck::RuleBroken;
    return TradePasswordSettingCheck::Send;
}

} // namespace account::security
