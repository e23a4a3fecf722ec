// The WebSocket client against Qt's WebSocket server (texts both ways at
// every length encoding, fragments, ping, closing from either side, the size
// cap) and against a raw TCP server that writes chosen bytes: the handshake
// it sends, the masking of its frames, and a table of faulty servers, each
// ending in the expected signals with nothing delivered that should not be.

#include "platform/net/web_socket_client.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaEnum>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtEndian>

using namespace Qt::StringLiterals;
using platform::WebSocketClient;

namespace {

// What a client signalled, in order.
struct Probe
{
    // Each client signal is turned into a string and appended in arrival order; an error becomes
    // its enum key, for example "error:ConnectionRefusedError", so tests compare whole lists.
    explicit Probe(WebSocketClient &client)
    {
        QObject::connect(&client, &WebSocketClient::connected, &guard, [this] { events.append(u"connected"_s); });
        QObject::connect(&client, &WebSocketClient::disconnected, &guard, [this] { events.append(u"disconnected"_s); });
        QObject::connect(&client, &WebSocketClient::errorOccurred, &guard, [this](WebSocketClient::SocketError e) {
            events.append(u"error:"_s
                          + QLatin1StringView(QMetaEnum::fromType<WebSocketClient::SocketError>().valueToKey(int(e))));
        });
        QObject::connect(&client, &WebSocketClient::textMessageReceived, &guard,
                         [this](const QString &text) { texts.append(text); });
    }
    // Context object for every connection: when the Probe is destroyed the connections go with it,
    // so no lambda can touch a destroyed Probe.
    QObject guard;
    QStringList events;
    QStringList texts;
};

// Expected event lists: an open connection with nothing else, and an open connection that has
// ended without an error.
const QStringList kOpen{u"connected"_s};
const QStringList kOpenedThenClosed{u"connected"_s, u"disconnected"_s};

// Qt's server, one connection at a time.
struct QtServer
{
    QtServer()
    {
        // Listens on any free loopback port; url() reads back the port actually chosen.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QWebSocketServer::newConnection, &server, [this] {
            // Each new connection replaces peer, so only the latest one is tracked; parenting it
            // to the server deletes it with the server.
            peer = server.nextPendingConnection();
            peer->setParent(&server);
            QObject::connect(peer, &QWebSocket::textMessageReceived, peer,
                             [this](const QString &text) { received.append(text); });
        });
    }
    [[nodiscard]] QUrl url() const { return QUrl(u"ws://127.0.0.1:%1/im"_s.arg(server.serverPort())); }

    QWebSocketServer server{u"test"_s, QWebSocketServer::NonSecureMode};
    // QPointer becomes null if the socket is deleted, which the QTRY_VERIFY(server.peer) checks
    // rely on.
    QPointer<QWebSocket> peer;
    QStringList received;
};

