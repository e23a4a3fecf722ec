#include "platform/services/im/im_client.h"

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/picture_decode.h"
#include "platform/core/plugin_loader.h"
#include "platform/core/private_folder.h"
#include "platform/core/scheduler.h"
#include "platform/core/values.h"
#include "platform/net/http_client.h"
#include "platform/net/web_socket_client.h"
#include "platform/services/im/im_service_address.h"
#include "platform/services/im/im_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <limits>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

constexpr char kStoreFileName[] = "im.sqlite";
constexpr char kFilesFolder[] = "files";
constexpr int kThumbnailSide = 200;

// The store when the plugin is missing: this run only.
class MemoryImStore final : public ImStore
{
public:
    bool saveMessage(const QString &chatter, const QJsonObject &record) override
    {
        const QString id = record.value(u"msgId"_s).toString();
        m_messages.insert(id, {chatter, record, m_order.value(id, m_next++)});
        m_order.insert(id, m_messages.value(id).order);
        return true;
    }
    QJsonObject message(const QString &messageId) const override { return m_messages.value(messageId).record; }
    bool removeMessage(const QString &messageId) override { return m_messages.remove(messageId) > 0; }
    int removeMessages(const QString &chatter) override
    {
        int removed = 0;
        for (auto it = m_messages.begin(); it != m_messages.end();) {
            if (it->chatter == chatter) {
                it = m_messages.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
        return removed;
    }
    QList<QJsonObject> messagesBefore(const QString &chatter, qint64 beforeMs, int limit) const override
    {
        QMap<QPair<qint64, qint64>, QJsonObject> sorted;
        const std::optional<qint64> latest = latestReadBefore(beforeMs);
        for (const Entry &entry : m_messages) {
            const qint64 time = recordTimestamp(entry.record);
            if (entry.chatter == chatter && latest && time <= *latest)
                sorted.insert({time, entry.order}, entry.record);
        }
        QList<QJsonObject> out = sorted.values();
        if (limit >= 0 && out.size() > limit)
            out = out.mid(out.size() - limit);
        return out;
    }
    QStringList conversations() const override { return m_conversations; }
    bool addConversation(const QString &chatter) override
    {
        if (!m_conversations.contains(chatter))
            m_conversations.append(chatter);
        return true;
    }
    bool removeConversation(const QString &chatter) override { return m_conversations.removeAll(chatter) > 0; }
    QJsonObject loginInfo() const override { return m_login; }
    bool setLoginInfo(const QJsonObject &info) override
    {
        m_login = info;
        return true;
    }

private:
    struct Entry
    {
        QString chatter;
        QJsonObject record;
        qint64 order = 0;
    };
    QHash<QString, Entry> m_messages;
    QHash<QString, qint64> m_order;
    qint64 m_next = 0;
    QStringList m_conversations;
    QJsonObject m_login;
};

struct SharedClient
{
    std::unique_ptr<ImClient> client;
    QString folder;
};

SharedClient &sharedClient()
{
    static SharedClient shared;
    return shared;
}

ImError error(int code, const QString &description)
{
    return ImError{code, description};
}

// True when `remote` is a file of the service's own "im/" address.
bool isServiceAddress(const QString &remote)
{
    const QUrl url(remote, QUrl::StrictMode);
    const QUrl base(imServiceHttpUrl());
    if (!url.isValid() || url.scheme() != base.scheme() || url.host() != base.host()
        || url.port(-1) != base.port(-1) || !url.userInfo().isEmpty())
        return false;
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.contains(u"/../"_s) || path.endsWith(u"/.."_s) || path.contains(u"/./"_s))
        return false;
    return path.startsWith(base.path()) && path.size() > base.path().size();
}

} // namespace

struct ImClient::Pending
{
    enum class Kind { Account, Send, Ext };
    Kind kind = Kind::Account;
    ImMessagePtr message;
    Completion done;
    MessageCompletion sent;
    Scheduler::TimerId timer = 0;
};

// --- conversation ----------------------------------------------------------

