// The plugin's stream socket: a QTcpSocket, or a QSslSocket with Qt's
// default peer verification when TLS is asked for. The kind is chosen by
// connectToHost(), so a plain connection never makes a TLS socket (and never
// loads the TLS library). Signals become the caller's callbacks; a callback
// may destroy the socket, and after destruction none runs.

#include "platform/net/network_plugin/parts.h"

#include <QMetaObject>
#include <QObject>
#include <QTcpSocket>
#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

#include <memory>
#include <utility>

namespace vlk_network {

namespace {

class StreamSocket final : public platform::NetStreamSocket
{
public:
    explicit StreamSocket(Callbacks callbacks) : m_callbacks(std::move(callbacks)) {}

    ~StreamSocket() override
    {
        // Deleting the guard drops every connection to the callbacks; the
        // socket goes later, as this may run inside one of its signals.
        m_guard.reset();
        if (QAbstractSocket *socket = std::exchange(m_socket, nullptr)) {
            socket->abort();
            socket->deleteLater();
        }
    }

    void connectToHost(const QString &host, quint16 port, bool tls) override
    {
        if (m_socket)
            return; // one connection per socket
#if QT_CONFIG(ssl)
        if (tls) {
            // A certificate error fails the handshake (SslHandshakeFailedError).
            auto *secure = new QSslSocket;
            adopt(secure);
            QObject::connect(secure, &QSslSocket::encrypted, m_guard.get(), [this] { call(m_callbacks.ready); });
            secure->connectToHostEncrypted(host, port);
            return;
        }
#else
        if (tls) {
            adopt(new QTcpSocket);
            QMetaObject::invokeMethod(
                m_guard.get(),
                [this] {
                    call(m_callbacks.failed, int(QAbstractSocket::UnsupportedSocketOperationError),
                         QStringLiteral("TLS is not available"));
                },
                Qt::QueuedConnection);
            return;
        }
#endif
        adopt(new QTcpSocket);
        QObject::connect(m_socket, &QAbstractSocket::connected, m_guard.get(), [this] { call(m_callbacks.ready); });
        m_socket->connectToHost(host, port);
    }

    QIODevice *device() override { return m_socket; }

    void setLowDelay(bool on) override
    {
        m_lowDelay = on;
        if (m_socket)
            m_socket->setSocketOption(QAbstractSocket::LowDelayOption, on ? 1 : 0);
    }

    void setReadBufferSize(qint64 bytes) override
    {
        m_readBufferSize = bytes;
        if (m_socket)
            m_socket->setReadBufferSize(bytes);
    }

    void disconnectFromHost() override
    {
        if (m_socket)
            m_socket->disconnectFromHost();
    }

    void abort() override
    {
        if (m_socket)
            m_socket->abort();
    }

private:
    void adopt(QAbstractSocket *socket)
    {
        m_socket = socket;
        m_socket->setReadBufferSize(m_readBufferSize);
        if (m_lowDelay)
            m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject *guard = m_guard.get();
        QObject::connect(socket, &QAbstractSocket::readyRead, guard, [this] { call(m_callbacks.readyRead); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, guard, [this](QAbstractSocket::SocketError error) {
            call(m_callbacks.failed, int(error), m_socket ? m_socket->errorString() : QString());
        });
        QObject::connect(socket, &QAbstractSocket::disconnected, guard, [this] { call(m_callbacks.disconnected); });
    }

    // Runs a copy: the callback may destroy this socket, and with it the
    // original.
    template <class Function, class... Args>
    static void call(const Function &callback, Args &&...args)
    {
        if (const Function copy = callback)
            copy(std::forward<Args>(args)...);
    }

    Callbacks m_callbacks;
    std::unique_ptr<QObject> m_guard = std::make_unique<QObject>();
    QAbstractSocket *m_socket = nullptr;
    qint64 m_readBufferSize = 0;
    bool m_lowDelay = false;
};

} // namespace

platform::NetStreamSocket *makeStreamSocket(platform::NetStreamSocket::Callbacks callbacks)
{
    return new StreamSocket(std::move(callbacks));
}

} // namespace vlk_network