// A TCP server that takes one handshake request and answers whatever the
// test writes; it records the client's frames after the request.
struct RawServer
{
    RawServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            peer = server.nextPendingConnection();
            // Disables Nagle's algorithm so the small chunked writes in write() leave as separate
            // segments.
            peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this] {
                // Bytes go to request until the blank line ending the headers is seen; anything
                // read after it is frames from the client.
                QByteArray &into = requestDone ? fromClient : request;
                into += peer->readAll();
                if (!requestDone && request.contains("\r\n\r\n")) {
                    requestDone = true;
                    // If one read holds the headers plus frame bytes, everything past the
                    // "\r\n\r\n" is moved to fromClient, so request holds only the headers.
                    const qsizetype end = request.indexOf("\r\n\r\n") + 4;
                    fromClient = request.mid(end);
                    request.truncate(end);
                }
            });
            // Records the client closing its side, which badServers and closeWithoutAnswer wait
            // for.
            QObject::connect(peer, &QTcpSocket::disconnected, peer, [this] { peerGone = true; });
        });
    }
    [[nodiscard]] QUrl url(const QString &path = u"/im"_s) const
    {
        return QUrl(u"ws://127.0.0.1:%1%2"_s.arg(server.serverPort()).arg(path));
    }
    [[nodiscard]] QByteArray header(QByteArrayView name) const
    {
        // Splitting on '\n' leaves a trailing '\r' on each line, which trimmed() removes; names
        // match regardless of case, the first match wins and a missing header gives an empty
        // array.
        const QList<QByteArray> lines = request.split('\n');
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    [[nodiscard]] QByteArray accept() const
    {
        // The RFC 6455 accept value: base64 of the SHA-1 of the client's key followed by the
        // protocol's fixed GUID.
        return QCryptographicHash::hash(header("Sec-WebSocket-Key") + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                        QCryptographicHash::Sha1)
            .toBase64();
    }
    // Writes `bytes`, in pieces of `chunk` bytes with the event loop run
    // between them when chunk > 0.
    void write(const QByteArray &bytes, int chunk = 0)
    {
        if (chunk <= 0) {
            peer->write(bytes);
            return;
        }
        // Stops early if the client has closed the connection; the one-millisecond wait lets the
        // client read each piece before the next one is written.
        for (qsizetype at = 0; at < bytes.size() && peer; at += chunk) {
            peer->write(bytes.mid(at, chunk));
            peer->flush();
            QTest::qWait(1);
        }
    }
    // The client's frames: "text:<payload>", "pong:<payload>", "close:<code>"
    // and so on; an unmasked frame reads "UNMASKED".
    [[nodiscard]] QStringList clientFrames() const
    {
        QStringList frames;
        const auto *b = reinterpret_cast<const uchar *>(fromClient.constData());
        qsizetype at = 0;
        // Two bytes are the least a frame header can be; parsing walks frame by frame through
        // everything the client sent.
        while (fromClient.size() - at >= 2) {
            const int opcode = b[at] & 0x0F;
            // Frames from a client must be masked, so an unmasked one ends the list with a marker
            // the expected lists would not contain.
            if (!(b[at + 1] & 0x80))
                return frames << u"UNMASKED"_s;
            quint64 length = b[at + 1] & 0x7F;
            qsizetype header = 2;
            // Length codes 126 and 127 mean a 16-bit or 64-bit big-endian length follows, giving a
            // header of 4 or 10 bytes before the four-byte mask.
            if (length == 126) {
                length = qFromBigEndian<quint16>(b + at + 2);
                header = 4;
            } else if (length == 127) {
                length = qFromBigEndian<quint64>(b + at + 2);
                header = 10;
            }
            // A frame that has not fully arrived ends parsing; a later QTRY call parses again once
            // the rest has come in.
            if (quint64(fromClient.size() - at - header - 4) < length)
                break;
            const uchar *mask = b + at + header;
            QByteArray payload = fromClient.mid(at + header + 4, qsizetype(length));
            // Unmasking XORs each payload byte with the key byte at its position modulo 4.
            for (qsizetype i = 0; i < payload.size(); ++i)
                payload[i] = char(payload[i] ^ mask[i % 4]);
            at += header + 4 + qsizetype(length);
            switch (opcode) {
            case 0x1: frames << u"text:"_s + QString::fromUtf8(payload); break;
            // A close payload opens with a big-endian two-byte code; an empty close is shown as
            // "close:0".
            case 0x8: frames << u"close:%1"_s.arg(payload.size() >= 2 ? qFromBigEndian<quint16>(payload.constData()) : 0); break;
            case 0xA: frames << u"pong:"_s + QString::fromUtf8(payload); break;
            default: frames << u"opcode %1"_s.arg(opcode); break;
            }
        }
        return frames;
    }
    // The masking keys of the client's frames, in order.
    [[nodiscard]] QList<QByteArray> maskingKeys() const
    {
        QList<QByteArray> keys;
        const auto *b = reinterpret_cast<const uchar *>(fromClient.constData());
        qsizetype at = 0;
        while (fromClient.size() - at >= 6) {
            // Assumes 7-bit lengths: the key sits at offset 2 and the next frame starts 6 + length
            // bytes on; a "same" text frame takes 2 + 4 + 4 = 10 bytes.
            const quint64 length = b[at + 1] & 0x7F;   // short frames only
            keys << fromClient.mid(at + 2, 4);
            at += 6 + qsizetype(length);
        }
        return keys;
    }

    QTcpServer server;
    QPointer<QTcpSocket> peer;
    QByteArray request;
    QByteArray fromClient;
    bool requestDone = false;
    bool peerGone = false;
};

