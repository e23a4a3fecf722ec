/*
 * Runs the start-up probe's requests as a fixed chain. start signs in when credentials were given;
 * the sign-in reply or failure then triggers the account request, and that request's reply or
 * failure calls finish. Each step appends its outcome to the read-only log, and text returns the
 * server label followed by the whole log.
 */
#include "app/startup_probe.h"

#include "platform/net/http_client.h"
#include "server/api_base_url.h"
#include "server/session_cookies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString errorText(const platform::HttpError &error)
{
    // A zero status is taken as no HTTP answer, so only the message is shown.
    return error.httpStatus != 0
        ? QStringLiteral("失败 (HTTP %1): %2").arg(error.httpStatus).arg(error.message)
        : QStringLiteral("失败: %1").arg(error.message);
}

// Objects and arrays come back as indented JSON without the trailing newline; other values come
// back as their variant text.
QString pretty(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented)).trimmed();
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented)).trimmed();
    return value.toVariant().toString();
}

} // namespace

StartupProbe::StartupProbe(std::optional<Credentials> credentials, QWidget *parent)
    : QWidget(parent)
    , m_credentials(std::move(credentials))
{
    setObjectName(QStringLiteral("StartupProbe"));
    setWindowTitle(QStringLiteral("VLK 启动检查"));
    auto *layout = new QVBoxLayout(this);
    m_server = new QLabel(QStringLiteral("服务器: %1").arg(ApiBaseUrl()), this);
    m_server->setObjectName(QStringLiteral("m_server"));
    m_server->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("m_log"));
    m_log->setReadOnly(true);
    layout->addWidget(m_server);
    layout->addWidget(m_log);
}

void StartupProbe::start()
{
    // The account request follows either way, so it runs with whatever session the sign-in left,
    // or with none.
    if (m_credentials)
        signIn();
    else
        showAccount();
}

QString StartupProbe::text() const
{
    return m_server->text() + u'\n' + m_log->toPlainText();
}

void StartupProbe::signIn()
{
    append(QStringLiteral("POST Sso/doLogin ..."));
    // The callbacks may arrive after the widget is destroyed; the QPointer is then null and each
    // callback returns without touching it.
    QPointer<StartupProbe> self(this);
    platform::HttpClient::shared().post(
        ApiBaseUrl() + QStringLiteral("Sso/doLogin"),
        {{QStringLiteral("username"), m_credentials->userName},
         {QStringLiteral("password"), m_credentials->password}},
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // Status and message only: the sign-in data carries ID and card numbers.
            const QJsonObject envelope = reply.toObject();
            self->append(QStringLiteral("status: %1\ncontent: %2")
                             .arg(pretty(envelope.value(QStringLiteral("status"))),
                                  pretty(envelope.value(QStringLiteral("content")))));
            // The session cookies are saved after a sign-in reply, and the number saved is logged.
            const int archived = SessionCookies::archiveSessionCookies();
            self->append(QStringLiteral("会话 cookie 已保存: %1").arg(archived));
            self->showAccount();
        },
        [self](const platform::HttpError &error) {
            if (!self)
                return;
            self->append(errorText(error));
            // A failed sign-in still goes on to the account request.
            self->showAccount();
        });
}

void StartupProbe::showAccount()
{
    append(QStringLiteral("\nGET MyAccountApi/showMyAccount ..."));
    QPointer<StartupProbe> self(this);
    platform::HttpClient::shared().get(
        ApiBaseUrl() + QStringLiteral("MyAccountApi/showMyAccount"), {},
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            self->append(pretty(reply));
            self->finish();
        },
        [self](const platform::HttpError &error) {
            if (!self)
                return;
            self->append(errorText(error));
            self->finish();
        });
}

void StartupProbe::append(const QString &line)
{
    m_log->appendPlainText(line);
}

void StartupProbe::finish()
{
    // Set before the signal, so a slot that calls isFinished already sees true.
    m_finished = true;
    emit finished();
}
