/*
 * Formats printf-style text in one pass. stringWithFormat copies literal runs, parses each '%'
 * into a Directive and takes arguments in order. Numeric conversions go to snprintf through
 * appendPrintf, while text and characters go through appendPadded. The arg helpers turn any
 * FormatArg alternative into the integer, double or text a conversion needs, with 0 or "(null)"
 * for a missing argument. amountText chooses the argument's form from the format itself.
 */
#include "platform/core/format.h"

#include <charconv>
#include <cstdio>

namespace platform {

namespace {

// One parsed conversion: "%" flags width "." precision length conversion.
struct Directive
{
    // At most five flags are kept, so the last byte stays zero; further flag characters are
    // consumed but dropped.
    char flags[6] = {};
    int flagCount = 0;
    // -1 means no width, and then neither appendPrintf nor appendPadded adds padding.
    int width = -1;
    int precision = -1; // -1: none given; "%.f" gives 0
    char conversion = 0;
};

qint64 argInteger(const FormatArg *arg)
{
    if (!arg)
        return 0;
    return std::visit(
        [](const auto &v) -> qint64 {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, qint64>)
                return v;
            else if constexpr (std::is_same_v<T, double>)
                return integerValue(QVariant(v));
            else if constexpr (std::is_same_v<T, QString>)
                return integerValueOfText(v);
            else
                return integerValue(v);
        },
        arg->value());
}

double argDouble(const FormatArg *arg)
{
    if (!arg)
        return 0.0;
    return std::visit(
        [](const auto &v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, qint64>)
                return double(v);
            else if constexpr (std::is_same_v<T, double>)
                return v;
            else if constexpr (std::is_same_v<T, QString>)
                return doubleValueOfText(v);
            else
                return doubleValue(v);
        },
        arg->value());
}

// A missing argument prints as "(null)"; numbers are turned into text so that %@ and %s can print
// them.
QString argText(const FormatArg *arg)
{
    if (!arg)
        return QStringLiteral("(null)");
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, qint64>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return describeNumber(v);
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else
                return describe(v);
        },
        arg->value());
}

// Builds the C conversion directive for `directive` with the given length modifier and
// lets snprintf produce exactly what printf would. Everything stays on the
// stack unless the output is longer than 128 characters.
template <typename T>
void appendPrintf(QString &out, const Directive &directive, const char *length, T value)
{
    char fmt[48];
    char *p = fmt;
    // to_chars stops 8 bytes short of the buffer, so the two length characters, the conversion and
    // the terminator always fit. The longest directive is '%', 5 flags, 4 width digits, '.' and 4
    // precision digits, which is 15 characters, then 19 with "ll", the conversion and NUL, well
    // under 48.
    char *const end = fmt + sizeof fmt - 8; // room for length, conversion, NUL
    *p++ = '%';
    for (int i = 0; i < directive.flagCount; ++i)
        *p++ = directive.flags[i];
    if (directive.width >= 0)
        p = std::to_chars(p, end, directive.width).ptr;
    if (directive.precision >= 0) {
        *p++ = '.';
        p = std::to_chars(p, end, directive.precision).ptr;
    }
    while (*length)
        *p++ = *length++;
    *p++ = directive.conversion;
    *p = '\0';

    char stackBuf[128];
    // snprintf returns the full length it needed, so n of 128 or more means the stack copy was cut
    // short. A second pass then writes into a heap buffer of n+1 bytes; "%0200d", for example,
    // gives n = 200.
    const int n = std::snprintf(stackBuf, sizeof stackBuf, fmt, value);
    if (n < 0)
        return;
    if (n < int(sizeof stackBuf)) {
        out += QLatin1StringView(stackBuf, n);
        return;
    }
    QByteArray big(n + 1, Qt::Uninitialized);
    std::snprintf(big.data(), size_t(n) + 1, fmt, value);
    out += QLatin1StringView(big.constData(), n);
}

void appendPadded(QString &out, const Directive &directive, const QString &text)
{
    // Width counts UTF-16 units of the text: width 5 with "ab" adds three spaces before it, or
    // after it with the '-' flag. The '0' flag pads with nothing here.
    const qsizetype pad = directive.width > text.size() ? directive.width - text.size() : 0;
    bool left = false;
    for (int i = 0; i < directive.flagCount; ++i)
        left = left || directive.flags[i] == '-';
    if (pad && !left)
        out += QString(pad, u' ');
    out += text;
    if (pad && left)
        out += QString(pad, u' ');
}

bool isFlag(char16_t c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

// Width and precision above this are surely a typo; clamping keeps snprintf
// from being asked for gigabytes.
constexpr int kMaxField = 4096;

} // namespace

