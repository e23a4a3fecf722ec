/*
 * Implements the client side of the WebSocket protocol on top of a NetStreamSocket taken from the
 * network plugin. A connection moves through State values: Connecting until the socket reports
 * ready, then Handshaking while the HTTP reply is read, then Open while frames are parsed, then
 * Closing, and back to Unconnected. Incoming bytes gather in m_in; onReadyRead() hands them to
 * readHandshake() or readFrames(), which pass each whole frame to handleFrame(). Every way out
 * goes through finish(), which bumps m_generation. A loop or queued call that sees the generation
 * change stops, because a signal handler may have reopened, ended or deleted the client.
 */
#include "platform/net/web_socket_client.h"

#include "platform/net/network_plugin.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <utility>

namespace platform {

namespace {

// Upper bound on each read from the socket, and also the socket's read buffer size, so buffering
// stays near one frame plus one chunk.
constexpr qint64 kReadChunk = 64 * 1024;
constexpr char kAcceptGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

// Bit 0x08 marks the control opcodes (close, ping, pong); readFrames() tests that bit.
enum Opcode : int { kContinuation = 0x0, kText = 0x1, kBinary = 0x2, kClose = 0x8, kPing = 0x9, kPong = 0xA };

// The codes this client puts in its own close frames.
enum CloseCode : quint16 {
    kNormal = 1000,
    kProtocolError = 1002,
    kInvalidPayload = 1007,
    kTooBig = 1009,
};

bool isKnownOpcode(int opcode)
{
    return opcode == kContinuation || opcode == kText || opcode == kBinary || opcode == kClose
           || opcode == kPing || opcode == kPong;
}

// The codes a close frame may carry on the wire.
bool isValidCloseCode(quint16 code)
{
    // 1004 to 1006 and 1015 fall outside these ranges. A peer close with 1005 therefore fails with
    // 1002, while 3000 passes.
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014)
           || (code >= 3000 && code <= 4999);
}

// Strict UTF-8: no replacement characters, a leading BOM kept as text.
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    // Stateless makes one call judge the whole message, with nothing held back for a later chunk.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Two bytes, most significant first: 1000 becomes 0x03 0xE8.
QByteArray closePayload(quint16 code)
{
    QByteArray payload(2, '\0');
    qToBigEndian(code, payload.data());
    return payload;
}

// A header's comma-separated tokens contain `token` (case-insensitive).
bool hasToken(const QByteArray &value, QByteArrayView token)
{
    // Example: the value "keep-alive, Upgrade" contains the token "upgrade".
    const QList<QByteArray> parts = value.split(',');
    for (const QByteArray &part : parts) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

WebSocketClient::WebSocketClient(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // One single-shot timer serves as both deadlines. Running out during setup is a timeout error.
    // Running out in Closing ends the connection without an error, because the server never
    // answered the close.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_state == State::Connecting || m_state == State::Handshaking)
            finish(SocketError::SocketTimeoutError);
        else
            finish(std::nullopt);
    });
}

WebSocketClient::~WebSocketClient()
{
    // Deletes the socket without going through finish(), so a client being destroyed emits no
    // signals.
    dropSocket();
}

