// ImClient's connection: the WebSocket to the service opened when a frame
// needs it, frames held until the connection (and, for most, the login) is
// there, each request answered once (by the service's acknowledgement, a
// timeout or the loss of the connection), and the frames the service sends.
#include "platform/services/im/im_client.h"

#include "platform/core/json_text.h"
#include "platform/core/values.h"
#include "platform/net/web_socket_client.h"
#include "platform/services/im/im_client_private.h"
#include "platform/services/im/im_service_address.h"
#include "platform/services/im/im_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace platform {

using namespace Qt::StringLiterals;

// --- connection ---------------------------------------------------------------

void ImClient::ensureConnected()
{
    // While a connect is under way, later frames only join m_beforeConnect instead of opening a
    // second time.
    if (m_connected || m_connecting)
        return;
    // The socket is made once and reused. A reconnect only calls open again, so the signal
    // connections are never made twice.
    if (!m_socket) {
        m_socket = new WebSocketClient(this);
        m_socket->setMaxAllowedIncomingMessageSize(quint64(kMaxFrameBytes));
        connect(m_socket, &WebSocketClient::connected, this, &ImClient::onConnected);
        connect(m_socket, &WebSocketClient::disconnected, this, &ImClient::onDisconnected);
        connect(m_socket, &WebSocketClient::textMessageReceived, this, &ImClient::onText);
        // A connection that cannot be made fails like one that dropped.
        connect(m_socket, &WebSocketClient::errorOccurred, this, [this] {
            // Only an error before the connection is up is turned into onDisconnected here. A loss
            // on an open connection is left to the disconnected signal.
            if (!m_connected)
                onDisconnected();
        });
    }
    m_connecting = true;
    m_socket->open(QUrl(imServiceUrl() + QLatin1StringView(kImSocketName)));
}

void ImClient::onConnected()
{
    m_connecting = false;
    m_connected = true;
    // Taken out before writing, so the queue is empty again. Frames go out in the order they were
    // queued. Login-gated frames are never here; they wait in m_beforeLogin.
    const QList<QJsonObject> frames = std::exchange(m_beforeConnect, {});
    for (const QJsonObject &frame : frames)
        writeFrame(frame);
}

void ImClient::onDisconnected()
{
    // Read before the reset, so loginStateChanged(false) is emitted only when a session ended, not
    // when a connect attempt failed.
    const bool wasLoggedIn = m_loggedIn;
    m_connecting = false;
    m_connected = false;
    m_loggedIn = false;
    m_loginRequest = 0;
    // Queued frames are dropped, not carried to the next connection: their requests are failed
    // just below.
    m_beforeConnect.clear();
    m_beforeLogin.clear();
    // Everything in flight fails; the connection comes back on the next
    // login or when the application becomes active.
    const QList<qint64> ids = m_pending.keys();
    // The ids are copied first because finish() takes each entry out of m_pending. Each request
    // gets kConnection, and its timer is cancelled.
    for (qint64 id : ids)
        finish(id, error(ImError::kConnection, u"connection lost"_s), {});
    if (wasLoggedIn)
        Q_EMIT loginStateChanged(false);
}

void ImClient::sendFrame(const QJsonObject &frame, bool needsLogin)
{
    // A login-gated frame waits here even when the socket is up, and it does not start a
    // connection. After the login ack, onText passes it back through sendFrame.
    if (needsLogin && !m_loggedIn) {
        m_beforeLogin.append(frame);
        return;
    }
    if (!m_connected) {
        m_beforeConnect.append(frame);
        ensureConnected();
        return;
    }
    writeFrame(frame);
}

void ImClient::writeFrame(const QJsonObject &frame)
{
    m_socket->sendTextMessage(QString::fromUtf8(jsonText(frame, m_keyOrder)));
}