QString stringWithFormat(const QString &format, std::initializer_list<FormatArg> args)
{
    QString out;
    out.reserve(format.size() + qsizetype(args.size()) * 8);
    const FormatArg *nextArg = args.begin();
    const FormatArg *const endArg = args.end();
    const auto takeArg = [&]() -> const FormatArg * { return nextArg != endArg ? nextArg++ : nullptr; };

    const QChar *s = format.constData();
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        // Copy the literal run up to the next '%' in one go.
        qsizetype j = i;
        while (j < n && s[j] != u'%')
            ++j;
        if (j > i)
            out += QStringView(s + i, j - i);
        if (j >= n)
            break;

        const qsizetype start = j;
        ++j; // past '%'
        Directive directive;
        while (j < n && isFlag(s[j].unicode())) {
            if (directive.flagCount < int(sizeof directive.flags) - 1)
                directive.flags[directive.flagCount++] = char(s[j].unicode());
            ++j;
        }
        if (j < n && s[j] == u'*') {
            // '*' takes the width from the argument before the value, clamped to 0..4096, so a
            // negative width becomes 0.
            directive.width = int(qBound<qint64>(0, argInteger(takeArg()), qint64(kMaxField)));
            ++j;
        } else {
            // Only ASCII digits count, since QChar::isDigit also accepts other scripts' digits.
            // Each step is clamped, so "%99999d" gets width 4096 (9, 99, 999, then 9999 clamped to
            // 4096).
            while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
                directive.width = qMin(kMaxField, qMax(0, directive.width) * 10 + (s[j].unicode() - u'0'));
                ++j;
            }
        }
        if (j < n && s[j] == u'.') {
            ++j;
            // A bare '.' means precision 0, so "%.f" of 2.5 prints "2" through printf's own
            // rounding.
            directive.precision = 0;
            if (j < n && s[j] == u'*') {
                directive.precision = int(qBound<qint64>(0, argInteger(takeArg()), qint64(kMaxField)));
                ++j;
            } else {
                while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
                    directive.precision = qMin(kMaxField, directive.precision * 10 + (s[j].unicode() - u'0'));
                    ++j;
                }
            }
        }
        // Length modifiers only say how the caller passed the value; every
        // integer here is already 64 bits wide.
        while (j < n
               && (s[j] == u'h' || s[j] == u'l' || s[j] == u'q' || s[j] == u'L' || s[j] == u'z'
                   || s[j] == u'j' || s[j] == u't'))
            ++j;
        // A format ending mid-directive, such as "50%" or "%-5", prints that tail literally.
        if (j >= n) {
            // A dangling conversion prints as written.
            out += QStringView(s + start, n - start);
            break;
        }
        const char16_t conv = s[j].unicode();
        ++j;
        switch (conv) {
        case u'%':
            out += u'%';
            break;
        case u'@':
        case u's':
            // %s and %@ both print the argument's text form padded to the width; precision is not
            // applied to text.
            appendPadded(out, directive, argText(takeArg()));
            break;
        case u'd':
        case u'i':
            directive.conversion = 'd';
            // Every signed integer reaches snprintf as long long with "ll", whatever modifier the
            // format had, so "%ld" runs as "%lld".
            appendPrintf(out, directive, "ll", static_cast<long long>(argInteger(takeArg())));
            break;
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            directive.conversion = char(conv);
            // The 64-bit value is reinterpreted as unsigned: -1 with %x prints ffffffffffffffff.
            appendPrintf(out, directive, "ll", static_cast<unsigned long long>(argInteger(takeArg())));
            break;
        case u'c': {
            const qint64 code = argInteger(takeArg());
            // Only codes 1..0xFFFF make a character (one UTF-16 unit). Zero, negative and larger
            // codes give empty text, which is still padded.
            appendPadded(out, directive, code > 0 && code <= 0xFFFF ? QString(QChar(char16_t(code))) : QString());
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            directive.conversion = char(conv);
            appendPrintf(out, directive, "", argDouble(takeArg()));
            break;
        default:
            // Unknown conversion: keep the text as written.
            out += QStringView(s + start, j - start);
            break;
        }
        // Parsing resumes after the conversion character; arguments left over are ignored.
        i = j;
    }
    return out;
}

QString amountText(const QString &format, const QJsonValue &value)
{
    // An unusable amount gets integer 0, which prints as zero under %d, and under %f through
    // argDouble's 0.0.
    const std::optional<double> amount = amountValue(value);
    if (!amount)
        return stringWithFormat(format, {FormatArg(qint64(0))});
    // A %@ format gets the value's own text from textValue; any other format gets the parsed
    // double, which argInteger converts for %d.
    if (format.contains(QLatin1StringView("%@")))
        return stringWithFormat(format, {FormatArg(textValue(value))});
    return stringWithFormat(format, {FormatArg(*amount)});
}

} // namespace platform