// One server frame, unmasked unless a masking key is given.
QByteArray frame(int first, const QByteArray &payload, QByteArray maskKey = {})
{
    // The caller passes the raw first byte (FIN, reserved bits, opcode), so tests can build
    // malformed frames such as 0xC1 with a reserved bit set.
    QByteArray out(1, char(first));
    const quint64 size = quint64(payload.size());
    const char maskBit = maskKey.isEmpty() ? 0 : char(0x80);
    // Length takes one byte below 126, code 126 plus two bytes up to 65535, otherwise code 127
    // plus eight bytes; 300 bytes become 126, 0x01, 0x2C.
    if (size < 126) {
        out += char(maskBit | char(size));
    } else if (size <= 0xFFFF) {
        out += char(maskBit | 126);
        char length[2];
        qToBigEndian(quint16(size), length);
        out.append(length, 2);
    } else {
        out += char(maskBit | 127);
        char length[8];
        qToBigEndian(size, length);
        out.append(length, 8);
    }
    QByteArray body = payload;
    // A server must not mask, so a key is passed only to build the faulty frame the client has to
    // reject.
    if (!maskKey.isEmpty()) {
        out += maskKey;
        for (qsizetype i = 0; i < body.size(); ++i)
            body[i] = char(body[i] ^ maskKey[i % 4]);
    }
    return out + body;
}

// 0x81 is a final text frame.
QByteArray text(const QByteArray &payload) { return frame(0x81, payload); }

// Whether the TLS library (Qt's OpenSSL backend) is mapped into the process.
bool tlsLoaded()
{
    QFile maps(u"/proc/self/maps"_s);
    // If the map cannot be read, the answer is true, so the check in handshakeAndMasking fails
    // rather than passing unverified.
    if (!maps.open(QIODevice::ReadOnly))
        return true;
    const QByteArray all = maps.readAll();
    return all.contains("/libssl.so") || all.contains("opensslbackend");
}

// {accept} is replaced with RawServer::accept() before the reply is written.
const QByteArray kGoodReply = "HTTP/1.1 101 Switching Protocols\r\n"
                              "Upgrade: websocket\r\n"
                              "Connection: Upgrade\r\n"
                              "Sec-WebSocket-Accept: {accept}\r\n\r\n";

// A text of `bytes` bytes of UTF-8, three-byte characters included.
QString longText(int bytes)
{
    QString out;
    // Fills with the three-byte character while at least three bytes remain, then pads with
    // one-byte 'a'; for 1000 bytes that gives 333 characters of 999 bytes and a single 'a'.
    while (out.toUtf8().size() + 3 <= bytes && out.size() < bytes / 3)
        out += u"中"_s;
    const qsizetype used = out.toUtf8().size();
    out += QString(bytes - used, u'a');
    return out;
}

} // namespace

// Qt Test runs the private slots in declaration order, which the placement of handshakeAndMasking
// relies on.
class TestWebSocketClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: Qt's own WebSocket server, used further on, loads TLS for itself.
    void handshakeAndMasking();
    void textBothWays_data();
    void textBothWays();
    void fragmentsAndPing();
    void closeFromEitherSide_data();
    void closeFromEitherSide();
    void sizeCap_data();
    void sizeCap();
    void failedConnect_data();
    void failedConnect();
    void errorsAreQtsSocketErrors();
    void secureAddress();
    void badServers_data();
    void badServers();
    void closeWithoutAnswer();
};

