// The local messaging service: accounts, sessions over WebSockets, messages
// with acknowledgements, offline delivery, ext changes and attachments.
#include "devserver/chat_service.h"

#include "devserver/dev_server.h"
#include "devserver/route_support.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QPasswordDigestor>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

#include <cmath>
#include <map>
#include <vector>

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

// The append-only logs, one compact JSON object per line, that load() reads and writeAfresh()
// rewrites; both sit directly in the folder given to setFolder(), beside its "files" subfolder for
// attachment bytes.
constexpr char kAccountsFile[] = "im_accounts.jsonl";
constexpr char kMessagesFile[] = "im_messages.jsonl";
// The single files of earlier runs, taken over by setFolder().
constexpr char kEarlierAccountsFile[] = "im_accounts.json";
constexpr char kEarlierMessagesFile[] = "im_messages.json";
// Route path under the server's base URL: fileUrl() builds attachment links from it, and
// registerChatServiceRoutes() serves GET requests on it, taking the single path segment after it
// as the file name.
constexpr char kFilesRoute[] = "im/files";
// Given to each socket in acceptConnection() as its largest incoming message. A 10 MiB attachment
// sent as base64 in a send frame's "data" takes about 13.3 MiB, which is under this cap.
constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;
// Upper bound on the decoded bytes attach() accepts for one attachment; empty bytes are refused as
// well.
constexpr qint64 kMaxAttachmentBytes = 10 * 1024 * 1024;
// Longest side of a picture thumbnail: an 800x400 image becomes 200x100, while a 150x90 one is
// kept at its own size.
constexpr int kThumbnailSide = 200;
// PBKDF2 iteration count for digestOf(). The count is not stored with an account, so changing it
// makes every stored digest fail at login.
constexpr int kPbkdf2Rounds = 10000;
// Counted in UTF-16 code units (QString::size). It bounds account names at registration and
// message ids at send.
constexpr int kMaxIdLength = 64;
// serves() refuses keys longer than this, as well as empty ones.
constexpr int kMaxAppKeyLength = 128;
// The largest whole number a double holds exactly: a frame id beyond it (or
// not whole, or negative) is refused rather than converted.
constexpr double kMaxFrameId = 9007199254740992.0;

// Error codes, as the client reads them.
constexpr int kAccountExists = 1007;
// Each code goes out as the "error" field of an ack frame sent by refuse(); ack() sends 0 for
// success. kAccountExists is sent only by registerAccount().
constexpr int kBadCredentials = 1002;
constexpr int kNotLoggedIn = 1003;
constexpr int kBadRequest = 1004;
constexpr int kRefused = 1005;

// Body "type" values used here. Image, video and voice bodies in a client send take their bytes
// from the frame's "data" array; text and command bodies are built by sendText() and
// sendCommand().
constexpr int kText = 1, kImage = 2, kVideo = 3, kVoice = 5, kCommand = 6;

// Returns 2*bytes lowercase hex characters of system randomness. randomHex(16) gives 32
// characters, the form used for salts, file names and the service password, and the only form
// isFileName() accepts.
QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        raw[i] = char(QRandomGenerator::system()->bounded(256));
    return raw.toHex();
}

// Derives a 32-byte PBKDF2-SHA256 key and returns it as 64 hex characters. The salt passed in is
// the hex text itself, not decoded bytes, so login() must pass the stored salt string's Latin-1
// bytes exactly as registration did.
QByteArray digestOf(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, kPbkdf2Rounds, 32)
        .toHex();
}

// Accepts exactly 32 lowercase hex characters, the names storeFile() makes. Any name with a slash
// or a dot fails, so the path readFile() builds stays inside the files folder.
bool isFileName(const QString &name)
{
    static const QRegularExpression pattern(u"^[0-9a-f]{32}$"_s);
    return pattern.match(name).hasMatch();
}

// A single line with no trailing newline; each log entry depends on this to take exactly one line.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString frameText(const QJsonObject &frame)
{
    // This is the text that send() passes to the frame filter or writes to the socket.
    return QString::fromUtf8(compact(frame));
}

// A frame's id when it is a whole number from 0 to 2^53.
std::optional<qint64> frameId(const QJsonValue &value)
{
    // A missing id (undefined), a string or any other non-number gives nullopt, which onFrame()
    // answers with kBadRequest.
    if (!value.isDouble())
        return std::nullopt;
    const double id = value.toDouble();
    // The negated test also rejects NaN, for which both comparisons are false. For example, 42
    // passes, while 3.5, -1 and 2^53+2 are refused.
    if (!(id >= 0 && id <= kMaxFrameId) || std::floor(id) != id)
        return std::nullopt;
    return qint64(id);
}

// Whether a message's record keeps to the caps: its text bodies together,
// and the rest of it.
bool withinCaps(QJsonObject record)
{
    // The record is a by-value copy, so the caller's record is untouched. Each body's "text" is
    // counted in UTF-8 bytes and then removed. Two texts of 3 and 5 bytes count 8 toward
    // kMaxTextBytes, and the record without them is then measured against kMaxRecordBytes.
    QJsonArray bodies = record.value(u"bodies"_s).toArray();
    qsizetype textBytes = 0;
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        QJsonObject body = bodies.at(i).toObject();
        textBytes += body.value(u"text"_s).toString().toUtf8().size();
        body.remove(u"text"_s);
        bodies.replace(i, body);
    }
    record.insert(u"bodies"_s, bodies);
    return textBytes <= ChatService::kMaxTextBytes && compact(record).size() <= ChatService::kMaxRecordBytes;
}

