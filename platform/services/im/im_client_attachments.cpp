// ImClient's attachments: a message's thumbnail or file fetched, from the
// service's own "im/" address only (or from the file already here), kept in
// the client's folder (0600), and its state reported once; a second ask
// while a fetch is under way waits for that fetch.
#include "platform/services/im/im_client.h"

#include "platform/net/http_client.h"
#include "platform/services/im/im_client_private.h"
#include "platform/services/im/im_service_address.h"
#include "platform/services/im/im_store.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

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

// What names one fetch: the message (its id, or the object when it has
// none) and what is fetched. A voice's thumbnail is its file.
QString fetchKey(const ImMessagePtr &message, bool thumbnail)
{
    const ImMessageBody *body = message->firstBody();
    const bool ofThumbnail = thumbnail && body && body->type != kImBodyVoice;
    const QString id = message->messageId.isEmpty()
                           ? u"object:"_s + QString::number(quintptr(message.get()), 16)
                           : u"id:"_s + message->messageId;
    return id + (ofThumbnail ? u"/thumbnail"_s : u"/file"_s);
}

} // namespace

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
    // A fetch under way is not started again: the later ask waits for it.
    const QString key = fetchKey(message, thumbnail);
    if (const auto underWay = m_fetches.find(key); underWay != m_fetches.end()) {
        underWay->append(std::move(completion));
        return;
    }
    m_fetches.insert(key, {std::move(completion)});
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
        Scheduler::instance().runOnMain([self, message] {
            if (!self)
                return;
            --self->m_downloads;
            self->fetchDone(message, false, std::nullopt);
        });
        return;
    }
    if (!isServiceAddress(remote)) {
        // Only the service's own files are fetched.
        state = kImDownloadFailed;
        Scheduler::instance().runOnMain([self, message, thumbnail] {
            if (self)
                self->fetchDone(message, thumbnail, error(ImError::kDownload, u"not a file of the service"_s));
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
        [self, message, thumbnail, suffix](const QByteArray &bytes) {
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
            self->fetchDone(message, thumbnail, result);
        },
        [self, message, thumbnail](const HttpError &failure) {
            if (!self)
                return;
            --self->m_downloads;
            self->fetchDone(message, thumbnail,
                            error(failure.kind == HttpError::Kind::TooLarge ? ImError::kTooLarge : ImError::kDownload,
                                  failure.message));
        });
}

void ImClient::fetchDone(const ImMessagePtr &message, bool thumbnail, const ImResult &result)
{
    // Taken first: a completion that asks again starts a new fetch.
    const QList<MessageCompletion> waiting = m_fetches.take(fetchKey(message, thumbnail));
    if (ImMessageBody *body = message->firstBody()) {
        const int state = result ? kImDownloadFailed : kImDownloaded;
        if (thumbnail && body->type != kImBodyVoice)
            body->thumbnailDownloadState = state;
        else
            body->downloadState = state;
    }
    if (!store().message(message->messageId).isEmpty())
        saveMessage(message);
    for (const MessageCompletion &completion : waiting) {
        if (completion)
            completion(message, result);
    }
    forEachDelegate([&](ImChatDelegate *d) { d->didMessageAttachmentsStatusChanged(message, result); });
}

} // namespace platform