void TestWebSocketClient::textBothWays_data()
{
    QTest::addColumn<QString>("message");
    // The last two rows reach the 16-bit and 64-bit length encodings: 300 bytes is over 125, and
    // 70000 is over 65535.
    QTest::newRow("ascii") << u"hello"_s;
    QTest::newRow("chinese") << u"你好，世界 🙂"_s;
    QTest::newRow("16-bit length") << longText(300);
    QTest::newRow("64-bit length") << longText(70000);
}

void TestWebSocketClient::textBothWays()
{
    QFETCH(QString, message);
    QtServer server;
    WebSocketClient client;
    Probe probe(client);
    client.open(server.url());
    QTRY_COMPARE(probe.events, kOpen);
    QTRY_VERIFY(server.peer);

    // sendTextMessage returns the number of UTF-8 bytes of the message, not its count of
    // characters.
    QCOMPARE(client.sendTextMessage(message), message.toUtf8().size());
    QTRY_COMPARE(server.received, QStringList{message});
    server.peer->sendTextMessage(message);
    QTRY_COMPARE(probe.texts, QStringList{message});
    // A round trip in both directions adds no event beyond connected.
    QCOMPARE(probe.events, kOpen);
}

void TestWebSocketClient::fragmentsAndPing()
{
    QtServer server;
    WebSocketClient client;
    Probe probe(client);
    client.open(server.url());
    QTRY_VERIFY(server.peer);
    QTRY_COMPARE(probe.events, kOpen);

    // Seven-byte frames cut the three-byte characters apart.
    const QString message = u"分片的消息 split into many frames"_s;
    server.peer->setOutgoingFrameSize(7);
    server.peer->sendTextMessage(message);
    QTRY_COMPARE(probe.texts, QStringList{message});

    // QWebSocket::pong carries the elapsed time and then the payload, so argument 1 is the payload
    // the client echoed.
    QSignalSpy pong(server.peer.data(), &QWebSocket::pong);
    server.peer->ping("payload 载荷");
    QTRY_COMPARE(pong.size(), 1);
    QCOMPARE(pong.at(0).at(1).toByteArray(), QByteArray("payload 载荷"));
    QCOMPARE(probe.events, kOpen);
}

void TestWebSocketClient::closeFromEitherSide_data()
{
    QTest::addColumn<bool>("fromClient");
    QTest::addColumn<int>("code");
    // The code is the one the server side ends with: 1000 when the client closes, and the server's
    // own 1001 when it closes with going away.
    QTest::newRow("client closes") << true << 1000;
    QTest::newRow("server closes") << false << 1001;
}

void TestWebSocketClient::closeFromEitherSide()
{
    QFETCH(bool, fromClient);
    QFETCH(int, code);
    QtServer server;
    WebSocketClient client;
    Probe probe(client);
    client.open(server.url());
    QTRY_VERIFY(server.peer);
    QTRY_COMPARE(probe.events, kOpen);
    // The spy is created before closing so it cannot miss the server's disconnected signal.
    QSignalSpy peerGone(server.peer.data(), &QWebSocket::disconnected);

    QElapsedTimer clock;
    clock.start();
    if (fromClient)
        client.close();
    else
        server.peer->close(QWebSocketProtocol::CloseCodeGoingAway, u"bye"_s);
    QTRY_COMPARE(probe.events, kOpenedThenClosed);
    // Ended by the closing handshake, not by the client's time-out.
    QVERIFY(clock.elapsed() < WebSocketClient::kCloseTimeoutMs);
    QTRY_COMPARE(peerGone.size(), 1);
    QCOMPARE(int(server.peer->closeCode()), code);
    // Sending after the close is refused with -1.
    QCOMPARE(client.sendTextMessage(u"late"_s), -1);
    // The pause makes sure no second disconnected or error follows.
    QTest::qWait(50);
    QCOMPARE(probe.events, kOpenedThenClosed);
}

