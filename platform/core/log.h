#pragma once
// Debug logging in the application's one form: "DEBUG <function>(<line>): <text>".
// Never pass request parameters, cookies, passwords, codes, card or ID numbers.
//
// Quiet by default: debug messages ("vlk.debug") are written only when asked
// for, by $VLK_DEBUG=1 (applyDebugSetting) or by Qt's logging rules
// (QT_LOGGING_RULES="vlk.debug=true", or QLoggingCategory::setFilterRules in
// a test); warnings are always written. The web engine's own start-up report
// (category "qt.webenginecontext") and the pages' console lines below errors
// (category "js") stay quiet the same way.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcVlk)

namespace platform {
void debugLog(const char *function, int line, const QString &text);

// With $VLK_DEBUG set to 1, turns the application's debug messages on, else
// keeps the web engine's reports quiet; Qt's logging rules from the
// environment still have the last word.
void applyDebugSetting();
}

#define VLK_DLOG(text) ::platform::debugLog(__func__, __LINE__, (text))