// A file of JSON lines, mode 0600: a line appended per change, read back
// whole (a line cut short by a crash is skipped) and written afresh.
QList<QJsonObject> readLines(const QString &path)
{
    // A file that is missing or cannot be opened gives an empty list, so a first run starts with
    // nothing. Lines that do not parse to a JSON object are dropped one by one, without stopping
    // the read.
    QList<QJsonObject> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    while (!file.atEnd()) {
        const QJsonDocument line = QJsonDocument::fromJson(file.readLine());
        if (line.isObject())
            out.append(line.object());
    }
    return out;
}

bool writeLines(const QString &path, const QList<QJsonObject> &lines)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(). A failure
    // partway through therefore leaves the previous log whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Permissions are set before anything is written, so the replaced log never has wider access.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    for (const QJsonObject &line : lines)
        file.write(compact(line) + '\n');
    return file.commit();
}

// Opens the file once per call and returns false on a short write. A line cut off here is the
// partial line that readLines() later skips.
bool appendLine(const QString &path, const QJsonObject &line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Applied on every append, which also covers a file that this call has just created.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray bytes = compact(line) + '\n';
    return file.write(bytes) == bytes.size();
}

// A missing file gives a null document, whose object() and array() are empty. load() therefore
// finds nothing in an absent earlier file.
QJsonDocument readDocument(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
}

// An account, a message id or a session's account under an application key.
struct Keyed
{
    // Every lookup pairs the name with its application key, so the same user name or message id
    // under two keys is kept as separate accounts, messages and queues.
    QString appKey;
    QString name;
    friend bool operator==(const Keyed &, const Keyed &) = default;
};

// Found by argument-dependent lookup for the QHash containers below; it hashes both fields,
// matching the defaulted operator==.
size_t qHash(const Keyed &keyed, size_t seed = 0)
{
    return qHashMulti(seed, keyed.appKey, keyed.name);
}

} // namespace

// Holds all of the service's state behind ChatService. The public methods and the socket lambdas
// reach it through d, and signals go out through q.
struct ChatService::Private
{
    struct Session
    {
        // Owned by the session until the disconnected handler or dropConnections() releases it to
        // deleteLater().
        std::unique_ptr<QWebSocket> socket;
        Keyed account; // name empty until logged in
    };
    struct Account
    {
        // Both are hex text: the salt is randomHex(16) and the digest is digestOf()'s output.
        QString salt;
        QString digest;
    };
    struct Message
    {
        QString appKey;
        QJsonObject record;
        // True once the message has been handed to at least one logged-in session of its
        // addressee. While false, its index sits in that addressee's waiting list until login()
        // drains it.
        bool delivered = false;
    };

    // Set in ChatService's constructor. It is used to emit the public signals and as the context
    // object of delayed acks, so those timers stop if the service is destroyed.
    ChatService *q = nullptr;
    DevServer &server;
    QString folder;
    QSet<QString> servedKeys; // empty: every key
    // Made fresh in each process and never logged. Logging in as the service account works only
    // with the serviceAccountPassword() of this run.
    const QString servicePassword = QString::fromLatin1(randomHex(16));
    // A std::map keeps each Session at a fixed address while other sessions come and go, so
    // Session references stay valid until that session's own entry is erased. Ids are never
    // reused.
    std::map<quint64, Session> sessions;
    quint64 nextSession = 1;
    QHash<Keyed, Account> accounts;
    // Entries leave only through clear(), so the indices held by byId, inbox and waiting stay
    // valid. Each one is replaced in place when a log line repeats its id.
    std::vector<Message> messages;       // in the order they came
    QHash<Keyed, qsizetype> byId;        // (key, message id) -> index in messages
    // inbox lists every message to an addressee, in arrival order. waiting lists only the
    // undelivered ones, and login() takes it whole.
    QHash<Keyed, QList<qsizetype>> inbox;   // (key, addressee) -> its messages
    QHash<Keyed, QList<qsizetype>> waiting; // (key, addressee) -> not yet delivered
    // Attachment bytes by file name when no folder is set; reset() empties it.
    QHash<QString, QByteArray> files; // in memory when there is no folder
    // One outcome is taken from the front for each client send that passes validation. An empty
    // list yields a default-constructed outcome.
    QList<ImSendOutcome> planned;
    QList<ImSendOutcome> plannedRegistrations;
    // Called with the frame and its text, it returns the text to send instead; a null string drops
    // the frame.
    ChatService::FrameFilter frameFilter;
    // These observation lists are read through refusals(), ops() and lastFrameText(). reset()
    // clears them, but clear() does not.
    QStringList refusals;
    QStringList ops;
    QString lastFrameText;

    explicit Private(DevServer &s) : server(s) {}

    QString path(const char *name) const { return folder + u'/' + QLatin1StringView(name); }

    // An empty key is never served. An empty servedKeys set means every non-empty key up to
    // kMaxAppKeyLength is served.
    bool serves(const QString &appKey) const
    {
        return !appKey.isEmpty() && appKey.size() <= kMaxAppKeyLength
               && (servedKeys.isEmpty() || servedKeys.contains(appKey));
    }
    static bool isServiceAccount(const QString &name) { return name == QLatin1StringView(kServiceAccount); }
    // The service account counts as existing under every served key without an entry in accounts,
    // so registering its name is refused and messages to it are accepted.
    bool accountExists(const Keyed &account) const
    {
        return serves(account.appKey) && (isServiceAccount(account.name) || accounts.contains(account));
    }

