/*
 * Converts reply and settings values the way the platform reads them. Texts are parsed into
 * integers, doubles and booleans by hand-written scanners, and the JSON and QVariant readers
 * switch on the value's type and fall back to those scanners for texts. The JSON readers share
 * exactInteger so integers the parser kept in 64 bits stay exact, and each double that becomes an
 * integer passes through truncateToInt64. describe and the display readings (textValue,
 * amountValue) rest on describeNumber and the 15-digit limit. jsonToVariant and variantToJson
 * carry values between replies and the settings store, keeping JSON null and absent apart.
 */
#include "platform/core/values.h"

#include "platform/core/values_p.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();
// 2^63: the first double that no longer fits a qint64.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Only '0' to '9' count, so other Unicode digits end a number instead of being read as one.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// QChar::isSpace accepts Unicode white space, not just ASCII blanks; returns n when the rest is
// all space.
qsizetype skipSpace(QStringView text, qsizetype i)
{
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    return i;
}

// Shared by intValueOfText and intValue, so the 32-bit readings saturate the same way the 64-bit
// ones do.
int clampToInt(qint64 v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

// A JSON number keeps its integer form when the parser stored it as one (or
// when it is an integral double that fits): toInteger() then gives it exactly.
std::optional<qint64> exactInteger(const QJsonValue &value)
{
    // toInteger returns its default when the value is not an integer, so a non-zero result proves
    // an exact integer; a zero result needs the second call with default 1 to tell a real 0 from
    // "not an integer".
    const qint64 a = value.toInteger(0);
    if (a != 0)
        return a;
    if (value.toInteger(1) == 0)
        return qint64(0);
    return std::nullopt;
}

QString describeBytes(const QByteArray &bytes)
{
    // The platform prints data as hex in groups of four bytes: <48656c6c 6f>.
    static constexpr char kHex[] = "0123456789abcdef";
    QString out;
    // Two brackets, two hex digits per byte and one space per full group of four; an empty array
    // prints "<>".
    out.reserve(2 + bytes.size() * 2 + bytes.size() / 4);
    out += u'<';
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A space goes before bytes 4, 8, 12 and so on, so 8 bytes give two groups separated by
        // one space.
        if (i > 0 && i % 4 == 0)
            out += u' ';
        const auto b = uchar(bytes[i]);
        out += QLatin1Char(kHex[b >> 4]);
        out += QLatin1Char(kHex[b & 0xf]);
    }
    out += u'>';
    return out;
}

QJsonValue variantToJson(const QVariant &value);

// The most digits a screen's formats show of a number, and the first
// magnitude that has more before the point.
constexpr int kShownDigits = 15;
// 1e15 is the first magnitude with 16 digits before the point, one more than kShownDigits.
constexpr double kShownLimit = 1e15;

// Counts every ASCII digit, exponent digits included, so "1e20" counts 3.
qsizetype digitCount(QStringView text)
{
    qsizetype digits = 0;
    for (QChar c : text)
        digits += isAsciiDigit(c) ? 1 : 0;
    return digits;
}

// ASCII digits with at most one decimal point, at least one digit: the
// common amount text, which the full pattern would accept too.
bool isPlainDecimal(QStringView text)
{
    // Lets the common amount skip the regular expression; "." alone fails for lack of a digit,
    // "1." and ".5" pass.
    bool point = false;
    bool digit = false;
    for (QChar c : text) {
        if (isAsciiDigit(c))
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

} // namespace

// Truncates toward zero and saturates; NaN reads 0 (the platform's conversion
// of NaN is undefined, 0 is the safe reading).
qint64 truncateToInt64(double d)
{
    // NaN must be handled first: it fails both range comparisons and would reach the cast.
    if (std::isnan(d))
        return 0;
    if (d >= kTwoTo63)
        return kInt64Max;
    // -2^63 itself is a valid qint64, so only values below it clamp; inside the range the cast
    // truncates toward zero, so -2.9 gives -2.
    if (d < -kTwoTo63)
        return kInt64Min;
    return qint64(d);
}

QString textValue(const QJsonValue &value, BoolAsText booleans)
{
    if (value.isString())
        return value.toString();
    // describe prints a boolean as "1" or "0", which is what BoolAsText::Yes exposes.
    if (value.isBool())
        return booleans == BoolAsText::Yes ? describe(value) : QString();
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || std::abs(value.toDouble()) >= kShownLimit)
        return {};
    const QString shown = describe(value);
    // A number under the limit may still print more than 15 digits, e.g. 123456789012345.6 prints
    // 16 and shows as "".
    return digitCount(shown) > kShownDigits ? QString() : shown;
}

