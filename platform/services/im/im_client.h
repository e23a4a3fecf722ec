#pragma once
// The instant-messaging client: one visitor session with the messaging
// service over a WebSocket (im_service_address.h), on the main thread.
// Accounts are registered and logged in under the application's key;
// messages are queued at once in the client's store (im_store.h, under the
// client's data folder) and acknowledged by the service; a send that a run
// left unfinished (state 1 when the application quit) is failed (state 3)
// the first time the next run opens the store, so that it can be resent.
// Each event is reported once: received messages, command messages, the
// outcome of a send, an attachment's new state and the end of the offline
// messages by a call of each added chat delegate (ImChatDelegate); an ext
// change and the login state, which no delegate call names, by a signal.
// Attachments are sent with their message and fetched from the service's own
// "im/" address only.
//
// A send that the service does not acknowledge within ackTimeoutMs() fails
// (state 3); a dropped connection fails whatever is in flight; becoming
// active again reconnects a session that was logged in. requestsInFlight()
// counts unanswered requests and downloads (tests and the walk wait on it).
//
// One class, one file per job: im_client.cpp (made, shared, set-up,
// delegates, lifecycle), im_client_connection.cpp (the WebSocket, frames,
// requests and their answers), im_client_accounts.cpp (registration and
// login), im_client_store.cpp (the store, live messages, conversations),
// im_client_delivery.cpp (sending and receiving messages and ext changes)
// and im_client_attachments.cpp (fetching thumbnails and files).

#include "platform/services/im/im_message.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class ImStore;
class ImClient;
class WebSocketClient;

// The client's chat-manager delegate; every call is optional and comes on
// the main thread.
class ImChatDelegate
{
public:
    virtual ~ImChatDelegate() = default;
    virtual void didReceiveMessage(const ImMessagePtr &) {}
    virtual void didReceiveCmdMessage(const ImMessagePtr &) {}
    virtual void didSendMessage(const ImMessagePtr &, const ImResult &) {}
    virtual void didMessageAttachmentsStatusChanged(const ImMessagePtr &, const ImResult &) {}
    virtual void didFetchingMessageAttachments(const ImMessagePtr &, double) {}
    virtual void didFinishedReceiveOfflineMessages() {}
};

// A one-to-one conversation of a client, by chatter.
class ImConversation
{
public:
    ImConversation() = default;
    ImConversation(ImClient *client, const QString &chatter) : m_client(client), m_chatter(chatter) {}

    [[nodiscard]] QString chatter() const { return m_chatter; }
    [[nodiscard]] bool isValid() const { return !m_client.isNull(); }
    void markAllMessagesAsRead(bool read = true);
    // null when the conversation holds none
    [[nodiscard]] ImMessagePtr latestMessage() const;
    // Up to `count` messages older than `beforeMs`, oldest first (qint64's
    // largest value: up to the latest, whatever its time stamp).
    [[nodiscard]] QList<ImMessagePtr> loadNumbersOfMessages_before(int count, qint64 beforeMs) const;
    bool removeMessage(const ImMessagePtr &message);
    bool removeAllMessages();

private:
    QPointer<ImClient> m_client;
    QString m_chatter;
};

