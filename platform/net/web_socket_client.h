#pragma once
// A small WebSocket client (the client side of RFC 6455), on the thread that
// owns it: ws:// over a plain TCP socket and wss:// over TLS with Qt's default
// peer verification, both from the network plugin (network_plugin.h). TLS is
// set up only for wss://, so a plain connection never loads the TLS library.
// Without the plugin every open() fails (UnsupportedSocketOperationError).
//
// open() sends the opening handshake (a fresh random key, version 13); the
// connection is up (connected()) only after a 101 reply that upgrades to
// "websocket" and carries the matching Sec-WebSocket-Accept; reply headers
// longer than kMaxHandshakeBytes fail it, and so does a connection that is
// not up kHandshakeTimeoutMs after open() (SocketTimeoutError). A connect,
// TLS or handshake failure emits errorOccurred() and then disconnected().
//
// Every frame sent is masked with a fresh random key; a text message goes out
// in one frame. Received text messages (continuation frames joined) come as
// textMessageReceived() once they are whole and valid UTF-8; binary messages
// are read and dropped; pings are answered with the same payload. A fault of
// the server closes the connection with the matching code and delivers
// nothing of the faulty message: 1002 for a protocol error (reserved bits, a
// masked frame, an unknown opcode, a long or fragmented control frame, a
// continuation out of place), 1007 for text that is not UTF-8, 1009 for a
// message over maxAllowedIncomingMessageSize() (refused from its length,
// before it is read). A close frame is answered with one and the connection
// ends; close() sends close 1000 and ends the connection when the server
// answers or after kCloseTimeoutMs. disconnected() comes once per connection
// (not for one that open() replaced, nor when the errorOccurred() handler
// opens a new one).
// Nothing is buffered beyond one frame of the allowed size plus one read.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class QTimer;

namespace platform {

class NetStreamSocket;

class WebSocketClient final : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype kMaxHandshakeBytes = 16 * 1024;
    static constexpr int kHandshakeTimeoutMs = 10000;
    static constexpr int kCloseTimeoutMs = 2000;
    static constexpr quint64 kDefaultMaxMessageBytes = 16 * 1024 * 1024;

    // Why a connection failed: QAbstractSocket::SocketError's values and names.
    enum class SocketError : int {
        UnknownSocketError = -1,
        ConnectionRefusedError = 0,
        RemoteHostClosedError,
        HostNotFoundError,
        SocketAccessError,
        SocketResourceError,
        SocketTimeoutError,
        DatagramTooLargeError,
        NetworkError,
        AddressInUseError,
        SocketAddressNotAvailableError,
        UnsupportedSocketOperationError,
        UnfinishedSocketOperationError,
        ProxyAuthenticationRequiredError,
        SslHandshakeFailedError,
        ProxyConnectionRefusedError,
        ProxyConnectionClosedError,
        ProxyConnectionTimeoutError,
        ProxyNotFoundError,
        ProxyProtocolError,
        OperationError,
        SslInternalError,
        SslInvalidUserDataError,
        TemporaryError,
    };
    Q_ENUM(SocketError)

    explicit WebSocketClient(QObject *parent = nullptr);
    ~WebSocketClient() override;

    // Starts a connection to a ws:// or wss:// address; a connection still
    // open is dropped without signals first.
    void open(const QUrl &url);
    // Sends one text message; returns its size in bytes, or -1 when the
    // connection is not open.
    qint64 sendTextMessage(const QString &message);
    // Starts the closing handshake (code 1000); a connection still being set
    // up ends at once.
    void close();
    // Ends the connection at once.
    void abort();

    void setMaxAllowedIncomingMessageSize(quint64 bytes) { m_maxMessageBytes = bytes; }
    [[nodiscard]] quint64 maxAllowedIncomingMessageSize() const { return m_maxMessageBytes; }

Q_SIGNALS:
    void connected();
    void disconnected();
    void textMessageReceived(const QString &message);
    void errorOccurred(platform::WebSocketClient::SocketError error);

private:
    enum class State { Unconnected, Connecting, Handshaking, Open, Closing };

    void sendHandshake();
    void onReadyRead();
    void onSocketError(SocketError error);
    void onSocketDisconnected();
    void readHandshake();
    [[nodiscard]] bool acceptHandshake(const QByteArray &head) const;
    void readFrames();
    // Handles one whole frame; false when reading must stop.
    bool handleFrame(int opcode, bool fin, const QByteArray &payload);
    void writeFrame(int opcode, const QByteArray &payload);
    // Sends a close frame with `code` and lets the connection end.
    void failConnection(quint16 code);
    void startClosing(quint16 code);
    // Ends the connection: errorOccurred(error) when given, then disconnected().
    void finish(std::optional<SocketError> error);
    void dropSocket();

    NetStreamSocket *m_socket = nullptr;
    // The handshake's time-out until the connection is up, then the close's.
    QTimer *m_timer = nullptr;
    State m_state = State::Unconnected;
    quint64 m_generation = 0;   // bumped whenever a connection ends or starts
    QUrl m_url;
    QByteArray m_key;           // base64 of the handshake's random key
    QByteArray m_in;            // unread reply headers, then unread frames
    QByteArray m_message;       // the text message being joined
    quint64 m_messageBytes = 0; // its size so far, binary ones included
    int m_messageOpcode = 0;    // 0: no message in progress
    bool m_inputDone = false;   // the server's close came or we failed it
    bool m_closeSent = false;
    quint64 m_maxMessageBytes = kDefaultMaxMessageBytes;
};

} // namespace platform
