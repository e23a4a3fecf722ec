/*
 * Builds a one-button alert titled from UTF-8, tags it, and returns what show() returns.
 */
#include "account/views/alerts.h"

#include "account/account_names.h"
#include "platform/kit/alert.h"

namespace account {

int showOneButtonAlert(const char *title, const QString &message, int tag)
{
    kit::AlertView alert(QString::fromUtf8(title), message, nullptr, QString::fromUtf8(kConfirmButton));
    alert.setTag(tag);
    return alert.show();
}

} // namespace account