std::optional<double> amountValue(const QJsonValue &value)
{
    if (value.isString()) {
        // A text counts when it is a decimal number and nothing else.
        static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
        const QString text = value.toString();
        // Checks the text before reading it, so "10abc", which doubleValueOfText would read as 10,
        // is refused here.
        if (digitCount(text) > kShownDigits || (!isPlainDecimal(text) && !number.match(text).hasMatch()))
            return std::nullopt;
    } else if (!value.isDouble()) {
        return std::nullopt;
    }
    // A text that passed the checks is read by doubleValueOfText; "1e20" passes the pattern with 3
    // digits but then fails the magnitude test below.
    const double amount = doubleValue(value);
    if (!std::isfinite(amount) || std::abs(amount) >= kShownLimit)
        return std::nullopt;
    return amount;
}

QString alertMessage(const QJsonValue &value)
{
    const QString message = textValue(value);
    // textValue is called with BoolAsText::No, so a boolean message also gets the fixed fallback
    // text.
    return message.isEmpty() ? QStringLiteral("请求失败，请稍后重试") : message;
}

IntegerKind integerKind(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    // UInt is grouped with the signed kinds because every value it holds fits a qint64; only ULong
    // and ULongLong can exceed it.
    case QMetaType::UInt:
        return IntegerKind::Signed;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return IntegerKind::Unsigned;
    default:
        return IntegerKind::None;
    }
}

qint64 integerValueOfText(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = skipSpace(text, 0);
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the minimum is reachable.
    qint64 acc = 0;
    bool saturated = false;
    for (; i < n && isAsciiDigit(text[i]); ++i) {
        // Once saturated, remaining digits are still consumed but ignored, so the result stays at
        // the limit.
        if (saturated)
            continue;
        const int digit = text[i].unicode() - u'0';
        // Division truncates toward zero, so with acc at -922337203685477580 a digit 8 passes,
        // giving exactly the minimum, while a digit 9 saturates.
        if (acc < (kInt64Min + digit) / 10) {
            saturated = true;
            continue;
        }
        acc = acc * 10 - digit;
    }
    if (saturated)
        return negative ? kInt64Min : kInt64Max;
    if (negative)
        return acc;
    // "9223372036854775808" accumulates exactly to the minimum, whose negation does not fit, so
    // the positive reading is clamped to the maximum.
    return acc == kInt64Min ? kInt64Max : -acc;
}

int intValueOfText(QStringView text)
{
    return clampToInt(integerValueOfText(text));
}

