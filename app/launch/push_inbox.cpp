#include "app/launch/push_inbox.h"

#include "app/launch/app_delegate.h"
#include "app/launch/push_delivery.h"
#include "platform/core/values.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPushInbox, "vlk.launch.push")

namespace launch {

namespace {
constexpr int kConnectTimeoutMs = 2000;
constexpr qint64 kMaxLineBytes = 64 * 1024;
} // namespace

PushInbox::PushInbox(AppDelegate &delegate, QObject *parent)
    : QObject(parent), m_delegate(delegate), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine())
                    deliverLine(socket->readLine(kMaxLineBytes));
                if (socket->bytesAvailable() > kMaxLineBytes)
                    socket->abort();
            });
        }
    });
}

PushInbox::~PushInbox() = default;

QString PushInbox::defaultName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QStringLiteral("user");
    return QStringLiteral("vlk_app-push-") + user;
}

bool PushInbox::listen(const QString &name)
{
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        qCWarning(lcPushInbox) << "cannot listen for pushes on" << name << m_server->errorString();
        return false;
    }
    return true;
}

bool PushInbox::deliverLine(const QByteArray &line)
{
    const std::optional<QJsonValue> parsed = platform::parseJson(line.trimmed());
    if (!parsed || !parsed->isObject())
        return false;
    const QJsonObject message = parsed->toObject();
    const QJsonValue payload = message.value(QLatin1String("payload"));
    if (!payload.isObject())
        return false;
    const QString stateText = message.value(QLatin1String("state")).toString(QStringLiteral("active"));
    const std::optional<kit::ApplicationState> state = applicationStateFromText(stateText);
    if (!state)
        return false;
    deliverRemoteNotification(kit::Application::shared(), m_delegate, payload.toObject().toVariantMap(), *state);
    return true;
}

int PushInbox::send(const QString &name, const QByteArray &payloadJson, const QString &state)
{
    const std::optional<QJsonValue> payload = platform::parseJson(payloadJson);
    if (!payload || !payload->isObject() || !applicationStateFromText(state))
        return 2;
    QJsonObject message;
    message.insert(QStringLiteral("state"), state);
    message.insert(QStringLiteral("payload"), *payload);
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return 1;
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    socket.flush();
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return 0;
}

} // namespace launch
