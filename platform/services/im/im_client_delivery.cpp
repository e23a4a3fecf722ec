// ImClient's delivery: a message sent (stored at once unless it is a command
// or unstored, its attachments with it, a picture's thumbnail made here) and
// its outcome reported once; messages, commands and ext changes received from
// the service; an ext change sent to it.
#include "platform/services/im/im_client.h"

#include "platform/core/picture_decode.h"
#include "platform/services/im/im_client_private.h"
#include "platform/services/im/im_store.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QUuid>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

// A thumbnail must fit this many pixels in both width and height.
constexpr int kThumbnailSide = 200;

} // namespace

// --- sending ------------------------------------------------------------------

ImMessagePtr ImClient::asyncSendMessage(const ImMessagePtr &message, MessageCompletion completion)
{
    if (!message)
        return nullptr;
    // A caller's id is kept; otherwise Id128 gives 32 hex digits without braces or dashes.
    if (message->messageId.isEmpty())
        message->messageId = QUuid::createUuid().toString(QUuid::Id128);
    // The sender is the stored login's username, or m_username when the store has none.
    const QString me = storedLoginInfo().value(u"username"_s).toString();
    message->from = me.isEmpty() ? m_username : me;
    if (message->conversationChatter.isEmpty())
        message->conversationChatter = message->to;
    if (message->timestamp == 0)
        message->timestamp = Scheduler::instance().nowMs();
    message->isRead = true;
    message->deliveryState = kImDelivering;
    // Later lookups by this id return this object, so the ack's remote paths and the final state
    // land in it.
    m_live.insert(message->messageId, message);
    for (ImMessageBody &body : message->bodies) {
        // If makeThumbnail fails, the body is left unchanged and the message is still sent.
        if (body.type == kImBodyImage && body.thumbnailLocalPath.isEmpty())
            makeThumbnail(body);
    }
    // Neither a command nor an unstored message shows in a conversation.
    if (message->isKept()) {
        // Stored as delivering before the send. If the run ends first, the next store() open fails
        // it.
        store().addConversation(message->conversationChatter);
        saveMessage(message);
    }

    // Attachments travel with their message.
    QJsonArray data;
    // data has one entry per body, with an empty string for a body without an attachment, so
    // positions match message->bodies.
    for (const ImMessageBody &body : std::as_const(message->bodies)) {
        if (!body.hasAttachment()) {
            data.append(QString());
            continue;
        }
        QFile file(body.localPath);
        // A missing file has size 0 and fails to open, so file.exists() tells kBadRequest from a
        // file too large (kTooLarge).
        if (file.size() > kMaxAttachmentBytes || !file.open(QIODevice::ReadOnly)) {
            const ImError failure = error(file.exists() ? ImError::kTooLarge : ImError::kBadRequest,
                                          u"the attachment cannot be sent"_s);
            // No request and no pending entry. sendFailed reports later, and deliverSent stores
            // the message as failed.
            sendFailed(message, failure, completion);
            return message;
        }
        // The read is capped again in case the file grew after the size check.
        data.append(QString::fromLatin1(file.read(kMaxAttachmentBytes).toBase64()));
    }
    Pending pending;
    pending.kind = Pending::Kind::Send;
    pending.message = message;
    pending.sent = std::move(completion);
    // needsLogin is true, so before sign-in the frame waits in m_beforeLogin.
    request({{u"op"_s, u"send"_s}, {u"message"_s, wireRecord(*message)}, {u"data"_s, data}}, true,
            std::move(pending));
    return message;
}

ImMessagePtr ImClient::asyncResendMessage(const ImMessagePtr &message, MessageCompletion completion)
{
    if (!message)
        return nullptr;
    // The id and timestamp are already set, so a resend keeps them and updates the same message.
    return asyncSendMessage(message, std::move(completion));
}