namespace {

// A number too large or too small for a double ("1e400", "1e-400"): infinity
// when its first significant digit stands at or above 10^1 (overflow), else 0
// (underflow). Leading zeros do not count, and the exponent saturates, so
// that no exponent text, however long, overflows the arithmetic.
double outOfRangeMagnitude(QStringView digits)
{
    const qsizetype e = digits.indexOf(u'e', 0, Qt::CaseInsensitive);
    // Only reached after from_chars reports out of range, so the answer is always infinity or 0,
    // never a finite value.
    const QStringView mantissa = e >= 0 ? digits.first(e) : digits;
    // Far beyond any double's range, and far from the int64 limits.
    constexpr qint64 kExponentLimit = qint64(1) << 40;
    qint64 exponent = 0;
    if (e >= 0) {
        qsizetype k = e + 1;
        const bool negativeExponent = k < digits.size() && digits[k] == u'-';
        if (k < digits.size() && (digits[k] == u'-' || digits[k] == u'+'))
            ++k;
        // Digits past the limit are skipped, so a thousand-digit exponent stays at 2^40.
        for (; k < digits.size() && isAsciiDigit(digits[k]) && exponent < kExponentLimit; ++k)
            exponent = exponent * 10 + (digits[k].unicode() - u'0');
        exponent = std::min(exponent, kExponentLimit);
        if (negativeExponent)
            exponent = -exponent;
    }
    qsizetype point = mantissa.indexOf(u'.');
    if (point < 0)
        point = mantissa.size();
    qsizetype first = 0;
    // Skips the point as well, so "0.001" starts at its '1'.
    while (first < mantissa.size() && (mantissa[first] == u'0' || mantissa[first] == u'.'))
        ++first;
    if (first == mantissa.size())
        return 0.0;
    // Digits between the first significant one and the point: d.ddd x 10^(that - 1).
    const qint64 lead = first < point ? qint64(point - first) : -qint64(first - point - 1);
    // "5e400" has lead 1 and exponent 400, so infinity; "1e-400" has 1 - 400, so 0.
    return exponent + lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

double doubleValueOfText(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = skipSpace(text, 0);
    bool negative = false;
    // The sign is taken off here and applied at the end because std::from_chars accepts no leading
    // '+' and no white space.
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype start = i;
    qsizetype mantissaDigits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isAsciiDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // "abc", "-", "." and "e5" have no mantissa digit and read 0.
    if (mantissaDigits == 0)
        return 0.0;
    qsizetype end = i;
    // An exponent counts only when at least one digit follows "e", "e+" or "e-".
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        // In "5e" or "5e+" the exponent has no digit, so it is left out and the text reads 5.
        if (j < n && isAsciiDigit(text[j])) {
            while (j < n && isAsciiDigit(text[j]))
                ++j;
            end = j;
        }
    }

    const qsizetype len = end - start;
    // Whole numbers of up to 15 digits (time stamps, ids, amounts in yuan)
    // are exact in a double: read them directly.
    if (len == mantissaDigits && len <= 15) {
        qint64 whole = 0;
        for (qsizetype k = start; k < end; ++k)
            whole = whole * 10 + (text[k].unicode() - u'0');
        return negative ? -double(whole) : double(whole);
    }

    // The prefix is pure ASCII: narrow it onto the stack and let from_chars
    // read it (locale-independent, exact rounding).
    char stackBuf[64];
    QByteArray heapBuf;
    char *buf = stackBuf;
    // Longer prefixes, such as a long fraction, are copied into heap storage instead.
    if (len > qsizetype(sizeof stackBuf)) {
        heapBuf.resize(len);
        buf = heapBuf.data();
    }
    for (qsizetype k = 0; k < len; ++k)
        buf[k] = char(text[start + k].unicode());

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(buf, buf + len, value, std::chars_format::general);
    Q_UNUSED(ptr);
    // On out of range from_chars leaves value unchanged, so the magnitude is worked out from the
    // text.
    if (ec == std::errc::result_out_of_range)
        value = outOfRangeMagnitude(text.sliced(start, len));
    // Negating after the fact makes "-0" read -0.0 and "-1e400" read negative infinity.
    return negative ? -value : value;
}

bool boolValueOfText(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = skipSpace(text, 0);
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    // Leading zeros are skipped so "007" is true and "000" or "-0" false; "0.5" stops at '.' and
    // is false.
    while (i < n && text[i] == u'0')
        ++i;
    if (i >= n)
        return false;
    const char16_t c = text[i].unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

qint64 integerValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        // Integers the parser stored exactly keep all 64 bits, which a round trip through double
        // would lose above 2^53.
        if (const auto exact = exactInteger(value))
            return *exact;
        // Fractions truncate toward zero and huge values saturate: 2.9 gives 2, 1e30 the maximum.
        return truncateToInt64(value.toDouble());
    case QJsonValue::String:
        return integerValueOfText(value.toString());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

int intValue(const QJsonValue &value)
{
    return clampToInt(integerValue(value));
}

double doubleValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        return doubleValueOfText(value.toString());
    case QJsonValue::Bool:
        return value.toBool() ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

bool boolValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        // A fraction such as 0.5 is true here, though its integer reading is 0.
        if (const auto exact = exactInteger(value))
            return *exact != 0;
        return value.toDouble() != 0.0;
    case QJsonValue::String:
        return boolValueOfText(value.toString());
    case QJsonValue::Bool:
        return value.toBool();
    default:
        return false;
    }
}

qint64 integerValue(const QVariant &value)
{
    switch (integerKind(value.typeId())) {
    case IntegerKind::Signed:
        return value.toLongLong();
    case IntegerKind::Unsigned: {
        const qulonglong u = value.toULongLong();
        // Unsigned values above the signed maximum clamp, e.g. 2^64 - 1 reads as the qint64
        // maximum.
        return u > qulonglong(kInt64Max) ? kInt64Max : qint64(u);
    }
    case IntegerKind::None:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return truncateToInt64(value.toDouble());
    case QMetaType::QString:
        return integerValueOfText(value.toString());
    case QMetaType::QJsonValue:
        return integerValue(value.toJsonValue());
    default:
        return 0;
    }
}

double doubleValue(const QVariant &value)
{
    if (integerKind(value.typeId()) != IntegerKind::None)
        return value.toDouble();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return doubleValueOfText(value.toString());
    case QMetaType::QJsonValue:
        return doubleValue(value.toJsonValue());
    default:
        return 0.0;
    }
}

bool boolValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() != 0.0;
    case QMetaType::QString:
        return boolValueOfText(value.toString());
    case QMetaType::QJsonValue:
        return boolValue(value.toJsonValue());
    default:
        // Integers land here and read true when non-zero; bytes, lists and maps read 0 and so
        // false.
        return integerValue(value) != 0;
    }
}