void WebSocketClient::open(const QUrl &url)
{
    if (m_state != State::Unconnected) {
        m_state = State::Unconnected;
        m_timer->stop();
        dropSocket();
    }
    // Bumping the generation first means a refusal still queued from an earlier open() is dropped.
    ++m_generation;
    m_url = url;
    m_in.clear();
    m_message.clear();
    m_messageBytes = 0;
    m_messageOpcode = 0;
    m_inputDone = false;
    m_closeSent = false;
    m_state = State::Connecting;

    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("wss");
    std::optional<SocketError> refused;
    if (scheme != QLatin1String("ws") && !secure)
        refused = SocketError::UnsupportedSocketOperationError;
    else if (!url.isValid() || url.host().isEmpty())
        refused = SocketError::HostNotFoundError;
    // Without the network plugin nothing can go out.
    NetworkPlugin *network = refused ? nullptr : networkPlugin();
    if (!network && !refused)
        refused = SocketError::UnsupportedSocketOperationError;
    // The refusal is posted to the event loop rather than emitted here, so a caller never sees
    // signals before open() returns. A later open(), close() or abort() bumps the generation and
    // cancels it.
    if (refused) {
        // Reported from the event loop, like any other failed connect.
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation, error = *refused] {
                if (generation == m_generation)
                    finish(error);
            },
            Qt::QueuedConnection);
        return;
    }

    // Sixteen random bytes become a 24-character base64 key. acceptHandshake() checks the reply
    // against it.
    quint32 key[4];
    QRandomGenerator::system()->fillRange(key);
    m_key = QByteArray(reinterpret_cast<const char *>(key), sizeof key).toBase64();

    const quint16 port = quint16(url.port(secure ? 443 : 80));
    // For wss:// the plugin verifies the server's certificate and name with
    // Qt's defaults; a certificate error fails the connection.
    NetStreamSocket::Callbacks callbacks;
    // These callbacks capture this. The socket they belong to is owned here and deleted by
    // dropSocket(), which the destructor and finish() both call.
    callbacks.ready = [this] { sendHandshake(); };
    callbacks.readyRead = [this] { onReadyRead(); };
    callbacks.failed = [this](int error, const QString &) { onSocketError(SocketError(error)); };
    callbacks.disconnected = [this] { onSocketDisconnected(); };
    m_socket = network->createStreamSocket(std::move(callbacks));
    m_socket->setReadBufferSize(kReadChunk);
    // Started before the connect, so the one deadline covers TCP, TLS and the HTTP handshake
    // together.
    m_timer->start(kHandshakeTimeoutMs);
    m_socket->connectToHost(url.host(), port, secure);
}

qint64 WebSocketClient::sendTextMessage(const QString &message)
{
    if (m_state != State::Open || m_closeSent)
        return -1;
    const QByteArray bytes = message.toUtf8();
    // Sent as a single final frame. The return value counts UTF-8 bytes, not characters: "é"
    // returns 2.
    writeFrame(kText, bytes);
    return bytes.size();
}

void WebSocketClient::close()
{
    // During setup there is no close handshake to run, so the connection ends at once with only
    // disconnected().
    switch (m_state) {
    case State::Unconnected:
    case State::Closing:
        return;
    case State::Connecting:
    case State::Handshaking:
        finish(std::nullopt);
        return;
    case State::Open:
        startClosing(kNormal);
        return;
    }
}

void WebSocketClient::abort()
{
    // finish() with no error emits only disconnected(), and does nothing if the client is already
    // Unconnected.
    finish(std::nullopt);
}

void WebSocketClient::sendHandshake()
{
    // Only the first ready callback of a connection sends the request; any later one is ignored.
    if (m_state != State::Connecting || !m_socket)
        return;
    m_state = State::Handshaking;
    m_socket->setLowDelay(true);

    const bool secure = m_url.scheme().compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0;
    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = m_url.port();
    if (port != -1 && port != (secure ? 443 : 80))
        host += ':' + QByteArray::number(port);
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();

    QByteArray request;
    request += "GET " + target + " HTTP/1.1\r\n";
    request += "Host: " + host + "\r\n";
    request += "Upgrade: websocket\r\n";
    request += "Connection: Upgrade\r\n";
    request += "Sec-WebSocket-Key: " + m_key + "\r\n";
    request += "Sec-WebSocket-Version: 13\r\n";
    request += "\r\n";
    m_socket->device()->write(request);
}

void WebSocketClient::onReadyRead()
{
    // The generation check stops the loop once a handler of connected() or textMessageReceived()
    // has ended or reopened the connection. In that case m_socket may also be null or a new
    // socket.
    const quint64 generation = m_generation;
    while (m_socket && generation == m_generation && m_socket->device()->bytesAvailable() > 0) {
        if (m_state == State::Handshaking) {
            // Never more than the header cap: readHandshake() fails a reply
            // that fills it without ending its headers.
            m_in += m_socket->device()->read(kMaxHandshakeBytes - m_in.size());
            readHandshake();
        } else if (m_state == State::Open || m_state == State::Closing) {
            const QByteArray chunk = m_socket->device()->read(kReadChunk);
            // Once the close has arrived or the connection has failed, further bytes are still
            // read, so the loop drains bytesAvailable and ends, but they are discarded.
            if (m_inputDone)
                continue;
            m_in += chunk;
            readFrames();
        } else {
            // In Connecting nothing should be read yet.
            return;
        }
    }
}

