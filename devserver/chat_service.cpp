// The local messaging service: accounts, sessions over WebSockets, messages
// with acknowledgements, offline delivery, ext changes and attachments.
#include "devserver/chat_service.h"

#include "devserver/dev_server.h"
#include "devserver/route_support.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QPasswordDigestor>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

#include <map>

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

constexpr char kAccountsState[] = "im_accounts";
constexpr char kMessagesState[] = "im_messages";
constexpr char kFilesRoute[] = "im/files";
constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxAttachmentBytes = 10 * 1024 * 1024;
constexpr int kThumbnailSide = 200;
constexpr int kPbkdf2Rounds = 10000;
constexpr int kMaxIdLength = 64;

// Error codes, as the client reads them.
constexpr int kAccountExists = 1007;
constexpr int kBadCredentials = 1002;
constexpr int kNotLoggedIn = 1003;
constexpr int kBadRequest = 1004;
constexpr int kRefused = 1005;

constexpr int kText = 1, kImage = 2, kVideo = 3, kVoice = 5, kCommand = 6;

QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        raw[i] = char(QRandomGenerator::system()->bounded(256));
    return raw.toHex();
}

QByteArray digestOf(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, kPbkdf2Rounds, 32)
        .toHex();
}

bool isFileName(const QString &name)
{
    static const QRegularExpression pattern(u"^[0-9a-f]{32}$"_s);
    return pattern.match(name).hasMatch();
}

QString frameText(const QJsonObject &frame)
{
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

} // namespace

struct ChatService::Private
{
    struct Session
    {
        std::unique_ptr<QWebSocket> socket;
        QString appKey;
        QString account; // empty until logged in
    };

    ChatService *q = nullptr;
    DevServer &server;
    QString folder;
    std::map<quint64, Session> sessions;
    quint64 nextSession = 1;
    QHash<QString, QByteArray> files; // in memory when there is no folder
    QList<ImSendOutcome> planned;
    QList<ImSendOutcome> plannedRegistrations;
    QStringList refusals;
    QStringList ops;

    explicit Private(DevServer &s) : server(s) {}

    QJsonObject accounts() const { return server.state().value(QLatin1StringView(kAccountsState)).toObject(); }
    QJsonArray messageList() const { return server.state().value(QLatin1StringView(kMessagesState)).toArray(); }
    void setAccounts(const QJsonObject &all)
    {
        server.state().insert(QLatin1StringView(kAccountsState), all);
        persist(kAccountsState);
    }
    void setMessages(const QJsonArray &all)
    {
        server.state().insert(QLatin1StringView(kMessagesState), all);
        persist(kMessagesState);
    }