class ImClient final : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const ImResult &)>;
    using MessageCompletion = std::function<void(const ImMessagePtr &, const ImResult &)>;

    // The largest attachment sent or fetched, and the largest frame read.
    static constexpr qint64 kMaxAttachmentBytes = 10 * 1024 * 1024;
    static constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;

    // A client whose store and downloaded files live in `dataFolder`.
    explicit ImClient(const QString &dataFolder, QObject *parent = nullptr);
    ~ImClient() override;

    // The application's client, made on first use in sharedDataFolder().
    static ImClient &shared();
    // "<application data folder>/chat" unless set.
    [[nodiscard]] static QString sharedDataFolder();
    // Drops the shared client (its connection and open store) and makes the
    // next one in `folder` (an empty text: the default) (tests, the walk).
    static void resetShared(const QString &folder = {});

    [[nodiscard]] QString dataFolder() const { return m_folder; }

    // Set-up.
    void registerSDKWithAppKey(const QString &appKey);
    [[nodiscard]] QString appKey() const { return m_appKey; }
    void setIsAutoFetchBuddyList(bool fetch) { m_autoFetchBuddyList = fetch; }
    // Keys that frames list first, in this order, wherever they occur (an
    // ext whose receiver reads its keys in a documented order); the other
    // keys follow sorted.
    void setKeyOrder(const QStringList &keys) { m_keyOrder = keys; }
    [[nodiscard]] bool isAutoFetchBuddyList() const { return m_autoFetchBuddyList; }
    void addDelegate(ImChatDelegate *delegate);    // not owned; once
    void removeDelegate(ImChatDelegate *delegate);
    [[nodiscard]] QList<ImChatDelegate *> delegates() const { return m_delegates; }

    // The application's lifecycle.
    void application_didFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidReceiveMemoryWarning();
    void applicationWillTerminate();
    void applicationProtectedDataWillBecomeUnavailable();
    void applicationProtectedDataDidBecomeAvailable();
    // Each lifecycle call by name, in order (tests).
    [[nodiscard]] const QStringList &lifecycleCalls() const { return m_lifecycle; }

    // Accounts. Each completion runs exactly once, on the main thread, after
    // the call has returned.
    void asyncRegisterNewAccount_password(const QString &username, const QString &password,
                                          Completion completion);
    void asyncLoginWithUsername_password(const QString &username, const QString &password,
                                         Completion completion = {});
    void logoff();
    [[nodiscard]] bool isLoggedIn() const { return m_loggedIn; }
    // {"username": the last account logged in}, kept in the store; empty
    // before the first login.
    [[nodiscard]] QVariantMap loginInfo();

    // Conversations.
    [[nodiscard]] ImConversation conversationForChatter(const QString &chatter);
    [[nodiscard]] QStringList conversationChatters();
    bool removeConversationByChatter_deleteMessages_append2Chat(const QString &chatter, bool deleteMessages,
                                                                bool append2Chat);

    // Sending. The message is stored at once (state 1; a command or an
    // `unstored` message never) and returned; its outcome comes through
    // `completion` (when given) and didSendMessage. A resend goes out under
    // the same id, which the service acknowledges once more when it holds it
    // already.
    ImMessagePtr asyncSendMessage(const ImMessagePtr &message, MessageCompletion completion = {});
    ImMessagePtr asyncResendMessage(const ImMessagePtr &message, MessageCompletion completion = {});

    // Attachments: the thumbnail of a picture or video, the file of any
    // attachment. The completion (optional) and
    // didMessageAttachmentsStatusChanged follow. An attachment is fetched
    // once at a time: asked for again while its fetch is under way, it waits
    // for that fetch, whose outcome reaches every completion given (the
    // delegates hear it once).
    void asyncFetchMessageThumbnail(const ImMessagePtr &message, MessageCompletion completion = {});
    void asyncFetchMessage(const ImMessagePtr &message, MessageCompletion completion = {});

    // Writes the message's ext to the store; false when the store refused.
    bool updateMessageExtToDB(const ImMessagePtr &message);
    // Also sends the ext to the service, which hands it to the other party.
    void asyncUpdateMessageExt(const ImMessagePtr &message, Completion completion = {});

    // The live message of `messageId` (from the store when not live); null
    // when none.
    [[nodiscard]] ImMessagePtr messageWithId(const QString &messageId);

    // A file path in the client's folder for an attachment to send or keep.
    [[nodiscard]] QString newFilePath(const QString &suffix);

    [[nodiscard]] int requestsInFlight() const;
    void setAckTimeoutMs(int ms) { m_ackTimeoutMs = ms; }
    [[nodiscard]] int ackTimeoutMs() const { return m_ackTimeoutMs; }

    // Internals of ImConversation.
    ImStore &store();
    ImMessagePtr live(const QJsonObject &record);
    // Up to `limit` stored messages of `chatter` older than `beforeMs`,
    // oldest first; command records are never among them.
    [[nodiscard]] QList<QJsonObject> storedMessages(const QString &chatter, qint64 beforeMs, int limit);

Q_SIGNALS:
    // The other party changed the ext of a message this client holds.
    void messageExtChanged(const platform::ImMessagePtr &message);
    void loginStateChanged(bool loggedIn);

private:
    struct Pending;
    void ensureConnected();
    void sendFrame(const QJsonObject &frame, bool needsLogin);
    void writeFrame(const QJsonObject &frame);
    qint64 request(QJsonObject frame, bool needsLogin, Pending pending);
    void finish(qint64 id, const ImResult &result, const QJsonObject &reply);
    void onText(const QString &text);
    void onConnected();
    void onDisconnected();
    void receiveMessage(const QJsonObject &record);
    void receiveExt(const QJsonObject &frame);
    // What the store keeps of the last login, read from it once after each
    // login.
    const QJsonObject &storedLoginInfo();
    void saveMessage(const ImMessagePtr &message);
    void sendFailed(const ImMessagePtr &message, const ImError &error, const MessageCompletion &completion);
    void deliverSent(const ImMessagePtr &message, const ImResult &result, const MessageCompletion &completion);
    void makeThumbnail(ImMessageBody &body);
    void fetch(const ImMessagePtr &message, bool thumbnail, MessageCompletion completion);
    void fetchDone(const ImMessagePtr &message, bool thumbnail, const ImResult &result);
    template <typename F> void forEachDelegate(F &&call);

    QString m_folder;
    std::unique_ptr<ImStore> m_store;
    // The stored sign-in, read once after each sign-in.
    std::optional<QJsonObject> m_loginInfo;
    // The sign-in's record, until the store is opened.
    std::optional<QJsonObject> m_pendingLoginInfo;
    QString m_appKey;
    QStringList m_keyOrder;
    bool m_autoFetchBuddyList = true;
    QList<ImChatDelegate *> m_delegates;
    QStringList m_lifecycle;

    WebSocketClient *m_socket = nullptr;
    bool m_connecting = false;
    bool m_connected = false;
    bool m_loggedIn = false;
    bool m_loginWanted = false;
    qint64 m_loginRequest = 0;
    QString m_username;
    QString m_password;
    QList<QJsonObject> m_beforeConnect;
    QList<QJsonObject> m_beforeLogin;
    QHash<qint64, std::shared_ptr<Pending>> m_pending;
    qint64 m_nextId = 1;
    int m_downloads = 0;
    // The fetches under way, by message and attachment (fetchKey() in
    // im_client_attachments.cpp), each with the completions waiting for it.
    QHash<QString, QList<MessageCompletion>> m_fetches;
    int m_ackTimeoutMs = 15000;
    QHash<QString, std::weak_ptr<ImMessage>> m_live;
};

} // namespace platform
