/*
 * Shows a one-button alert built from the UTF-8 title, message and button text, sets its tag and
 * returns what show() returns.
 */
#include "app/forms/alerts.h"

#include "app/forms/form_names.h"
#include "platform/kit/alert.h"

namespace forms {

int showOneButtonAlert(const char *title, const QString &message, int tag, const char *button)
{
    kit::AlertView alert(QString::fromUtf8(title), message, nullptr, QString::fromUtf8(button ? button : kConfirmButton));
    alert.setTag(tag);
    return alert.show();
}

} // namespace forms