    // Appends one change to a log of the folder (nothing without a folder).
    void log(const char *name, const QJsonObject &line)
    {
        // Without a folder nothing is written. A failed append only warns, so memory and the log
        // can differ until writeAfresh() runs.
        if (!folder.isEmpty() && !appendLine(path(name), line))
            qWarning("devserver: cannot write the chat's %s", name);
    }

    // The same shape that load() reads back from the accounts log.
    static QJsonObject accountLine(const Keyed &keyed, const Account &account)
    {
        return {{u"appkey"_s, keyed.appKey}, {u"username"_s, keyed.name}, {u"salt"_s, account.salt},
                {u"digest"_s, account.digest}};
    }
    // load() recognizes this kind of line by its "message" key; delivery lines and ext lines have
    // none.
    static QJsonObject messageLine(const Message &message)
    {
        return {{u"appkey"_s, message.appKey}, {u"message"_s, message.record}, {u"delivered"_s, message.delivered}};
    }

    // Keeps a message (a later one of the same id under the same key, from
    // an earlier run's log, takes its place).
    void store(Message message)
    {
        // The same id only replaces the stored entry in its slot. inbox and waiting are not
        // touched then, and load() rebuilds waiting from the delivered flags afterwards.
        const Keyed id{message.appKey, message.record.value(u"msgId"_s).toString()};
        if (const auto at = byId.constFind(id); at != byId.cend()) {
            messages[size_t(*at)] = std::move(message);
            return;
        }
        // This is the position push_back gives the message, recorded before the move.
        const qsizetype index = qsizetype(messages.size());
        const Keyed to{message.appKey, message.record.value(u"to"_s).toString()};
        byId.insert(id, index);
        inbox[to].append(index);
        if (!message.delivered)
            waiting[to].append(index);
        messages.push_back(std::move(message));
    }

    // The pointer goes into the messages vector and is only valid until the next push_back, which
    // may reallocate.
    Message *find(const QString &appKey, const QString &messageId)
    {
        const auto at = byId.constFind(Keyed{appKey, messageId});
        return at == byId.cend() ? nullptr : &messages[size_t(*at)];
    }

    void load();
    void writeAfresh();

    // Returns an empty string when the disk write fails; every caller treats that as failure.
    // In-memory files live until reset().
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