void WebSocketClient::onSocketError(SocketError error)
{
    // A late socket signal after finish() has nothing left to end.
    if (m_state == State::Unconnected)
        return;
    if (m_state == State::Open || m_state == State::Closing) {
        // What arrived before the connection dropped is still read.
        const quint64 generation = m_generation;
        // Frames already buffered, such as a close frame, are handled before the error ends the
        // connection. In Open or Closing a remote close counts as a normal end.
        onReadyRead();
        if (generation != m_generation)
            return;
        if (error == SocketError::RemoteHostClosedError)
            finish(std::nullopt);
        else
            finish(error);
        return;
    }
    finish(error);
}

void WebSocketClient::onSocketDisconnected()
{
    if (m_state == State::Unconnected)
        return;
    // A drop before the 101 reply is a failed connect, reported as RemoteHostClosedError.
    if (m_state == State::Connecting || m_state == State::Handshaking) {
        finish(SocketError::RemoteHostClosedError);
        return;
    }
    const quint64 generation = m_generation;
    onReadyRead();
    if (generation == m_generation)
        finish(std::nullopt);
}

void WebSocketClient::readHandshake()
{
    // The headers end at the first blank line. Any bytes after it are frames and stay in m_in.
    const qsizetype end = m_in.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_in.size() >= kMaxHandshakeBytes)
            finish(SocketError::ConnectionRefusedError);
        return;
    }
    const QByteArray head = m_in.left(end);
    m_in.remove(0, end + 4);
    if (!acceptHandshake(head)) {
        finish(SocketError::ConnectionRefusedError);
        return;
    }
    m_state = State::Open;
    m_timer->stop();
    const quint64 generation = m_generation;
    // A connected() handler may delete this client or open a new connection, so both are checked
    // before leftover frames are read.
    const QPointer<WebSocketClient> self(this);
    Q_EMIT connected();
    if (self && generation == m_generation && !m_in.isEmpty())
        readFrames();   // frames sent right behind the reply
}

bool WebSocketClient::acceptHandshake(const QByteArray &head) const
{
    // Lines are split on '\n' and trimmed, so CRLF endings work. Any later line without a colon,
    // or with an empty name, rejects the reply.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> status = lines.constFirst().trimmed().split(' ');
    if (status.size() < 2 || status.at(0) != "HTTP/1.1" || status.at(1) != "101")
        return false;
    QByteArray upgrade;
    QByteArray connection;
    QByteArray accept;
    int acceptCount = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Repeated Upgrade or Connection headers are joined with commas. Two "Upgrade: websocket"
        // lines therefore give "websocket,websocket", which fails the exact match below.
        if (name == "upgrade")
            upgrade += (upgrade.isEmpty() ? "" : ",") + value;
        else if (name == "connection")
            connection += (connection.isEmpty() ? "" : ",") + value;
        else if (name == "sec-websocket-accept") {
            accept = value;
            ++acceptCount;
        }
        // No extension or subprotocol was asked for; one chosen anyway
        // would change what the frames mean.
        else if ((name == "sec-websocket-extensions" || name == "sec-websocket-protocol") && !value.isEmpty())
            return false;
    }
    // The protocol's fixed GUID is appended to the key sent, then hashed with SHA-1 and
    // base64-encoded. The server must return exactly this, in a single header.
    const QByteArray expected =
        QCryptographicHash::hash(m_key + kAcceptGuid, QCryptographicHash::Sha1).toBase64();
    return upgrade.compare("websocket", Qt::CaseInsensitive) == 0 && hasToken(connection, "upgrade")
           && acceptCount == 1 && accept == expected;
}

