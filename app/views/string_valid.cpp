#include "app/views/string_valid.h"

#include <QRegularExpression>

bool isChinese(const QString &text)
{
    // The whole text: "$" alone would also match before a final newline.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[\\x{4E00}-\\x{9FA5}]+")));
    return pattern.match(text).hasMatch();
}