    void persist(const char *key)
    {
        if (folder.isEmpty())
            return;
        QSaveFile file(folder + u'/' + QLatin1StringView(key) + u".json"_s);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QJsonValue value = server.state().value(QLatin1StringView(key));
        file.write(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                   : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        file.commit();
    }

    QString storeFile(const QByteArray &bytes)
    {
        const QString name = QString::fromLatin1(randomHex(16));
        if (folder.isEmpty()) {
            files.insert(name, bytes);
        } else {
            QFile file(folder + u"/files/"_s + name);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return {};
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        return name;
    }

    std::optional<QByteArray> readFile(const QString &name) const
    {
        if (!isFileName(name))
            return std::nullopt;
        if (folder.isEmpty()) {
            auto it = files.constFind(name);
            return it == files.cend() ? std::nullopt : std::optional<QByteArray>(*it);
        }
        QFile file(folder + u"/files/"_s + name);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    QString fileUrl(const QString &name) const
    {
        return server.baseUrl() + QLatin1StringView(kFilesRoute) + u'/' + name;
    }

    // Keeps an attachment's bytes and names them in the body; pictures get a
    // thumbnail. False when the bytes are not acceptable.
    bool attach(QJsonObject &body, const QByteArray &bytes, const QByteArray &videoThumbnail = {})
    {
        if (bytes.isEmpty() || bytes.size() > kMaxAttachmentBytes)
            return false;
        const int type = body.value(u"type"_s).toInt();
        if (type == kVideo && !videoThumbnail.isEmpty()) {
            const QImage thumb = QImage::fromData(videoThumbnail);
            const QString thumbName = thumb.isNull() ? QString() : storeFile(videoThumbnail);
            if (thumbName.isEmpty())
                return false;
            body.insert(u"thumbnailRemotePath"_s, fileUrl(thumbName));
            body.insert(u"thumbnailWidth"_s, thumb.width());
            body.insert(u"thumbnailHeight"_s, thumb.height());
        }
        if (type == kImage) {
            QBuffer buffer;
            buffer.setData(bytes);
            QImageReader reader(&buffer);
            const QImage image = reader.read();
            if (image.isNull())
                return false;
            const QImage thumb = image.width() > kThumbnailSide || image.height() > kThumbnailSide
                                     ? image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation)
                                     : image;
            QByteArray thumbBytes;
            QBuffer out(&thumbBytes);
            out.open(QIODevice::WriteOnly);
            thumb.save(&out, "JPEG", 80);
            const QString thumbName = storeFile(thumbBytes);
            if (thumbName.isEmpty())
                return false;
            body.insert(u"thumbnailRemotePath"_s, fileUrl(thumbName));
            body.insert(u"width"_s, image.width());
            body.insert(u"height"_s, image.height());
            body.insert(u"thumbnailWidth"_s, thumb.width());
            body.insert(u"thumbnailHeight"_s, thumb.height());
        }
        const QString name = storeFile(bytes);
        if (name.isEmpty())
            return false;
        body.insert(u"remotePath"_s, fileUrl(name));
        body.insert(u"fileLength"_s, double(bytes.size()));
        return true;
    }

    void send(Session &session, const QJsonObject &frame)
    {
        if (session.socket && session.socket->isValid())
            session.socket->sendTextMessage(frameText(frame));
    }

    // Every logged-in session of `account`.
    QList<Session *> sessionsOf(const QString &account)
    {
        QList<Session *> out;
        for (auto &[id, session] : sessions) {
            if (!session.account.isEmpty() && session.account == account)
                out.append(&session);
        }
        return out;
    }

    // Stores a message and hands it to its addressee when connected.
    void deliver(QJsonObject record)
    {
        const QString to = record.value(u"to"_s).toString();
        const QList<Session *> targets = sessionsOf(to);
        record.insert(u"delivered"_s, !targets.isEmpty());
        QJsonArray all = messageList();
        all.append(record);
        setMessages(all);
        record.remove(u"delivered"_s);
        for (Session *target : targets)
            send(*target, {{u"op"_s, u"message"_s}, {u"message"_s, record}});
    }

    void refuse(Session &session, qint64 id, const QString &op, int code)
    {
        refusals.append(op + u':' + QString::number(code));
        send(session, {{u"op"_s, u"ack"_s}, {u"id"_s, double(id)}, {u"error"_s, code}});
    }

    void ack(Session &session, qint64 id, QJsonObject extra = {})
    {
        extra.insert(u"op"_s, u"ack"_s);
        extra.insert(u"id"_s, double(id));
        extra.insert(u"error"_s, 0);
        send(session, extra);
    }

    void onFrame(quint64 sessionId, const QString &text);
    void registerAccount(Session &session, qint64 id, const QJsonObject &frame);
    void login(Session &session, qint64 id, const QJsonObject &frame);
    void sendFromClient(quint64 sessionId, qint64 id, const QJsonObject &frame);
    void changeExtFromClient(Session &session, qint64 id, const QJsonObject &frame);
    bool applyExt(const QString &messageId, const QJsonObject &ext, const QString &byAccount);
};

void ChatService::Private::onFrame(quint64 sessionId, const QString &text)
{
    auto it = sessions.find(sessionId);
    if (it == sessions.end())
        return;
    Session &session = it->second;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject frame = document.object();
    const QString op = frame.value(u"op"_s).toString();
    const qint64 id = qint64(frame.value(u"id"_s).toDouble());
    ops.append(op);
    if (op == u"register")
        registerAccount(session, id, frame);
    else if (op == u"login")
        login(session, id, frame);
    else if (session.account.isEmpty())
        refuse(session, id, op, kNotLoggedIn);
    else if (op == u"send")
        sendFromClient(sessionId, id, frame);
    else if (op == u"ext")
        changeExtFromClient(session, id, frame);
    else
        refuse(session, id, op, kBadRequest);
}

void ChatService::Private::registerAccount(Session &session, qint64 id, const QJsonObject &frame)
{
    const QString appKey = frame.value(u"appkey"_s).toString();
    const QString name = frame.value(u"username"_s).toString();
    const QString password = frame.value(u"password"_s).toString();
    if (appKey.isEmpty() || name.isEmpty() || name.size() > kMaxIdLength || password.isEmpty())
        return refuse(session, id, u"register"_s, kBadRequest);
    const ImSendOutcome outcome = plannedRegistrations.isEmpty() ? ImSendOutcome{} : plannedRegistrations.takeFirst();
    if (outcome.kind == ImSendOutcome::Kind::Silence)
        return;
    if (outcome.kind == ImSendOutcome::Kind::Fail)
        return refuse(session, id, u"register"_s, outcome.errorCode ? outcome.errorCode : kRefused);
    QJsonObject all = accounts();
    QJsonObject ofKey = all.value(appKey).toObject();
    if (ofKey.contains(name))
        return refuse(session, id, u"register"_s, kAccountExists);
    const QByteArray salt = randomHex(16);
    ofKey.insert(name, QJsonObject{{u"salt"_s, QString::fromLatin1(salt)},
                                   {u"digest"_s, QString::fromLatin1(digestOf(password, salt))}});
    all.insert(appKey, ofKey);
    setAccounts(all);
    qInfo("devserver: chat account %s registered", qPrintable(name));
    if (outcome.kind == ImSendOutcome::Kind::Delay) {
        QPointer<QWebSocket> socket = session.socket.get();
        QTimer::singleShot(outcome.delayMs, q, [this, socket, id] {
            for (auto &[sessionId, each] : sessions) {
                if (socket && each.socket.get() == socket)
                    ack(each, id);
            }
        });
        return;
    }
    ack(session, id);
}

void ChatService::Private::login(Session &session, qint64 id, const QJsonObject &frame)
{
    const QString appKey = frame.value(u"appkey"_s).toString();
    const QString name = frame.value(u"username"_s).toString();
    const QJsonObject account = accounts().value(appKey).toObject().value(name).toObject();
    if (account.isEmpty()
        || digestOf(frame.value(u"password"_s).toString(), account.value(u"salt"_s).toString().toLatin1())
               != account.value(u"digest"_s).toString().toLatin1())
        return refuse(session, id, u"login"_s, kBadCredentials);
    session.appKey = appKey;
    session.account = name;
    qInfo("devserver: chat account %s logged in", qPrintable(name));
    ack(session, id);
    // What waited for the account, in order, then the end signal.
    QJsonArray all = messageList();
    bool changed = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject record = all.at(i).toObject();
        if (record.value(u"to"_s).toString() != name || record.value(u"delivered"_s).toBool())
            continue;
        record.insert(u"delivered"_s, true);
        all.replace(i, record);
        changed = true;
        record.remove(u"delivered"_s);
        send(session, {{u"op"_s, u"message"_s}, {u"message"_s, record}});
    }
    if (changed)
        setMessages(all);
    send(session, {{u"op"_s, u"offline_end"_s}});
    Q_EMIT q->accountLoggedIn(name);
}

void ChatService::Private::sendFromClient(quint64 sessionId, qint64 id, const QJsonObject &frame)
{
    Session &session = sessions.at(sessionId);
    QJsonObject record = frame.value(u"message"_s).toObject();
    const QString messageId = record.value(u"msgId"_s).toString();
    const QString claimed = record.value(u"from"_s).toString();
    const QString to = record.value(u"to"_s).toString();
    QJsonArray bodies = record.value(u"bodies"_s).toArray();
    // The sender is the socket's account; a message naming another is refused.
    if (!claimed.isEmpty() && claimed != session.account)
        return refuse(session, id, u"send"_s, kRefused);
    if (messageId.isEmpty() || messageId.size() > kMaxIdLength || to.isEmpty() || bodies.isEmpty())
        return refuse(session, id, u"send"_s, kBadRequest);
    const QJsonObject existing = q->message(messageId);
    if (!existing.isEmpty()) {
        // A resend of a message the service has: acknowledged once more.
        if (existing.value(u"from"_s).toString() != session.account)
            return refuse(session, id, u"send"_s, kRefused);
        return ack(session, id, {{u"message"_s, existing}});
    }
    const ImSendOutcome outcome = planned.isEmpty() ? ImSendOutcome{} : planned.takeFirst();
    if (outcome.kind == ImSendOutcome::Kind::Silence)
        return;
    if (outcome.kind == ImSendOutcome::Kind::Fail)
        return refuse(session, id, u"send"_s, outcome.errorCode ? outcome.errorCode : kRefused);

    const QJsonArray data = frame.value(u"data"_s).toArray();
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        QJsonObject body = bodies.at(i).toObject();
        const int type = body.value(u"type"_s).toInt();
        if (type == kImage || type == kVideo || type == kVoice) {
            const QByteArray bytes = QByteArray::fromBase64(data.at(i).toString().toLatin1());
            if (!attach(body, bytes))
                return refuse(session, id, u"send"_s, kBadRequest);
        }
        bodies.replace(i, body);
    }
    record.insert(u"bodies"_s, bodies);
    record.insert(u"from"_s, session.account);
    if (record.value(u"timestamp"_s).toDouble() <= 0)
        record.insert(u"timestamp"_s, double(QDateTime::currentMSecsSinceEpoch()));
    deliver(record);
    // The session may go while the signal runs.
    const QPointer<QWebSocket> socket = session.socket.get();
    Q_EMIT q->clientMessageStored(record);
    if (!socket || sessions.find(sessionId) == sessions.end())
        return;
    if (outcome.kind == ImSendOutcome::Kind::Delay) {
        QTimer::singleShot(outcome.delayMs, q, [this, socket, sessionId, id, record] {
            auto it = sessions.find(sessionId);
            if (socket && it != sessions.end())
                ack(it->second, id, {{u"message"_s, record}});
        });
        return;
    }
    ack(session, id, {{u"message"_s, record}});
}

