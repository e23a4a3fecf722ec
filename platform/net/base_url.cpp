/*
 * Checks and installs a process-wide override of the API base URL. checkBaseUrl() parses the text
 * strictly and accepts https, or plain http only when the host is loopback, which it decides by
 * parsing IPv4 and IPv6 literals itself; it also normalises the path to end in "/".
 * baseUrlOverride() takes the parser's option first and the environment second.
 * setBaseUrlOverride() runs the text through the check before storing it in a slot made on first
 * use and guarded by a read-write lock, which installedBaseUrlOverride() reads.
 */
#include "platform/net/base_url.h"

#include <QCommandLineParser>
#include <QReadWriteLock>
#include <QUrl>

#include <array>
#include <optional>

namespace platform {

namespace {

// The URL installed over the built-in one and its lock, made on first use
// (a lock and a text at namespace scope would be made before main).
struct Override
{
    QReadWriteLock lock;
    std::optional<QString> url;
};

Override &installed()
{
    // A function-local static is initialised once even when first calls race on several threads,
    // so every caller shares this one lock and value.
    static Override state;
    return state;
}

// An IPv4 address in any form inet_aton takes (as Qt does): one to four
// parts, each decimal, octal ("0177") or hexadecimal ("0x7f"), the last one
// filling the bytes that remain.
std::optional<quint32> parseIp4(QStringView text)
{
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() > 4)
        return std::nullopt;
    quint32 address = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts.at(i);
        // Requiring a leading digit refuses signs and empty parts (as in "1..2") before
        // toULongLong, whose base 0 picks decimal, octal or hexadecimal from the prefix.
        if (part.isEmpty() || !part.front().isDigit())
            return std::nullopt;
        bool ok = false;
        const qulonglong value = part.toULongLong(&ok, 0);
        if (!ok)
            return std::nullopt;
        const bool last = i == parts.size() - 1;
        // Worked example, "127.1": the first part fills one byte (address 127); the last part
        // fills the three bytes that remain (bits 24), giving 127 << 24 | 1, which is 127.0.0.1.
        const int bits = last ? 8 * int(4 - i) : 8;
        // Each part must fit the bits it fills: a middle part must be below 256, and the last
        // below 2^(8 × remaining bytes). So "256.1" fails, and so does "1.16777216", whose last
        // part needs 25 bits where 24 remain.
        if (bits < 64 && value >= (Q_UINT64_C(1) << bits))
            return std::nullopt;
        address = last ? quint32((quint64(address) << bits) | value) : (address << 8) | quint32(value);
    }
    return address;
}

// An IPv6 address: eight groups of hexadecimal digits, one run of them
// shortened to "::", the last two groups possibly written as IPv4.
std::optional<std::array<quint8, 16>> parseIp6(QStringView text)
{
    std::array<quint8, 16> bytes{};
    // Only one "::" may appear; a second one, including the overlap in ":::", is refused.
    const qsizetype gap = text.indexOf(QLatin1String("::"));
    if (gap >= 0 && text.indexOf(QLatin1String("::"), gap + 1) >= 0)
        return std::nullopt;
    // Parses one side of the "::" into 16-bit groups. Only the side that ends the address may end
    // in dotted IPv4, which adds two groups.
    const auto groupsOf = [](QStringView side, QList<quint16> &groups, bool mayEndInIp4) {
        if (side.isEmpty())
            return true;
        const QList<QStringView> parts = side.split(u':');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QStringView part = parts.at(i);
            if (mayEndInIp4 && i == parts.size() - 1 && part.contains(u'.')) {
                // Dotted decimal only, four parts.
                if (part.count(u'.') != 3)
                    return false;
                // Four pieces of at most three ASCII digits each, so that parseIp4's octal,
                // hexadecimal and shortened forms are not taken inside an IPv6 address.
                for (const QStringView piece : part.split(u'.')) {
                    if (piece.isEmpty() || piece.size() > 3)
                        return false;
                    for (const QChar c : piece) {
                        if (!c.isDigit() || c.unicode() > 0x7f)
                            return false;
                    }
                }
                const std::optional<quint32> ip4 = parseIp4(part);
                if (!ip4)
                    return false;
                // The IPv4 value becomes two groups, high half first.
                groups.append(quint16(*ip4 >> 16));
                groups.append(quint16(*ip4 & 0xffff));
                continue;
            }
            if (part.isEmpty() || part.size() > 4)
                return false;
            bool ok = false;
            const uint value = part.toUInt(&ok, 16);
            // A leading sign is refused even where toUInt would accept it.
            if (!ok || part.startsWith(u'+') || part.startsWith(u'-'))
                return false;
            groups.append(quint16(value));
        }
        return true;
    };
    QList<quint16> head;
    QList<quint16> tail;
    if (gap < 0) {
        if (!groupsOf(text, head, true) || head.size() != 8)
            return std::nullopt;
    } else {
        if (!groupsOf(text.left(gap), head, false) || !groupsOf(text.mid(gap + 2), tail, true)
            || head.size() + tail.size() > 7)
            return std::nullopt;
    }
    for (qsizetype i = 0; i < head.size(); ++i) {
        bytes[size_t(2 * i)] = quint8(head.at(i) >> 8);
        bytes[size_t(2 * i + 1)] = quint8(head.at(i));
    }
    // Tail groups are placed against the end. For that three-group tail, the first lands at byte
    // 16 − 2 × 3 = 10, and the bytes between head and tail stay zero from the initialisation.
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const size_t at = size_t(16 - 2 * (tail.size() - i));
        bytes[at] = quint8(tail.at(i) >> 8);
        bytes[at + 1] = quint8(tail.at(i));
    }
    return bytes;
}

