#pragma once
// The local messaging service the fake server runs beside the platform's
// API, for the chat's client (platform/services/im/). Clients talk to it
// over a WebSocket at "im/socket" in JSON text frames, each with an "op":
//
//   register {id, appkey, username, password}   -> ack {id, error}
//   login    {id, appkey, username, password}   -> ack; then every message
//            waiting for the account ("message" frames) and "offline_end"
//   send     {id, message, data}                -> ack {id, error, message}
//   ext      {id, msgId, ext}                   -> ack; the other party gets
//            an "ext" frame {msgId, ext}
//
// Accounts live per application key (error 1007 when the name exists; a
// login checks the password against its PBKDF2 digest). Nothing is accepted
// before a login; a message's sender is the socket's account, and a message
// naming another sender is refused; an ext change comes only from the
// message's sender or addressee. Attachments ride in "data" (base64, one
// entry per body) and are kept under names of 128 random bits, served at
// "im/files/<name>"; pictures get a thumbnail there too.
//
// Accounts and messages are the state keys "im_accounts" and "im_messages",
// so resetState() clears them (and drops every connection). With a folder
// (vlk_devserver --im-folder) they are also kept there (files 0600).
//
// Tests act as the service account: any message, command, ext change or end
// signal, and the outcome of each client send.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QWebSocket;

namespace devserver {

class DevServer;

inline constexpr char kImRoute[] = "im";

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
    explicit ChatService(DevServer &server);
    ~ChatService() override;

    // Keeps accounts, messages and files in `folder` from now on (made 0700),
    // starting from what an earlier run left there. False when it cannot.
    bool setFolder(const QString &folder);
    // Drops every connection, file and planned outcome (resetState()).
    void reset();
    // A socket the HTTP front accepted at "im/socket" (DevServer).
    void acceptConnection(std::unique_ptr<QWebSocket> socket);

    // Acting as the service: a message from `from` to `to` (a wire record
    // of platform/services/im/im_message.h; id and time are filled when
    // absent), delivered now when `to` is connected, else at its next login.
    // Returns the message id.
    QString sendMessage(const QString &from, const QString &to, QJsonObject message);
    QString sendText(const QString &from, const QString &to, const QString &text,
                     const QJsonObject &ext = {});
    QString sendCommand(const QString &from, const QString &to, const QString &action,
                        const QJsonObject &ext = {});
    // An attachment body of `type` (2 image, 3 video, 5 voice) with `bytes`.
    QString sendAttachment(const QString &from, const QString &to, int type, const QByteArray &bytes,
                           const QString &displayName, int duration = 0, const QJsonObject &ext = {});
    // A video with its picture (`size` the video's), kept as its thumbnail.
    QString sendVideo(const QString &from, const QString &to, const QByteArray &bytes, const QByteArray &thumbnailJpeg,
                      QSize size, const QString &displayName, int duration, const QJsonObject &ext = {});
    bool changeExt(const QString &messageId, const QJsonObject &ext);
    void sendOfflineEnd(const QString &to);
    // The next client sends or registrations, in order (later ones are
    // answered as usual). A delayed registration is answered late.
    void planSends(const QList<ImSendOutcome> &outcomes);
    void planRegistrations(const QList<ImSendOutcome> &outcomes);
    void dropConnections();

    [[nodiscard]] QJsonArray messages() const;
    [[nodiscard]] QJsonArray messagesTo(const QString &to) const;
    [[nodiscard]] QJsonObject message(const QString &messageId) const;
    [[nodiscard]] bool hasAccount(const QString &appKey, const QString &username) const;
    [[nodiscard]] int loggedInConnections(const QString &username) const;
    // The bytes of a kept attachment ("im/files/<name>").
    [[nodiscard]] std::optional<QByteArray> file(const QString &name) const;
    // Every frame received, as its "op", in order (tests).
    [[nodiscard]] QStringList ops() const;
    // Every refused frame, as "<op>:<error>" (tests).
    [[nodiscard]] QStringList refusals() const;

Q_SIGNALS:
    // A client's message, as stored, before the client's acknowledgement
    // goes out (a receiver may change what the client learns with it).
    void clientMessageStored(const QJsonObject &record);
    // An account logged in; what waited for it has been handed over.
    void accountLoggedIn(const QString &account);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Registers the file route and the socket (the constructor of DevServer).
void registerChatServiceRoutes(DevServer &server);

} // namespace devserver
