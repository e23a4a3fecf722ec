#include "platform/core/sent_text.h"

#include "platform/core/values.h"

#include <QRegularExpression>

namespace platform {

bool isGarbageText(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\(null\)|<null>|(?<![A-Za-z])-?(nan|inf)(?![A-Za-z])|\d{21}|[\[{]\s*["\d\[{]|)"
                       R"([\[{]\s*(null|true|false)(?![A-Za-z])|"\s*:)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

QString asSentText(const QJsonValue &value, const QString &emptyForm)
{
    if (value.isString()) {
        const QString text = value.toString();
        return text.isEmpty() || isGarbageText(text) ? emptyForm : text;
    }
    if (!value.isDouble())
        return emptyForm;
    const QString number = textValue(value);
    return number.isEmpty() ? emptyForm : number;
}

} // namespace platform