bool ChatService::Private::applyExt(const QString &messageId, const QJsonObject &ext, const QString &byAccount)
{
    QJsonArray all = messageList();
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject record = all.at(i).toObject();
        if (record.value(u"msgId"_s).toString() != messageId)
            continue;
        const QString from = record.value(u"from"_s).toString();
        const QString to = record.value(u"to"_s).toString();
        if (!byAccount.isEmpty() && byAccount != from && byAccount != to)
            return false;
        record.insert(u"ext"_s, ext);
        all.replace(i, record);
        setMessages(all);
        const QJsonObject frame{{u"op"_s, u"ext"_s}, {u"msgId"_s, messageId}, {u"ext"_s, ext}};
        for (const QString &party : {from, to}) {
            if (party == byAccount)
                continue;
            for (Session *target : sessionsOf(party))
                send(*target, frame);
        }
        return true;
    }
    return false;
}

void ChatService::Private::changeExtFromClient(Session &session, qint64 id, const QJsonObject &frame)
{
    const QJsonValue ext = frame.value(u"ext"_s);
    if (!ext.isObject() || !applyExt(frame.value(u"msgId"_s).toString(), ext.toObject(), session.account))
        return refuse(session, id, u"ext"_s, kRefused);
    ack(session, id);
}

ChatService::ChatService(DevServer &server) : d(std::make_unique<Private>(server))
{
    d->q = this;
}

