#pragma once
// Readings of texts, numbers and JSON values as the phone platform performs
// them. Every screen and reply handler converts server values through these,
// so a number that arrives as text and a text that arrives as number behave
// alike. JSON null (QJsonValue::Null) and an absent key (QJsonValue::Undefined)
// stay distinct everywhere.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace platform {

// Integer value of a text: leading white space, an optional sign, then digits;
// the first other character stops; no digits gives 0. Saturates at the 64-bit
// limits instead of overflowing. Never throws.
[[nodiscard]] qint64 integerValueOfText(QStringView text);
// The 32-bit reading (clamped to the int range).
[[nodiscard]] int intValueOfText(QStringView text);
// Double value of the leading decimal prefix in the C locale: ".5" is 0.5,
// "10abc" is 10, "1e5" is 100000, "abc" is 0.
[[nodiscard]] double doubleValueOfText(QStringView text);
// Bool value of a text: after white space and an optional sign and zeros,
// "Y", "y", "T", "t" or a digit 1-9 is true; everything else false.
[[nodiscard]] bool boolValueOfText(QStringView text);

// Readings of a JSON value: a number, a numeric text, a bool; null and absent
// read as 0 / false. Integers up to 64 bits stay exact.
[[nodiscard]] qint64 integerValue(const QJsonValue &value);
[[nodiscard]] int intValue(const QJsonValue &value);
[[nodiscard]] double doubleValue(const QJsonValue &value);
[[nodiscard]] bool boolValue(const QJsonValue &value);

// The same readings of a settings value (QVariant holding bool, integer,
// double, text or bytes; invalid means absent). Bytes read as 0 / false.
[[nodiscard]] qint64 integerValue(const QVariant &value);
[[nodiscard]] double doubleValue(const QVariant &value);
[[nodiscard]] bool boolValue(const QVariant &value);

// The text form of a value as the platform prints it with "%@": integers
// without ".0", other numbers in shortest round-trip form, booleans "1"/"0",
// texts as they are, JSON null "<null>", absent "(null)". Arrays and objects
// print as compact JSON, bytes as hex ("<48656c6c 6f>").
// describeNumber: an integral double within the 64-bit range prints its digits
// (3.0 -> "3", 1e15 -> "1000000000000000"); beyond it, and for fractions, the
// shortest text that reads back exactly (1e20 -> "1e+20", 0.1 -> "0.1");
// -0.0 prints "0".
[[nodiscard]] QString describe(const QJsonValue &value);
[[nodiscard]] QString describe(const QVariant &value);
[[nodiscard]] QString describeNumber(double number);

// The one reading of a reply value that a screen shows. A text shows as it
// is; a number in its "%@" form when it is finite and has at most 15 digits
// (what a screen's formats show); anything else (absent, null, a list or
// object, NaN, infinity, a longer number) shows as "". A boolean shows as ""
// too, or with BoolAsText::Yes as describe() prints it ("1"/"0"), as the safe
// centre's models take it.
enum class BoolAsText { No, Yes };
[[nodiscard]] QString textValue(const QJsonValue &value, BoolAsText booleans = BoolAsText::No);
// An amount a screen may print: a number, or a text read by its double value,
// that is finite and written with at most 15 digits. std::nullopt for absent,
// null, any other type, a non-finite or a longer value.
[[nodiscard]] std::optional<double> amountValue(const QJsonValue &value);
// What an alert says for a reply's message: its text, or "请求失败，请稍后重试"
// when the message is absent, empty or not a text or number.
[[nodiscard]] QString alertMessage(const QJsonValue &value);
// The saturating conversion of a double to 64 bits: truncates toward zero,
// clamps beyond the range, NaN reads 0. Every double taken from a reply goes
// through it (or through intValue/integerValue) before it becomes an integer.
[[nodiscard]] qint64 truncateToInt64(double d);

// True when the value is a text or a number, and not equal to "" (the test
// many handlers make before they use a reply value).
[[nodiscard]] bool isNonEmptyText(const QJsonValue &value);

// Parses a JSON document (object or array at the top) keeping 64-bit integers
// exact. std::nullopt when the bytes are not JSON.
[[nodiscard]] std::optional<QJsonValue> parseJson(const QByteArray &bytes);

// Conversions between reply values and settings values (a number stays a
// number, a text a text, null becomes an invalid QVariant only where asked).
[[nodiscard]] QVariant toSettingsValue(const QJsonValue &value);
[[nodiscard]] QJsonValue fromSettingsValue(const QVariant &value);

} // namespace platform
