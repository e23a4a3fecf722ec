/*
 * Formats second counts as UTC+8 calendar text. It adds eight hours, splits the result into days
 * and seconds of the day, and lets std::chrono turn the day count into year, month and day.
 * dateStampText handles all six codes, putting ASCII parts in a stack buffer and the Chinese words
 * in a QString. dateStampLatin1 repeats the arithmetic for codes 5 and 6 straight into the
 * caller's buffer. dateStampTextOfValue clamps and floors a double, then calls dateStampText.
 */
#include "server/date_stamp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Eight hours, 28800 seconds, added before the split so the fields read as UTC+8 whatever the
// process's zone.
constexpr qint64 kUtc8OffsetSeconds = 8 * 3600;
// About 3,000 years either way: beyond any date a reply carries, and within
// what the calendar arithmetic handles.
constexpr qint64 kLimitSeconds = 100'000'000'000;

// Writes the lowest `width` digits right to left, zero-padded, and returns the position after
// them: 7 with width 2 gives "07".
char *putDigits(char *out, qint64 value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

} // namespace

QString dateStampText(qint64 secondsSince1970, int code)
{
    if (code < 1 || code > 6)
        return QString();

    using namespace std::chrono;
    const qint64 local = std::clamp(secondsSince1970, -kLimitSeconds, kLimitSeconds) + kUtc8OffsetSeconds;
    qint64 days = local / 86400;
    qint64 secondOfDay = local % 86400;
    // Division truncates toward zero, so a negative remainder moves back one day. For example,
    // -90000 gives local -61200, then days 0 and remainder -61200, corrected to day -1 and 25200:
    // 1969-12-31 07:00.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    const qint64 year = int(ymd.year());
    const qint64 month = unsigned(ymd.month());
    const qint64 day = unsigned(ymd.day());
    const qint64 hour = secondOfDay / 3600;
    const qint64 minute = secondOfDay / 60 % 60;

    // Years outside 0..9999 are not dates a reply carries; print them plainly.
    const bool plainYear = year >= 0 && year <= 9999;
    char buf[32];
    char *p = buf;
    // Years 0..9999 get four zero-padded digits; any other year is printed in full, with its sign,
    // by snprintf.
    auto putYear = [&] {
        if (plainYear)
            p = putDigits(p, year, 4);
        else
            p += std::snprintf(p, 12, "%lld", static_cast<long long>(year));
    };
    auto putTime = [&] {
        p = putDigits(p, hour, 2);
        *p++ = ':';
        p = putDigits(p, minute, 2);
    };

    switch (code) {
    case 1:
        putTime();
        return QString::fromLatin1(buf, p - buf);
    case 5:
    case 6:
        putYear();
        *p++ = '-';
        p = putDigits(p, month, 2);
        *p++ = '-';
        p = putDigits(p, day, 2);
        if (code == 6) {
            *p++ = ' ';
            putTime();
        }
        return QString::fromLatin1(buf, p - buf);
    default:
        break;
    }

    // The codes with Chinese date words.
    QString text;
    text.reserve(20);
    auto digits = [&](qint64 value, int width) {
        char d[8];
        putDigits(d, value, width);
        text += QLatin1StringView(d, width);
    };
    auto time = [&] {
        digits(hour, 2);
        text += QLatin1Char(':');
        digits(minute, 2);
    };
    // Code 2 has no year, so it skips the year buffer. Codes 3 and 4 share the rest, and code 4
    // stops before the time.
    if (code == 2) {
        digits(month, 2);
        text += QStringView(u"月");
        digits(day, 2);
        text += QStringView(u"日");
        time();
        return text;
    }
    p = buf;
    putYear();
    text += QLatin1StringView(buf, p - buf);
    text += QStringView(u"年");
    digits(month, 2);
    text += QStringView(u"月");
    digits(day, 2);
    text += QStringView(u"日");
    if (code == 3) {
        text += QLatin1Char(' ');
        time();
    }
    return text;
}

int dateStampLatin1(double secondsSince1970, int code, char *out)
{
    if (code != 5 && code != 6)
        return -1;
    const double limit = double(kLimitSeconds);
    const double clamped = std::isfinite(secondsSince1970)
                               ? std::fmax(-limit, std::fmin(limit, secondsSince1970))
                               : 0.0;
    // The floor, not truncation, makes -0.5 count as second -1, the same as dateStampTextOfValue.
    const qint64 local = qint64(std::floor(clamped)) + kUtc8OffsetSeconds;
    qint64 days = local / 86400;
    qint64 secondOfDay = local % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    const int year = int(ymd.year());
    // A year outside 0..9999 also returns -1. Otherwise code 6 writes 16 bytes and code 5 writes
    // ten.
    if (year < 0 || year > 9999)
        return -1;
    char *p = putDigits(out, year, 4);
    *p++ = '-';
    p = putDigits(p, unsigned(ymd.month()), 2);
    *p++ = '-';
    p = putDigits(p, unsigned(ymd.day()), 2);
    if (code == 6) {
        *p++ = ' ';
        p = putDigits(p, secondOfDay / 3600, 2);
        *p++ = ':';
        p = putDigits(p, secondOfDay / 60 % 60, 2);
    }
    return int(p - out);
}

QString dateStampTextOfValue(double secondsSince1970, int code)
{
    // NaN and infinities are formatted as second 0, which code 6 shows as 1970-01-01 08:00.
    if (!std::isfinite(secondsSince1970))
        return dateStampText(0, code);
    const double limit = double(kLimitSeconds);
    const double clamped = std::fmax(-limit, std::fmin(limit, secondsSince1970));
    return dateStampText(qint64(std::floor(clamped)), code);
}
