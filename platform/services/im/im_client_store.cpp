// ImClient's store: the message store opened on first use (the plugin's
// SQLite file in the client's folder, else one in memory), the live message
// objects (one per id), the conversations and their messages read a page at
// a time, and the folder of attachment files.
#include "platform/services/im/im_client.h"

#include "platform/core/private_folder.h"
#include "platform/services/im/im_store.h"

#include <QHash>
#include <QMap>
#include <QUuid>

#include <algorithm>
#include <limits>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

constexpr char kStoreFileName[] = "im.sqlite";
constexpr char kFilesFolder[] = "files";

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
    int failUnfinishedSends() override
    {
        int changed = 0;
        for (Entry &entry : m_messages) {
            if (isUnfinishedSend(entry.record)) {
                entry.record = failedSend(entry.record);
                ++changed;
            }
        }
        return changed;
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

} // namespace

// --- ImConversation -----------------------------------------------------------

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

// --- the store and live messages ----------------------------------------------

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
    // Before anything of this run is written: a send still in state 1 was
    // cut off when an earlier run ended; it fails, and the chat offers to
    // send it again.
    m_store->failUnfinishedSends();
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

bool ImClient::updateMessageExtToDB(const ImMessagePtr &message)
{
    if (!message || message->messageId.isEmpty())
        return false;
    if (store().message(message->messageId).isEmpty())
        return false;
    return store().saveMessage(message->conversationChatter, storeRecord(*message));
}

} // namespace platform