QString describeNumber(double number)
{
    // Integral values that fit 64 bits print their digits (3.0 is "3", not
    // "3e+00"); -0.0 prints "0". Everything else takes the shortest text that
    // reads back as the same double.
    if (number == 0.0)
        return QStringLiteral("0");
    // Infinity passes the trunc test but fails the range test, and NaN fails trunc, so neither
    // reaches the cast; 1e20 is integral but beyond 2^63 and prints as "1e+20".
    if (std::trunc(number) == number && number < kTwoTo63 && number >= -kTwoTo63)
        return QString::number(qint64(number));
    if (std::isnan(number))
        return QStringLiteral("nan");
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString describe(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        // Checked before describeNumber so integers above 2^53 print every digit instead of a
        // rounded double.
        if (const auto exact = exactInteger(value))
            return QString::number(*exact);
        return describeNumber(value.toDouble());
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    // Undefined, the absent key, prints "(null)", distinct from JSON null's "<null>".
    return QStringLiteral("(null)");
}

QString describe(const QVariant &value)
{
    switch (integerKind(value.typeId())) {
    case IntegerKind::Signed:
        return QString::number(value.toLongLong());
    case IntegerKind::Unsigned:
        return QString::number(value.toULongLong());
    case IntegerKind::None:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("(null)");
    case QMetaType::Nullptr:
        return QStringLiteral("<null>");
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return describeNumber(value.toDouble());
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return describeBytes(value.toByteArray());
    case QMetaType::QJsonValue:
        return describe(value.toJsonValue());
    case QMetaType::QJsonObject:
        return describe(QJsonValue(value.toJsonObject()));
    case QMetaType::QJsonArray:
        return describe(QJsonValue(value.toJsonArray()));
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        // Lists and maps of QVariants go through JSON so they print like reply arrays and objects.
        return describe(variantToJson(value));
    default:
        return value.toString();
    }
}

bool isNonEmptyText(const QJsonValue &value)
{
    // Every number counts, even 0, since its text form is never empty.
    if (value.isDouble())
        return true;
    return value.isString() && !value.toString().isEmpty();
}

std::optional<QJsonValue> parseJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // Anything but an object or array at the top gives std::nullopt, as does a parse error.
    if (doc.isObject())
        return QJsonValue(doc.object());
    if (doc.isArray())
        return QJsonValue(doc.array());
    return std::nullopt;
}

namespace {

QVariant jsonToVariant(const QJsonValue &value, bool nested)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        if (const auto exact = exactInteger(value))
            return QVariant::fromValue(*exact);
        return value.toDouble();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        QVariantList list;
        list.reserve(array.size());
        for (const QJsonValue &item : array)
            list.append(jsonToVariant(item, true));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QVariantMap map;
        // QVariantMap orders by key, so the reply object's key order is not kept.
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), jsonToVariant(it.value(), true));
        return map;
    }
    case QJsonValue::Null:
        // Inside a list or map null keeps its place; at the top it means
        // "nothing to store".
        return nested ? QVariant::fromValue(nullptr) : QVariant();
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QJsonValue variantToJson(const QVariant &value)
{
    // Integers go through integerValue, so unsigned values above the signed maximum clamp instead
    // of wrapping.
    if (integerKind(value.typeId()) != IntegerKind::None)
        return QJsonValue(integerValue(value));
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QJsonValue(QJsonValue::Undefined);
    case QMetaType::Nullptr:
        return QJsonValue(QJsonValue::Null);
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QJsonValue:
        return value.toJsonValue();
    case QMetaType::QJsonObject:
        return value.toJsonObject();
    case QMetaType::QJsonArray:
        return value.toJsonArray();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        const QVariantList list = value.toList();
        for (const QVariant &item : list) {
            const QJsonValue v = variantToJson(item);
            // An invalid item becomes null so later items keep their positions.
            array.append(v.isUndefined() ? QJsonValue(QJsonValue::Null) : v);
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const QJsonValue v = variantToJson(it.value());
            // An invalid value in a map drops its key instead.
            if (!v.isUndefined())
                object.insert(it.key(), v);
        }
        return object;
    }
    default:
        return QJsonValue::fromVariant(value);
    }
}

} // namespace

QVariant toSettingsValue(const QJsonValue &value)
{
    // At the top, JSON null becomes an invalid QVariant, which setObject treats as removing the
    // key.
    return jsonToVariant(value, false);
}

QJsonValue fromSettingsValue(const QVariant &value)
{
    return variantToJson(value);
}

} // namespace platform
