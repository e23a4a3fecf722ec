#pragma once
// The one pattern of what no screen may show: "(null)", "<null>", "nan",
// "inf", a number of more than 20 digits, raw JSON.

#include <QRegularExpression>

namespace hostile {

// What no screen may show. (A plain literal: moc reads this header too.)
inline const QRegularExpression &garbage()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\(null\\)|<null>|(?<![A-Za-z])-?(nan|inf)(?![A-Za-z])|\\d{21}|[\\[{]\\s*[\"\\d\\[{]|[\\[{]\\s*(null|true|false)(?![A-Za-z])|\"\\s*:"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace hostile
