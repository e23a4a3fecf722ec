#include "app/views/string_valid.h"

#include <QRegularExpression>

bool isChinese(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[\\x{4E00}-\\x{9FA5}]+$"));
    return pattern.match(text).hasMatch();
}
