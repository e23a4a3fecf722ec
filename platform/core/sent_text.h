#pragma once
// Reply values that a screen shows as the server sent them (a rate of "10%",
// a term of "1-3"), and the one rule of what no screen may show, which the
// hostile tests hold every shown text to as well.

#include <QJsonValue>
#include <QString>

namespace platform {

// What no screen may show: "(null)", "<null>", "nan", "inf", a number of
// more than 20 digits, raw JSON.
[[nodiscard]] bool isGarbageText(const QString &text);

// A text as it is, a number as textValue() writes it; `emptyForm` (the
// screen's own, such as "0") for anything else, for an empty text and for a
// text that isGarbageText() rejects.
[[nodiscard]] QString asSentText(const QJsonValue &value, const QString &emptyForm);

} // namespace platform
