#pragma once
// printf-style formatting with the platform's "%@" (the text form of any
// value, see describe()). Numeric conversions give exactly what C printf gives,
// including round-half-even of "%.f" on exact halves.

#include "platform/core/values.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <variant>

namespace platform {

class FormatArg
{
public:
    FormatArg(int v) : m_value(qint64(v)) {}
    FormatArg(long v) : m_value(qint64(v)) {}
    FormatArg(long long v) : m_value(qint64(v)) {}
    FormatArg(unsigned v) : m_value(qint64(v)) {}
    // Sizes and counts; values beyond the 64-bit signed range saturate.
    FormatArg(unsigned long v) : m_value(qint64(qMin<unsigned long long>(v, 0x7fffffffffffffffULL))) {}
    FormatArg(unsigned long long v) : m_value(qint64(qMin<unsigned long long>(v, 0x7fffffffffffffffULL))) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(bool v) : m_value(qint64(v ? 1 : 0)) {}
    FormatArg(const char *v) : m_value(QString::fromUtf8(v)) {}
    FormatArg(const QString &v) : m_value(v) {}
    FormatArg(QStringView v) : m_value(v.toString()) {}
    FormatArg(QLatin1StringView v) : m_value(QString(v)) {}
    FormatArg(const QJsonValue &v) : m_value(v) {}
    FormatArg(const QVariant &v) : m_value(v) {}

    using Value = std::variant<qint64, double, QString, QJsonValue, QVariant>;
    [[nodiscard]] const Value &value() const { return m_value; }

private:
    Value m_value;
};

// Supports %d %i %ld %lld %u %x %X %s %@ %f %e %g (with flags, width and
// precision, e.g. "%.f", "%.2f", "%.2d", "%02d") and "%%". A number given to
// "%@" prints in its text form; a text given to "%d" or "%f" is read by its
// integer or double value. Missing arguments print as "(null)" for "%@" and 0
// for numbers.
[[nodiscard]] QString stringWithFormat(const QString &format, std::initializer_list<FormatArg> args);

// `format` (one directive: "%@" prints the amount's own text, "%d" or "%f"
// its number) with the amount of `value` (see amountValue()), or the format's
// empty form, printed with 0, when the value is no usable amount:
// amountText("%.2f元", null) is "0.00元", amountText("%@元", "1e400") "0元".
[[nodiscard]] QString amountText(const QString &format, const QJsonValue &value);

template <typename... Args>
[[nodiscard]] QString format(const QString &fmt, const Args &...args)
{
    return stringWithFormat(fmt, {FormatArg(args)...});
}

} // namespace platform
