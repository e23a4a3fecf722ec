#pragma once
// The alerts of the account screens that need no answer: a title, the
// message and the one button "确定".

#include <QString>

namespace account {

// Returns the presenter id; `tag` 0 is none.
int showOneButtonAlert(const char *title, const QString &message, int tag = 0);

} // namespace account