    // A name that fails isFileName() is rejected before any lookup, so an empty name also gives
    // nullopt.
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
        // This is the absolute link that clients download from, and registerChatServiceRoutes()
        // answers it.
        return server.baseUrl() + QLatin1StringView(kFilesRoute) + u'/' + name;
    }

    // Keeps an attachment's bytes and names them in the body; pictures get a
    // thumbnail. False when the bytes are not acceptable.
    bool attach(QJsonObject &body, const QByteArray &bytes, const QByteArray &videoThumbnail = {})
    {
        // Returns false before storing anything when the bytes are empty or too large.
        if (bytes.isEmpty() || bytes.size() > kMaxAttachmentBytes)
            return false;
        const int type = body.value(u"type"_s).toInt();
        // A video thumbnail is used only when supplied. It must decode as an image, or the whole
        // attach fails, and it is stored as given without re-encoding.
        if (type == kVideo && !videoThumbnail.isEmpty()) {
            const QImage thumb = QImage::fromData(videoThumbnail);
            const QString thumbName = thumb.isNull() ? QString() : storeFile(videoThumbnail);
            if (thumbName.isEmpty())
                return false;
            body.insert(u"thumbnailRemotePath"_s, fileUrl(thumbName));
            body.insert(u"thumbnailWidth"_s, thumb.width());
            body.insert(u"thumbnailHeight"_s, thumb.height());
        }
        // Pictures must decode. The body gets the original width and height plus a JPEG thumbnail
        // at quality 80.
        if (type == kImage) {
            QBuffer buffer;
            buffer.setData(bytes);
            QImageReader reader(&buffer);
            const QImage image = reader.read();
            if (image.isNull())
                return false;
            // Scaling keeps the aspect ratio inside a 200x200 box: 1000x500 becomes 200x100, and
            // 300x600 becomes 100x200.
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
        // The main bytes are stored last and named by remotePath. fileLength is written as a
        // double because JSON numbers are doubles.
        const QString name = storeFile(bytes);
        if (name.isEmpty())
            return false;
        body.insert(u"remotePath"_s, fileUrl(name));
        body.insert(u"fileLength"_s, double(bytes.size()));
        return true;
    }

    void send(Session &session, const QJsonObject &frame)
    {
        // A frame to a closed or invalid socket is dropped without notice.
        if (!session.socket || !session.socket->isValid())
            return;
        const QString text = frameFilter ? frameFilter(frame, frameText(frame)) : frameText(frame);
        if (!text.isNull())
            session.socket->sendTextMessage(text);
    }

    // Every logged-in session of `account`.
    QList<Session *> sessionsOf(const Keyed &account)
    {
        // A linear scan over all sessions; one account may have several logged-in sessions, and
        // each one is returned.
        QList<Session *> out;
        for (auto &[id, session] : sessions) {
            if (!session.account.name.isEmpty() && session.account == account)
                out.append(&session);
        }
        return out;
    }

    // Stores a message and hands it to its addressee when connected.
    void deliver(const QString &appKey, const QJsonObject &record)
    {
        // delivered is true when any session of the addressee is logged in now. The line is logged
        // before the message is stored, and every such session gets the frame.
        const QList<Session *> targets = sessionsOf({appKey, record.value(u"to"_s).toString()});
        Message message{appKey, record, !targets.isEmpty()};
        log(kMessagesFile, messageLine(message));
        store(std::move(message));
        for (Session *target : targets)
            send(*target, {{u"op"_s, u"message"_s}, {u"message"_s, record}});
    }

    void refuse(Session &session, const QJsonValue &id, const QString &op, int code)
    {
        // Records "op:code" (for example "send:1004") before sending the ack with the error. The
        // id may be null when the frame's id was unusable.
        refusals.append(op + u':' + QString::number(code));
        send(session, {{u"op"_s, u"ack"_s}, {u"id"_s, id}, {u"error"_s, code}});
    }
    void refuse(Session &session, qint64 id, const QString &op, int code)
    {
        refuse(session, QJsonValue(double(id)), op, code);
    }

    void ack(Session &session, qint64 id, QJsonObject extra = {})
    {
        // The op, id and error fields always override any same-named keys in extra.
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
    bool applyExt(const QString &appKey, const QString &messageId, const QJsonObject &ext, const QString &byAccount);
};

void ChatService::Private::onFrame(quint64 sessionId, const QString &text)
{
    // A frame from a session that has already been removed is ignored.
    auto it = sessions.find(sessionId);
    if (it == sessions.end())
        return;
    Session &session = it->second;
    // Kept before parsing, so even text that is not JSON shows up in lastFrameText().
    lastFrameText = text;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // A frame that is not a JSON object gets no reply, because there is no id to answer.
    if (!document.isObject())
        return;
    const QJsonObject frame = document.object();
    const QString op = frame.value(u"op"_s).toString();
    // The op is recorded before the id check, so refused frames also appear in ops().
    ops.append(op);
    const QJsonValue rawId = frame.value(u"id"_s);
    const std::optional<qint64> id = frameId(rawId);
    // A numeric but unusable id such as -1 is echoed back; any other id is answered as null.
    if (!id)
        return refuse(session, rawId.isDouble() ? rawId : QJsonValue(), op, kBadRequest);
    // Only register and login work before login. A login on a session that is already logged in
    // replaces its account.
    if (op == u"register")
        registerAccount(session, *id, frame);
    else if (op == u"login")
        login(session, *id, frame);
    else if (session.account.name.isEmpty())
        refuse(session, *id, op, kNotLoggedIn);
    else if (op == u"send")
        sendFromClient(sessionId, *id, frame);
    else if (op == u"ext")
        changeExtFromClient(session, *id, frame);
    else
        refuse(session, *id, op, kBadRequest);
}

void ChatService::Private::registerAccount(Session &session, qint64 id, const QJsonObject &frame)
{
    const Keyed account{frame.value(u"appkey"_s).toString(), frame.value(u"username"_s).toString()};
    const QString password = frame.value(u"password"_s).toString();
    // Malformed input gets kBadRequest before an unserved key is checked for kRefused, so neither
    // case consumes a planned outcome.
    if (account.appKey.isEmpty() || account.name.isEmpty() || account.name.size() > kMaxIdLength
        || password.isEmpty())
        return refuse(session, id, u"register"_s, kBadRequest);
    if (!serves(account.appKey))
        return refuse(session, id, u"register"_s, kRefused);
    // Silence leaves no reply and no account. Fail refuses with the planned code, or kRefused when
    // that code is 0. Delay creates the account at once and only delays the ack.
    const ImSendOutcome outcome = plannedRegistrations.isEmpty() ? ImSendOutcome{} : plannedRegistrations.takeFirst();
    if (outcome.kind == ImSendOutcome::Kind::Silence)
        return;
    if (outcome.kind == ImSendOutcome::Kind::Fail)
        return refuse(session, id, u"register"_s, outcome.errorCode ? outcome.errorCode : kRefused);
    // This also refuses the service account's name under any served key.
    if (accountExists(account))
        return refuse(session, id, u"register"_s, kAccountExists);
    // The salt is kept as hex text, and login() passes that text back through toLatin1(), so both
    // sides feed digestOf() the same bytes.
    const QByteArray salt = randomHex(16);
    const Account made{QString::fromLatin1(salt), QString::fromLatin1(digestOf(password, salt))};
    accounts.insert(account, made);
    log(kAccountsFile, accountLine(account, made));
    qInfo("devserver: chat account %s registered", qPrintable(account.name));
    if (outcome.kind == ImSendOutcome::Kind::Delay) {
        // The lambda acks only a session that still owns this socket. If the connection closed
        // during the delay, no session matches and nothing is sent.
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
    const Keyed account{frame.value(u"appkey"_s).toString(), frame.value(u"username"_s).toString()};
    const QString password = frame.value(u"password"_s).toString();
    if (!serves(account.appKey))
        return refuse(session, id, u"login"_s, kRefused);
    bool valid = false;
    // The service account only accepts this run's password. An unknown user and a wrong password
    // both get kBadCredentials.
    if (isServiceAccount(account.name)) {
        valid = password == servicePassword;
    } else if (const auto found = accounts.constFind(account); found != accounts.cend()) {
        valid = digestOf(password, found->salt.toLatin1()) == found->digest.toLatin1();
    }
    if (!valid)
        return refuse(session, id, u"login"_s, kBadCredentials);
    // The account is set before the ack and the queue replay, so every frame that follows goes to
    // a logged-in session.
    session.account = account;
    qInfo("devserver: chat account %s logged in", qPrintable(account.name));
    ack(session, id);
    // What waited for the account, in order, then the end signal.
    const QList<qsizetype> queued = waiting.take(account);
    QJsonArray handed;
    for (const qsizetype index : queued) {
        Message &message = messages[size_t(index)];
        message.delivered = true;
        handed.append(message.record.value(u"msgId"_s));
        send(session, {{u"op"_s, u"message"_s}, {u"message"_s, message.record}});
    }
    if (!handed.isEmpty())
        log(kMessagesFile, {{u"appkey"_s, account.appKey}, {u"delivered"_s, handed}});
    // offline_end is sent even when nothing was queued.
    send(session, {{u"op"_s, u"offline_end"_s}});
    // Emitted last, so a listener that sends at once reaches this session after offline_end.
    Q_EMIT q->accountLoggedIn(account.appKey, account.name);
}

void ChatService::Private::sendFromClient(quint64 sessionId, qint64 id, const QJsonObject &frame)
{
    // Takes the session id rather than a reference, because the session is looked up again after
    // the signal below.
    Session &session = sessions.at(sessionId);
    const QString appKey = session.account.appKey;
    QJsonObject record = frame.value(u"message"_s).toObject();
    const QString messageId = record.value(u"msgId"_s).toString();
    const QString claimed = record.value(u"from"_s).toString();
    const QString to = record.value(u"to"_s).toString();
    QJsonArray bodies = record.value(u"bodies"_s).toArray();
    // The sender is the socket's account; a message naming another is refused.
    if (!claimed.isEmpty() && claimed != session.account.name)
        return refuse(session, id, u"send"_s, kRefused);
    if (messageId.isEmpty() || messageId.size() > kMaxIdLength || to.isEmpty() || bodies.isEmpty()
        || !withinCaps(record))
        return refuse(session, id, u"send"_s, kBadRequest);
    // A resend of a stored id by the same sender is acknowledged with the stored record. It stores
    // nothing, takes no planned outcome and attaches no data again.
    if (const Message *existing = find(appKey, messageId)) {
        // A resend of a message the service has: acknowledged once more.
        if (existing->record.value(u"from"_s).toString() != session.account.name)
            return refuse(session, id, u"send"_s, kRefused);
        return ack(session, id, {{u"message"_s, existing->record}});
    }
    // The addressee must be a registered account or the service account under the sender's key.
    if (!accountExists({appKey, to}))
        return refuse(session, id, u"send"_s, kNoSuchAccount);
    // A planned outcome is taken only after every check above has passed, so refused sends do not
    // use up the plan.
    const ImSendOutcome outcome = planned.isEmpty() ? ImSendOutcome{} : planned.takeFirst();
    if (outcome.kind == ImSendOutcome::Kind::Silence)
        return;
    if (outcome.kind == ImSendOutcome::Kind::Fail)
        return refuse(session, id, u"send"_s, outcome.errorCode ? outcome.errorCode : kRefused);

    // data[i] is the base64 of bodies[i]'s attachment. A missing or undecodable entry gives empty
    // bytes, which attach() refuses with kBadRequest.
    const QJsonArray data = frame.value(u"data"_s).toArray();
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        QJsonObject body = bodies.at(i).toObject();
        const int type = body.value(u"type"_s).toInt();
        // Other body types, such as text, location or command, pass through unchanged.
        if (type == kImage || type == kVideo || type == kVoice) {
            const QByteArray bytes = QByteArray::fromBase64(data.at(i).toString().toLatin1());
            if (!attach(body, bytes))
                return refuse(session, id, u"send"_s, kBadRequest);
        }
        bodies.replace(i, body);
    }
    record.insert(u"bodies"_s, bodies);
    // The socket's account always becomes the sender, whatever the client sent.
    record.insert(u"from"_s, session.account.name);
    // The service's time, whatever the client's clock said.
    record.insert(u"timestamp"_s, double(server.clock().nowMs()));
    deliver(appKey, record);
    // The session may go while the signal runs.
    const QPointer<QWebSocket> socket = session.socket.get();
    Q_EMIT q->clientMessageStored(appKey, record);
    if (!socket || sessions.find(sessionId) == sessions.end())
        return;
    if (outcome.kind == ImSendOutcome::Kind::Delay) {
        // Captures the session id and socket, so the ack goes only to the same connection if it
        // still exists when the timer fires.
        QTimer::singleShot(outcome.delayMs, q, [this, socket, sessionId, id, record] {
            auto it = sessions.find(sessionId);
            if (socket && it != sessions.end())
                ack(it->second, id, {{u"message"_s, record}});
        });
        return;
    }
    // The ack carries the stored record, with the service's timestamp and remote paths, for the
    // client to replace its own copy.
    ack(session, id, {{u"message"_s, record}});
}

// An ext change by the message's sender, or by the service (`byAccount`
// empty); both parties' other sessions hear of it.
bool ChatService::Private::applyExt(const QString &appKey, const QString &messageId, const QJsonObject &ext,
                                    const QString &byAccount)
{
    // The new ext replaces the old one whole; there is no merge.
    Message *message = find(appKey, messageId);
    if (!message)
        return false;
    const QString from = message->record.value(u"from"_s).toString();
    const QString to = message->record.value(u"to"_s).toString();
    // A client may change only messages it sent, and only within the caps. Changes by the service
    // (byAccount empty) skip both checks.
    if (!byAccount.isEmpty()) {
        QJsonObject changed = message->record;
        changed.insert(u"ext"_s, ext);
        if (byAccount != from || !withinCaps(changed))
            return false;
    }
    message->record.insert(u"ext"_s, ext);
    // This line has neither "message" nor "delivered", which is how load() recognizes an ext
    // change.
    log(kMessagesFile, {{u"appkey"_s, appKey}, {u"msgId"_s, messageId}, {u"ext"_s, ext}});
    const QJsonObject frame{{u"op"_s, u"ext"_s}, {u"msgId"_s, messageId}, {u"ext"_s, ext}};
    // The changing account's sessions get no frame and learn the result from their ack. A change
    // by the service reaches the sessions of both sender and addressee.
    for (const QString &party : {from, to}) {
        if (party == byAccount)
            continue;
        for (Session *target : sessionsOf({appKey, party}))
            send(*target, frame);
    }
    return true;
}

void ChatService::Private::changeExtFromClient(Session &session, qint64 id, const QJsonObject &frame)
{
    const QJsonValue ext = frame.value(u"ext"_s);
    // A missing message, a wrong sender, exceeded caps and a non-object ext are all answered with
    // kRefused.
    if (!ext.isObject()
        || !applyExt(session.account.appKey, frame.value(u"msgId"_s).toString(), ext.toObject(),
                     session.account.name))
        return refuse(session, id, u"ext"_s, kRefused);
    ack(session, id);
}

// Reads the folder's accounts and messages: the single files of earlier
// runs first (their messages carried no key: each goes under the key of its
// visitor's account), then the logs, whose later lines change earlier ones.
void ChatService::Private::load()
{
    // The earlier accounts file maps each application key to an object of user names, each holding
    // its salt and digest.
    const QJsonObject earlierAccounts = readDocument(path(kEarlierAccountsFile)).object();
    for (auto key = earlierAccounts.begin(); key != earlierAccounts.end(); ++key) {
        const QJsonObject ofKey = key.value().toObject();
        for (auto name = ofKey.begin(); name != ofKey.end(); ++name) {
            const QJsonObject each = name.value().toObject();
            accounts.insert({key.key(), name.key()},
                            {each.value(u"salt"_s).toString(), each.value(u"digest"_s).toString()});
        }
    }
    // Log lines overwrite entries from the earlier file, and later lines overwrite earlier ones.
    for (const QJsonObject &line : readLines(path(kAccountsFile))) {
        accounts.insert({line.value(u"appkey"_s).toString(), line.value(u"username"_s).toString()},
                        {line.value(u"salt"_s).toString(), line.value(u"digest"_s).toString()});
    }
    // The service account is the service's own, whoever registered it before.
    for (auto it = accounts.begin(); it != accounts.end();) {
        // Entries with an empty key or name are removed here too, since they could never be served
        // or logged in to.
        if (isServiceAccount(it.key().name) || it.key().appKey.isEmpty() || it.key().name.isEmpty())
            it = accounts.erase(it);
        else
            ++it;
    }

    // Sorting makes keyOf() pick the same key on every run: a visitor registered under both "a"
    // and "b" gets "a".
    QStringList keys;
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it) {
        if (!keys.contains(it.key().appKey))
            keys.append(it.key().appKey);
    }
    keys.sort();
    const auto keyOf = [&](const QJsonObject &record) -> QString {
        const QString to = record.value(u"to"_s).toString();
        const QString visitor = isServiceAccount(to) ? record.value(u"from"_s).toString() : to;
        for (const QString &key : std::as_const(keys)) {
            if (accounts.contains({key, visitor}))
                return key;
        }
        // With exactly one known key, an unmatched message goes under it. Otherwise it gets an
        // empty key and is skipped below.
        return keys.size() == 1 ? keys.first() : QString();
    };
    for (const QJsonValue &each : readDocument(path(kEarlierMessagesFile)).array()) {
        QJsonObject record = each.toObject();
        const QString appKey = keyOf(record);
        if (appKey.isEmpty() || record.value(u"msgId"_s).toString().isEmpty())
            continue;
        // "delivered" was kept inside the record in the earlier file; it is taken out so that
        // stored records hold only message fields.
        const bool delivered = record.take(u"delivered"_s).toBool();
        store({appKey, record, delivered});
    }
    // A line is one of three kinds: a stored message (with "message"), a list of delivered ids
    // (with "delivered"), or an ext change (with "msgId" and "ext").
    for (const QJsonObject &line : readLines(path(kMessagesFile))) {
        const QString appKey = line.value(u"appkey"_s).toString();
        if (line.contains(u"message"_s)) {
            const QJsonObject record = line.value(u"message"_s).toObject();
            if (!appKey.isEmpty() && !record.value(u"msgId"_s).toString().isEmpty())
                store({appKey, record, line.value(u"delivered"_s).toBool()});
        } else if (line.contains(u"delivered"_s)) {
            for (const QJsonValue &messageId : line.value(u"delivered"_s).toArray()) {
                if (Message *message = find(appKey, messageId.toString()))
                    message->delivered = true;
            }
        } else if (Message *message = find(appKey, line.value(u"msgId"_s).toString())) {
            message->record.insert(u"ext"_s, line.value(u"ext"_s).toObject());
        }
    }
    // The offline queues, from what is delivered now.
    waiting.clear();
    for (size_t i = 0; i < messages.size(); ++i) {
        if (!messages[i].delivered)
            waiting[{messages[i].appKey, messages[i].record.value(u"to"_s).toString()}].append(qsizetype(i));
    }
}