void WebSocketClient::readFrames()
{
    const quint64 generation = m_generation;
    const QPointer<WebSocketClient> self(this);
    // pos walks over m_in, and consumed bytes are removed once at the end. Each early return
    // happens after failConnection(), the close branch, finish() or open() has already cleared
    // m_in.
    qsizetype pos = 0;
    while (!m_inputDone) {
        const qsizetype available = m_in.size() - pos;
        if (available < 2)
            break;
        const auto *bytes = reinterpret_cast<const uchar *>(m_in.constData() + pos);
        // Example: byte0 0x81 is a final text frame; byte1 0x05 is an unmasked payload of 5 bytes.
        const bool fin = (bytes[0] & 0x80) != 0;
        const int opcode = bytes[0] & 0x0F;
        const bool control = (opcode & 0x08) != 0;
        const int shortLength = bytes[1] & 0x7F;
        // A server never masks its frames; reserved bits mean an extension
        // that was not agreed.
        if ((bytes[0] & 0x70) != 0 || (bytes[1] & 0x80) != 0 || !isKnownOpcode(opcode)
            || (control && (!fin || shortLength > 125))
            || (!control && (opcode == kContinuation) != (m_messageOpcode != 0))) {
            failConnection(kProtocolError);
            return;
        }
        // The header is 2 bytes, or 4 with a 16-bit length, or 10 with a 64-bit length. No mask
        // key follows, because server frames are unmasked.
        const qsizetype headerBytes = 2 + (shortLength == 126 ? 2 : shortLength == 127 ? 8 : 0);
        if (available < headerBytes)
            break;
        quint64 length = quint64(shortLength);
        if (shortLength == 126)
            length = qFromBigEndian<quint16>(bytes + 2);
        else if (shortLength == 127)
            length = qFromBigEndian<quint64>(bytes + 2);
        // The protocol requires the top bit of a 64-bit length to be zero.
        if (length >> 63) {
            failConnection(kProtocolError);
            return;
        }
        if (!control) {
            const quint64 before = opcode == kContinuation ? m_messageBytes : 0;
            // The check is made from the header alone, before the payload arrives, and is written
            // so it cannot overflow. With a 16 MiB limit, 10 MiB so far and a 7 MiB fragment, 10
            // MiB exceeds 16 - 7 = 9 MiB, so the connection closes with 1009.
            if (length > m_maxMessageBytes || before > m_maxMessageBytes - length) {
                failConnection(kTooBig);
                return;
            }
        }
        // Wait for the whole payload. The size check above keeps this wait bounded by the limit.
        if (quint64(available - headerBytes) < length)
            break;
        // Binary payloads are dropped, so they are never copied out of the buffer.
        const QByteArray payload = opcode == kBinary || (opcode == kContinuation && m_messageOpcode == kBinary)
                                       ? QByteArray()
                                       : m_in.mid(pos + headerBytes, qsizetype(length));
        pos += headerBytes + qsizetype(length);
        // Binary fragments count toward the limit too, even though they are not kept.
        if (!control)
            m_messageBytes += length;
        if (!handleFrame(opcode, fin, payload) || !self || generation != m_generation)
            return;
    }
    m_in.remove(0, pos);
}

bool WebSocketClient::handleFrame(int opcode, bool fin, const QByteArray &payload)
{
    switch (opcode) {
    case kText:
    case kBinary:
    case kContinuation: {
        // A text or binary frame starts a message, while a continuation keeps the kind already
        // set. Only text is collected.
        if (opcode != kContinuation)
            m_messageOpcode = opcode;
        if (m_messageOpcode == kText)
            m_message += payload;
        if (!fin)
            return true;
        const int kind = std::exchange(m_messageOpcode, 0);
        const QByteArray message = std::exchange(m_message, {});
        m_messageBytes = 0;
        if (kind != kText)
            return true;
        // Decoding waits until the message is whole, so a UTF-8 sequence split across fragments is
        // accepted.
        const std::optional<QString> text = decodeUtf8(message);
        if (!text) {
            failConnection(kInvalidPayload);
            return false;
        }
        Q_EMIT textMessageReceived(*text);
        return true;
    }
    case kClose: {
        // An empty close payload is valid. A single byte, or a code outside the valid ranges, is a
        // protocol error. Any reason text after the code must be UTF-8.
        if (payload.size() == 1 || (payload.size() >= 2 && !isValidCloseCode(qFromBigEndian<quint16>(payload.constData())))) {
            failConnection(kProtocolError);
            return false;
        }
        if (payload.size() > 2 && !decodeUtf8(QByteArrayView(payload).sliced(2))) {
            failConnection(kInvalidPayload);
            return false;
        }
        m_inputDone = true;
        m_in.clear();
        // Answered with the same code; the connection ends once the answer
        // is written.
        if (!m_closeSent) {
            // Only the code is echoed, without the reason. An empty close gets an empty answer.
            writeFrame(kClose, payload.left(2));
            m_closeSent = true;
        }
        m_state = State::Closing;
        // The connection ends on disconnected() or when this timer runs out.
        m_timer->start(kCloseTimeoutMs);
        m_socket->disconnectFromHost();
        // False stops readFrames(), whose buffer has just been cleared.
        return false;
    }
    case kPing:
        // After our close frame, no other frame may be sent.
        if (!m_closeSent)
            writeFrame(kPong, payload);
        return true;
    // readFrames() has already rejected unknown opcodes, so only an unsolicited pong reaches this
    // branch; it is ignored.
    default:   // pong
        return true;
    }
}

