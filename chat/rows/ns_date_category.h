#pragma once
// The chat's time rows: message time stamps to dates and the chat's time
// text relative to today (`NSDate(Category)`), and the date formatters
// (`NSDateFormatter(Category)`). Dates are shown in the device's locale and
// time zone; patterns are Qt's date-format patterns, the localised ones from
// the chat's strings table ("NSDateCategory.text8" to "text13").

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace chat {

// What NSDateFormatter stands for here: a locale, a time zone and a pattern.
// "h" and "hh" are the 12-hour hour in every pattern, as NSDateFormatter has
// them (Qt makes them 0 to 23 unless the pattern has an AM/PM field).
class DateFormatter
{
public:
    QLocale locale;
    QTimeZone timeZone;
    QString dateFormat;

    [[nodiscard]] QString stringFromDate(const QDateTime &date) const;
};

// The device's time zone: the system's unless tests pin one.
[[nodiscard]] QTimeZone deviceTimeZone();
void setDeviceTimeZoneForTests(const std::optional<QTimeZone> &zone);

namespace NSDateCategory {

// x above 1.4e11 is milliseconds since 1970, anything else seconds; no
// date (invalid) when that is not finite or beyond the range of qint64
// milliseconds.
[[nodiscard]] QDateTime dateWithTimeIntervalInMilliSecondSince1970(double x);
// The chat's time text for `date` (now from platform::Scheduler).
[[nodiscard]] QString formattedTime(const QDateTime &date);
[[nodiscard]] QString formattedTimeFromTimeInterval(qint64 timeStamp);
[[nodiscard]] double timeIntervalSince1970InMilliSecond(const QDateTime &date);
// Whole hours from `d` to `date`, truncated toward zero.
[[nodiscard]] qint64 hoursAfterDate(const QDateTime &date, const QDateTime &d);
// Whether the device's locale prefers the 12-hour clock (its short time
// format has an AM/PM field).
[[nodiscard]] bool uses12HourClock(const QLocale &locale = QLocale());

} // namespace NSDateCategory

namespace NSDateFormatterCategory {

[[nodiscard]] DateFormatter dateFormatter();
[[nodiscard]] DateFormatter dateFormatterWithFormat(const QString &format);
// "yyyy-MM-dd HH:mm:ss".
[[nodiscard]] DateFormatter defaultDateFormatter();

} // namespace NSDateFormatterCategory

} // namespace chat