void TestWebSocketClient::sizeCap_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<bool>("delivered");
    // The cap is 1000 bytes and applies to the assembled message: 1200 bytes in 300-byte fragments
    // is refused even though every fragment is under the cap.
    QTest::newRow("at the cap") << 1000 << 0 << true;
    QTest::newRow("at the cap in fragments") << 1000 << 300 << true;
    QTest::newRow("one byte over") << 1001 << 0 << false;
    QTest::newRow("over in fragments") << 1200 << 300 << false;
}

void TestWebSocketClient::sizeCap()
{
    QFETCH(int, bytes);
    QFETCH(int, frameSize);
    QFETCH(bool, delivered);
    QtServer server;
    WebSocketClient client;
    // Set before open, so the cap is in force for the first message.
    client.setMaxAllowedIncomingMessageSize(1000);
    Probe probe(client);
    client.open(server.url());
    QTRY_VERIFY(server.peer);
    QTRY_COMPARE(probe.events, kOpen);
    if (frameSize > 0)
        server.peer->setOutgoingFrameSize(quint64(frameSize));

    const QString message = longText(bytes);
    server.peer->sendTextMessage(message);
    if (delivered) {
        QTRY_COMPARE(probe.texts, QStringList{message});
        QCOMPARE(probe.events, kOpen);
        return;
    }
    QTRY_COMPARE(probe.events, kOpenedThenClosed);
    QVERIFY(probe.texts.isEmpty());
    QTRY_COMPARE(server.peer->state(), QAbstractSocket::UnconnectedState);
    // The client ends an oversized message with close code 1009, and no part of it is delivered.
    QCOMPARE(int(server.peer->closeCode()), 1009);
}

void TestWebSocketClient::failedConnect_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("error");
    // Listening and closing at once yields a port on which nothing is listening.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    QTest::newRow("nothing listening") << u"ws://127.0.0.1:%1/im"_s.arg(port) << u"error:ConnectionRefusedError"_s;
    // A scheme other than ws or wss fails with UnsupportedSocketOperationError and no connection
    // attempt.
    QTest::newRow("not a websocket address") << u"http://127.0.0.1/im"_s << u"error:UnsupportedSocketOperationError"_s;
}

void TestWebSocketClient::failedConnect()
{
    QFETCH(QString, url);
    QFETCH(QString, error);
    WebSocketClient client;
    Probe probe(client);
    client.open(QUrl(url));
    QTRY_COMPARE(probe.events, (QStringList{error, u"disconnected"_s}));
    // Waits to confirm a failed connect signals exactly once and does not retry.
    QTest::qWait(50);
    QCOMPARE(probe.events.size(), 2);
}

// The plugin hands on QAbstractSocket's errors as numbers; ours carry the
// same values under the same names.
void TestWebSocketClient::errorsAreQtsSocketErrors()
{
    const QMetaEnum ours = QMetaEnum::fromType<WebSocketClient::SocketError>();
    const QMetaEnum qts = QMetaEnum::fromType<QAbstractSocket::SocketError>();
    // Same number of keys, and each Qt key name must map to the same value in ours.
    QCOMPARE(ours.keyCount(), qts.keyCount());
    for (int i = 0; i < qts.keyCount(); ++i)
        QCOMPARE(ours.keyToValue(qts.key(i)), qts.value(i));
}

