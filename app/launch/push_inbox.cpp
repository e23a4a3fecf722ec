#include "app/launch/push_inbox.h"

#include "app/launch/app_delegate.h"
#include "app/launch/push_delivery.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcPushInbox, "vlk.launch.push")

namespace launch {

namespace {
constexpr int kConnectTimeoutMs = 2000;
// A live instance accepts at once; a name left behind refuses at once.
constexpr int kProbeTimeoutMs = 300;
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
    return nameFor(QFileInfo(platform::SettingsStore::defaultFilePath()).absolutePath());
}

QString PushInbox::nameFor(const QString &settingsFolder)
{
    // Qt makes the runtime folder user-only (0700) or refuses it.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(settingsFolder).toUtf8(), QCryptographicHash::Sha256);
    return folder + QStringLiteral("/vlk_app-push-") + QString::fromLatin1(key.toHex().left(16));
}

bool PushInbox::answers(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(kProbeTimeoutMs);
}

bool PushInbox::raiseRunning(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kProbeTimeoutMs))
        return false;
    socket.write(QByteArrayLiteral("{\"raise\":true}\n"));
    socket.flush();
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool PushInbox::listen(const QString &name)
{
    // A live instance keeps its inbox; only a name left by one that is gone
    // is taken over.
    if (answers(name)) {
        qCWarning(lcPushInbox) << "another instance receives the pushes on" << name;
        return false;
    }
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        qCWarning(lcPushInbox) << "cannot listen for pushes on" << name << m_server->errorString();
        return false;
    }
    return true;
}

bool PushInbox::isListening() const
{
    return m_server->isListening();
}

bool PushInbox::deliverLine(const QByteArray &line)
{
    const std::optional<QJsonValue> parsed = platform::parseJson(line.trimmed());
    if (!parsed || !parsed->isObject())
        return false;
    const QJsonObject message = parsed->toObject();
    if (message.value(QLatin1String("raise")).toBool()) {
        Q_EMIT raiseRequested();
        return true;
    }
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
