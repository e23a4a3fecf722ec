#pragma once
// The local messaging service the fake server runs beside the platform's
// API, for the chat's client (platform/services/im/). Clients talk to it
// over a WebSocket at "im/socket" in JSON text frames, each with an "op" and
// an "id" (a whole number from 0 to 2^53; any other is refused, 1004):
//
//   register {id, appkey, username, password}   -> ack {id, error}
//   login    {id, appkey, username, password}   -> ack; then every message
//            waiting for the account ("message" frames) and "offline_end"
//   send     {id, message, data}                -> ack {id, error, message}
//   ext      {id, msgId, ext}                   -> ack; the other party gets
//            an "ext" frame {msgId, ext}
//
// Everything is kept per application key: an account, its sessions, the
// messages to it and its offline queue are those of (key, name), and a
// message id names one message under its key. Every key is served unless
// serveOnly() names some (vlk_devserver --im-appkey); a key not served is
// refused (1005).
//
// The service account kServiceAccount exists under every key served, with
// a password the service makes for its run (serviceAccountPassword());
// registering that name is refused (1007, as any name that exists). Other
// accounts register (1007 when the name exists) and log in against a PBKDF2
// digest (1002 when it does not match). Nothing is accepted before a login.
// A message's sender is the socket's account (a message naming another is
// refused, 1005), its addressee an account of the key (else 1006), its text
// at most kMaxTextBytes and the rest of its record at most kMaxRecordBytes
// (else 1004), and its time the service's clock (DevServer::clock()). Only a
// message's sender changes its ext. Attachments ride in "data" (base64, one
// entry per body) and are kept under names of 128 random bits, served at
// "im/files/<name>"; pictures get a thumbnail there too.
//
// resetState() clears the accounts, messages and connections (clear(),
// reset()). With a folder (vlk_devserver --im-folder) accounts and messages
// are also kept there (files 0600), each change a line appended to a log of
// JSON lines that a start reads back and writes afresh; the single files of
// earlier runs (im_accounts.json, im_messages.json) are taken over once.
//
// Tests act as the service: any message, command, ext change or end signal
// from any name (no existence check, their own time stamp kept), and the
// outcome of each client send.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace devserver {

class DevServer;

inline constexpr char kImRoute[] = "im";
// The customer-service account: the agents' side and the bot.
inline constexpr char kServiceAccount[] = "yllgiaxk6";

// What the service does with one send of a client.
struct ImSendOutcome
{
    enum class Kind { Ack, Fail, Delay, Silence };
    Kind kind = Kind::Ack;
    int errorCode = 0; // Fail
    int delayMs = 0;   // Delay: the message is delivered at once, acknowledged late
    static ImSendOutcome fail(int code) { return {Kind::Fail, code, 0}; }
    static ImSendOutcome delay(int ms) { return {Kind::Delay, 0, ms}; }
    static ImSendOutcome silence() { return {Kind::Silence, 0, 0}; }
};

class ChatService final : public QObject
{
    Q_OBJECT
public:
    // The text bodies of one message together, in UTF-8.
    static constexpr qsizetype kMaxTextBytes = 64 * 1024;
    // A message's record without its texts (compact JSON): ext, the bodies'
    // other fields, whatever else the client put there.
    static constexpr qsizetype kMaxRecordBytes = 64 * 1024;
    static constexpr int kNoSuchAccount = 1006;

    explicit ChatService(DevServer &server);
    ~ChatService() override;

    // Keeps accounts, messages and files in `folder` from now on (made 0700),
    // starting from what an earlier run left there. False when it cannot.
    bool setFolder(const QString &folder);
    // Serves only these application keys from now on (none: every key).
    void serveOnly(const QStringList &appKeys);
    // Drops every connection, attachment kept in memory, planned outcome
    // and test record, and serves every key again (resetState(); tests
    // between two launches).
    void reset();
    // Drops every account and message (resetState()); the folder stays.
    void clear();
    // A socket the HTTP front accepted at "im/socket" (DevServer).
    void acceptConnection(std::unique_ptr<QWebSocket> socket);

    // The service account's password for this run (tests sign in with it).
    [[nodiscard]] QString serviceAccountPassword() const;

    // Acting as the service, under `appKey`: a message from `from` to `to`
    // (a wire record of platform/services/im/im_message.h; id and time are
    // filled when absent), delivered now when `to` is connected, else at its
    // next login. Returns the message id (empty when the id is taken).
    QString sendMessage(const QString &appKey, const QString &from, const QString &to, QJsonObject message);
    QString sendText(const QString &appKey, const QString &from, const QString &to, const QString &text,
                     const QJsonObject &ext = {});
    QString sendCommand(const QString &appKey, const QString &from, const QString &to, const QString &action,
                        const QJsonObject &ext = {});
    // An attachment body of `type` (2 image, 3 video, 5 voice) with `bytes`.
    QString sendAttachment(const QString &appKey, const QString &from, const QString &to, int type,
                           const QByteArray &bytes, const QString &displayName, int duration = 0,
                           const QJsonObject &ext = {});
    // A video with its picture (`size` the video's), kept as its thumbnail.
    QString sendVideo(const QString &appKey, const QString &from, const QString &to, const QByteArray &bytes,
                      const QByteArray &thumbnailJpeg, QSize size, const QString &displayName, int duration,
                      const QJsonObject &ext = {});
    bool changeExt(const QString &appKey, const QString &messageId, const QJsonObject &ext);
    void sendOfflineEnd(const QString &appKey, const QString &to);
    // The next client sends or registrations, in order (later ones are
    // answered as usual). A delayed registration is answered late.
    void planSends(const QList<ImSendOutcome> &outcomes);
    void planRegistrations(const QList<ImSendOutcome> &outcomes);
    // Hostile replies (tests): every frame for a client goes through
    // `filter` (the frame and its text) and what it returns is sent instead;
    // a null text sends nothing. Until reset() or a null filter.
    using FrameFilter = std::function<QString(const QJsonObject &frame, const QString &text)>;
    void setFrameFilter(FrameFilter filter);
    void dropConnections();

    // What the service keeps; an empty `appKey` is every key (tests).
    [[nodiscard]] QJsonArray messages() const;
    [[nodiscard]] QJsonArray messagesTo(const QString &to, const QString &appKey = {}) const;
    [[nodiscard]] QJsonObject message(const QString &messageId, const QString &appKey = {}) const;
    [[nodiscard]] bool hasAccount(const QString &appKey, const QString &username) const;
    [[nodiscard]] int loggedInConnections(const QString &username, const QString &appKey = {}) const;
    // The bytes of a kept attachment ("im/files/<name>").
    [[nodiscard]] std::optional<QByteArray> file(const QString &name) const;
    // Every frame received, as its "op", in order (tests).
    [[nodiscard]] QStringList ops() const;
    // The text of the last frame received, as written (tests).
    [[nodiscard]] QString lastFrameText() const;
    // Every refused frame, as "<op>:<error>" (tests).
    [[nodiscard]] QStringList refusals() const;

Q_SIGNALS:
    // A client's message, as stored, before the client's acknowledgement
    // goes out (a receiver may change what the client learns with it).
    void clientMessageStored(const QString &appKey, const QJsonObject &record);
    // An account logged in; what waited for it has been handed over.
    void accountLoggedIn(const QString &appKey, const QString &account);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Registers the file route and the socket (the constructor of DevServer).
void registerChatServiceRoutes(DevServer &server);

} // namespace devserver