void TestWebSocketClient::handshakeAndMasking()
{
    RawServer raw;
    WebSocketClient client;
    Probe probe(client);
    // The path with its query and percent escape must reach the request line unchanged.
    client.open(raw.url(u"/chat/socket?user=a%20b&x=1"_s));
    QTRY_VERIFY(raw.requestDone);
    QVERIFY(!tlsLoaded());   // no TLS for ws://

    QVERIFY2(raw.request.startsWith("GET /chat/socket?user=a%20b&x=1 HTTP/1.1\r\n"), raw.request.constData());
    QCOMPARE(raw.header("Host"), "127.0.0.1:" + QByteArray::number(raw.server.serverPort()));
    QCOMPARE(raw.header("Upgrade").toLower(), "websocket");
    QCOMPARE(raw.header("Connection").toLower(), "upgrade");
    QCOMPARE(raw.header("Sec-WebSocket-Version"), "13");
    const QByteArray key = raw.header("Sec-WebSocket-Key");
    // The key has to be 16 random bytes once decoded from base64.
    QCOMPARE(QByteArray::fromBase64(key).size(), 16);

    QByteArray reply = kGoodReply;
    raw.write(reply.replace("{accept}", raw.accept()));
    QTRY_COMPARE(probe.events, kOpen);
    client.sendTextMessage(u"same"_s);
    client.sendTextMessage(u"same"_s);
    QTRY_COMPARE(raw.clientFrames(), (QStringList{u"text:same"_s, u"text:same"_s}));
    const QList<QByteArray> keys = raw.maskingKeys();
    QCOMPARE(keys.size(), 2);
    QVERIFY(keys.at(0) != keys.at(1));   // a fresh key for every frame

    // A second connection gets a key of its own.
    RawServer second;
    // Opening a new address while connected drops the old connection: the first server sees its
    // peer go, yet no disconnected is signalled.
    client.open(second.url());
    QTRY_VERIFY(second.requestDone);
    QVERIFY(second.header("Sec-WebSocket-Key") != key);
    QTRY_VERIFY(raw.peerGone);
    QCOMPARE(probe.events, kOpen);   // the first connection was dropped quietly
}

void TestWebSocketClient::secureAddress()
{
    // A server that answers a TLS hello in plain text.
    QTcpServer plain;
    plain.listen(QHostAddress::LocalHost);
    // Every connection gets a plain HTTP 400 and is then closed, whatever it sent.
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        QTcpSocket *peer = plain.nextPendingConnection();
        peer->write("HTTP/1.1 400 Bad Request\r\n\r\n");
        peer->disconnectFromHost();
    });
    WebSocketClient client;
    Probe probe(client);
    client.open(QUrl(u"wss://127.0.0.1:%1/im"_s.arg(plain.serverPort())));
    // Only a TLS handshake fails so: a plain connection would read the 400.
    QTRY_COMPARE(probe.events, (QStringList{u"error:SslHandshakeFailedError"_s, u"disconnected"_s}));
}

