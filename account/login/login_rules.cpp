/*
 * Implements the sign-in form check, plus loading, saving and clearing the failed-attempt count in
 * a settings store.
 */
#include "account/login/login_rules.h"

#include "account/account_names.h"
#include "platform/core/format.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"

namespace account {

LoginCheck checkLoginForm(const QString &name, const QString &password, bool codeRowShown, const QString &code)
{
    // The account check comes first, so an empty name with the code row shown and empty still
    // gives AskForAccount.
    if (name.isEmpty() || password.isEmpty())
        return LoginCheck::AskForAccount;
    if (codeRowShown && code.isEmpty())
        return LoginCheck::AskForCode;
    return LoginCheck::Send;
}

int storedFaulse(const platform::SettingsStore &settings)
{
    const QVariant value = settings.objectForKey(QString::fromLatin1(kFaulseKey));
    if (!value.isValid())
        return 0;
    // The stored value is turned back into text and then into an integer: for example, "6" read
    // back gives 6.
    return platform::intValueOfText(platform::describe(value));
}

void storeFaulse(platform::SettingsStore &settings, int faulse)
{
    settings.setObject(platform::format(QStringLiteral("%d"), faulse), QString::fromLatin1(kFaulseKey));
    // Every write and every removal is synchronized at once, so the next read sees it.
    settings.synchronize();
}

void forgetFaulse(platform::SettingsStore &settings)
{
    settings.removeObjectForKey(QString::fromLatin1(kFaulseKey));
    settings.synchronize();
}

} // namespace account