// Writes the logs afresh from what is kept (a line per account and per
// message); the single files of earlier runs go once the logs hold them.
void ChatService::Private::writeAfresh()
{
    // Without a folder there are no files to write.
    if (folder.isEmpty())
        return;
    QList<QJsonObject> lines;
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
        lines.append(accountLine(it.key(), it.value()));
    // Both logs are attempted even when the first fails; the && puts the call first, so the second
    // write always runs.
    bool written = writeLines(path(kAccountsFile), lines);
    lines.clear();
    for (const Message &message : messages)
        lines.append(messageLine(message));
    written = writeLines(path(kMessagesFile), lines) && written;
    if (!written) {
        qWarning("devserver: cannot write the chat's accounts and messages");
        return;
    }
    // The earlier files are removed only after both logs hold their contents.
    QFile::remove(path(kEarlierAccountsFile));
    QFile::remove(path(kEarlierMessagesFile));
}

ChatService::ChatService(DevServer &server) : d(std::make_unique<Private>(server))
{
    // The back-pointer is set before anything can emit a signal through Private.
    d->q = this;
}

ChatService::~ChatService()
{
    // Sockets are detached and aborted before Private and its sessions are destroyed.
    dropConnections();
}

bool ChatService::setFolder(const QString &folder)
{
    // mkpath creates the folder and its "files" subfolder together; both are then limited to the
    // owner.
    if (!QDir().mkpath(folder + u"/files"_s))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(folder + u"/files"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    d->folder = folder;
    // load() merges everything found into memory, and writeAfresh() compacts the logs and takes
    // over the earlier files.
    d->load();
    d->writeAfresh();
    return true;
}

void ChatService::serveOnly(const QStringList &appKeys)
{
    // An empty list serves every key again.
    d->servedKeys = QSet<QString>(appKeys.cbegin(), appKeys.cend());
}

void ChatService::clear()
{
    // Accounts and messages are dropped and the logs are rewritten empty. Attachment files,
    // sessions and their logins stay.
    d->accounts.clear();
    d->messages.clear();
    d->byId.clear();
    d->inbox.clear();
    d->waiting.clear();
    d->writeAfresh();
}

void ChatService::reset()
{
    // Connections are dropped first, then the settings and observations; accounts and messages are
    // kept.
    dropConnections();
    d->servedKeys.clear();
    d->files.clear();
    d->planned.clear();
    d->plannedRegistrations.clear();
    d->frameFilter = nullptr;
    d->refusals.clear();
    d->ops.clear();
    d->lastFrameText.clear();
}

void ChatService::acceptConnection(std::unique_ptr<QWebSocket> socket)
{
    if (!socket)
        return;
    // Session ids start at 1 and only grow.
    const quint64 id = d->nextSession++;
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxFrameBytes));
    QWebSocket *raw = socket.get();
    // The lambdas capture the id, not a pointer, and look the session up on each call.
    connect(raw, &QWebSocket::textMessageReceived, this, [this, id](const QString &text) { d->onFrame(id, text); });
    connect(raw, &QWebSocket::disconnected, this, [this, id] {
        auto it = d->sessions.find(id);
        if (it == d->sessions.end())
            return;
        // Deleted later: this runs inside the socket's own signal.
        it->second.socket.release()->deleteLater();
        d->sessions.erase(it);
    });
    d->sessions.emplace(id, Private::Session{std::move(socket), {}});
}