ChatService::~ChatService()
{
    dropConnections();
}

bool ChatService::setFolder(const QString &folder)
{
    if (!QDir().mkpath(folder + u"/files"_s))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(folder + u"/files"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    d->folder = folder;
    for (const char *key : {kAccountsState, kMessagesState}) {
        QFile file(folder + u'/' + QLatin1StringView(key) + u".json"_s);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (document.isArray())
            d->server.state().insert(QLatin1StringView(key), document.array());
        else if (document.isObject())
            d->server.state().insert(QLatin1StringView(key), document.object());
    }
    return true;
}

void ChatService::reset()
{
    dropConnections();
    d->files.clear();
    d->planned.clear();
    d->plannedRegistrations.clear();
    d->refusals.clear();
    d->ops.clear();
}

void ChatService::acceptConnection(std::unique_ptr<QWebSocket> socket)
{
    if (!socket)
        return;
    const quint64 id = d->nextSession++;
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxFrameBytes));
    QWebSocket *raw = socket.get();
    connect(raw, &QWebSocket::textMessageReceived, this, [this, id](const QString &text) { d->onFrame(id, text); });
    connect(raw, &QWebSocket::disconnected, this, [this, id] {
        auto it = d->sessions.find(id);
        if (it == d->sessions.end())
            return;
        // Deleted later: this runs inside the socket's own signal.
        it->second.socket.release()->deleteLater();
        d->sessions.erase(it);
    });
    d->sessions.emplace(id, Private::Session{std::move(socket), {}, {}});
}

void ChatService::dropConnections()
{
    std::map<quint64, Private::Session> sessions = std::move(d->sessions);
    d->sessions.clear();
    for (auto &[id, session] : sessions) {
        session.socket->disconnect(this);
        session.socket->abort();
        session.socket.release()->deleteLater();
    }
}

