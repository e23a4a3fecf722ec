/*
 * Turns an IM message into the chat's row model and loads that model's pictures lazily.
 * modelWithMessage first copies the fields every message shares, then fills the fields that belong
 * to the first body's type. image() and thumbnailImage() read their file on the first call and
 * keep the result. A later change of imageFile or thumbnailImageFile therefore has no effect on an
 * already loaded picture.
 */
#include "chat/model/message_model.h"

#include "chat/model/chat_message_ext_keys.h"
#include "chat/model/emoji.h"
#include "platform/core/picture_decode.h"
#include "platform/services/im/im_client.h"

using namespace Qt::StringLiterals;

QImage readPictureFile(const QString &path)
{
    // An empty path gives a null image without creating a decoder.
    if (path.isEmpty())
        return {};
    platform::PictureDecoder decoder(path);
    decoder.setAutoTransform(true);
    return decoder.read(QSize());
}

QImage MessageModel::image() const
{
    // The first result is kept whether or not it is null, so a file that failed to decode is not
    // read again for this model.
    if (!m_image)
        m_image = readPictureFile(imageFile);
    return *m_image;
}

QImage MessageModel::thumbnailImage() const
{
    if (!m_thumbnailImage)
        m_thumbnailImage = readPictureFile(thumbnailImageFile);
    return *m_thumbnailImage;
}

MessageModelPtr MessageModelManager::modelWithMessage(const platform::ImMessagePtr &message,
                                                      platform::ImClient *client)
{
    auto model = std::make_shared<MessageModel>();
    // A null message still gives a model, with every field at its default.
    if (!message)
        return model;
    platform::ImClient &im = client ? *client : platform::ImClient::shared();
    // A message without bodies is read through a default body; its type is then set to 0 below
    // instead of being taken from that body.
    const platform::ImMessageBody body = message->firstBody() ? *message->firstBody() : platform::ImMessageBody{};
    const QString me = im.loginInfo().value(u"username"_s).toString();

    // An empty login name never matches, so without a login every message counts as received.
    model->isSender = !me.isEmpty() && me == message->from;
    model->isRead = message->isRead;
    model->messageBody = body;
    model->message = message;
    model->type = message->bodies.isEmpty() ? 0 : body.type;
    model->isChatGroup = message->isGroup;
    model->isPlaying = false;
    model->username = message->isGroup ? message->groupSenderName : message->from;
    model->storedMessageId = message->messageId;
    // Received messages are always stored as delivered. status() still reads the live delivery
    // state, not this stored copy.
    model->storedStatus = model->isSender ? message->deliveryState : platform::kImDelivered;

    switch (model->type) {
    case platform::kImBodyText:
        model->content = ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(body.text);
        break;
    case platform::kImBodyImage:
        model->thumbnailSize = body.thumbnailSize;
        model->size = body.size;
        model->localPath = body.localPath;
        model->thumbnailImageFile = body.thumbnailLocalPath;
        // A sent image shows its local thumbnail file. A received one gets only the remote URL, so
        // its imageFile stays empty and image() returns a null picture.
        if (model->isSender)
            model->imageFile = body.thumbnailLocalPath;
        else
            model->imageRemoteURL = QUrl(body.remotePath);
        break;
    case platform::kImBodyVideo:
        // For video, both sizes come from the body's size and every picture file is the body's
        // thumbnail.
        model->thumbnailSize = body.size;
        model->size = body.size;
        model->localPath = body.thumbnailLocalPath;
        model->thumbnailImageFile = body.thumbnailLocalPath;
        model->imageFile = body.thumbnailLocalPath;
        break;
    case platform::kImBodyLocation:
        model->address = body.address;
        model->latitude = body.latitude;
        model->longitude = body.longitude;
        break;
    case platform::kImBodyVoice:
        model->time = body.duration;
        model->chatVoice = body;
        model->localPath = body.localPath;
        model->remotePath = body.remotePath;
        // An ext that exists is read for the played flag whatever else it holds; only a voice
        // message with no ext at all gets one written.
        if (message->ext) {
            model->isPlayed = ChatMessageExtKeys::isPlayed(message->ext);
        } else {
            // Persists the new ext through the client, so the next model made from this message
            // finds the flag instead of creating it again.
            message->ext = QJsonObject{{QLatin1StringView(ChatMessageExtKeys::kIsPlayed), false}};
            im.updateMessageExtToDB(message);
            model->isPlayed = false;
        }
        break;
    default:
        break;
    }
    return model;
}