void ChatService::dropConnections()
{
    // The map is moved out first so that nothing finds these sessions while they are torn down.
    std::map<quint64, Private::Session> sessions = std::move(d->sessions);
    d->sessions.clear();
    for (auto &[id, session] : sessions) {
        // Disconnecting from this before abort() keeps the disconnected handler from running for
        // these sockets.
        session.socket->disconnect(this);
        session.socket->abort();
        session.socket.release()->deleteLater();
    }
}

QString ChatService::serviceAccountPassword() const
{
    return d->servicePassword;
}

QString ChatService::sendMessage(const QString &appKey, const QString &from, const QString &to, QJsonObject message)
{
    // A missing id gets a new UUID without braces. An id already stored under the key returns an
    // empty string and sends nothing.
    if (message.value(u"msgId"_s).toString().isEmpty())
        message.insert(u"msgId"_s, QUuid::createUuid().toString(QUuid::Id128));
    const QString messageId = message.value(u"msgId"_s).toString();
    if (d->find(appKey, messageId))
        return {};
    // A positive timestamp from the caller is kept; otherwise the service clock is used.
    if (message.value(u"timestamp"_s).toDouble() <= 0)
        message.insert(u"timestamp"_s, double(d->server.clock().nowMs()));
    message.insert(u"from"_s, from);
    message.insert(u"to"_s, to);
    // No account or serves() check is made here; the message is stored and delivered under
    // whatever names it was given.
    d->deliver(appKey, message);
    return messageId;
}

