#pragma once
// Whether a text is made of Chinese characters (U+4E00 to U+9FA5) only.

#include <QString>

[[nodiscard]] bool isChinese(const QString &text);
