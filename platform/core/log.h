#pragma once
// Debug logging in the application's one form: "DEBUG <function>(<line>): <text>".
// Never pass request parameters, cookies, passwords, codes, card or ID numbers.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcVlk)

namespace platform {
void debugLog(const char *function, int line, const QString &text);
}

#define VLK_DLOG(text) ::platform::debugLog(__func__, __LINE__, (text))