void ImConversation::markAllMessagesAsRead(bool read)
{
    if (!m_client)
        return;
    const QList<QJsonObject> all = m_client->storedMessages(m_chatter, std::numeric_limits<qint64>::max(),
                                                            std::numeric_limits<int>::max());
    for (const QJsonObject &record : all) {
        const ImMessagePtr message = m_client->live(record);
        if (message->isRead == read)
            continue;
        message->isRead = read;
        m_client->store().saveMessage(m_chatter, storeRecord(*message));
    }
}

ImMessagePtr ImConversation::latestMessage() const
{
    if (!m_client)
        return nullptr;
    const QList<QJsonObject> last = m_client->storedMessages(m_chatter, std::numeric_limits<qint64>::max(), 1);
    return last.isEmpty() ? nullptr : m_client->live(last.first());
}

QList<ImMessagePtr> ImConversation::loadNumbersOfMessages_before(int count, qint64 beforeMs) const
{
    QList<ImMessagePtr> out;
    if (!m_client)
        return out;
    for (const QJsonObject &record : m_client->storedMessages(m_chatter, beforeMs, count))
        out.append(m_client->live(record));
    return out;
}

bool ImConversation::removeMessage(const ImMessagePtr &message)
{
    return m_client && message && m_client->store().removeMessage(message->messageId);
}

bool ImConversation::removeAllMessages()
{
    return m_client && m_client->store().removeMessages(m_chatter) >= 0;
}

// --- client -----------------------------------------------------------------

