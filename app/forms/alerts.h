#pragma once
// The alerts of the account screens that need no answer: a title, the
// message and one button, "确定" unless told otherwise.

#include <QString>

namespace forms {

// Returns the presenter id; `tag` 0 is none; `button` nullptr is "确定".
int showOneButtonAlert(const char *title, const QString &message, int tag = 0, const char *button = nullptr);

} // namespace forms