bool isLoopbackIp4(quint32 address)
{
    return (address >> 24) == 127;
}

// localhost, 127.0.0.0/8, ::1 and IPv4-mapped 127.0.0.0/8
// (::ffff:127.x.x.x), a zone index allowed.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QStringView text(host);
    // A host without a colon can only be IPv4 here; a name such as "example.com" fails parseIp4 at
    // its first non-digit part.
    if (!text.contains(u':'))
        return parseIp4(text).has_value() && isLoopbackIp4(*parseIp4(text));
    // A zone index is dropped before parsing, so "::1%lo0" counts as ::1.
    const qsizetype zone = text.indexOf(u'%');
    if (zone >= 0)
        text = text.left(zone);
    const std::optional<std::array<quint8, 16>> bytes = parseIp6(text);
    if (!bytes)
        return false;
    // Both accepted IPv6 forms start with eight zero bytes. Bytes 8–11 then tell ::1 (all zero)
    // from the IPv4-mapped prefix (0000ffff), and bytes 12–15 hold the last 32 bits.
    for (size_t i = 0; i < 8; ++i) {
        if ((*bytes)[i] != 0)
            return false;
    }
    const quint32 middle = quint32((*bytes)[8]) << 24 | quint32((*bytes)[9]) << 16
        | quint32((*bytes)[10]) << 8 | (*bytes)[11];
    const quint32 low = quint32((*bytes)[12]) << 24 | quint32((*bytes)[13]) << 16
        | quint32((*bytes)[14]) << 8 | (*bytes)[15];
    if (middle == 0 && low == 1)
        return true; // ::1
    return middle == 0xffff && isLoopbackIp4(low);
}

// The returned check keeps ok false and an empty url; the message quotes the text as given, before
// trimming.
BaseUrlCheck refuse(const QString &url, const QString &why)
{
    BaseUrlCheck check;
    check.error = QStringLiteral("Refused API base URL \"%1\": %2").arg(url, why);
    return check;
}

} // namespace

BaseUrlCheck checkBaseUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refuse(text, QStringLiteral("it is empty"));
    // StrictMode makes malformed input invalid rather than corrected.
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return refuse(text, QStringLiteral("it is not an absolute URL with a host"));
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return refuse(text, QStringLiteral("only https (or http to this machine) is allowed"));
    // Plain http would expose the session cookie and passwords on the wire.
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return refuse(text, QStringLiteral("plain http is allowed only to a loopback host "
                                           "(127.0.0.1, ::1, localhost)"));
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return refuse(text, QStringLiteral("it must not carry user info, a query or a fragment"));
    // A missing trailing slash is added before the test, so "/api/Vlk" passes as "/api/Vlk/",
    // while an empty path becomes "/" and is refused.
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    if (!path.endsWith(QLatin1String("/Vlk/")))
        return refuse(text, QStringLiteral("its path must end in \"/Vlk/\""));
    url.setPath(path);
    BaseUrlCheck check;
    check.ok = true;
    // What gets installed is this fully percent-encoded form with the added slash, not the text as
    // typed.
    check.url = url.toString(QUrl::FullyEncoded);
    return check;
}

QCommandLineOption apiBaseOption()
{
    return QCommandLineOption(QString::fromLatin1(kApiBaseOption),
                              QStringLiteral("The platform server: https, or http to this machine, with a path "
                                             "ending in /Vlk/. Default: $%1, else the built-in server.")
                                  .arg(QString::fromLatin1(kApiBaseEnv)),
                              QStringLiteral("url"));
}

std::optional<QString> baseUrlOverride(const QCommandLineParser &parser)
{
    const QString option = QString::fromLatin1(kApiBaseOption);
    // Given but empty is an override too, which the check refuses.
    if (parser.isSet(option))
        return parser.value(option);
    // An environment variable that is set but empty counts as absent, unlike an empty option.
    const QString fromEnvironment = qEnvironmentVariable(kApiBaseEnv);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return std::nullopt;
}

void setBaseUrlOverride(const QString &url)
{
    // The check runs before the lock is taken; only the store or the warning happens under it.
    const BaseUrlCheck check = checkBaseUrl(url);
    Override &state = installed();
    QWriteLocker locker(&state.lock);
    // A refused URL leaves the installed one as it was, so that a mistake
    // never sends requests to the built-in server instead.
    if (check.ok)
        state.url = check.url;
    else
        qWarning("%s", qPrintable(check.error));
}

void clearBaseUrlOverride()
{
    Override &state = installed();
    QWriteLocker locker(&state.lock);
    state.url.reset();
}

std::optional<QString> installedBaseUrlOverride()
{
    Override &state = installed();
    QReadLocker locker(&state.lock);
    // The value is copied out while the read lock is held, so a later set or clear does not change
    // what the caller got.
    return state.url;
}

} // namespace platform
