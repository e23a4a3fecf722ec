#include "platform/net/base_url.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QReadWriteLock>
#include <QUrl>

namespace platform {

namespace {

QReadWriteLock g_lock;
std::optional<QString> g_override;

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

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
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    if (!path.endsWith(QLatin1String("/Vlk/")))
        return refuse(text, QStringLiteral("its path must end in \"/Vlk/\""));
    url.setPath(path);
    BaseUrlCheck check;
    check.ok = true;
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
    const QString fromEnvironment = qEnvironmentVariable(kApiBaseEnv);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return std::nullopt;
}

void setBaseUrlOverride(const QString &url)
{
    const BaseUrlCheck check = checkBaseUrl(url);
    QWriteLocker locker(&g_lock);
    // A refused URL leaves the installed one as it was, so that a mistake
    // never sends requests to the built-in server instead.
    if (check.ok)
        g_override = check.url;
    else
        qWarning("%s", qPrintable(check.error));
}

void clearBaseUrlOverride()
{
    QWriteLocker locker(&g_lock);
    g_override.reset();
}

std::optional<QString> installedBaseUrlOverride()
{
    QReadLocker locker(&g_lock);
    return g_override;
}

} // namespace platform