QString ChatService::sendMessage(const QString &from, const QString &to, QJsonObject message)
{
    if (message.value(u"msgId"_s).toString().isEmpty())
        message.insert(u"msgId"_s, QUuid::createUuid().toString(QUuid::Id128));
    if (message.value(u"timestamp"_s).toDouble() <= 0)
        message.insert(u"timestamp"_s, double(QDateTime::currentMSecsSinceEpoch()));
    message.insert(u"from"_s, from);
    message.insert(u"to"_s, to);
    d->deliver(message);
    return message.value(u"msgId"_s).toString();
}

QString ChatService::sendText(const QString &from, const QString &to, const QString &text, const QJsonObject &ext)
{
    QJsonObject message{{u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, kText}, {u"text"_s, text}}}}};
    if (!ext.isEmpty())
        message.insert(u"ext"_s, ext);
    return sendMessage(from, to, message);
}

QString ChatService::sendCommand(const QString &from, const QString &to, const QString &action, const QJsonObject &ext)
{
    QJsonObject message{{u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, kCommand}, {u"action"_s, action}}}}};
    if (!ext.isEmpty())
        message.insert(u"ext"_s, ext);
    return sendMessage(from, to, message);
}

QString ChatService::sendAttachment(const QString &from, const QString &to, int type, const QByteArray &bytes,
                                    const QString &displayName, int duration, const QJsonObject &ext)
{
    QJsonObject body{{u"type"_s, type}, {u"displayName"_s, displayName}, {u"duration"_s, duration}};
    if (!d->attach(body, bytes))
        return {};
    QJsonObject message{{u"bodies"_s, QJsonArray{body}}};
    if (!ext.isEmpty())
        message.insert(u"ext"_s, ext);
    return sendMessage(from, to, message);
}

QString ChatService::sendVideo(const QString &from, const QString &to, const QByteArray &bytes,
                               const QByteArray &thumbnailJpeg, QSize size, const QString &displayName, int duration,
                               const QJsonObject &ext)
{
    QJsonObject body{{u"type"_s, kVideo}, {u"displayName"_s, displayName}, {u"duration"_s, duration},
                     {u"width"_s, size.width()}, {u"height"_s, size.height()}};
    if (!d->attach(body, bytes, thumbnailJpeg))
        return {};
    QJsonObject message{{u"bodies"_s, QJsonArray{body}}};
    if (!ext.isEmpty())
        message.insert(u"ext"_s, ext);
    return sendMessage(from, to, message);
}

bool ChatService::changeExt(const QString &messageId, const QJsonObject &ext)
{
    return d->applyExt(messageId, ext, QString());
}

void ChatService::sendOfflineEnd(const QString &to)
{
    for (Private::Session *target : d->sessionsOf(to))
        d->send(*target, {{u"op"_s, u"offline_end"_s}});
}

void ChatService::planSends(const QList<ImSendOutcome> &outcomes)
{
    d->planned = outcomes;
}

void ChatService::planRegistrations(const QList<ImSendOutcome> &outcomes)
{
    d->plannedRegistrations = outcomes;
}

QStringList ChatService::ops() const
{
    return d->ops;
}

QJsonArray ChatService::messages() const
{
    return d->messageList();
}

QJsonArray ChatService::messagesTo(const QString &to) const
{
    QJsonArray out;
    for (const QJsonValue &record : d->messageList()) {
        if (record.toObject().value(u"to"_s).toString() == to)
            out.append(record);
    }
    return out;
}

QJsonObject ChatService::message(const QString &messageId) const
{
    for (const QJsonValue &record : d->messageList()) {
        if (record.toObject().value(u"msgId"_s).toString() == messageId) {
            QJsonObject found = record.toObject();
            found.remove(u"delivered"_s);
            return found;
        }
    }
    return {};
}

bool ChatService::hasAccount(const QString &appKey, const QString &username) const
{
    return d->accounts().value(appKey).toObject().contains(username);
}

int ChatService::loggedInConnections(const QString &username) const
{
    return int(d->sessionsOf(username).size());
}

std::optional<QByteArray> ChatService::file(const QString &name) const
{
    return d->readFile(name);
}

QStringList ChatService::refusals() const
{
    return d->refusals;
}

void registerChatServiceRoutes(DevServer &server)
{
    server.route(u"GET"_s, QLatin1StringView(kFilesRoute), [](const Request &request, DevServer &s) {
        ChatService &chat = s.chatService();
        const QString name = request.extra.size() == 1 ? request.extra.first() : QString();
        const std::optional<QByteArray> bytes = chat.file(name);
        if (!bytes)
            return Reply::raw(404, "text/plain", "Not found");
        return Reply::raw(200, "application/octet-stream", *bytes);
    });
}

} // namespace devserver
