/*
 * Compares dotted version strings component by component, reading each component's leading digits
 * as a saturating integer. getversion instead concatenates components into one integer.
 * isNewerVersion rejects a blank server version before comparing.
 */
#include "app/version/version_compare.h"

#include "platform/core/values.h"

#include <QList>
#include <QStringList>
#include <limits>

namespace version {

namespace {

// Leading digits after optional white space; saturates instead of overflowing.
qint64 componentValue(QStringView component)
{
    qsizetype i = 0;
    while (i < component.size() && component.at(i).isSpace())
        ++i;
    qint64 value = 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    for (; i < component.size(); ++i) {
        const QChar c = component.at(i);
        if (c < u'0' || c > u'9')
            break;
        const int digit = c.unicode() - u'0';
        // The test runs before value * 10 + digit is formed, so an overlong run of digits pins at
        // the qint64 maximum instead of overflowing.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

} // namespace

int compareVersions(QStringView a, QStringView b)
{
    const QList<QStringView> left = a.split(u'.');
    const QList<QStringView> right = b.split(u'.');
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // The shorter list is padded with 0. Example: "1.2" against "1.2.1" compares 0 with 1 at
        // index 2 and returns -1.
        const qint64 l = i < left.size() ? componentValue(left.at(i)) : 0;
        const qint64 r = i < right.size() ? componentValue(right.at(i)) : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

qint64 getversion(const QString &version)
{
    const QStringList components = version.split(u'.');
    const QString joined = components.size() == 2 ? components.join(QString())
                                                  : components.mid(0, 3).join(QString());
    return platform::integerValueOfText(joined);
}

bool isNewerVersion(const QString &own, const QString &server)
{
    if (server.trimmed().isEmpty())
        return false;
    return compareVersions(own, server) < 0;
}

} // namespace version