QString ChatService::sendText(const QString &appKey, const QString &from, const QString &to, const QString &text,
                              const QJsonObject &ext)
{
    // Builds one text body; ext is added only when non-empty.
    QJsonObject message{{u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, kText}, {u"text"_s, text}}}}};
    if (!ext.isEmpty())
        message.insert(u"ext"_s, ext);
    return sendMessage(appKey, from, to, message);
}

QString ChatService::sendCommand(const QString &appKey, const QString &from, const QString &to,
                                 const QString &action, const QJsonObject &ext)
{
    // One command body carrying the action name.
    QJsonObject message{{u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, kCommand}, {u"action"_s, action}}}}};
    if (!ext.isEmpty())
        message.insert(u"ext"_s, ext);
    return sendMessage(appKey, from, to, message);
}

QString ChatService::sendAttachment(const QString &appKey, const QString &from, const QString &to, int type,
                                    const QByteArray &bytes, const QString &displayName, int duration,
                                    const QJsonObject &ext)
{
    QJsonObject body{{u"type"_s, type}, {u"displayName"_s, displayName}, {u"duration"_s, duration}};
    // attach() failure returns an empty string and sends nothing.
    if (!d->attach(body, bytes))
        return {};
    QJsonObject message{{u"bodies"_s, QJsonArray{body}}};
    if (!ext.isEmpty())
        message.insert(u"ext"_s, ext);
    return sendMessage(appKey, from, to, message);
}