qint64 ImClient::request(QJsonObject frame, bool needsLogin, Pending pending)
{
    // Ids grow by one per request. They travel as a JSON double, which is exact up to 2^53.
    const qint64 id = m_nextId++;
    frame.insert(u"id"_s, double(id));
    auto held = std::make_shared<Pending>(std::move(pending));
    // The contains check makes a timer that fires after finish() harmless; finish() also cancels
    // it.
    held->timer = Scheduler::instance().after(m_ackTimeoutMs, this, [this, id] {
        if (m_pending.contains(id))
            finish(id, error(ImError::kTimeout, u"no answer from the service"_s), {});
    });
    m_pending.insert(id, held);
    // The entry and its timer exist before the frame goes out, queued or written.
    sendFrame(frame, needsLogin);
    return id;
}

void ImClient::finish(qint64 id, const ImResult &result, const QJsonObject &reply)
{
    const std::shared_ptr<Pending> pending = m_pending.take(id);
    if (!pending)
        return;
    Scheduler::instance().cancel(pending->timer);
    if (id == m_loginRequest)
        m_loginRequest = 0;
    // A frame still waiting for the login is not sent after it failed.
    for (qsizetype i = m_beforeLogin.size() - 1; i >= 0; --i) {
        if (qint64(m_beforeLogin.at(i).value(u"id"_s).toDouble()) == id)
            m_beforeLogin.removeAt(i);
    }
    switch (pending->kind) {
    case Pending::Kind::Account:
    case Pending::Kind::Ext:
        if (pending->done)
            pending->done(result);
        break;
    case Pending::Kind::Send: {
        const ImMessagePtr &message = pending->message;
        // On success the service's record supplies the remote paths, matched by body position.
        // Example: two bodies sent and one answered means only the first is updated.
        if (!result) {
            const QJsonArray bodies = reply.value(u"message"_s).toObject().value(u"bodies"_s).toArray();
            for (qsizetype i = 0; i < bodies.size() && i < message->bodies.size(); ++i) {
                const ImMessageBody answered = bodyFromRecord(bodies.at(i).toObject());
                message->bodies[i].remotePath = answered.remotePath;
                message->bodies[i].thumbnailRemotePath = answered.thumbnailRemotePath;
            }
        }
        deliverSent(message, result, pending->sent);
        break;
    }
    }
}

void ImClient::onText(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject frame = document.object();
    const QString op = frame.value(u"op"_s).toString();
    if (op == u"ack") {
        const qint64 id = truncateToInt64(frame.value(u"id"_s).toDouble());
        const int code = frame.value(u"error"_s).toInt();
        // m_loggedIn is set before the held frames are resent, or sendFrame would queue them in
        // m_beforeLogin again.
        if (id == m_loginRequest && code == 0) {
            m_loggedIn = true;
            // Recorded in the store once something reads or writes it: a
            // sign-in alone does not load the store's plugin (SQLite).
            const QJsonObject info{{u"username"_s, m_username}};
            if (m_store)
                m_store->setLoginInfo(info);
            else
                m_pendingLoginInfo = info;
            // Makes storedLoginInfo read the new login.
            m_loginInfo.reset();
            const QList<QJsonObject> frames = std::exchange(m_beforeLogin, {});
            for (const QJsonObject &waiting : frames)
                sendFrame(waiting, true);
            Q_EMIT loginStateChanged(true);
        } else if (id == m_loginRequest && code != 0) {
            m_loginWanted = false;
        }
        // Called after the login state is set, so the login's completion sees m_loggedIn. An ack
        // whose id is no longer pending is ignored by finish().
        finish(id, code ? ImResult(error(code, frame.value(u"description"_s).toString())) : ImResult(), frame);
    } else if (op == u"message") {
        receiveMessage(frame.value(u"message"_s).toObject());
    } else if (op == u"ext") {
        receiveExt(frame);
    } else if (op == u"offline_end") {
        forEachDelegate([](ImChatDelegate *d) { d->didFinishedReceiveOfflineMessages(); });
    }
}

} // namespace platform