void WebSocketClient::writeFrame(int opcode, const QByteArray &payload)
{
    if (!m_socket)
        return;
    const quint64 size = quint64(payload.size());
    QByteArray frame;
    // 14 bytes is the largest header: 2 bytes, an 8-byte length and a 4-byte mask.
    frame.reserve(14 + payload.size());
    // The final bit is always set, since nothing is sent fragmented.
    frame += char(0x80 | opcode);
    if (size < 126) {
        frame += char(0x80 | size);
    } else if (size <= 0xFFFF) {
        // Example: a 300-byte payload gives 0xFE followed by 0x01 0x2C.
        frame += char(0x80 | 126);
        char length[2];
        qToBigEndian(quint16(size), length);
        frame.append(length, 2);
    } else {
        frame += char(0x80 | 127);
        char length[8];
        qToBigEndian(size, length);
        frame.append(length, 8);
    }
    char mask[4];
    qToBigEndian(QRandomGenerator::system()->generate(), mask);
    frame.append(mask, 4);
    const qsizetype start = frame.size();
    frame += payload;
    char *data = frame.data() + start;
    // Every payload byte is XORed with the mask byte at index i % 4, as client frames require.
    for (qsizetype i = 0; i < payload.size(); ++i)
        data[i] = char(data[i] ^ mask[i % 4]);
    m_socket->device()->write(frame);
}

void WebSocketClient::failConnection(quint16 code)
{
    m_inputDone = true;
    m_in.clear();
    // The partial message is thrown away, so nothing of the faulty message is delivered.
    m_message.clear();
    m_messageOpcode = 0;
    m_messageBytes = 0;
    startClosing(code);
    if (m_socket)
        m_socket->disconnectFromHost();
}

void WebSocketClient::startClosing(quint16 code)
{
    // At most one close frame is sent per connection. The timer is restarted with the close
    // deadline.
    if (!m_closeSent) {
        writeFrame(kClose, closePayload(code));
        m_closeSent = true;
    }
    m_state = State::Closing;
    m_timer->start(kCloseTimeoutMs);
}

// Ends the connection at most once, because every later call sees Unconnected. The generation bump
// makes queued refusals and running read loops stop. The QPointer covers an errorOccurred()
// handler that deletes the client.
void WebSocketClient::finish(std::optional<SocketError> error)
{
    if (m_state == State::Unconnected)
        return;
    m_state = State::Unconnected;
    const quint64 generation = ++m_generation;
    m_timer->stop();
    dropSocket();
    m_in.clear();
    m_message.clear();
    m_messageBytes = 0;
    m_messageOpcode = 0;
    const QPointer<WebSocketClient> self(this);
    if (error)
        Q_EMIT errorOccurred(*error);
    // A connection opened again from the error's handler is not ended here.
    if (self && generation == m_generation)
        Q_EMIT disconnected();
}

// m_socket is cleared before the delete, so any code reached from the socket's destructor sees no
// socket.
void WebSocketClient::dropSocket()
{
    // Without callbacks; the plugin lets the connection go after the
    // current event.
    delete std::exchange(m_socket, nullptr);
}

} // namespace platform