QString ChatService::sendVideo(const QString &appKey, const QString &from, const QString &to,
                               const QByteArray &bytes, const QByteArray &thumbnailJpeg, QSize size,
                               const QString &displayName, int duration, const QJsonObject &ext)
{
    // The width and height come from the caller; attach() adds only the thumbnail's size.
    QJsonObject body{{u"type"_s, kVideo}, {u"displayName"_s, displayName}, {u"duration"_s, duration},
                     {u"width"_s, size.width()}, {u"height"_s, size.height()}};
    if (!d->attach(body, bytes, thumbnailJpeg))
        return {};
    QJsonObject message{{u"bodies"_s, QJsonArray{body}}};
    if (!ext.isEmpty())
        message.insert(u"ext"_s, ext);
    return sendMessage(appKey, from, to, message);
}

bool ChatService::changeExt(const QString &appKey, const QString &messageId, const QJsonObject &ext)
{
    // An empty byAccount makes this a service change: no sender or caps check, and both parties
    // are notified.
    return d->applyExt(appKey, messageId, ext, QString());
}

void ChatService::sendOfflineEnd(const QString &appKey, const QString &to)
{
    // Every logged-in session of the account gets the frame; without one, nothing happens and
    // nothing is queued.
    for (Private::Session *target : d->sessionsOf({appKey, to}))
        d->send(*target, {{u"op"_s, u"offline_end"_s}});
}

void ChatService::planSends(const QList<ImSendOutcome> &outcomes)
{
    // Replaces any outcomes left from an earlier plan.
    d->planned = outcomes;
}

void ChatService::setFrameFilter(FrameFilter filter)
{
    d->frameFilter = std::move(filter);
}

void ChatService::planRegistrations(const QList<ImSendOutcome> &outcomes)
{
    d->plannedRegistrations = outcomes;
}

QStringList ChatService::ops() const
{
    return d->ops;
}

QString ChatService::lastFrameText() const
{
    return d->lastFrameText;
}

QJsonArray ChatService::messages() const
{
    QJsonArray out;
    // All keys together, in arrival order.
    for (const Private::Message &message : d->messages)
        out.append(message.record);
    return out;
}

QJsonArray ChatService::messagesTo(const QString &to, const QString &appKey) const
{
    QJsonArray out;
    // With a key, the inbox index gives arrival order under that key; without one, every key is
    // scanned.
    if (!appKey.isEmpty()) {
        for (const qsizetype index : d->inbox.value({appKey, to}))
            out.append(d->messages[size_t(index)].record);
        return out;
    }
    for (const Private::Message &message : d->messages) {
        if (message.record.value(u"to"_s).toString() == to)
            out.append(message.record);
    }
    return out;
}

QJsonObject ChatService::message(const QString &messageId, const QString &appKey) const
{
    // Without a key, the first match in arrival order is returned, whatever its key.
    if (!appKey.isEmpty()) {
        const Private::Message *found = d->find(appKey, messageId);
        return found ? found->record : QJsonObject();
    }
    for (const Private::Message &message : d->messages) {
        if (message.record.value(u"msgId"_s).toString() == messageId)
            return message.record;
    }
    return {};
}

bool ChatService::hasAccount(const QString &appKey, const QString &username) const
{
    // True for the service account under any served key.
    return d->accountExists({appKey, username});
}

int ChatService::loggedInConnections(const QString &username, const QString &appKey) const
{
    // Counts logged-in sessions only; an empty key counts them under every key.
    int count = 0;
    for (const auto &[id, session] : d->sessions) {
        if (!session.account.name.isEmpty() && session.account.name == username
            && (appKey.isEmpty() || session.account.appKey == appKey))
            ++count;
    }
    return count;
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
        // Anything but exactly one path segment gives an empty name, which readFile() rejects, so
        // the reply is 404.
        const QString name = request.extra.size() == 1 ? request.extra.first() : QString();
        const std::optional<QByteArray> bytes = chat.file(name);
        if (!bytes)
            return Reply::raw(404, "text/plain", "Not found");
        return Reply::raw(200, "application/octet-stream", *bytes);
    });
}

} // namespace devserver
