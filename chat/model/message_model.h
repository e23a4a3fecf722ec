#pragma once
// The chat's row model of one message (`MessageModel`) and its maker
// (`MessageModelManager`). A model is made whenever rows are rebuilt; it
// reads the message's id and delivery state through, and loads its pictures
// from their files on first read.

#include "platform/services/im/im_message.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace platform {
class ImClient;
}

class MessageModel
{
public:
    platform::ImMessagePtr message;
    // The first body of `message` (a copy taken when the model was made).
    platform::ImMessageBody messageBody;

    // Read through: the message's id and delivery state.
    [[nodiscard]] QString messageId() const { return message ? message->messageId : QString(); }
    [[nodiscard]] qint64 status() const { return message ? message->deliveryState : 0; }
    // The stored values, which the getters above do not use.
    QString storedMessageId;
    qint64 storedStatus = 0;

    qint64 type = 0;
    bool isSender = false;
    bool isRead = false;
    bool isChatGroup = false;
    QString username;
    QString nickName;
    QUrl headImageURL;
    QString content;
    QSizeF size;
    QSizeF thumbnailSize;
    QUrl imageRemoteURL;
    QUrl thumbnailRemoteURL;
    QString localPath;
    QString remotePath;
    qint64 time = 0;
    platform::ImMessageBody chatVoice;
    bool isPlaying = false;
    bool isPlayed = false;
    QString address;
    double latitude = 0;
    double longitude = 0;

    // Pictures from their files, read on first use (a missing or undecodable
    // file gives a null image); setting one replaces it.
    [[nodiscard]] QImage image() const;
    [[nodiscard]] QImage thumbnailImage() const;
    void setImage(const QImage &image) { m_image = image; }
    void setThumbnailImage(const QImage &image) { m_thumbnailImage = image; }
    // The files they come from.
    QString imageFile;
    QString thumbnailImageFile;

private:
    mutable std::optional<QImage> m_image;
    mutable std::optional<QImage> m_thumbnailImage;
};
using MessageModelPtr = std::shared_ptr<MessageModel>;

class MessageModelManager
{
public:
    // A new model of `message`; "me" is the login info of `client` (the
    // shared client when null). A voice message without any ext gets
    // {"isPlayed": false}, written to the client's store.
    [[nodiscard]] static MessageModelPtr modelWithMessage(const platform::ImMessagePtr &message,
                                                          platform::ImClient *client = nullptr);
};

// Reads a picture file whole, turned as the camera stored it, under the image
// reader's allocation limit.
[[nodiscard]] QImage readPictureFile(const QString &path);