void ImClient::sendFailed(const ImMessagePtr &message, const ImError &failure, const MessageCompletion &completion)
{
    // The deferred report is dropped if the client is destroyed first.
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
    // Example: a 4000×3000 photo is decoded at 200×150. A 150×100 picture is read at its own size.
    QImage thumbnail =
        decoder.read(fits(whole) ? whole : whole.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio));
    if (thumbnail.isNull())
        return;
    // A picture whose header tells no size comes whole.
    const QSize size = whole.isValid() ? whole : thumbnail.size();
    // Covers a picture read whole because its size was unknown. Smooth scaling brings it within
    // 200×200.
    if (!fits(thumbnail.size()))
        thumbnail = thumbnail.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString path = newFilePath(u"-thumb.jpg"_s);
    // If the save fails, no thumbnail path is set and the body keeps no partial result.
    if (path.isEmpty() || !thumbnail.save(path, "JPEG", 80))
        return;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    body.thumbnailLocalPath = path;
    // size is the whole picture's, thumbnailSize the saved thumbnail's.
    body.size = size;
    body.thumbnailSize = thumbnail.size();
}

void ImClient::deliverSent(const ImMessagePtr &message, const ImResult &result, const MessageCompletion &completion)
{
    // A non-empty ImResult is a failure.
    message->deliveryState = result ? kImFailed : kImDelivered;
    // A command or an unstored message is never stored, whatever its outcome.
    if (message->isKept())
        saveMessage(message);
    // The caller's completion runs before the delegates hear of it.
    if (completion)
        completion(message, result);
    forEachDelegate([&](ImChatDelegate *d) { d->didSendMessage(message, result); });
}

// --- receiving ----------------------------------------------------------------

void ImClient::receiveMessage(const QJsonObject &record)
{
    // A record without an id or a body is dropped.
    ImMessage incoming = messageFromRecord(record);
    if (incoming.messageId.isEmpty() || incoming.bodies.isEmpty())
        return;
    // A received message belongs to its sender's conversation.
    incoming.conversationChatter = incoming.from;
    incoming.deliveryState = kImDelivered;
    incoming.isRead = false;
    // Commands go only to delegates. They are not stored or kept in m_live, and a repeated command
    // is not filtered.
    if (incoming.isCommand()) {
        const ImMessagePtr command = std::make_shared<ImMessage>(std::move(incoming));
        forEachDelegate([&](ImChatDelegate *d) { d->didReceiveCmdMessage(command); });
        return;
    }
    // A message delivered twice shows once.
    if (messageWithId(incoming.messageId))
        return;
    // Reached only for an id neither live nor stored, because messageWithId also reads the store.
    // So a message kept from an earlier run is not shown again.
    for (ImMessageBody &body : incoming.bodies) {
        // The record's local paths are cleared, so a fetch goes to the service's remote paths.
        body.localPath.clear();
        body.thumbnailLocalPath.clear();
        if (body.hasAttachment()) {
            body.downloadState = kImDownloading;
            // A voice's thumbnail is its file, so there is no separate thumbnail fetch to wait
            // for.
            body.thumbnailDownloadState = body.type == kImBodyVoice ? kImDownloaded : kImDownloading;
        }
    }
    const ImMessagePtr message = std::make_shared<ImMessage>(std::move(incoming));
    m_live.insert(message->messageId, message);
    store().addConversation(message->conversationChatter);
    saveMessage(message);
    forEachDelegate([&](ImChatDelegate *d) { d->didReceiveMessage(message); });
}

void ImClient::receiveExt(const QJsonObject &frame)
{
    // An ext change applies only to a message that is live or stored, and only when ext is an
    // object.
    const ImMessagePtr message = messageWithId(frame.value(u"msgId"_s).toString());
    const QJsonValue ext = frame.value(u"ext"_s);
    if (!message || !ext.isObject())
        return;
    message->ext = ext.toObject();
    saveMessage(message);
    Q_EMIT messageExtChanged(message);
}

void ImClient::asyncUpdateMessageExt(const ImMessagePtr &message, Completion completion)
{
    // Fails for a null message, an empty id or a message not in the store. Otherwise the ext is
    // stored locally before the request is made.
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
    // A message without ext sends an empty object.
    request({{u"op"_s, u"ext"_s}, {u"msgId"_s, message->messageId}, {u"ext"_s, message->ext.value_or(QJsonObject())}},
            true, std::move(pending));
}

} // namespace platform
