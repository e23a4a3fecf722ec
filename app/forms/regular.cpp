/*
 * Implements the shared input rules with anchored regular expressions. Each expression is compiled
 * once, in a function-local static, and matched against the whole text; the identity rule checks
 * length only.
 */
#include "app/forms/regular.h"

#include <QRegularExpression>

namespace {

bool matchesWhole(const QString &text, const QRegularExpression &rule)
{
    return rule.match(text).hasMatch();
}

QRegularExpression anchored(const char *pattern)
{
    // anchoredPattern makes a match span the whole string, so "123456789012" (twelve digits) fails
    // the phone rule.
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(pattern)));
}

} // namespace

bool Regular::isValidatePhone(const QString &phone) const
{
    static const QRegularExpression rule = anchored("1[0-9]{10}");
    return matchesWhole(phone, rule);
}

bool Regular::isValidateEmail(const QString &email) const
{
    static const QRegularExpression rule = anchored("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    return matchesWhole(email, rule);
}

bool Regular::isValidateAccount(const QString &account) const
{
    static const QRegularExpression rule = anchored("[A-Za-z0-9_\\x{4e00}-\\x{9fa5}]{4,15}");
    return matchesWhole(account, rule);
}

bool Regular::checkPassWord(const QString &password)
{
    static const QRegularExpression rule = anchored("[A-Za-z0-9]{6,20}");
    return matchesWhole(password, rule);
}

bool Regular::isValidateIdentity(const QString &identity)
{
    // Counts UTF-16 code units: 17 digits followed by X pass, and so would 18 letters.
    return identity.size() == kIdentityLength;
}
