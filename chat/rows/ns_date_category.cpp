#include "chat/rows/ns_date_category.h"

#include "chat/core/chat_strings.h"
#include "platform/core/scheduler.h"

#include <cmath>

namespace chat {

namespace {

// The zone a test puts in place of the device's, made on first use (at
// namespace scope its destructor would be registered before main).
std::optional<QTimeZone> &zoneForTests()
{
    static std::optional<QTimeZone> zone;
    return zone;
}

// The pattern's letters outside quoted text.
QString unquoted(const QString &pattern)
{
    QString out;
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted)
            out.append(c);
    }
    return out;
}

} // namespace

QString DateFormatter::stringFromDate(const QDateTime &date) const
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toTimeZone(timeZone);
    if (unquoted(dateFormat).contains(u'a', Qt::CaseInsensitive))
        return locale.toString(local, dateFormat);
    // Without an AM/PM field Qt reads "h" as 0 to 23; here it stays the
    // 12-hour hour, so that "晚上 h:mm" reads 6:00 at 18:00.
    const int hour = local.time().hour() % 12 == 0 ? 12 : local.time().hour() % 12;
    QString pattern;
    bool quoted = false;
    for (qsizetype i = 0; i < dateFormat.size(); ++i) {
        const QChar c = dateFormat.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u'h') {
            pattern.append(c);
            continue;
        }
        const bool twoDigits = i + 1 < dateFormat.size() && dateFormat.at(i + 1) == u'h';
        if (twoDigits)
            ++i;
        pattern += u'\'' + QStringLiteral("%1").arg(hour, twoDigits ? 2 : 1, 10, QChar(u'0')) + u'\'';
    }
    return locale.toString(local, pattern);
}

QTimeZone deviceTimeZone()
{
    const std::optional<QTimeZone> &zone = zoneForTests();
    return zone ? *zone : QTimeZone::systemTimeZone();
}

void setDeviceTimeZoneForTests(const std::optional<QTimeZone> &zone)
{
    zoneForTests() = zone;
}

namespace NSDateCategory {

QDateTime dateWithTimeIntervalInMilliSecondSince1970(double x)
{
    const double seconds = x > 1.4e11 ? x / 1000.0 : x;
    // Milliseconds beyond qint64 name no date (rounded as they were, they
    // wrapped round to the most distant past).
    const double ms = std::round(seconds * 1000.0);
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!std::isfinite(ms) || ms >= kTwoTo63 || ms < -kTwoTo63)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), QTimeZone::utc());
}

QString formattedTime(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QTimeZone zone = deviceTimeZone();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(platform::Scheduler::instance().nowMs(), zone);
    const QDateTime midnight(now.date(), QTime(0, 0), zone);
    // Whole hours since today's midnight, rounded down: 23:30 yesterday is
    // hour -1, the yesterday bucket, not hour 0 with today's times.
    const qint64 h = qint64(std::floor(double(midnight.msecsTo(date)) / 3600000.0));

    QString pattern;
    if (uses12HourClock()) {
        if (h >= 0 && h <= 6)
            pattern = localizedString("NSDateCategory.text9");
        else if (h >= 7 && h <= 11)
            pattern = localizedString("NSDateCategory.text10");
        else if (h >= 12 && h <= 17)
            pattern = localizedString("NSDateCategory.text11");
        else if (h >= 18 && h <= 24)
            pattern = localizedString("NSDateCategory.text12");
        else if (h >= -24 && h <= -1)
            pattern = localizedString("NSDateCategory.text13");
    } else {
        if (h >= 0 && h <= 24)
            pattern = QStringLiteral("HH:mm");
        else if (h >= -24 && h <= -1)
            pattern = localizedString("NSDateCategory.text8");
    }
    if (pattern.isEmpty())
        pattern = QStringLiteral("yyyy-MM-dd");
    return NSDateFormatterCategory::dateFormatterWithFormat(pattern).stringFromDate(date);
}

QString formattedTimeFromTimeInterval(qint64 timeStamp)
{
    return formattedTime(dateWithTimeIntervalInMilliSecondSince1970(double(timeStamp)));
}

double timeIntervalSince1970InMilliSecond(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch());
}

qint64 hoursAfterDate(const QDateTime &date, const QDateTime &d)
{
    return d.msecsTo(date) / 1000 / 3600;
}

bool uses12HourClock(const QLocale &locale)
{
    return unquoted(locale.timeFormat(QLocale::ShortFormat)).contains(u'a', Qt::CaseInsensitive);
}

} // namespace NSDateCategory

namespace NSDateFormatterCategory {

DateFormatter dateFormatter()
{
    return DateFormatter{QLocale(), deviceTimeZone(), QString()};
}

DateFormatter dateFormatterWithFormat(const QString &format)
{
    DateFormatter formatter = dateFormatter();
    formatter.dateFormat = format;
    return formatter;
}

DateFormatter defaultDateFormatter()
{
    return dateFormatterWithFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace NSDateFormatterCategory

} // namespace chat