ImClient::ImClient(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_folder(dataFolder)
{
}

ImClient::~ImClient()
{
    for (const std::shared_ptr<Pending> &pending : std::as_const(m_pending))
        Scheduler::instance().cancel(pending->timer);
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

ImClient &ImClient::shared()
{
    SharedClient &shared = sharedClient();
    if (!shared.client)
        shared.client = std::make_unique<ImClient>(sharedDataFolder());
    return *shared.client;
}

QString ImClient::sharedDataFolder()
{
    const QString &folder = sharedClient().folder;
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/chat"_s : folder;
}

void ImClient::resetShared(const QString &folder)
{
    SharedClient &shared = sharedClient();
    shared.client.reset();
    shared.folder = folder;
}

ImStore &ImClient::store()
{
    if (m_store)
        return *m_store;
    if (ImStorePlugin *plugin = imStorePlugin()) {
        if (makePrivateFolder(m_folder))
            m_store.reset(plugin->openStore(m_folder + u'/' + QLatin1StringView(kStoreFileName)));
        if (!m_store)
            qWarning("Chat messages are kept for this run only: the store in %s cannot be opened",
                     qPrintable(m_folder));
    }
    if (!m_store)
        m_store = std::make_unique<MemoryImStore>();
    // A sign-in before the store was needed is recorded now.
    if (m_pendingLoginInfo) {
        m_store->setLoginInfo(*m_pendingLoginInfo);
        m_pendingLoginInfo.reset();
    }
    return *m_store;
}

QList<QJsonObject> ImClient::storedMessages(const QString &chatter, qint64 beforeMs, int limit)
{
    // Command records (kept by earlier versions when their send ended) are
    // never messages of a conversation: they are passed over, and the page
    // is filled up from older records. The store reads newest first, so a
    // larger limit only adds older records to what was read.
    QList<QJsonObject> out;
    qint64 asked = limit;
    while (true) {
        const QList<QJsonObject> read = store().messagesBefore(chatter, beforeMs, int(asked));
        out.clear();
        for (const QJsonObject &record : read) {
            if (!isCommandRecord(record))
                out.append(record);
        }
        if (out.size() >= limit || read.size() < asked || asked >= std::numeric_limits<int>::max())
            break;
        // Grows every round: what was passed over is asked for on top.
        asked = std::min<qint64>(qint64(limit) + (read.size() - out.size()), std::numeric_limits<int>::max());
    }
    if (limit >= 0 && out.size() > limit)
        out = out.mid(out.size() - limit);
    return out;
}

ImMessagePtr ImClient::live(const QJsonObject &record)
{
    const QString id = record.value(u"msgId"_s).toString();
    if (ImMessagePtr existing = m_live.value(id).lock())
        return existing;
    auto message = std::make_shared<ImMessage>(messageFromRecord(record));
    m_live.insert(id, message);
    return message;
}

ImMessagePtr ImClient::messageWithId(const QString &messageId)
{
    if (ImMessagePtr existing = m_live.value(messageId).lock())
        return existing;
    const QJsonObject record = store().message(messageId);
    return record.isEmpty() ? nullptr : live(record);
}

void ImClient::saveMessage(const ImMessagePtr &message)
{
    store().saveMessage(message->conversationChatter, storeRecord(*message));
}

QString ImClient::newFilePath(const QString &suffix)
{
    const QString folder = m_folder + u'/' + QLatin1StringView(kFilesFolder);
    if (!makePrivateFolder(folder))
        return {};
    return folder + u'/' + QUuid::createUuid().toString(QUuid::Id128) + suffix;
}

void ImClient::registerSDKWithAppKey(const QString &appKey)
{
    m_appKey = appKey;
}

void ImClient::addDelegate(ImChatDelegate *delegate)
{
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void ImClient::removeDelegate(ImChatDelegate *delegate)
{
    m_delegates.removeAll(delegate);
}

template <typename F> void ImClient::forEachDelegate(F &&call)
{
    // A delegate may remove itself or another while being called.
    const QList<ImChatDelegate *> delegates = m_delegates;
    for (ImChatDelegate *delegate : delegates) {
        if (m_delegates.contains(delegate))
            call(delegate);
    }
}

void ImClient::application_didFinishLaunchingWithOptions(const QVariantMap &)
{
    m_lifecycle.append(u"didFinishLaunchingWithOptions"_s);
}
void ImClient::applicationDidEnterBackground() { m_lifecycle.append(u"didEnterBackground"_s); }
void ImClient::applicationWillEnterForeground() { m_lifecycle.append(u"willEnterForeground"_s); }
void ImClient::applicationDidFinishLaunching() { m_lifecycle.append(u"didFinishLaunching"_s); }
void ImClient::applicationWillResignActive() { m_lifecycle.append(u"willResignActive"_s); }
void ImClient::applicationDidReceiveMemoryWarning() { m_lifecycle.append(u"didReceiveMemoryWarning"_s); }
void ImClient::applicationWillTerminate() { m_lifecycle.append(u"willTerminate"_s); }
void ImClient::applicationProtectedDataWillBecomeUnavailable()
{
    m_lifecycle.append(u"protectedDataWillBecomeUnavailable"_s);
}
void ImClient::applicationProtectedDataDidBecomeAvailable()
{
    m_lifecycle.append(u"protectedDataDidBecomeAvailable"_s);
}

void ImClient::applicationDidBecomeActive()
{
    m_lifecycle.append(u"didBecomeActive"_s);
    // A session that dropped comes back; one still being set up (the login
    // the launch started) is left to finish.
    if (m_loginWanted && !m_loggedIn && m_loginRequest == 0 && !m_connecting)
        asyncLoginWithUsername_password(m_username, m_password);
}

// --- connection ---------------------------------------------------------------

void ImClient::ensureConnected()
{
    if (m_connected || m_connecting)
        return;
    if (!m_socket) {
        m_socket = new WebSocketClient(this);
        m_socket->setMaxAllowedIncomingMessageSize(quint64(kMaxFrameBytes));
        connect(m_socket, &WebSocketClient::connected, this, &ImClient::onConnected);
        connect(m_socket, &WebSocketClient::disconnected, this, &ImClient::onDisconnected);
        connect(m_socket, &WebSocketClient::textMessageReceived, this, &ImClient::onText);
        // A connection that cannot be made fails like one that dropped.
        connect(m_socket, &WebSocketClient::errorOccurred, this, [this] {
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
    const QList<QJsonObject> frames = std::exchange(m_beforeConnect, {});
    for (const QJsonObject &frame : frames)
        writeFrame(frame);
}

void ImClient::onDisconnected()
{
    const bool wasLoggedIn = m_loggedIn;
    m_connecting = false;
    m_connected = false;
    m_loggedIn = false;
    m_loginRequest = 0;
    m_beforeConnect.clear();
    m_beforeLogin.clear();
    // Everything in flight fails; the connection comes back on the next
    // login or when the application becomes active.
    const QList<qint64> ids = m_pending.keys();
    for (qint64 id : ids)
        finish(id, error(ImError::kConnection, u"connection lost"_s), {});
    if (wasLoggedIn)
        Q_EMIT loginStateChanged(false);
}

void ImClient::sendFrame(const QJsonObject &frame, bool needsLogin)
{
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
    const qint64 id = m_nextId++;
    frame.insert(u"id"_s, double(id));
    auto held = std::make_shared<Pending>(std::move(pending));
    held->timer = Scheduler::instance().after(m_ackTimeoutMs, this, [this, id] {
        if (m_pending.contains(id))
            finish(id, error(ImError::kTimeout, u"no answer from the service"_s), {});
    });
    m_pending.insert(id, held);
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

void ImClient::deliverSent(const ImMessagePtr &message, const ImResult &result, const MessageCompletion &completion)
{
    message->deliveryState = result ? kImFailed : kImDelivered;
    // A command is never stored, whatever its outcome.
    if (!message->isCommand())
        saveMessage(message);
    if (completion)
        completion(message, result);
    Q_EMIT messageSent(message, result ? result->code : 0);
    forEachDelegate([&](ImChatDelegate *d) { d->didSendMessage(message, result); });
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
        if (id == m_loginRequest && code == 0) {
            m_loggedIn = true;
            // Recorded in the store once something reads or writes it: a
            // sign-in alone does not load the store's plugin (SQLite).
            const QJsonObject info{{u"username"_s, m_username}};
            if (m_store)
                m_store->setLoginInfo(info);
            else
                m_pendingLoginInfo = info;
            m_loginInfo.reset();
            const QList<QJsonObject> frames = std::exchange(m_beforeLogin, {});
            for (const QJsonObject &waiting : frames)
                sendFrame(waiting, true);
            Q_EMIT loginStateChanged(true);
        } else if (id == m_loginRequest && code != 0) {
            m_loginWanted = false;
        }
        finish(id, code ? ImResult(error(code, frame.value(u"description"_s).toString())) : ImResult(), frame);
    } else if (op == u"message") {
        receiveMessage(frame.value(u"message"_s).toObject());
    } else if (op == u"ext") {
        receiveExt(frame);
    } else if (op == u"offline_end") {
        Q_EMIT offlineMessagesReceived();
        forEachDelegate([](ImChatDelegate *d) { d->didFinishedReceiveOfflineMessages(); });
    }
}

// --- accounts -----------------------------------------------------------------

void ImClient::asyncRegisterNewAccount_password(const QString &username, const QString &password,
                                                Completion completion)
{
    if (m_appKey.isEmpty()) {
        Scheduler::instance().runOnMain([completion] {
            if (completion)
                completion(error(ImError::kNoKey, u"no application key"_s));
        });
        return;
    }
    Pending pending;
    pending.done = std::move(completion);
    request({{u"op"_s, u"register"_s}, {u"appkey"_s, m_appKey}, {u"username"_s, username}, {u"password"_s, password}},
            false, std::move(pending));
}

void ImClient::asyncLoginWithUsername_password(const QString &username, const QString &password,
                                               Completion completion)
{
    if (m_appKey.isEmpty() || username.isEmpty()) {
        Scheduler::instance().runOnMain([completion] {
            if (completion)
                completion(error(ImError::kNoKey, u"no application key or account"_s));
        });
        return;
    }
    const bool same = username == m_username && password == m_password;
    if (same && (m_loggedIn || m_loginRequest != 0)) {
        // Already signed in, or signing in: no second login.
        Scheduler::instance().runOnMain([completion, loggedIn = m_loggedIn] {
            if (completion)
                completion(loggedIn ? ImResult() : ImResult(error(ImError::kRefused, u"a login is under way"_s)));
        });
        return;
    }
    if (m_loggedIn)
        logoff();
    m_username = username;
    m_password = password;
    m_loginWanted = true;
    Pending pending;
    pending.done = std::move(completion);
    m_loginRequest = request({{u"op"_s, u"login"_s}, {u"appkey"_s, m_appKey}, {u"username"_s, username},
                              {u"password"_s, password}},
                             false, std::move(pending));
}

void ImClient::logoff()
{
    m_loginWanted = false;
    m_password.clear();
    if (m_socket)
        m_socket->close();
}

QVariantMap ImClient::loginInfo()
{
    return storedLoginInfo().toVariantMap();
}

const QJsonObject &ImClient::storedLoginInfo()
{
    if (!m_loginInfo)
        m_loginInfo = store().loginInfo();
    return *m_loginInfo;
}

// --- conversations ------------------------------------------------------------

ImConversation ImClient::conversationForChatter(const QString &chatter)
{
    store().addConversation(chatter);
    return ImConversation(this, chatter);
}

QStringList ImClient::conversationChatters()
{
    return store().conversations();
}

bool ImClient::removeConversationByChatter_deleteMessages_append2Chat(const QString &chatter, bool deleteMessages,
                                                                      bool)
{
    if (deleteMessages)
        store().removeMessages(chatter);
    return store().removeConversation(chatter);
}

// --- sending ------------------------------------------------------------------

ImMessagePtr ImClient::asyncSendMessage(const ImMessagePtr &message, MessageCompletion completion)
{
    if (!message)
        return nullptr;
    if (message->messageId.isEmpty())
        message->messageId = QUuid::createUuid().toString(QUuid::Id128);
    const QString me = storedLoginInfo().value(u"username"_s).toString();
    message->from = me.isEmpty() ? m_username : me;
    if (message->conversationChatter.isEmpty())
        message->conversationChatter = message->to;
    if (message->timestamp == 0)
        message->timestamp = Scheduler::instance().nowMs();
    message->isRead = true;
    message->deliveryState = kImDelivering;
    m_live.insert(message->messageId, message);
    for (ImMessageBody &body : message->bodies) {
        if (body.type == kImBodyImage && body.thumbnailLocalPath.isEmpty())
            makeThumbnail(body);
    }
    const bool command = message->isCommand();
    if (!command) {
        store().addConversation(message->conversationChatter);
        saveMessage(message);
    }

    // Attachments travel with their message.
    QJsonArray data;
    for (const ImMessageBody &body : std::as_const(message->bodies)) {
        if (!body.hasAttachment()) {
            data.append(QString());
            continue;
        }
        QFile file(body.localPath);
        if (file.size() > kMaxAttachmentBytes || !file.open(QIODevice::ReadOnly)) {
            const ImError failure = error(file.exists() ? ImError::kTooLarge : ImError::kBadRequest,
                                          u"the attachment cannot be sent"_s);
            sendFailed(message, failure, completion);
            return message;
        }
        data.append(QString::fromLatin1(file.read(kMaxAttachmentBytes).toBase64()));
    }
    Pending pending;
    pending.kind = Pending::Kind::Send;
    pending.message = message;
    pending.sent = std::move(completion);
    request({{u"op"_s, u"send"_s}, {u"message"_s, wireRecord(*message)}, {u"data"_s, data}}, true,
            std::move(pending));
    return message;
}

ImMessagePtr ImClient::asyncResendMessage(const ImMessagePtr &message, MessageCompletion completion)
{
    if (!message)
        return nullptr;
    return asyncSendMessage(message, std::move(completion));
}

void ImClient::sendFailed(const ImMessagePtr &message, const ImError &failure, const MessageCompletion &completion)
{
    QPointer<ImClient> self(this);
    Scheduler::instance().runOnMain([self, message, failure, completion] {
        if (self)
            self->deliverSent(message, failure, completion);
    });
}

void ImClient::makeThumbnail(ImMessageBody &body)
{
    // Decoded at the thumbnail's size, not whole: a camera's photo is large.
    PictureDecoder decoder(body.localPath);
    decoder.setAutoTransform(true);
    const QSize whole = decoder.storedSize();
    const auto fits = [](QSize size) { return size.width() <= kThumbnailSide && size.height() <= kThumbnailSide; };
    QImage thumbnail =
        decoder.read(fits(whole) ? whole : whole.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio));
    if (thumbnail.isNull())
        return;
    // A picture whose header tells no size comes whole.
    const QSize size = whole.isValid() ? whole : thumbnail.size();
    if (!fits(thumbnail.size()))
        thumbnail = thumbnail.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString path = newFilePath(u"-thumb.jpg"_s);
    if (path.isEmpty() || !thumbnail.save(path, "JPEG", 80))
        return;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    body.thumbnailLocalPath = path;
    body.size = size;
    body.thumbnailSize = thumbnail.size();
}

// --- receiving ----------------------------------------------------------------

void ImClient::receiveMessage(const QJsonObject &record)
{
    ImMessage incoming = messageFromRecord(record);
    if (incoming.messageId.isEmpty() || incoming.bodies.isEmpty())
        return;
    incoming.conversationChatter = incoming.from;
    incoming.deliveryState = kImDelivered;
    incoming.isRead = false;
    if (incoming.isCommand()) {
        const ImMessagePtr command = std::make_shared<ImMessage>(std::move(incoming));
        Q_EMIT cmdMessageReceived(command);
        forEachDelegate([&](ImChatDelegate *d) { d->didReceiveCmdMessage(command); });
        return;
    }
    // A message delivered twice shows once.
    if (messageWithId(incoming.messageId))
        return;
    for (ImMessageBody &body : incoming.bodies) {
        body.localPath.clear();
        body.thumbnailLocalPath.clear();
        if (body.hasAttachment()) {
            body.downloadState = kImDownloading;
            body.thumbnailDownloadState = body.type == kImBodyVoice ? kImDownloaded : kImDownloading;
        }
    }
    const ImMessagePtr message = std::make_shared<ImMessage>(std::move(incoming));
    m_live.insert(message->messageId, message);
    store().addConversation(message->conversationChatter);
    saveMessage(message);
    Q_EMIT messageReceived(message);
    forEachDelegate([&](ImChatDelegate *d) { d->didReceiveMessage(message); });
}

void ImClient::receiveExt(const QJsonObject &frame)
{
    const ImMessagePtr message = messageWithId(frame.value(u"msgId"_s).toString());
    const QJsonValue ext = frame.value(u"ext"_s);
    if (!message || !ext.isObject())
        return;
    message->ext = ext.toObject();
    saveMessage(message);
    Q_EMIT messageExtChanged(message);
}

bool ImClient::updateMessageExtToDB(const ImMessagePtr &message)
{
    if (!message || message->messageId.isEmpty())
        return false;
    if (store().message(message->messageId).isEmpty())
        return false;
    return store().saveMessage(message->conversationChatter, storeRecord(*message));
}

void ImClient::asyncUpdateMessageExt(const ImMessagePtr &message, Completion completion)
{
    if (!updateMessageExtToDB(message)) {
        Scheduler::instance().runOnMain([completion] {
            if (completion)
                completion(error(ImError::kBadRequest, u"no such message"_s));
        });
        return;
    }
    Pending pending;
    pending.kind = Pending::Kind::Ext;
    pending.done = std::move(completion);
    request({{u"op"_s, u"ext"_s}, {u"msgId"_s, message->messageId}, {u"ext"_s, message->ext.value_or(QJsonObject())}},
            true, std::move(pending));
}

// --- attachments --------------------------------------------------------------

void ImClient::asyncFetchMessageThumbnail(const ImMessagePtr &message, MessageCompletion completion)
{
    fetch(message, true, std::move(completion));
}

void ImClient::asyncFetchMessage(const ImMessagePtr &message, MessageCompletion completion)
{
    fetch(message, false, std::move(completion));
}

void ImClient::fetch(const ImMessagePtr &message, bool thumbnail, MessageCompletion completion)
{
    ImMessageBody *body = message ? message->firstBody() : nullptr;
    if (!body || !body->hasAttachment()) {
        Scheduler::instance().runOnMain([message, completion] {
            if (completion)
                completion(message, error(ImError::kBadRequest, u"no attachment"_s));
        });
        return;
    }
    const QString remote = thumbnail && !body->thumbnailRemotePath.isEmpty() ? body->thumbnailRemotePath
                                                                             : body->remotePath;
    int &state = thumbnail ? body->thumbnailDownloadState : body->downloadState;
    QPointer<ImClient> self(this);
    if (!thumbnail && !body->localPath.isEmpty() && QFileInfo(body->localPath).isFile()) {
        // The file is here already (an own attachment, sent or not, or one
        // fetched before): it is the answer, without asking the service.
        // Counted as a download until it has answered.
        state = kImDownloading;
        ++m_downloads;
        Scheduler::instance().runOnMain([self, message, completion] {
            if (!self)
                return;
            --self->m_downloads;
            self->fetchDone(message, false, std::nullopt, completion);
        });
        return;
    }
    if (!isServiceAddress(remote)) {
        // Only the service's own files are fetched.
        state = kImDownloadFailed;
        Scheduler::instance().runOnMain([self, message, thumbnail, completion] {
            if (self)
                self->fetchDone(message, thumbnail, error(ImError::kDownload, u"not a file of the service"_s),
                                completion);
        });
        return;
    }
    state = kImDownloading;
    ++m_downloads;
    QString suffix;
    if (body->type == kImBodyImage)
        suffix = thumbnail ? u"-thumb.jpg"_s : u".jpg"_s;
    else if (body->type == kImBodyVideo)
        suffix = thumbnail ? u"-thumb.jpg"_s : u".mp4"_s;
    HttpClient::shared().sendRaw(
        HttpMethod::Get, remote, {},
        [self, message, thumbnail, completion, suffix](const QByteArray &bytes) {
            if (!self)
                return;
            --self->m_downloads;
            const QString path = self->newFilePath(suffix);
            QFile file(path);
            ImResult result;
            if (bytes.size() > kMaxAttachmentBytes)
                result = error(ImError::kTooLarge, u"the attachment is too large"_s);
            else if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                result = error(ImError::kDownload, u"the attachment cannot be kept"_s);
            file.close();
            if (result) {
                QFile::remove(path);
            } else {
                file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                ImMessageBody *body = message->firstBody();
                if (thumbnail && body->type != kImBodyVoice)
                    body->thumbnailLocalPath = path;
                else
                    body->localPath = path;
                if (!thumbnail)
                    body->fileLength = bytes.size();
            }
            self->fetchDone(message, thumbnail, result, completion);
        },
        [self, message, thumbnail, completion](const HttpError &failure) {
            if (!self)
                return;
            --self->m_downloads;
            self->fetchDone(message, thumbnail,
                            error(failure.kind == HttpError::Kind::TooLarge ? ImError::kTooLarge : ImError::kDownload,
                                  failure.message),
                            completion);
        });
}

void ImClient::fetchDone(const ImMessagePtr &message, bool thumbnail, const ImResult &result,
                         const MessageCompletion &completion)
{
    if (ImMessageBody *body = message->firstBody()) {
        const int state = result ? kImDownloadFailed : kImDownloaded;
        if (thumbnail && body->type != kImBodyVoice)
            body->thumbnailDownloadState = state;
        else
            body->downloadState = state;
    }
    if (!store().message(message->messageId).isEmpty())
        saveMessage(message);
    if (completion)
        completion(message, result);
    Q_EMIT attachmentStateChanged(message, result ? result->code : 0);
    forEachDelegate([&](ImChatDelegate *d) { d->didMessageAttachmentsStatusChanged(message, result); });
}

int ImClient::requestsInFlight() const
{
    return int(m_pending.size()) + m_downloads;
}

} // namespace platform