void TestWebSocketClient::badServers_data()
{
    QTest::addColumn<QByteArray>("bytes");       // written after the request; {accept} filled in
    QTest::addColumn<int>("chunk");              // bytes per write; 0: one write
    QTest::addColumn<bool>("vanish");            // the server closes the connection after writing
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("sent");       // the client's frames

    // Every handshake the client rejects is reported as ConnectionRefusedError, followed by
    // disconnected.
    const QStringList refused{u"error:ConnectionRefusedError"_s, u"disconnected"_s};
    const QStringList none;
    const QByteArray good = kGoodReply;
    const QString longMessage = longText(300);

    QTest::newRow("status 200") << QByteArray("HTTP/1.1 200 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                              "Sec-WebSocket-Accept: {accept}\r\n\r\n")
                                << 0 << false << refused << none << none;
    QTest::newRow("no accept") << QByteArray("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                             "Connection: Upgrade\r\n\r\n")
                               << 0 << false << refused << none << none;
    // This accept value is fixed rather than computed from the request's key, so it cannot match.
    QTest::newRow("wrong accept") << QByteArray("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                                "Connection: Upgrade\r\n"
                                                "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n")
                                  << 0 << false << refused << none << none;
    QTest::newRow("no upgrade") << QByteArray("HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n"
                                              "Sec-WebSocket-Accept: {accept}\r\n\r\n")
                                << 0 << false << refused << none << none;
    QTest::newRow("extension not asked for")
        << QByteArray("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Extensions: permessage-deflate\r\nSec-WebSocket-Accept: {accept}\r\n\r\n")
        << 0 << false << refused << none << none;
    // Headers that keep going for 40 KiB without ending must be given up on instead of buffered.
    QTest::newRow("headers never end")
        << QByteArray("HTTP/1.1 101 Switching Protocols\r\nX-Padding: " + QByteArray(40 * 1024, 'a'))
        << 0 << false << refused << none << none;
    // No bytes at all: the connection is accepted and the reply never comes, so the handshake
    // timer ends it.
    QTest::newRow("accepts and stays silent") << QByteArray() << 0 << false
                                              << QStringList{u"error:SocketTimeoutError"_s, u"disconnected"_s} << none
                                              << none;
    QTest::newRow("vanishes in the handshake")
        << QByteArray("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n") << 0 << true
        << QStringList{u"error:RemoteHostClosedError"_s, u"disconnected"_s} << none << none;

    // Header names and values are matched regardless of case, Connection is read as a token list,
    // and a frame arriving in the same write as the reply must still be delivered.
    QTest::newRow("case-insensitive reply, frame behind it")
        << QByteArray("HTTP/1.1 101 Switching Protocols\r\nupgrade: WebSocket\r\n"
                      "connection: keep-alive, UPGRADE\r\nsec-websocket-accept: {accept}\r\n\r\n")
               + text("right behind")
        << 0 << false << kOpen << QStringList{u"right behind"_s} << none;
    // In 3-byte writes: a 300-byte text; the six-byte "你好" split after four bytes, so a character
    // spans two fragments, with a ping between them that the client answers; then a binary frame
    // that yields no text, and "end".
    QTest::newRow("split into 3-byte writes")
        << good + text(longMessage.toUtf8()) + frame(0x01, "你好"_ba.left(4)) + frame(0x89, "p")
               + frame(0x80, "你好"_ba.mid(4)) + frame(0x82, "binary") + text("end")
        << 3 << false << kOpen << QStringList{longMessage, u"你好"_s, u"end"_s} << QStringList{u"pong:p"_s};
    // Cut 100 bytes into the second frame: the whole first frame is delivered, the partial one is
    // not, and the connection ends without an error.
    QTest::newRow("vanishes mid-frame")
        << good + text("whole") + text(longMessage.toUtf8()).left(100) << 0 << true << kOpenedThenClosed
        << QStringList{u"whole"_s} << none;

    // Each protocol fault below makes the client send close 1002 and end the connection: a masked
    // server frame, a reserved bit, an unknown opcode, a stray continuation, a control frame over
    // 125 bytes and a fragmented control frame.
    QTest::newRow("masked frame") << good + frame(0x81, "hidden", "abcd") << 0 << false << kOpenedThenClosed
                                  << none << QStringList{u"close:1002"_s};
    QTest::newRow("reserved bit") << good + frame(0xC1, "compressed?") << 0 << false << kOpenedThenClosed << none
                                  << QStringList{u"close:1002"_s};
    QTest::newRow("unknown opcode") << good + frame(0x83, "?") << 0 << false << kOpenedThenClosed << none
                                    << QStringList{u"close:1002"_s};
    QTest::newRow("continuation first") << good + frame(0x80, "tail") << 0 << false << kOpenedThenClosed << none
                                        << QStringList{u"close:1002"_s};
    QTest::newRow("control frame over 125 bytes")
        << good + frame(0x89, QByteArray(126, 'p')) << 0 << false << kOpenedThenClosed << none
        << QStringList{u"close:1002"_s};
    QTest::newRow("fragmented control frame") << good + frame(0x09, "p") + frame(0x80, "q") << 0 << false
                                              << kOpenedThenClosed << none << QStringList{u"close:1002"_s};
    // Text that is not valid UTF-8 is answered with 1007, and only the text before it is
    // delivered.
    QTest::newRow("invalid UTF-8") << good + text("ok") + text("bad \xC3\x28 byte") << 0 << false << kOpenedThenClosed
                                   << QStringList{u"ok"_s} << QStringList{u"close:1007"_s};
    QTest::newRow("encoded surrogate") << good + text("\xED\xA0\x80") << 0 << false << kOpenedThenClosed << none
                                       << QStringList{u"close:1007"_s};
    // Refused from its length alone: the gigabyte never comes.
    QByteArray huge("\x81\x7F", 2);
    huge += QByteArray("\x00\x00\x00\x00\x40\x00\x00\x00", 8);
    QTest::newRow("message over the cap") << good + huge << 0 << false << kOpenedThenClosed << none
                                          << QStringList{u"close:1009"_s};
    // The two payload bytes are read as a big-endian close code; this one must be answered with
    // 1002 rather than echoed.
    QTest::newRow("close with a code not for the wire") << good + frame(0x88, "\x03\xED") << 0 << false
                                                        << kOpenedThenClosed << none << QStringList{u"close:1002"_s};
    // The client answers the server's close with 1001 and drops the text written after the close
    // frame.
    QTest::newRow("close from the server") << good + text("last") + frame(0x88, "\x03\xE9going") + text("after")
                                           << 0 << false << kOpenedThenClosed << QStringList{u"last"_s}
                                           << QStringList{u"close:1001"_s};
}

void TestWebSocketClient::badServers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, chunk);
    QFETCH(bool, vanish);
    QFETCH(QStringList, events);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sent);

    RawServer raw;
    WebSocketClient client;
    Probe probe(client);
    client.open(raw.url());
    QTRY_VERIFY(raw.requestDone);
    // {accept} is filled from this request's key; chunk 0 writes everything at once.
    raw.write(bytes.replace("{accept}", raw.accept()), chunk);
    if (vanish)
        raw.peer->disconnectFromHost();

    // Rows that end in disconnected may wait up to twice the handshake timeout, for the server
    // that stays silent.
    if (events.contains(u"disconnected"_s)) {
        QTRY_COMPARE_WITH_TIMEOUT(probe.events, events, WebSocketClient::kHandshakeTimeoutMs * 2);
        // A client that gives up closes its side.
        QTRY_VERIFY(raw.peerGone);
    } else {
        QTRY_COMPARE(probe.texts, texts);
    }
    // The pause lets stray signals or frames arrive; then events, texts and client frames must all
    // match exactly.
    QTest::qWait(50);
    QCOMPARE(probe.events, events);
    QCOMPARE(probe.texts, texts);
    QCOMPARE(raw.clientFrames(), sent);
}

void TestWebSocketClient::closeWithoutAnswer()
{
    RawServer raw;
    WebSocketClient client;
    Probe probe(client);
    client.open(raw.url());
    QTRY_VERIFY(raw.requestDone);
    QByteArray reply = kGoodReply;
    raw.write(reply.replace("{accept}", raw.accept()));
    QTRY_COMPARE(probe.events, kOpen);

    QElapsedTimer clock;
    clock.start();
    client.close();
    // The client starts the closing handshake with code 1000 and waits for the answer.
    QTRY_COMPARE(raw.clientFrames(), QStringList{u"close:1000"_s});
    // The server never answers: the client ends the connection itself.
    QTRY_COMPARE_WITH_TIMEOUT(probe.events, kOpenedThenClosed, WebSocketClient::kCloseTimeoutMs * 3);
    QVERIFY(clock.elapsed() >= WebSocketClient::kCloseTimeoutMs * 9 / 10);   // a coarse timer may fire 5% early
    // After its time-out the client closes its side of the connection.
    QTRY_VERIFY(raw.peerGone);
}

// Runs with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestWebSocketClient)
#include "tst_web_socket_client.moc"
